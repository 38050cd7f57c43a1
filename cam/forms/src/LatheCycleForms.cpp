// The groove, thread-cutting, part-off, bar-feeder, part-catcher, chuck
// and tailstock dialogs of the lathe.
#include "forms/LatheCycleForms.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "forms/TurningPages.h"
#include "model/ExprString.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "norvat/Folder.h"
#include "operations/Barfeed.h"
#include "operations/GrooveCycle.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/Partoff.h"
#include "operations/ScrewCycle.h"
#include "operations/Tailstock.h"

namespace {

using namespace millforms;

// Millimetres in one inch, used to turn a pitch into threads per inch and back. 25.4 / 1.27 gives
// 20 threads per inch.
constexpr double kMmPerInch = 25.4;

// A check box over a bool member.
void DDX_Flag(CDataExchange* pDX, int nIDC, bool& value) {
  // DDX_Check works on an int, so the bool passes through a local in both directions. On the way
  // back, a check state other than 0 counts as true.
  int checked = value ? 1 : 0;
  DDX_Check(pDX, nIDC, checked);
  value = checked != 0;
}

// What the pick buttons of the lathe cycles share: what was typed is saved
// with its checks first, then the code is stored and the dialog ends.
void PickPoint(CNcForm& form, int code) {
  // A failed save leaves the dialog open and the pick code untouched, so the user can correct the
  // field and press the button again.
  if (!form.UpdateData(TRUE)) return;
  // The code goes into the fields before EndDialog, so whoever receives NC_PICK_END can read there
  // which point was asked for.
  form.Fields().nPickCode = code;
  form.EndDialog(NC_PICK_END);
}

// Whether the field's text, as typed, evaluates as an expression. The
// number-field reader takes a text that does not as a plain number, so a
// check that an expression evaluates looks at the text itself.
bool FieldEvaluates(const CDialogItems& items, int id) {
  CExprString typed(items.GetItemText(id).GetString(), 0);
  typed.Evaluate(GetExpressionDocument());
  return !typed.IsError();
}

// ---- "Cykl stały obróbka gwintu" (300) ---------------------------------------------

constexpr RadioValues kThreadSides = {{1075, 1}, {1083, 0}};
// The radio buttons and the mode stored for each. The mode also decides what
// CScrewcutFields::pitch holds: a lead, a pitch or a number of threads per inch.
constexpr RadioValues kPitchModes = {{1084, SCREW_PITCH_LEAD}, {1085, SCREW_PITCH_PITCH}, {1086, SCREW_PITCH_TPI}};

// The lead, pitch and threads per inch of a thread, tied by lead = pitch x
// starts and threads per inch = 25.4 / pitch. A count, pitch or TPI of 0
// gives what the floating-point division gives.
struct ThreadPitch {
  // Members are in the order lead, pitch, tpi, and the functions below fill them by position.
  // Changing the order here without changing their return lists would swap the values silently.
  double lead = 0, pitch = 0, tpi = 0;

  // A lead of 3 with 2 starts gives a pitch of 1.5 and 25.4 / 1.5, about 16.93 threads per inch.
  // With 0 starts a positive lead gives an infinite pitch and 0 threads per inch.
  static ThreadPitch FromLead(double lead, int starts) {
    const double pitch = lead / starts;
    return {lead, pitch, kMmPerInch / pitch};
  }
  static ThreadPitch FromPitch(double pitch, int starts) { return {pitch * starts, pitch, kMmPerInch / pitch}; }
  // 8 threads per inch with 2 starts give a pitch of 3.175 and a lead of 6.35. The given value is
  // kept as it came, not computed back from the pitch.
  static ThreadPitch FromTpi(double tpi, int starts) {
    const double pitch = kMmPerInch / tpi;
    return {pitch * starts, pitch, tpi};
  }
  // Builds all three values from the one the mode names. A mode that is neither lead nor TPI is
  // read as pitch, and Given makes the same choice, so the two must be changed together.
  static ThreadPitch FromMode(int mode, double value, int starts) {
    if (mode == SCREW_PITCH_LEAD) return FromLead(value, starts);
    if (mode == SCREW_PITCH_TPI) return FromTpi(value, starts);
    return FromPitch(value, starts);
  }
  // The counterpart of FromMode: it returns the member that FromMode took over unchanged. A value
  // loaded and saved in the same mode without an edit in between therefore gathers no rounding
  // inside this struct.
  double Given(int mode) const { return mode == SCREW_PITCH_LEAD ? lead : mode == SCREW_PITCH_TPI ? tpi : pitch; }
};

// The thread-cutting dialog. Lead, pitch and threads per inch are three views of one stored
// number. Recalculate keeps the field texts in step while the user types, and DoDataExchange
// converts between the stored number and m_shown. The side and pitch mode are written to m_f as
// soon as a radio button is clicked, so they take no part in the exchange.
class CScrewcutForm : public CNcForm {
 public:
  CScrewcutForm(CDialogItems& items, CScrewcutFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().SetItemImage(1008, IDB_PICK);
    Items().SetItemImage(1016, IDB_PICK);
    CheckRadioValue(Items(), kThreadSides, m_f.side);
    CheckRadioValue(Items(), kPitchModes, m_f.pitchMode);
    const BOOL result = CNcForm::OnInitDialog();
    // ShowTaper works from the texts of the two X fields rather than from m_f, so it follows the
    // base class initialisation.
    ShowTaper();
    EnablePitchFields();
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED) {
      if (ClickRadioValue(Items(), kThreadSides, n, m_f.side)) return TRUE;
      // The new mode must be in m_f before EnablePitchFields runs, because that method reads it to
      // decide which of the three fields can be edited. The numbers need no recalculation here,
      // since all three describe the same thread.
      if (ClickRadioValue(Items(), kPitchModes, n, m_f.pitchMode)) {
        EnablePitchFields();
        return TRUE;
      }
      if (id == 1008 || id == 1016) {
        PickPoint(*this, id == 1008 ? PICK_TURN_START : PICK_TURN_END);
        return TRUE;
      }
    }
    if (code == EN_KILLFOCUS) {
      // Lead, starts, pitch and TPI depend on one another, so leaving one of them goes through
      // Recalculate, which does the reformatting as well.
      if (id == 1057 || id == 1044 || id == 1051 || id == 1052) {
        Recalculate(n);
        return TRUE;
      }
      // The taper box depends on both X values, so it is refreshed once the text just left has
      // been reformatted.
      if (id == 1053 || id == 1055) {
        ReformatEditField(Items(), n, kKindXValue);
        ShowTaper();
        return TRUE;
      }
      if (id == 1058) {
        ReformatEditField(Items(), n, kKindAngle);
        return TRUE;
      }
    }
    // These fields affect nothing else in the dialog and are just reformatted. The message still
    // goes on to the base class, unlike the cases above that return TRUE.
    ReformatOnLeave(Items(), id, code, {1042, 1054, 1056, 1059, 1045});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (code != UDN_DELTAPOS) return FALSE;
    // Maps a spin button to its edit field: 1093 to the roughing cuts, 1094 to the finishing cuts
    // and 1095 to the number of starts. 0 marks a control that is not one of these, and the
    // notification is then reported as unhandled.
    const int field = id == 1093 ? 1060 : id == 1094 ? 1043 : id == 1095 ? 1044 : 0;
    if (field == 0) return FALSE;
    IncrementEditIntFromZero(Items(), field, SpinStep(value));
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // When the dialog is filled, the three shown values are derived from the stored one. This has
    // to come before the DDX calls below, which take their texts from m_shown. When saving, the
    // same calls overwrite m_shown instead.
    if (!pDX->m_bSaveAndValidate) m_shown = ThreadPitch::FromMode(m_f.pitchMode, m_f.pitch, m_f.starts);
    DDX_Length(pDX, 1042, m_f.start.x);
    DDX_Diameter(pDX, 1053, m_f.start.y);
    DDX_Length(pDX, 1054, m_f.end.x);
    DDX_Diameter(pDX, 1055, m_f.end.y);
    DDX_Length(pDX, 1056, m_f.depth);
    DDX_Text(pDX, 1044, m_f.starts);
    DDX_Length(pDX, 1057, m_shown.lead);
    DDV_Length(pDX, &m_shown.lead, 0.0, 254.0);
    DDX_Length(pDX, 1051, m_shown.pitch);
    DDV_Length(pDX, &m_shown.pitch, 0.0, 254.0);
    DDX_Text(pDX, 1052, m_shown.tpi);
    DDX_Angle(pDX, 1058, m_f.feedAngle);
    DDV_Angle(pDX, &m_f.feedAngle, 0.0, 45.0);
    DDX_Length(pDX, 1059, m_f.runoff);
    DDX_Text(pDX, 1060, m_f.roughCuts);
    DDX_Text(pDX, 1043, m_f.finishCuts);
    DDX_Length(pDX, 1045, m_f.width);
    // Stores the value that belongs to the present mode and drops the other two, which can be
    // derived again. In TPI mode m_f.pitch therefore holds threads per inch, not a distance, and
    // must be read together with pitchMode.
    if (pDX->m_bSaveAndValidate) m_f.pitch = m_shown.Given(m_f.pitchMode);
  }

