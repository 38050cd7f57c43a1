// The pocket cycle's dialogs (a named pocket contour, or a counterbore at a
// centre), the hole pattern and the slot.
#include <cstdlib>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageHelpers.h"
#include "forms/CamForms.h"
#include "forms/CycleForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/Pattern.h"
#include "operations/PocketCycle.h"
#include "operations/Slot.h"
#include "toolpath/Geometry.h"

namespace cycleforms {

namespace {

using namespace millforms;

// Used by both the pocket and the counterbore, whose direction buttons have the same ids.
constexpr RadioValues kClimb = {{1075, 1}, {1083, 0}};

// ---- "Cykl kieszeni" (263) -----------------------------------------------------------

class CPocketForm : public CNcForm {
 public:
  CPocketForm(CDialogItems& items, CPocketFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    // The list is filled before the stored name is looked up in it; the other way round the name
    // would go in as text and then meet a reset list. Neither the combo nor the radio buttons take
    // part in DoDataExchange, so both are set by hand.
    FillGeometryNames(Items(), 1035, GetDocument(), kContours);
    SelectOrSetText(Items(), 1035, m_f.contour);
    CheckRadioValue(Items(), kClimb, m_f.cutDirection);
    Items().SetItemImage(1008, IDB_PICK);
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // The direction is written into the fields at the click and not at OK, as no exchange reads
    // the radio buttons.
    if (code == BN_CLICKED && ClickRadioValue(Items(), kClimb, static_cast<int>(id), m_f.cutDirection)) return TRUE;
    if (code == BN_CLICKED && id == 1016) {
      Reset();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      PickAndEnd(*this);
      return TRUE;
    }
    if (id == 1035 && code == CBN_SELCHANGE) {
      // Picking from the list checks the names at once; a name typed by hand is checked when OK is
      // pressed.
      ValidateAndLoad();
      return TRUE;
    }
    // The result is FALSE in every case, so it can be ignored and the message goes on to the base
    // form.
    ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1055, 1056});
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.feedPlane);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.depth);
    DDX_Length(pDX, 1055, m_f.finishXY);
    DDX_Length(pDX, 1056, m_f.finishZ);
    DDX_Text(pDX, 1057, m_f.passes);
    DDX_Text(pDX, 1058, m_f.widthOfCut);
    // A range check belongs directly after the exchange of its field, so that a refusal points at
    // that field. The accepted share is 0.1 to 0.99, narrower than the 0-1 of the label.
    DDV_MinMaxDouble(pDX, m_f.widthOfCut, 0.1, 0.99);
    DDX_Check(pDX, 1024, m_f.cutterComp);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    // 1093 is the spin button beside the pass count in 1057.
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    IncrementEditInt(Items(), 1057, SpinStep(value));
    return TRUE;
  }

  void OnOK() override {
    // The names are checked before the base form reads the fields. If the name is new, its levels
    // are written first, and those are what the exchange then stores.
    if (ValidateAndLoad()) CNcForm::OnOK();
  }

 private:
  // Every name must be a contour the cycle can cut; the first one's levels
  // come in when the list is new.
  bool ValidateAndLoad() {
    // Read straight from the control, since 1035 is not exchanged; m_f.contour still holds the
    // last accepted list and is replaced further down.
    const CString text = Items().GetItemText(1035);
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    bool ok = true, levels = false;
    double surface = 0, depth = 0, plane = 0;
    const int count = CountNames(text);
    // Caught here to give a message: with no names the loop would not run and the method would
    // return false without a word.
    if (count == 0) {
      ShowErrorMessage(IDS_CONTOUR_NAME, "");
      return false;
    }
    for (int i = 0; i < count; ++i) {
      const CString name = GetNameAt(text, i);
      const CGeometry* geometry = doc ? doc->FindGeometry(name.GetString(), kContours) : nullptr;
      if (!geometry) {
        ShowErrorMessage(IDS_CONTOUR_NAME, name.GetString());
        ok = false;
        // Goes on to the next name so that one pass reports every bad name, not just the first.
        continue;
      }
      const int shape = geometry->GetPocketShape();
      // The contour exists but its shape code lies outside the range from kShapeCircle to
      // kShapeOther, so it gets a message of its own.
      if (shape < CGeometry::kShapeCircle || shape > CGeometry::kShapeOther) {
        ShowErrorMessage(IDS_POCKET_NOT_A_SHAPE, name.GetString());
        ok = false;
        continue;
      }
      // Later names are checked but their levels are not read; a pocket over several contours
      // takes those of the first.
      if (i == 0) levels = doc->GetGeometryLevels(name.GetString(), kContours, surface, depth, plane) != 0;
    }
    if (!ok || !levels) return false;
    // Levels come in when the text differs from the accepted one by more than case. Choosing the
    // same contour again therefore keeps a depth typed by hand, while another contour replaces
    // plane, surface and depth together.
    if (text.CompareNoCase(m_f.contour) != 0) {
      m_f.contour = text;
      SetLengthField(Items(), 1042, plane);
      SetLengthField(Items(), 1053, surface);
      SetLengthField(Items(), 1054, depth);
    }
    return true;
  }

  // The levels of the first name, whatever its shape.
  void Reset() {
    const CString name = GetNameAt(Items().GetItemText(1035), 0);
    // Overwrites hand-typed levels without asking and leaves m_f.contour alone, so a name not yet
    // accepted is still checked, and its levels loaded again, on OK.
    if (!LoadContourLevels(Items(), GetDocument(), name)) ShowErrorMessage(IDS_CONTOUR_NAME, name.GetString());
  }

  // Refers to the caller's fields, so what the form stores is seen by the caller at once.
  CPocketFields& m_f;
};