 private:
  // The field left sets the other two; the number of starts works through
  // the field of the present mode.
  void Recalculate(int left) {
    // The method rewrites fields whose loss of focus leads back here. The flag makes a nested call
    // return at once, so a half-updated set of values is not used as input. There is no return
    // between setting and clearing it, and a new one would have to clear it too.
    if (m_bBusy) return;
    m_bBusy = true;
    // The number of starts and the TPI are plain numbers, while lead and pitch are lengths and are
    // formatted as such.
    ReformatEditField(Items(), left, left == 1044 || left == 1052 ? kKindReal : kKindLength);
    // The text is cut to a whole number, so "2.5" counts as 2 and is written back as "2" below. An
    // empty or non-numeric text gives 0.
    const int starts = std::atoi(Items().GetItemText(1044).GetString());
    double lead = 0, pitch = 0;
    GetLengthField(Items(), 1057, lead);
    GetLengthField(Items(), 1051, pitch);
    const double tpi = std::strtod(Items().GetItemText(1052).GetString(), nullptr);
    // The field just left decides which value is taken as given, for this calculation alone;
    // m_f.pitchMode stays as it is. Leaving the starts field (1044) matches none of the tests, so
    // the stored mode applies. In pitch mode with a pitch of 2, going from 1 to 3 starts changes
    // the lead from 2 to 6 and leaves 12.7 threads per inch.
    int mode = m_f.pitchMode;
    if (left == 1057) mode = SCREW_PITCH_LEAD;
    if (left == 1051) mode = SCREW_PITCH_PITCH;
    if (left == 1052) mode = SCREW_PITCH_TPI;
    const double given = mode == SCREW_PITCH_LEAD ? lead : mode == SCREW_PITCH_TPI ? tpi : pitch;
    const ThreadPitch shown = ThreadPitch::FromMode(mode, given, starts);
    // All four fields are written back, including the one just left, so the texts agree with one
    // calculation. The 15 significant digits of the TPI keep the rounding small when the text is
    // read again.
    Items().SetItemText(1044, CString::Formatted("%d", starts).GetString());
    SetLengthField(Items(), 1057, shown.lead);
    SetLengthField(Items(), 1051, shown.pitch);
    Items().SetItemText(1052, CString::Formatted("%.15g", shown.tpi).GetString());
    m_bBusy = false;
  }

  // The check box 1087 is an indicator, disabled in the template: it is set when start and end X
  // differ. It is not part of the exchange, so the taper is held by the two X values themselves.
  void ShowTaper() {
    double startX = 0, endX = 0;
    GetDiameterField(Items(), 1053, startX);
    GetDiameterField(Items(), 1055, endX);
    Items().SetItemCheck(1087, startX != endX ? 1 : 0);
  }

  // Leaves the field of the present mode enabled and disables the other two, which then just
  // display derived values. It has to be called after each change of m_f.pitchMode.
  void EnablePitchFields() {
    EnableDlgItem(Items(), 1057, m_f.pitchMode == SCREW_PITCH_LEAD);
    EnableDlgItem(Items(), 1051, m_f.pitchMode == SCREW_PITCH_PITCH);
    EnableDlgItem(Items(), 1052, m_f.pitchMode == SCREW_PITCH_TPI);
  }

  CScrewcutFields& m_f;
  // The exchange needs variables to bind the three fields to, while m_f stores a single number.
  // This member holds the three values in between.
  ThreadPitch m_shown;
  bool m_bBusy = false;
};

// ---- "Przecinanie" (261) --------------------------------------------------------------

class CPartoffForm : public CNcForm {
 public:
  CPartoffForm(CDialogItems& items, CPartoffFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    // In expression mode the caption gets a suffix, so the user can see that the fields take
    // expressions instead of plain numbers.
    if (m_f.bExpression) {
      CString caption = Items().GetDialogCaption();
      caption += " : Using variables";
      Items().SetDialogCaption(caption.GetString());
    }
    Items().SetItemImage(1008, IDB_PICK);
    Items().SetItemImage(1016, IDB_PICK);
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (id == 1008 || id == 1016)) {
      PickPoint(*this, id == 1008 ? PICK_TURN_START : PICK_TURN_END);
      return TRUE;
    }
    if (code == EN_KILLFOCUS) {
      // In expression mode one format kind serves all the coordinate fields. -1 stands for plain
      // mode, where each field falls back to its own kind.
      const int expression = m_f.bExpression ? kKindLengthExpression : -1;
      if (id == 1042) {
        ReformatEditField(Items(), n, expression >= 0 ? expression : kKindLength);
        // The cut runs at a single Z, so the end Z field, disabled in the template, repeats the
        // start Z. Without this copy it would show the old value until the dialog is filled again.
        CopyEditField(Items(), 1042, 1054, kKindLengthExpression);
        return TRUE;
      }
      if (id == 1053 || id == 1055 || id == 1058) {
        ReformatEditField(Items(), n, expression >= 0 ? expression : kKindXValue);
        return TRUE;
      }
      if (id == 1057) {
        ReformatEditField(Items(), n, kKindSpindleSpeed);
        return TRUE;
      }
    }
    ReformatOnLeave(Items(), id, code, {1059});
    return CNcForm::OnCommand(id, code);
  }

  // The dwell moves by whole seconds; a result of 0 or less is not written.
  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    // Fractions are dropped before the step is added: from 2.7 a step of +1 gives 3, written as
    // "3.000000". From 1 a step of -1 gives 0, and the text stays at 1.
    const double seconds =
        std::trunc(std::strtod(Items().GetItemText(1056).GetString(), nullptr)) + SpinStep(value);
    if (seconds > 0) Items().SetItemText(1056, CString::Formatted("%f", seconds).GetString());
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    if (m_f.bExpression) {
      // The end Z has no member of its own. A local copy of the start Z fills field 1054, and
      // whatever a save reads back into the copy is discarded.
      CExprString endZ = m_f.exStartZ;
      DDX_LengthExpr(pDX, 1042, m_f.exStartZ);
      DDX_LengthExpr(pDX, 1053, m_f.exStartX);
      DDX_LengthExpr(pDX, 1054, endZ);
      DDX_LengthExpr(pDX, 1055, m_f.exEndX);
      DDX_LengthExpr(pDX, 1058, m_f.exReduceFromX);
    } else {
      double endZ = m_f.startZ;
      DDX_Length(pDX, 1042, m_f.startZ);
      DDX_Diameter(pDX, 1053, m_f.startX);
      DDX_Length(pDX, 1054, endZ);
      DDX_Diameter(pDX, 1055, m_f.endX);
      DDX_Diameter(pDX, 1058, m_f.reduceFromX);
    }
    DDX_Flag(pDX, 1024, m_f.bDwellAtEnd);
    DDX_Text(pDX, 1056, m_f.dwell);
    DDV_MinMaxDouble(pDX, m_f.dwell, 0.0, 5.0);
    DDX_Flag(pDX, 1028, m_f.bChipBreak);
    DDX_Flag(pDX, 1027, m_f.bUseCatcher);
    DDX_Flag(pDX, 1029, m_f.bReduceSpeed);
    DDX_Spindle(pDX, 1057, m_f.reducedSpeed);
    DDX_Length(pDX, 1059, m_f.peckDepth);
    // The check comes last because it compares several fields with one another and needs them all
    // read. It is skipped when the dialog is being filled.
    if (pDX->m_bSaveAndValidate) CheckLimits(pDX);
  }

 private:
  // The expressions must evaluate and give the plain values; the end must
  // lie inside the start, the speed reduction between them. The reduction's
  // X is evaluated too, so its check sees what was typed.
  void CheckLimits(CDataExchange* pDX) {
    // In expression mode the numbers have to be worked out first, because startZ, startX and endX
    // are refreshed from the evaluated expressions for later use as plain values. In plain mode
    // the exchange has already set them.
    if (m_f.bExpression) {
      const std::pair<int, CExprString*> limits[] = {{1042, &m_f.exStartZ}, {1053, &m_f.exStartX}, {1055, &m_f.exEndX}};
      for (const auto& [id, expr] : limits) {
        expr->Evaluate(GetExpressionDocument());
        // Both tests are needed: the first covers the expression held in the fields, the second
        // the text as the user typed it.
        if (expr->IsError() || !FieldEvaluates(Items(), id)) {
          pDX->PrepareEditCtrl(1042);
          pDX->Fail();
        }
      }
      m_f.startZ = m_f.exStartZ.GetValue();
      m_f.startX = m_f.exStartX.GetValue();
      m_f.endX = m_f.exEndX.GetValue();
      // The X at which the speed drops is evaluated just when the reduction is switched on, so an
      // unused field cannot block the save.
      if (m_f.bReduceSpeed) {
        m_f.exReduceFromX.Evaluate(GetExpressionDocument());
        if (m_f.exReduceFromX.IsError() || !FieldEvaluates(Items(), 1058)) {
          pDX->PrepareEditCtrl(1058);
          pDX->Fail();
        }
      }
    }
    // Check returns 0 when the values are acceptable, otherwise the id of the message to show.
    // That id also selects the field to return to: the end X for an end outside the start, the
    // reduction's X for any other message.
    const UINT message = m_f.Check();
    if (message == 0) return;
    pDX->PrepareEditCtrl(message == IDS_PARTOFF_END_OUTSIDE ? 1055 : 1058);
    FailExchange(pDX, message);
  }

  CPartoffFields& m_f;
};