// ---- "Pogłębianie walcowo-czołowe" (264) ---------------------------------------------

class CCounterboreForm : public CNcForm {
 public:
  CCounterboreForm(CDialogItems& items, CCounterboreFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CheckRadioValue(Items(), kClimb, m_f.cutDirection);
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kClimb, static_cast<int>(id), m_f.cutDirection)) return TRUE;
    // 1058 is missing from the list because it holds a count, not a length.
    ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1055, 1056, 1057});
    return CNcForm::OnCommand(id, code);
  }

  // The ids are those of the pocket dialog with other meanings: 1055 and 1056 are the centre here
  // and allowances there, 1057 is the diameter here and the pass count there.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.feedPlane);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.depth);
    DDX_Length(pDX, 1055, m_f.centreX);
    DDX_Length(pDX, 1056, m_f.centreY);
    DDX_Length(pDX, 1057, m_f.diameter);
    DDX_Text(pDX, 1058, m_f.passes);
    DDX_Check(pDX, 1024, m_f.cutterComp);
  }

 private:
  CCounterboreFields& m_f;
};

// ---- "Zdefiniuj okrąg otworów pod śruby" (262) ---------------------------------------

constexpr RadioValues kPatternKinds = {{1075, 1}, {1083, 0}};

// Circle and grid share one dialog and one set of fields. ApplyKind greys the half not in use, but
// DoDataExchange handles both halves, so the numbers of the unused kind are kept and still have to
// pass their checks.
class CPatternForm : public CNcForm {
 public:
  CPatternForm(CDialogItems& items, CPatternFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  // The end angle follows the count and the start angle only for a circle
  // not yet laid out.
  BOOL OnInitDialog() override {
    ApplyKind();
    const BOOL result = CNcForm::OnInitDialog();
    // Decided after the base call has filled the fields. Until then m_bAutoEnd is false, so change
    // messages from the filling cannot make FollowEndAngle overwrite a stored end angle.
    m_bAutoEnd = m_f.circleCount <= 1 && m_f.startAngle == 0.0 && m_f.endAngle == 0.0;
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kPatternKinds, static_cast<int>(id), m_f.pitchCircle)) {
      ApplyKind();
      return TRUE;
    }
    if (code == EN_CHANGE && (id == 1043 || id == 1059)) {
      // The flag tells FollowEndAngle whether the count or the start angle has changed.
      FollowEndAngle(id == 1043);
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id == 1060) {
      ReformatEditField(Items(), 1060, kKindAngle);
      // Leaving the end angle, edited or not, makes it the user's own; later changes of count or
      // start no longer move it.
      m_bAutoEnd = false;
      return TRUE;
    }
    ReformatOnLeave(Items(), id, code, {1044, 1045, 1046, 1047, 1053, 1054, 1055, 1056, 1057, 1058}, {1059});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (code != UDN_DELTAPOS) return FALSE;
    // Each spin button steps the count beside it: 1093 the holes on the circle, 1094 and 1095 the
    // two grid counts. Zero marks any other control.
    const int field = id == 1093 ? 1043 : id == 1094 ? 1048 : id == 1095 ? 1049 : 0;
    if (field == 0) return FALSE;
    IncrementEditInt(Items(), field, SpinStep(value));
    // Comes after the step, because FollowEndAngle reads the new count from 1043.
    if (field == 1043) FollowEndAngle(true);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.name);
    DDX_Length(pDX, 1053, m_f.feedPlane);
    DDX_Length(pDX, 1054, m_f.workSurface);
    DDX_Length(pDX, 1055, m_f.depth);
    DDX_Length(pDX, 1056, m_f.centreX);
    DDX_Length(pDX, 1057, m_f.centreY);
    DDX_Text(pDX, 1043, m_f.circleCount);
    DDX_Angle(pDX, 1059, m_f.startAngle);
    // Both angles are limited to 0 to 360, each checked right after its own exchange.
    DDV_Angle(pDX, &m_f.startAngle, 0, 360);
    DDX_Angle(pDX, 1060, m_f.endAngle);
    DDV_Angle(pDX, &m_f.endAngle, 0, 360);
    DDX_Length(pDX, 1058, m_f.diameter);
    DDX_Length(pDX, 1044, m_f.startX);
    DDX_Length(pDX, 1045, m_f.startY);
    DDX_Text(pDX, 1048, m_f.countX);
    DDX_Text(pDX, 1049, m_f.countY);
    DDX_Length(pDX, 1046, m_f.incX);
    DDX_Length(pDX, 1047, m_f.incY);
  }

  // A pattern is referred to by its name: it must have one, and a new
  // pattern one no other pattern bears.
  void OnOK() override {
    // Taken from the control, as the exchange has not run yet; a refused name thus leaves the
    // stored fields unchanged.
    const CString name = Items().GetItemText(1042);
    if (name.IsEmpty()) {
      ShowErrorMessage(IDS_PATTERN_UNNAMED);
      Items().FocusItem(1042, true);
      return;
    }
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    // The search for a pattern of the same name is skipped while the document has a pending
    // target, since the pattern being changed would otherwise be found under its own name.
    if (doc && !doc->GetPendingTarget() && doc->FindGeometry(name.GetString(), CGeometry::kGrid)) {
      ShowErrorMessage(IDS_PATTERN_NAME_USED, name.GetString());
      Items().FocusItem(1042, true);
      return;
    }
    CNcForm::OnOK();
  }

 private:
  void ApplyKind() {
    const bool circle = m_f.pitchCircle != 0;
    for (int id : {1056, 1057, 1058, 1059, 1060, 1043}) EnableDlgItem(Items(), id, circle);
    // The grid's fields are the unbroken range 1044 to 1049; the circle's count 1043 lies just
    // outside it. The name and the three Z levels are in neither list and stay open for both
    // kinds.
    for (int id = 1044; id <= 1049; ++id) EnableDlgItem(Items(), id, !circle);
    // Any nonzero pitchCircle selects the circle button, which the table knows as 1.
    CheckRadioValue(Items(), kPatternKinds, circle ? 1 : 0);
  }

  // The holes spread evenly over the full turn: the end angle is the start
  // plus all but one of the n steps.
  void FollowEndAngle(bool fromCount) {
    if (!m_bAutoEnd) return;
    double start = 0;
    GetAngleField(Items(), 1059, start);
    const int n = std::atoi(Items().GetItemText(1043).GetString());
    // atoi gives 0 for an empty or unreadable count, which happens while the user is retyping it;
    // this also prevents a division by zero below.
    if (n <= 0) return;
    // With start 30 and 4 holes the step is 90 and three steps lead to 300. The last hole stops
    // one step short of the full turn, where it would fall on the first; a single hole ends where
    // it starts.
    const double end = start + 360.0 / n * (n - 1);
    m_bAutoEnd = false;  // the writes below change the fields again
    // The start angle is written back when the count changed, but not while the start itself is
    // being typed, as that would replace the text under the user's cursor.
    if (fromCount) SetAngleField(Items(), 1059, start);
    SetAngleField(Items(), 1060, end);
    m_bAutoEnd = true;
  }

  CPatternFields& m_f;
  // True while the end angle is still computed, and lowered briefly to stop FollowEndAngle from
  // calling itself through its own writes.
  bool m_bAutoEnd = false;
};