// ---- "Podajnik prętów" (195) ----------------------------------------------------------

class CBarfeedForm : public CNcForm {
 public:
  CBarfeedForm(CDialogItems& items, CBarfeedFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  // The length is the one field with its own handling here, because its format depends on whether
  // the operation uses expressions. The rest goes to the base class.
  BOOL OnCommand(UINT id, UINT code) override {
    if (code == EN_KILLFOCUS && id == 1042) {
      ReformatEditField(Items(), 1042, m_f.bExpression ? kKindLengthExpression : kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    if (m_f.bExpression) DDX_LengthExpr(pDX, 1042, m_f.exLength);
    else DDX_Length(pDX, 1042, m_f.length);
    DDX_Flag(pDX, 1024, m_f.bSpindle);
    DDX_Flag(pDX, 1027, m_f.bChuck);
    DDX_Flag(pDX, 1028, m_f.bPause);
    DDX_Text(pDX, 1053, m_f.dwellMs);
    // The dwell, in milliseconds, may run from 0 to kMaxDwellMs, both ends included.
    DDV_MinMaxInt(pDX, m_f.dwellMs, 0, CBarfeedFields::kMaxDwellMs);
    // Check runs after the exchange, so it sees the new values. Its non-zero result is the message
    // id handed to FailExchange, with the dwell field as the one to return to.
    if (pDX->m_bSaveAndValidate && m_f.Check() != 0) {
      pDX->PrepareEditCtrl(1053);
      FailExchange(pDX, m_f.Check());
    }
  }

 private:
  CBarfeedFields& m_f;
};

// ---- "Chwytak części" (260) and "Uchwyt" (204) ---------------------------------------

constexpr RadioValues kOpenClose = {{1075, 1}, {1083, 0}};

// One open-or-close state on the radios 1075 and 1083.
template <class F, int F::*kState>
class COpenCloseForm : public CNcForm {
 public:
  // The field type and the pointer to its state member are template arguments, so the part catcher
  // and the chuck share this class although their members have different names. The reference f is
  // kept, not copied, so the fields must outlive the form.
  COpenCloseForm(CDialogItems& items, F& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    const BOOL result = CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kOpenClose, m_f.*kState);
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // A click stores 1 for open or 0 for close straight into the fields. The class therefore needs
    // no DoDataExchange of its own.
    if (code == BN_CLICKED && ClickRadioValue(Items(), kOpenClose, static_cast<int>(id), m_f.*kState)) return TRUE;
    return CNcForm::OnCommand(id, code);
  }

 private:
  F& m_f;
};

// ---- "Toczenie rowków / Czołowe toczenie rowków" (245) ---------------------------------

constexpr RadioValues kGrooveSides = {{1075, 1}, {1083, 0}};
// 1 is the radial groove, whose width is measured along Z, and 0 the axial one, measured along X.
// CheckWidth and ShowCaptions depend on this value.
constexpr RadioValues kGrooveTypes = {{1084, 1}, {1085, 0}};
// Which kind of corner detail is chosen while the dialog is open. In the stored fields the kind is
// not kept separately; the sign of the size carries it.
enum : int { kDetailNone = 0, kDetailChamfer = 1, kDetailRadius = 2 };

// One corner detail: its radios (none, radius, chamfer) and size field.
struct GrooveDetail {
  // The tables below fill these by position in the order none, radius, chamfer, size. The radio
  // ids are not consecutive for all corners, so they are listed rather than calculated.
  int none, radius, chamfer, size;
  double CGrooveFields::*value;
};
// The first entry of each table belongs to the left group of the dialog, the second to the right
// group.
constexpr GrooveDetail kLips[] = {{1086, 1087, 1088, 1056, &CGrooveFields::lip1},
                                  {1089, 1090, 1076, 1057, &CGrooveFields::lip2}};
constexpr GrooveDetail kRoots[] = {{1077, 1078, 1079, 1058, &CGrooveFields::root1},
                                   {1080, 1081, 1082, 1059, &CGrooveFields::root2}};

// The grooving dialog. The corner kinds live in m_details and the sizes in m_f: OnInitDialog
// splits the signed sizes into kind and magnitude, and a save joins them again. CheckWidth is the
// central rule. It compares the tool with the groove and clears or disables what cannot be cut, so
// it runs at the start and after changes to the corners, root sizes or profile.
class CGrooveForm : public CNcForm {
 public:
  CGrooveForm(CDialogItems& items, CGrooveFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    for (int id : {1008, 1016, 1017}) Items().SetItemImage(id, IDB_PICK);
    FillProfiles();
    // The sizes are held signed: a chamfer below 0, a radius above.
    for (const GrooveDetail* d : AllDetails()) {
      // The split has to precede the base class initialisation so that the fields show magnitudes.
      // A stored -0.5 becomes kDetailChamfer with 0.5, and saving turns it back into -0.5. A
      // stored 0 means no detail.
      double& size = m_f.*d->value;
      DetailOf(*d) = size > 0 ? kDetailRadius : size < 0 ? kDetailChamfer : kDetailNone;
      size = std::fabs(size);
    }
    const BOOL result = CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kGrooveSides, m_f.side);
    CheckRadioValue(Items(), kGrooveTypes, m_f.radial);
    for (const GrooveDetail* d : AllDetails()) {
      CheckDetail(*d);
      EnableDlgItem(Items(), d->size, DetailOf(*d) != kDetailNone);
    }
    ShowCaptions();
    // CheckWidth reads the field texts and the profile list, and may clear or disable details, so
    // it comes after the loop that set them from the stored values.
    CheckWidth();
    EnableDlgItem(Items(), 1075, m_f.radial != 0);
    EnableDlgItem(Items(), 1083, m_f.radial != 0);
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED) {
      if (ClickRadioValue(Items(), kGrooveSides, n, m_f.side)) return TRUE;
      if (ClickRadioValue(Items(), kGrooveTypes, n, m_f.radial)) {
        // An axial groove leaves no choice of side: the value is forced to 1 and shown before both
        // side buttons are disabled below.
        if (!m_f.radial) {
          m_f.side = 1;
          CheckRadioValue(Items(), kGrooveSides, m_f.side);
        }
        ShowCaptions();
        EnableDlgItem(Items(), 1075, m_f.radial != 0);
        EnableDlgItem(Items(), 1083, m_f.radial != 0);
        return TRUE;
      }
      for (const GrooveDetail* d : AllDetails()) {
        if (n != d->none && n != d->radius && n != d->chamfer) continue;
        DetailOf(*d) = n == d->none ? kDetailNone : n == d->radius ? kDetailRadius : kDetailChamfer;
        // Choosing no detail also sets the size to 0. Otherwise the old size would be saved and
        // would come back as a detail the next time the dialog opens.
        if (n == d->none) SetLengthField(Items(), d->size, 0.0);
        EnableDlgItem(Items(), d->size, n != d->none);
        return TRUE;
      }
      if (id == 1008 || id == 1016 || id == 1017) {
        PickPoint(*this, id == 1008 ? GROOVE_PICK_START : id == 1016 ? GROOVE_PICK_END : GROOVE_PICK_PROFILE);
        return TRUE;
      }
    }
    if (code == CBN_SELCHANGE && id == 1035) {
      CheckWidth();
      return TRUE;
    }
    if (code == EN_KILLFOCUS) {
      // The four corner coordinates define the groove width. The root sizes 1058 and 1059 take the
      // same path to CheckWidth but are formatted as plain lengths even in expression mode.
      const bool corner = id == 1042 || id == 1053 || id == 1054 || id == 1055;
      if (corner) {
        const int kind = m_f.bExpression ? kKindLengthExpression : (id == 1053 || id == 1055) ? kKindXValue : kKindLength;
        ReformatEditField(Items(), n, kind);
      }
      if (corner || id == 1058 || id == 1059) {
        if (!corner) ReformatEditField(Items(), n, kKindLength);
        CheckWidth();
        return TRUE;
      }
    }
    ReformatOnLeave(Items(), id, code, {1056, 1057, 1060, 1043});
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    if (m_f.bExpression) {
      DDX_LengthExpr(pDX, 1042, m_f.exStartZ);
      DDX_LengthExpr(pDX, 1053, m_f.exStartX);
      DDX_LengthExpr(pDX, 1054, m_f.exEndZ);
      DDX_LengthExpr(pDX, 1055, m_f.exEndX);
    } else {
      DDX_Length(pDX, 1042, m_f.start.x);
      DDX_Diameter(pDX, 1053, m_f.start.y);
      DDX_Length(pDX, 1054, m_f.end.x);
      DDX_Diameter(pDX, 1055, m_f.end.y);
    }
    DDX_Check(pDX, 1024, m_f.plunge);
    DDX_Check(pDX, 1027, m_f.retractAtFeed);
    // The profile is just read here. The list is filled and its entry selected in FillProfiles, so
    // filling the dialog needs no counterpart.
    if (pDX->m_bSaveAndValidate) m_f.profile = Items().GetItemText(1035);
    DDX_Length(pDX, 1043, m_f.allowanceZ);
    DDX_Length(pDX, 1060, m_f.allowanceX);
    DDX_Check(pDX, 1028, m_f.leaveFinish);
    DDX_Check(pDX, 1029, m_f.faceAndSide);
    for (const GrooveDetail* d : AllDetails()) DDX_Length(pDX, d->size, m_f.*d->value);
    if (!pDX->m_bSaveAndValidate) return;
    const double toolWidth = ToolWidth();
    // The upper limit of a corner detail is the tool width. Without a known width, this range
    // check is skipped.
    if (toolWidth > 0) {
      pDX->PrepareEditCtrl(1056);
      for (const GrooveDetail* d : AllDetails()) DDV_Length(pDX, &(m_f.*d->value), 0.0, toolWidth);
    }
    for (const GrooveDetail* d : AllDetails()) {
      // The sign is put on after the range check, which starts at 0 and would reject a negative
      // size. Taking fabs first means a value that is already negative is not turned positive.
      if (DetailOf(*d) == kDetailChamfer) m_f.*d->value = -std::fabs(m_f.*d->value);
    }
  }

 private:
  // The pointers refer to tables with static storage, so they stay valid after the call. The order
  // also sets the order in which the size fields are exchanged.
  static std::array<const GrooveDetail*, 4> AllDetails() { return {&kLips[0], &kRoots[0], &kRoots[1], &kLips[1]}; }

  // Size ids 1056 to 1059 map to indices 0 to 3; 1058, for example, gives 2. A detail with a size
  // id outside that range would index past the array.
  int& DetailOf(const GrooveDetail& d) { return m_details[d.size - 1056]; }

  void CheckDetail(const GrooveDetail& d) {
    const int detail = DetailOf(d);
    CheckRadioValue(Items(), {{d.none, kDetailNone}, {d.radius, kDetailRadius}, {d.chamfer, kDetailChamfer}}, detail);
  }

  // Gives 0 when there is no operation document or no machine tool. Callers treat that as an
  // unknown width and skip their checks.
  double ToolWidth() const {
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    const CMachineTool* machine = doc ? doc->GetMachineTool() : nullptr;
    return machine ? machine->GetToolWidth() : 0.0;
  }

  // The document's profiles under an empty entry; the stored name chosen
  // when it is one of them, else the empty entry.
  void FillProfiles() {
    FillGeometryNames(Items(), 1035, GetDocument(), kProfiles);
    // The names are taken out and the list rebuilt, so that the empty entry comes first and stands
    // for "no profile".
    std::vector<CString> names;
    for (int i = 0; i < Items().GetItemStringCount(1035); ++i) names.push_back(Items().GetItemString(1035, i));
    Items().ResetItemStrings(1035);
    Items().AddItemString(1035, "");
    int chosen = 0;
    for (const CString& name : names) {
      const int index = Items().AddItemString(1035, name.GetString());
      // Index 0 is the empty entry, so 0 also serves as "nothing found yet". The first name that
      // matches regardless of case wins, and later matches are passed over.
      if (chosen == 0 && name.CompareNoCase(m_f.profile) == 0) chosen = index;
    }
    Items().SetItemSelection(1035, chosen);
  }