// ---- "Kanałek" (317) ------------------------------------------------------------------

struct SlotKind {
  // sense tells the two arc directions apart and is 0 for the straight types.
  int id, type, sense;
};
// Two buttons share type 2, so a button stands for a pair of values and the one-value RadioValues
// tables do not fit.
constexpr SlotKind kSlotKinds[] = {{1075, 1, 0}, {1083, 2, 1}, {1084, 2, 2}, {1085, 3, 0}};

enum : int { kPickStart = 0x10010, kPickCentre = 0x20010, kPickEnd = 0x30010 };

// The slot type governs the form: ApplyType shows or hides the centre controls, DoDataExchange
// reads just the points that type uses, and Pick refuses a centre for anything but an arc.
class CSlotForm : public CNcForm {
 public:
  CSlotForm(CDialogItems& items, CSlotFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    for (int id : {1008, 1016, 1017}) Items().SetItemImage(id, IDB_PICK);
    // Runs before the base call, so the right controls are showing when the fields are filled.
    ApplyType();
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED) {
      for (const SlotKind& kind : kSlotKinds) {
        if (kind.id != static_cast<int>(id)) continue;
        m_f.slotType = kind.type;
        // Stored along with the type, so a change from an arc to a straight slot also resets the
        // direction to 0.
        m_f.arcDir = kind.sense;
        ApplyType();
        return TRUE;
      }
      if (id == 1008 || id == 1016 || id == 1017) {
        Pick(id);
        return TRUE;
      }
    }
    // The pass count 1044 is left out, as it is not a length.
    ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1043, 1045, 1046});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    SpinIntegerField(Items(), 1044, SpinStep(value), 0, 1000);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.cutterComp);
    DDX_Check(pDX, 1027, m_f.climb);
    DDX_Length(pDX, 1042, m_f.width);
    DDV_Length(pDX, &m_f.width, 0, 999.9);
    const int type = m_f.slotType;
    // A hidden centre is not read, so its text cannot stop a straight slot from being accepted and
    // its stored value is kept. A type outside 1 to 3 leaves all the points as they were.
    if (type >= 1 && type <= 3) {
      DDX_Length(pDX, 1053, m_f.start.x);
      DDX_Length(pDX, 1054, m_f.start.y);
      if (type == 2) {
        DDX_Length(pDX, 1055, m_f.centre.x);
        DDX_Length(pDX, 1056, m_f.centre.y);
      }
      DDX_Length(pDX, 1057, m_f.end.x);
      DDX_Length(pDX, 1058, m_f.end.y);
    }
    DDX_Length(pDX, 1059, m_f.feedPlane);
    DDX_Length(pDX, 1060, m_f.workSurface);
    DDX_Length(pDX, 1043, m_f.depth);
    DDX_Text(pDX, 1044, m_f.zPasses);
    DDV_MinMaxInt(pDX, m_f.zPasses, 1, 999);
    DDX_Length(pDX, 1045, m_f.finishXY);
    DDX_Length(pDX, 1046, m_f.finishZ);
    DDX_Check(pDX, 1028, m_f.finishPasses);
    DDX_Check(pDX, 1029, m_f.finishReverse);
    DDX_Check(pDX, 1030, m_f.finishFullDepth);
    // Needed besides the range check above, which lets 0 through: a width of 0 passes 0 to 999.9
    // and is refused here.
    if (pDX->m_bSaveAndValidate && !(m_f.width > 0)) {
      ShowErrorMessage(IDS_SLOT_WIDTH);
      // Names the field before Fail raises the exception that UpdateData catches; the save then
      // returns FALSE and the dialog stays open.
      pDX->PrepareEditCtrl(1042);
      pDX->Fail();
    }
  }

 private:
  // The centre belongs to an arc slot only; the end point to every slot.
  void ApplyType() {
    const int type = m_f.slotType;
    for (const SlotKind& kind : kSlotKinds) {
      // An arc button needs both type and direction to match: type 2 with arcDir 1 checks 1083 and
      // clears 1084. For the other types the direction is not looked at.
      const bool on = kind.type == type && (type != 2 || kind.sense == m_f.arcDir);
      Items().SetItemCheck(kind.id, on ? 1 : 0);
    }
    // With an unknown type every button is cleared and the point controls stay as they were.
    if (type < 1 || type > 3) return;
    // The list holds the frame, both labels, both fields and the pick button, so the centre block
    // comes and goes as a whole.
    for (int id : {1115, 1105, 1106, 1055, 1056, 1016}) EnableAndShowDlgItem(Items(), id, type == 2);
    for (int id : {1116, 1107, 1108, 1057, 1058, 1017}) EnableAndShowDlgItem(Items(), id, TRUE);
  }

  void Pick(UINT id) {
    // The centre button is hidden for the straight types; this check also covers a type for which
    // ApplyType changed nothing.
    if (id == 1016 && m_f.slotType != 2) {
      Items().Beep(MB_ICONASTERISK);
      return;
    }
    // Stores what has been typed before the dialog ends for the pick; if a check fails, the dialog
    // stays open and no pick starts.
    if (!UpdateData(TRUE)) return;
    m_f.nPickCode = id == 1008 ? kPickStart : id == 1016 ? kPickCentre : kPickEnd;
    EndDialog(NC_PICK_END);
  }

  CSlotFields& m_f;
};