  void ShowCaptions() {
    Items().SetItemText(1063, LoadResString(m_f.radial ? 33417 : 33420).GetString());
    Items().SetItemText(1064, LoadResString(m_f.radial ? 33425 : 33416).GetString());
  }

  // The corners as typed; in expression mode each evaluated, message 33740
  // once when one does not (the values are taken as they came out).
  void ReadCorners(double& startZ, double& startX, double& endZ, double& endX) {
    if (!m_f.bExpression) {
      GetLengthField(Items(), 1042, startZ);
      GetDiameterField(Items(), 1053, startX);
      GetLengthField(Items(), 1054, endZ);
      GetDiameterField(Items(), 1055, endX);
      return;
    }
    // These are copies. The fields' own expressions stay unchanged until the dialog is saved, so a
    // check made while typing does not alter the operation.
    CExprString corners[] = {m_f.exStartZ, m_f.exStartX, m_f.exEndZ, m_f.exEndX};
    const int ids[] = {1042, 1053, 1054, 1055};
    bool failed = false;
    for (int i = 0; i < 4; ++i) {
      GetExprLengthField(Items(), ids[i], corners[i]);
      corners[i].Evaluate(GetExpressionDocument());
      // The result is collected over all four corners and reported after the loop, so several bad
      // fields lead to one message instead of several.
      failed = failed || corners[i].IsError() || !FieldEvaluates(Items(), ids[i]);
    }
    if (failed) ShowErrorMessage(IDS_OP_EXPRESSION_FAILED);
    startZ = corners[0].GetValue();
    startX = corners[1].GetValue();
    endZ = corners[2].GetValue();
    endX = corners[3].GetValue();
  }

  // What the tool's width allows: the plunge when it is the groove's, the
  // root details only when it fits, the lips only without a profile and
  // the finishing only with one.
  void CheckWidth() {
    const double toolWidth = ToolWidth();
    // Without a usable tool width nothing is cleared or disabled. The negated form also catches a
    // NaN, which a test for toolWidth <= 0 would let through.
    if (!(toolWidth > 0)) return;
    double startZ = 0, startX = 0, endZ = 0, endX = 0;
    ReadCorners(startZ, startX, endZ, endX);
    // A radial groove from Z 0 to Z -4 has a width of 4. A tool of 3 fits, a tool of 4 fits and
    // switches plunging on, and a tool of 5 loses the root details and the allowances.
    const double width = m_f.radial ? std::fabs(endZ - startZ) : std::fabs(endX - startX);
    // Member and check box are both set, because the next save reads plunge back from the box. The
    // box is not cleared when the widths differ, so the user's own choice stays.
    if (toolWidth == width) {
      m_f.plunge = 1;
      Items().SetItemCheck(1024, 1);
    }
    const bool fits = toolWidth <= width;
    const bool profile = !Items().GetItemText(1035).IsEmpty();
    // A profile rules out both lips and roots, while a tool that is too wide rules out the roots
    // alone. Clearing comes before enabling, since EnableDetail looks at the kind that
    // ClearDetails resets.
    if (profile) ClearDetails(kLips);
    if (!(fits && !profile)) ClearDetails(kRoots);
    for (const GrooveDetail& d : kLips) EnableDetail(d, !profile);
    for (const GrooveDetail& d : kRoots) EnableDetail(d, fits && !profile);
    for (int id : {1060, 1043, 1028}) EnableDlgItem(Items(), id, fits && profile);
    // The allowance fields are disabled when the tool does not fit, so their values are set to 0
    // as well; otherwise a number the user can no longer edit would still be saved.
    if (!fits) {
      SetLengthField(Items(), 1060, 0.0);
      SetLengthField(Items(), 1043, 0.0);
    }
  }

  // Resets the kind, the size text and the radio buttons together. If one were left out, the
  // display and the saved value would disagree.
  void ClearDetails(const GrooveDetail (&details)[2]) {
    for (const GrooveDetail& d : details) {
      DetailOf(d) = kDetailNone;
      SetLengthField(Items(), d.size, 0.0);
      CheckDetail(d);
    }
  }

  void EnableDetail(const GrooveDetail& d, bool enable) {
    for (int id : {d.none, d.radius, d.chamfer}) EnableDlgItem(Items(), id, enable);
    // The size field needs both conditions: the corner is allowed and a radius or chamfer is
    // chosen. Enabling a corner whose kind is none leaves its size field disabled.
    EnableDlgItem(Items(), d.size, enable && DetailOf(d) != kDetailNone);
  }

  CGrooveFields& m_f;
  // Starts at 0, which is kDetailNone, until OnInitDialog fills it from the stored sizes.
  int m_details[4] = {};  // by size field 1056 .. 1059
};

// ---- "Konik" (326) ----------------------------------------------------------------------

class CTailstockForm : public CNcForm {
 public:
  CTailstockForm(CDialogItems& items, CTailstockFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    const BOOL result = CNcForm::OnInitDialog();
    FillDrawings();
    // The radio table knows 1 and 0 alone, so any other non-zero value is shown as an advance.
    CheckRadioValue(Items(), kAdvance, m_f.advance != 0 ? 1 : 0);
    EnableDlgItem(Items(), 1035, m_f.bUseDrawing);
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kAdvance, static_cast<int>(id), m_f.advance)) return TRUE;
    if (code == BN_CLICKED && id == 1024) {
      // The click flips the member so that the drawing list can follow at once. A save later takes
      // the value from the check box itself through DDX_Flag.
      m_f.bUseDrawing = !m_f.bUseDrawing;
      EnableDlgItem(Items(), 1035, m_f.bUseDrawing);
      return TRUE;
    }
    if (code == CBN_SELCHANGE && id == 1035) {
      // The name is taken over when the user selects an entry, not during the exchange. A stored
      // name that matches no file therefore survives if the list is left alone.
      m_f.drawingName = Items().GetItemText(1035);
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id == 1042) {
      ReformatEditField(Items(), 1042, m_f.bExpression ? kKindLengthExpression : kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    if (m_f.bExpression) DDX_LengthExpr(pDX, 1042, m_f.exPosition);
    else DDX_Length(pDX, 1042, m_f.position);
    DDX_Flag(pDX, 1024, m_f.bUseDrawing);
  }

 private:
  static constexpr RadioValues kAdvance = {{1075, 1}, {1083, 0}};

  // The "*.dra" files of the "Drawings" folder; the first that begins with
  // the drawing name is chosen.
  void FillDrawings() {
    CStringArray names;
    CFolder::GetAll(names, "*.dra", CFolder::GetAppDataFolder("Drawings").GetString());
    Items().ResetItemStrings(1035);
    for (const CString& name : names) Items().AddItemString(1035, name.GetString());
    // An empty name is a prefix of any text and would pick the first file, so the method stops
    // before the search and selects nothing.
    if (m_f.drawingName.IsEmpty()) return;
    for (int i = 0; i < Items().GetItemStringCount(1035); ++i) {
      const CString entry = Items().GetItemString(1035, i);
      // Comparing just the beginning lets a name stored without its extension find its file:
      // "Cone" matches "cone.dra". It would match "Cone2.dra" too, so the order of the list
      // decides between them.
      if (entry.GetLength() >= m_f.drawingName.GetLength() &&
          entry.Left(m_f.drawingName.GetLength()).CompareNoCase(m_f.drawingName) == 0) {
        Items().SetItemSelection(1035, i);
        return;
      }
    }
  }

  CTailstockFields& m_f;
};

// ---- templates ------------------------------------------------------------------------