// ---- templates ------------------------------------------------------------------------

std::vector<DlgTemplate> PocketTemplates() {
  // In the slot dialog the labels of the centre and end points are made with Control, because Text
  // gives its labels id 0 and ApplyType could not address them. Their y of 168 and 200 includes
  // the two units that Text would add, which keeps them level with the labels of the start point.
  return {
      DialogTemplate(263, "Cykl kieszeni", 470, 400,
                     {Frame("Nazwa(y) konturu", 10, 6, 450, 60),
                      Control(DlgItemKind::ComboEdit, 1035, "", 22, 28, 370, 26), PickButton(1008, 410, 24),
                      Text("Płaszczyzna zmiany posuwu", 14, 80, 210), Field(1042, 230, 78),
                      Text("Powierzchnia robocza", 14, 112, 210), Field(1053, 230, 110),
                      Text("Głębokość kieszeni", 14, 144, 210), Field(1054, 230, 142),
                      Push(1016, "Resetuj", 360, 110, 90), Text("Naddatek XY", 14, 182, 210), Field(1055, 230, 180),
                      Text("Naddatek Z", 14, 214, 210), Field(1056, 230, 212), Text("Liczba przejść", 14, 246, 210),
                      Field(1057, 230, 244, 80), Control(DlgItemKind::Spin, 1093, "", 310, 244, 20, 24),
                      Text("Szerokość skrawania (0-1)", 14, 278, 210), Field(1058, 230, 276),
                      Frame("Kierunek", 346, 176, 114, 80), Option(1075, "Współbieżnie", 354, 198, 104, true),
                      Option(1083, "Upcut", 354, 224, 104), Box(1024, "Use CRC", 14, 314, 200)}),
      DialogTemplate(264, "Pogłębianie walcowo-czołowe", 470, 400,
                     {Text("Cykl kieszeni okrągłej  wykorzystywany jest do pogłębiania wywierconych otworów "
                           "frezem walcowym",
                           14, 8, 440, 40),
                      Text("Płaszczyzna zmiany posuwu", 14, 60, 210), Field(1042, 230, 58),
                      Text("Powierzchnia robocza", 14, 92, 210), Field(1053, 230, 90),
                      Text("Głębokość kieszeni", 14, 124, 210), Field(1054, 230, 122), Text("Środek X", 14, 164, 210),
                      Field(1055, 230, 162), Text("Środek Y", 14, 196, 210), Field(1056, 230, 194),
                      Text("Średnica", 14, 228, 210), Field(1057, 230, 226), Text("No. of Pecks", 14, 260, 210),
                      Field(1058, 230, 258, 80), Frame("Kierunek", 346, 156, 114, 80),
                      Option(1075, "Współbieżnie", 354, 178, 104, true), Option(1083, "Upcut", 354, 204, 104),
                      Box(1024, "Use CRC", 14, 300, 200)}),
      DialogTemplate(262, "Zdefiniuj okrąg otworów pod śruby", 580, 470,
                     {Text("Nazwa szyku", 14, 12, 120), Field(1042, 140, 10, 200),
                      Frame("Płaszczyzny Z", 10, 44, 560, 64), Text("Płaszczyzna zmiany posuwu", 18, 66, 110, 36),
                      Field(1053, 130, 70, 80), Text("Powierzchnia robocza", 220, 66, 100, 36),
                      Field(1054, 320, 70, 80), Text("Głębokość", 410, 72, 70), Field(1055, 482, 70, 80),
                      Option(1075, "Okrąg otworów pod śruby (ACLW)", 14, 120, 300, true),
                      Text("Środek X", 30, 152, 135), Field(1056, 170, 150, 100), Text("Środek Y", 300, 152, 125),
                      Field(1057, 430, 150, 100), Text("Liczba punktów", 30, 184, 135), Field(1043, 170, 182, 80),
                      Control(DlgItemKind::Spin, 1093, "", 250, 182, 20, 24), Text("Średnica", 300, 184, 125),
                      Field(1058, 430, 182, 100), Text("Kąt początkowy", 30, 216, 135), Field(1059, 170, 214, 100),
                      Text("Kąt końcowy", 300, 216, 125), Field(1060, 430, 214, 100),
                      Option(1083, "Siatka prostokątna", 14, 254, 300),
                      Text("Punkt początkowy X", 30, 286, 135), Field(1044, 170, 284, 100),
                      Text("Punkt początkowy Y", 300, 286, 125), Field(1045, 430, 284, 100),
                      Text("Liczba punktów w X", 30, 318, 135), Field(1048, 170, 316, 80),
                      Control(DlgItemKind::Spin, 1094, "", 250, 316, 20, 24), Text("Liczba punktów w X", 300, 318, 125),
                      Field(1049, 430, 316, 80), Control(DlgItemKind::Spin, 1095, "", 510, 316, 20, 24),
                      Text("Przyrostowo X", 30, 350, 135), Field(1046, 170, 348, 100),
                      Text("Przyrostowo Y", 300, 350, 125), Field(1047, 430, 348, 100)}),
      DialogTemplate(317, "Kanałek", 600, 500,
                     {Frame("Typ", 10, 4, 280, 130), Option(1075, "Zaokrąglony rowek liniowy", 20, 24, 260, true),
                      Option(1083, "Zaokrąglony rowek po łuku - CLW", 20, 50, 260),
                      Option(1084, "Zaokrąglony rowek po łuku - ACLW", 20, 76, 260),
                      Option(1085, "Rowek przelotowy", 20, 102, 260), Text("Szerokość rowka", 300, 12, 150),
                      Field(1042, 460, 10, 120), Box(1024, "Użyj kompensacji promienia frezu", 300, 50, 290),
                      Box(1027, "Użyj frezowania współbieżnego", 300, 76, 290),
                      Control(DlgItemKind::Group, 1114, "Punkt początkowy", 10, 142, 190, 100),
                      Text("X", 20, 166, 20), Field(1053, 44, 164, 100), Text("Y", 20, 198, 20), Field(1054, 44, 196, 100),
                      PickButton(1008, 152, 180), Control(DlgItemKind::Group, 1115, "Punkt środkowy", 205, 142, 190, 100),
                      Control(DlgItemKind::Static, 1105, "X", 215, 168, 20, 22), Field(1055, 239, 164, 100),
                      Control(DlgItemKind::Static, 1106, "Y", 215, 200, 20, 22), Field(1056, 239, 196, 100),
                      PickButton(1016, 347, 180), Control(DlgItemKind::Group, 1116, "Punkt końcowy", 400, 142, 190, 100),
                      Control(DlgItemKind::Static, 1107, "X", 410, 168, 20, 22), Field(1057, 434, 164, 100),
                      Control(DlgItemKind::Static, 1108, "Y", 410, 200, 20, 22), Field(1058, 434, 196, 100),
                      PickButton(1017, 542, 180),
                      Text("Płaszczyzna zmiany posuwu (powyżej powierzchni Z)", 14, 256, 330), Field(1059, 350, 254),
                      Text("Powierzchnia Z", 14, 288, 330), Field(1060, 350, 286), Text("Głębokość", 14, 320, 330),
                      Field(1043, 350, 318), Text("Liczba przejść w osi Z", 14, 352, 330), Field(1044, 350, 350, 80),
                      Control(DlgItemKind::Spin, 1093, "", 430, 350, 20, 24),
                      Frame("Obróbka wykańczająca", 10, 380, 580, 62), Text("Naddatek XY", 20, 408, 90),
                      Field(1045, 110, 406, 80), Text("Naddatek Z", 200, 408, 80), Field(1046, 280, 406, 80),
                      Box(1028, "Utwórz przejście wykańczające", 370, 396, 210),
                      Box(1029, "Odwróć kierunek", 370, 418, 210),
                      Box(1030, "Pojedyncze przejście pełną głębokością", 14, 448, 300)}),
  };
}

}  // namespace

// Templates and form classes are joined by dialog id, so the four numbers in PocketTemplates must
// agree with the kDialogId constants used here.
void RegisterPocketForms() {
  for (const DlgTemplate& t : PocketTemplates()) RegisterDialogTemplate(t);
  RegisterNcFormClass<CPocketForm, CPocketFields>(CPocketFields::kDialogId);
  RegisterNcFormClass<CCounterboreForm, CCounterboreFields>(CCounterboreFields::kDialogId);
  RegisterNcFormClass<CPatternForm, CPatternFields>(CPatternFields::kDialogId);
  RegisterNcFormClass<CSlotForm, CSlotFields>(CSlotFields::kDialogId);
}

}  // namespace cycleforms