std::vector<DlgTemplate> LatheCycleTemplates() {
  // The control ids here must agree with those used in the form classes. The same id has different
  // uses in different dialogs: 1053 is an X coordinate in the groove dialog and the dwell in the
  // bar-feeder one, and 1057 is a lead, a reduced spindle speed or a lip size. An id is therefore
  // meaningful just within its own template.
  return {
      DialogTemplate(
          300, "Cykl stały obróbka gwintu", 640, 520,
          {Text("Punkt początkowy Z", 14, 16, 150), Field(1042, 170, 14), Text("X", 290, 16, 20), Field(1053, 310, 14),
           Push(1008, "Wybierz na ekranie", 440, 12, 180),
           Text("Punkt końcowy Z", 14, 50, 150), Field(1054, 170, 48), Text("X", 290, 50, 20), Field(1055, 310, 48),
           Push(1016, "Wybierz na ekranie", 440, 46, 180),
           Text("Głębokość gwintu", 14, 90, 150), Field(1056, 170, 88),
           Option(1087, "Gwint stożkowy", 310, 88, 200, true, WS_DISABLED),
           Frame("Kierunek skrawania", 14, 124, 290, 60), Option(1075, "Zewnętrzny", 24, 146, 130, true),
           Option(1083, "Wewnętrzny", 160, 146, 130),
           Text("No. of Starts", 330, 146, 120), Field(1044, 450, 144, 80),
           Control(DlgItemKind::Spin, 1095, "", 530, 144, 20, 24),
           Option(1084, "Lead", 24, 200, 100, true), Field(1057, 130, 198),
           Option(1085, "Skok", 24, 232, 100), Field(1051, 130, 230),
           Option(1086, "TPI", 24, 264, 100), Field(1052, 130, 262, 160),
           Text("Feed angle", 330, 200, 120), Field(1058, 450, 198),
           Text("Runoff distance", 330, 232, 120), Field(1059, 450, 230),
           Text("Roughing cuts", 14, 308, 150), Field(1060, 170, 306, 80),
           Control(DlgItemKind::Spin, 1093, "", 250, 306, 20, 24),
           Text("Finishing cuts", 14, 340, 150), Field(1043, 170, 338, 80),
           Control(DlgItemKind::Spin, 1094, "", 250, 338, 20, 24),
           Text("Thread Width", 14, 380, 150), Field(1045, 170, 378),
           Text("(Only required for Buttress style thread cut with a groove tool)", 290, 374, 330, 40)}),
      DialogTemplate(
          245, "Toczenie rowków / Czołowe toczenie rowków", 700, 600,
          {Text("Punkt początkowy Z", 14, 16, 150), Field(1042, 170, 14), Text("X", 290, 16, 20), Field(1053, 310, 14),
           Push(1008, "Wybierz na ekranie", 440, 12, 180),
           Text("Punkt końcowy Z", 14, 50, 150), Field(1054, 170, 48), Text("X", 290, 50, 20), Field(1055, 310, 48),
           Push(1016, "Wybierz na ekranie", 440, 46, 180),
           Option(1084, "Radial Groove", 14, 90, 160, true), Option(1085, "Axial Trepan", 14, 116, 160),
           Option(1075, "Zewnętrzny", 190, 90, 150, true), Option(1083, "Wewnętrzny", 190, 116, 150),
           Box(1024, "Use plunge cutting", 360, 90, 300), Box(1027, "Wycofaj posuwem", 360, 116, 300),
           Frame("Profil", 10, 150, 680, 130), Control(DlgItemKind::ComboList, 1035, "", 24, 172, 300, 26),
           PickButton(1017, 340, 168),
           Text("Naddatek Z", 24, 210, 100), Field(1043, 130, 208), Text("Naddatek X", 260, 210, 100),
           Field(1060, 360, 208), Box(1028, "Leave finish for 2nd op", 490, 210, 190),
           Box(1029, "Groove/Trepan tool can cut on face AND side", 24, 244, 500),
           Control(DlgItemKind::Group, 1063, "Lewy", 10, 290, 335, 210),
           Option(1086, "Brak", 24, 314, 140, true), Option(1087, "Zaokrąglenie", 24, 340, 140),
           Option(1088, "Fazowanie", 24, 366, 140), Field(1056, 180, 340, 140),
           Option(1077, "Brak", 24, 400, 140, true), Option(1078, "Zaokrąglenie", 24, 426, 140),
           Option(1079, "Fazowanie", 24, 452, 140), Field(1058, 180, 426, 140),
           Control(DlgItemKind::Group, 1064, "Prawy", 355, 290, 335, 210),
           Option(1080, "Brak", 369, 400, 140, true), Option(1081, "Zaokrąglenie", 369, 426, 140),
           Option(1082, "Fazowanie", 369, 452, 140), Field(1059, 525, 426, 140),
           Option(1089, "Brak", 369, 314, 140, true), Option(1090, "Zaokrąglenie", 369, 340, 140),
           Option(1076, "Fazowanie", 369, 366, 140), Field(1057, 525, 340, 140),
           Text("Użyj myszki, aby wybrać punkt(y), kliknij prawym przyciskiem myszy, aby wybrać tryb "
                "\"przyciągania\"",
                14, 508, 520, 44)}),
      DialogTemplate(
          261, "Przecinanie", 640, 460,
          {Text("Punkt początkowy Z", 14, 16, 150), Field(1042, 170, 14), Text("X", 290, 16, 20), Field(1053, 310, 14),
           Push(1008, "Wybierz na ekranie", 440, 12, 180),
           Text("Punkt końcowy Z", 14, 50, 150), Field(1054, 170, 48, 110, 24, WS_DISABLED),
           Text("X", 290, 50, 20), Field(1055, 310, 48), Push(1016, "Wybierz na ekranie", 440, 46, 180),
           Box(1024, "Zatrzymaj na końcu", 14, 96, 200), Field(1056, 220, 94, 80),
           Control(DlgItemKind::Spin, 1093, "", 300, 94, 20, 24), Text("Sekundy", 330, 96, 100),
           Box(1028, "Pause at intervals to break chips", 14, 130, 400),
           Box(1027, "Użyj chwytaka części", 14, 160, 400),
           Box(1029, "Zmniejsz obroty wrzeciona do", 14, 196, 240), Field(1057, 260, 194),
           Text("Starting from X = ", 380, 196, 130), Field(1058, 510, 194),
           Text("Głębokość skrawania (przyrost głębokości, przy której narzędzie jest wstrzymywane \na prędkość "
                "wrzeciona jest zmniejszana)",
                14, 236, 610, 44),
           Field(1059, 500, 286)}),
      DialogTemplate(
          195, "Podajnik prętów", 560, 330,
          {Text("Wprowadź długość, \nna jaką przesunąć pręt", 14, 10, 260, 44), Field(1042, 290, 18),
           Box(1024, "Zatrzymaj wrzeciono przed wysunięciem pręta\nUuchom wrzeciono po podaniu pręta", 14, 70, 530, 44),
           Box(1027, "Otwórz uchwyt przed przesunięciem pręta\nZamknij uchwyt po przesunięciu pręta", 14, 122, 530, 44),
           Box(1028, "Wstrzymaj po podaniu pręta", 14, 174, 400),
           Text("Przerwa czasowa w milisekundach", 14, 212, 260), Field(1053, 290, 210)}),
      DialogTemplate(204, "Uchwyt", 340, 170,
                     {Frame("Operacja", 10, 8, 320, 84), Option(1075, "Otwórz uchwyt", 24, 30, 280, true),
                      Option(1083, "Zamknij uchwyt", 24, 58, 280)}),
      DialogTemplate(326, "Konik", 460, 290,
                     {Frame("Operacja", 10, 8, 440, 84), Option(1075, "Przesuń konik do przodu", 24, 30, 400, true),
                      Option(1083, "Wycofaj konik", 24, 58, 400), Text("Nominalna pozycja Z", 14, 110, 200),
                      Field(1042, 220, 108), Box(1024, "Użyj tego rysunku konika", 14, 146, 400),
                      Control(DlgItemKind::ComboList, 1035, "", 14, 174, 300, 26)}),
      DialogTemplate(260, "Chwytak części", 340, 170,
                     {Frame("Komenda", 10, 8, 320, 84), Option(1075, "Otwórz chwytak", 24, 30, 280, true),
                      Option(1083, "Zamknij chwytak", 24, 58, 280)}),
  };
}

}  // namespace

// Makes the dialogs of the lathe cycles available. It can be called repeatedly, and the dialogs
// can be used after the first call has returned.
void RegisterLatheCycleForms() {
  // The initialiser of a local static runs once, even when several threads arrive together, so
  // later calls register nothing again. The value itself is not used.
  static const bool done = [] {
    RegisterPartoffMessages();
    RegisterBarfeedMessages();
    RegisterGrooveMessages();
    RegisterLatheOperationMessages();
    // Messages and templates are registered before the form classes, so the texts and layouts a
    // form relies on are in place by the time its class is known.
    for (const DlgTemplate& t : LatheCycleTemplates()) RegisterDialogTemplate(t);
    RegisterMoveForms();
    RegisterNcFormClass<CScrewcutForm, CScrewcutFields>(CScrewcutFields::kDialogId);
    RegisterNcFormClass<CPartoffForm, CPartoffFields>(CPartoffFields::kDialogId);
    RegisterNcFormClass<CGrooveForm, CGrooveFields>(CGrooveFields::kDialogId);
    RegisterNcFormClass<CBarfeedForm, CBarfeedFields>(CBarfeedFields::kDialogId);
    // Both open-or-close dialogs use the same class template. The part catcher keeps its state in
    // open and the chuck in state, and the dialog id comes from the respective fields type.
    RegisterNcFormClass<COpenCloseForm<CPartCatcherFields, &CPartCatcherFields::open>, CPartCatcherFields>(
        CPartCatcherFields::kDialogId);
    RegisterNcFormClass<COpenCloseForm<CChuckFields, &CChuckFields::state>, CChuckFields>(CChuckFields::kDialogId);
    RegisterNcFormClass<CTailstockForm, CTailstockFields>(CTailstockFields::kDialogId);
    return true;
  }();
  (void)done;
}
