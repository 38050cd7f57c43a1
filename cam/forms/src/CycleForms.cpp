// The face-milling, thread-milling and drilling canned-cycle dialogs, the
// helpers the cycle dialogs share, and the registration of them all.
#include "forms/CycleForms.h"

#include <cmath>
#include <cstdlib>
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
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/DrillCycle.h"
#include "operations/OperationDocument.h"
#include "operations/Skimcut.h"
#include "operations/ThreadMill.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Geometry.h"

namespace cycleforms {

// UpdateData(TRUE) stores and checks the fields first, so a value that fails its range keeps the
// dialog open. Only after a good save does the dialog end, with NC_PICK_END as its result in place
// of an ordinary OK.
void PickAndEnd(CNcForm& form) {
  if (form.UpdateData(TRUE)) form.EndDialog(NC_PICK_END);
}

// Every name on the list is looked up first and each one that is not found raises a message, but a
// missing name does not end the call by itself. GetGeometryLevels then decides whether the fields
// change. With no operation document every name counts as missing and no field is written. The
// caller gives the ids in the order feed plane, work surface, depth, and no more than three of
// them, because they are matched by position to a three-value array.
void ReloadPatternLevels(CDialogItems& items, CNcDocument* pDoc, const CString& names, int kindMask,
                         std::initializer_list<int> ids) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  for (int i = 0; i < CountNames(names); ++i) {
    if (!doc || !doc->FindGeometry(GetNameAt(names, i).GetString(), kindMask))
      ShowErrorMessage(IDS_PATTERN_MISSING, names.GetString());
  }
  double surface = 0, depth = 0, plane = 0;
  if (!doc || !doc->GetGeometryLevels(names.GetString(), kindMask, surface, depth, plane)) return;
  // GetGeometryLevels hands back surface, depth, plane, while the dialogs list the plane first, so
  // the order is changed here. For the ids 1042, 1053, 1054 the plane goes to 1042, the surface to
  // 1053 and the depth to 1054.
  const double values[] = {plane, surface, depth};
  const double* value = values;
  for (int id : ids) SetLengthField(items, id, *value++);
}

namespace {

using namespace millforms;

// A pattern list's combo: typing marks it, and leaving it re-reads the
// levels when it was typed in or no longer says what is stored.
class CPatternCombo {
 public:
  // The forms call this as the last step of OnInitDialog, so that a change notification raised
  // while the combo is being filled is not taken for typing.
  void Clear() { m_bTyped = false; }
  // TRUE when the notification was the combo's; run is the reset step.
  template <class Reset>
  BOOL OnCommand(CDialogItems& items, UINT id, UINT code, const CString& stored, Reset reset) {
    // Every notification from 1035 is swallowed here, whatever its code, so the rest of the form's
    // OnCommand sees none of them.
    if (id != 1035) return FALSE;
    if (code == EN_CHANGE) m_bTyped = true;
    if (code == EN_KILLFOCUS) {
      // The comparison ignores case: stored "HOLES" against a shown "holes" causes no reset unless
      // the user typed. It also catches a name chosen from the list without an EN_CHANGE. The
      // reset step is expected to store the new text, or the next focus loss would find the same
      // difference and run it again.
      if (m_bTyped || items.GetItemText(1035).CompareNoCase(stored) != 0) reset();
      m_bTyped = false;
    }
    return TRUE;
  }

 private:
  bool m_bTyped = false;
};

// ---- "Frezowanie płaszczyzn" (227) ---------------------------------------------------

constexpr RadioValues kLimitSources = {{1086, 1}, {1087, 0}};
// Each pair is a radio button's control id and the value it stores: 1075 sets alongX to 1 and 1083
// sets it to 0.
constexpr RadioValues kAxes = {{1075, 1}, {1083, 0}};
constexpr RadioValues kWays = {{1084, 0}, {1085, 1}};

// Radio choices go into the fields object at the moment of the click, whereas the numbers stay in
// the controls until DoDataExchange saves them. The contour names belong to neither route:
// LoadContours stores them once every name has been found. The pass count follows the two Z
// surfaces until the user sets it by hand.
class CSkimcutForm : public CNcForm {
 public:
  CSkimcutForm(CDialogItems& items, CSkimcutFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    // Each opening starts with an automatic count, even when the stored one was typed in an
    // earlier session. The stored count still stands until one of the Z surfaces is edited.
    m_bCountTyped = false;
    FillGeometryNames(Items(), 1035, GetDocument(), kContours);
    SelectOrSetText(Items(), 1035, m_f.contour);
    Items().SetItemImage(1008, IDB_PICK);
    CheckRadioValue(Items(), kAxes, m_f.alongX);
    CheckRadioValue(Items(), kWays, m_f.twoWay);
    CheckRadioValue(Items(), kLimitSources, m_f.useContours);
    ApplyLimitSource();
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED) {
      // A click on either limit source must also switch the enabled controls, which is why this
      // pair is handled apart from the other two.
      if (ClickRadioValue(Items(), kLimitSources, n, m_f.useContours)) {
        ApplyLimitSource();
        return TRUE;
      }
      if (ClickRadioValue(Items(), kAxes, n, m_f.alongX) || ClickRadioValue(Items(), kWays, n, m_f.twoWay)) return TRUE;
      if (id == 1016) {
        // With typed limits there is nothing to reload, so the click is consumed without effect.
        // Passing true also refreshes the feed plane and both surfaces, which OnOK leaves alone.
        if (m_f.useContours) LoadContours(true);
        return TRUE;
      }
      if (id == 1008) {
        PickAndEnd(*this);
        return TRUE;
      }
    }
    // The two Z surfaces are handled apart from the other lengths because they drive the pass
    // count. The count is worked out again only if the field was edited, so tabbing through leaves
    // a stored count as it was.
    if (code == EN_KILLFOCUS && (id == 1053 || id == 1054)) {
      ReformatEditField(Items(), n, kKindLength);
      if (Items().GetItemModify(n)) CountPasses();
      return TRUE;
    }
    // This only marks the count and does not return, so the notification still reaches
    // CNcForm::OnCommand.
    if (code == EN_KILLFOCUS && id == 1059 && Items().GetItemModify(1059)) m_bCountTyped = true;
    // 1053 and 1054 are absent from this list because the branch above has already reformatted
    // them and returned.
    ReformatOnLeave(Items(), id, code, {1042, 1055, 1056, 1057, 1058});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    // atoi reads an empty or non-numeric field as 0, so stepping always starts from a number. The
    // allowed range is not applied here but in DoDataExchange, when the dialog is saved.
    const int count = std::atoi(Items().GetItemText(1059).GetString()) + SpinStep(value);
    Items().SetItemText(1059, CString::Formatted("%d", count).GetString());
    // Using the arrows counts as typing: a later change of a Z surface must not overwrite the
    // number chosen here.
    m_bCountTyped = true;
    return TRUE;
  }

  // Each range check directly follows the transfer of its own value, as MFC's data exchange
  // requires, since a failed check refers to the control transferred last. Keep the pairs together
  // when adding fields.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1055, m_f.minX);
    DDX_Length(pDX, 1056, m_f.maxX);
    DDX_Length(pDX, 1057, m_f.minY);
    DDX_Length(pDX, 1058, m_f.maxY);
    DDX_Length(pDX, 1042, m_f.feedPlane);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.finalZ);
    DDX_Text(pDX, 1059, m_f.passes);
    DDV_MinMaxInt(pDX, m_f.passes, 1, 25);
    DDX_Text(pDX, 1060, m_f.swathe);
    DDV_MinMaxInt(pDX, m_f.swathe, 5, 95);
  }

  // The names may have changed since the limits were last filled in, so the extents are read again
  // before the base class finishes the dialog. Passing false keeps the Z values the user has
  // entered. If a name is missing or the list is empty, the dialog stays open.
  void OnOK() override {
    if (LoadContours(false)) CNcForm::OnOK();
  }

 private:
  // Exactly one source can be edited at a time: either the contour list with its reset button, or
  // the four limits. The loop relies on the limit fields having the consecutive ids 1055 to 1058.
  void ApplyLimitSource() {
    const BOOL contours = m_f.useContours != 0;
    EnableDlgItem(Items(), 1035, contours);
    EnableDlgItem(Items(), 1016, contours);
    for (int id = 1055; id <= 1058; ++id) EnableDlgItem(Items(), id, !contours);
  }

  // The limits are the union of the named contours' extents; with levels,
  // the planes come from the first contour too.
  bool LoadContours(bool levels) {
    // Typed limits need no contour, so this counts as success and lets OnOK go on.
    if (!m_f.useContours) return true;
    const CString text = Items().GetItemText(1035);
    if (CountNames(text) == 0) {
      ShowErrorMessage(IDS_SKIM_NO_CONTOUR);
      return false;
    }
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    C3dRect extent;
    double surface = 0, depth = 0, plane = 0;
    bool found = false;
    for (int i = 0; i < CountNames(text); ++i) {
      const CString name = GetNameAt(text, i);
      // A null document makes the first name count as missing. The early return comes before any
      // field or the stored name list is changed, so a failed load leaves the dialog as it was.
      const CGeometry* geometry = doc ? doc->FindGeometry(name.GetString(), kContours) : nullptr;
      if (!geometry) {
        ShowErrorMessage(IDS_SKIM_CONTOUR_MISSING, name.GetString());
        return false;
      }
      // Only the first contour supplies levels; the later ones just widen the extent. The document
      // cannot be null here, because a geometry was found through it.
      if (i == 0) found = doc->GetGeometryLevels(name.GetString(), kContours, surface, depth, plane) != 0;
      extent += geometry->GetExtent();
    }
    // A list that differs only in letter case keeps its stored spelling.
    if (text.CompareNoCase(m_f.contour) != 0) m_f.contour = text;
    if (levels && found) {
      // Both surfaces start at the contour's surface level, so the user enters the final Z from
      // there. Without levels for the first contour these three fields keep their values, while
      // the X and Y limits below are still written.
      SetLengthField(Items(), 1042, plane);
      SetLengthField(Items(), 1053, surface);
      SetLengthField(Items(), 1054, surface);
    }
    SetLengthField(Items(), 1055, extent.low.x);
    SetLengthField(Items(), 1056, extent.high.x);
    SetLengthField(Items(), 1057, extent.low.y);
    SetLengthField(Items(), 1058, extent.high.y);
    return true;
  }

  // One pass for each full cut depth between the surfaces, and one more;
  // a machine without a cut depth leaves the count as it is.
  void CountPasses() {
    // A count set by keyboard or arrows wins over the calculated one.
    if (m_bCountTyped) return;
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    const CMachineTool* machine = doc ? doc->GetMachineTool() : nullptr;
    // Written as a negated comparison so that a NaN cut depth is turned away along with zero and
    // negative ones, before it is used as a divisor.
    if (!machine || !(machine->dblCutDepth > 0)) return;
    double initial = 0, final = 0;
    GetLengthField(Items(), 1053, initial);
    GetLengthField(Items(), 1054, final);
    // From 0 down to -10 with a cut depth of 4, 10 / 4 = 2.5 is cut to 2 and the result is 3
    // passes. An exact multiple gets the extra pass too: 8 / 4 = 2 also gives 3. A final surface
    // above the initial one can give zero or less, which the 1 to 25 check refuses on saving.
    const double passes = std::trunc((initial - final) / machine->dblCutDepth) + 1;
    // Converting a double outside the int range is undefined, so huge, infinite and NaN results
    // are dropped here before the cast.
    if (!(std::fabs(passes) < 1e9)) return;
    Items().SetItemText(1059, CString::Formatted("%d", static_cast<int>(passes)).GetString());
  }

  CSkimcutFields& m_f;
  // Once set, it holds until the dialog is initialised again; nothing else clears it.
  bool m_bCountTyped = false;
};

// ---- "Frezowanie gwintu" (327) --------------------------------------------------------

constexpr int kThreadKinds = CGeometry::kPattern | CGeometry::kContour | CGeometry::kGrid;
// As in the other tables, each pair is a control id and its stored value. The dialogs reuse the
// same ids for different controls, so a table is valid only for its own form.
constexpr RadioValues kToolKinds = {{1088, 1}, {1089, 0}};
constexpr RadioValues kHands = {{1075, 1}, {1083, 0}};
constexpr RadioValues kThreadSides = {{1090, 1}, {1076, 0}};
// Here 1084 stands for 1 and 1085 for 0, the reverse of kWays, which uses the same two ids.
constexpr RadioValues kThreadClimb = {{1084, 1}, {1085, 0}};

// The tapered and sub-routine flags are kept twice over: a click flips the member at once so that
// the dependent fields can follow, and DDX_Check transfers the box itself on saving. The pattern
// list has no entry in the data exchange and is stored by Reset and OnOK.
class CThreadMillForm : public CNcForm {
 public:
  CThreadMillForm(CDialogItems& items, CThreadMillFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CheckRadioValue(Items(), kToolKinds, m_f.multiPoint);
    CheckRadioValue(Items(), kHands, m_f.rightHand);
    CheckRadioValue(Items(), kThreadSides, m_f.internal);
    CheckRadioValue(Items(), kThreadClimb, m_f.climb);
    // The taper angle and segment count are open only for a tapered thread, and the sub-routine
    // number only when a sub-routine is used. The click handlers below repeat the same pairing, so
    // a new dependent field must be added in both places.
    EnableDlgItem(Items(), 1056, m_f.tapered);
    EnableDlgItem(Items(), 1046, m_f.tapered);
    EnableDlgItem(Items(), 1043, m_f.useSubroutine);
    FillGeometryNames(Items(), 1035, GetDocument(), kThreadKinds);
    SelectOrSetText(Items(), 1035, m_f.patterns);
    Items().SetItemImage(1008, IDB_PICK);
    const BOOL result = CNcForm::OnInitDialog();
    // This has to follow the base class call, which is the last step here that may touch the
    // combo.
    m_combo.Clear();
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // The combo is asked first because it consumes all notifications of 1035. Its reset step
    // stores the list and reloads the levels.
    if (m_combo.OnCommand(Items(), id, code, m_f.patterns, [this] { Reset(); })) return TRUE;
    if (code == BN_CLICKED) {
      if (ClickRadioValue(Items(), kToolKinds, n, m_f.multiPoint) || ClickRadioValue(Items(), kHands, n, m_f.rightHand) ||
          ClickRadioValue(Items(), kThreadSides, n, m_f.internal) || ClickRadioValue(Items(), kThreadClimb, n, m_f.climb)) {
        return TRUE;
      }
      if (id == 1027) {
        m_f.tapered = !m_f.tapered;
        EnableDlgItem(Items(), 1056, m_f.tapered);
        EnableDlgItem(Items(), 1046, m_f.tapered);
        return TRUE;
      }
      if (id == 1029) {
        m_f.useSubroutine = !m_f.useSubroutine;
        EnableDlgItem(Items(), 1043, m_f.useSubroutine);
        return TRUE;
      }
      if (id == 1016) {
        Reset();
        return TRUE;
      }
      if (id == 1008) {
        PickAndEnd(*this);
        return TRUE;
      }
    }
    // The first list holds lengths and the second angles, matching DDX_Length and DDX_Angle below.
    // The split matters because 1056 is an angle in this dialog but a length in the face-milling
    // one.
    ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1055, 1058, 1059}, {1045, 1056, 1060});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    SpinIntegerField(Items(), 1057, SpinStep(value), 1, 98);
    return TRUE;
  }

  // The number of Z steps has no field: the operation keeps its own.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.sameGroup);
    DDX_Length(pDX, 1042, m_f.feedPlane);
    DDV_Length(pDX, &m_f.feedPlane, 0, 25.4);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.depth);
    DDX_Length(pDX, 1058, m_f.threadDia);
    DDX_Length(pDX, 1055, m_f.startDia);
    DDV_Length(pDX, &m_f.startDia, 0, 9999);
    DDX_Angle(pDX, 1045, m_f.startAngle);
    DDV_Angle(pDX, &m_f.startAngle, 0, 360);
    DDX_Length(pDX, 1059, m_f.pitch);
    DDV_Length(pDX, &m_f.pitch, 0, 9999);
    DDX_Angle(pDX, 1060, m_f.includedAngle);
    DDV_Angle(pDX, &m_f.includedAngle, 50, 65);
    DDX_Text(pDX, 1057, m_f.cutPasses);
    DDV_MinMaxInt(pDX, m_f.cutPasses, 1, 99);
    DDX_Check(pDX, 1027, m_f.tapered);
    DDX_Angle(pDX, 1056, m_f.taperAngle);
    DDV_Angle(pDX, &m_f.taperAngle, 0, 15);
    DDX_Text(pDX, 1046, m_f.taperSegments);
    DDV_MinMaxInt(pDX, m_f.taperSegments, 1, 32);
    DDX_Check(pDX, 1028, m_f.traverseClearPlane);
    DDX_Check(pDX, 1029, m_f.useSubroutine);
    DDX_Text(pDX, 1043, m_f.subroutineId);
    DDV_MinMaxInt(pDX, m_f.subroutineId, 0, 9999);
    // The check below compares fields with one another, so it has to wait until all of them have
    // been transferred, and it makes sense only when saving.
    if (!pDX->m_bSaveAndValidate) return;
    // The result is the id of the message to show, with 0 meaning that the fields agree.
    if (const UINT refusal = CheckThreadMillFields(m_f)) {
      ShowErrorMessage(refusal);
      // The control must be prepared before Fail, which in MFC's scheme returns the focus to the
      // control prepared last. A bad pitch leads back to the pitch field, and any other refusal to
      // the first tool-type button.
      if (refusal == IDS_THREADMILL_PITCH) pDX->PrepareEditCtrl(1059);
      else pDX->PrepareCtrl(1088);
      pDX->Fail();
    }
  }

  void OnOK() override {
    // DoDataExchange does not transfer the combo, so its text is taken over here before the base
    // class closes the dialog.
    m_f.patterns = Items().GetItemText(1035);
    CNcForm::OnOK();
  }

 private:
  // Storing the list first brings the member into line with the combo, so leaving the combo again
  // without a change does not reload the levels over values typed since.
  void Reset() {
    m_f.patterns = Items().GetItemText(1035);
    ReloadPatternLevels(Items(), GetDocument(), m_f.patterns, kThreadKinds, {1042, 1053, 1054});
  }

  CThreadMillFields& m_f;
  CPatternCombo m_combo;
};

// ---- "Cykle stałe" (198) --------------------------------------------------------------

constexpr int kDrillKinds = CGeometry::kPattern | CGeometry::kGrid;
// The values are also the row numbers of kOffers, so both tables must keep the same order. They do
// not follow the control ids: 1083 is cycle 3, while 1086 is cycle 1.
constexpr RadioValues kCycles = {{1075, 0}, {1086, 1}, {1087, 2}, {1083, 3}, {1084, 4}, {1085, 5}};

// The check boxes of the option word and their bits.
struct OptionBox {
  // The bit is a position to shift by, not a mask: bit 2 stands for the value 4.
  int id, bit;
};
// An option word of 6 has bits 1 and 2 set, so boxes 1024 and 1028 open checked and the other
// three clear.
constexpr OptionBox kOptionBoxes[] = {{1024, 1}, {1028, 2}, {1029, 5}, {1030, 6}, {1031, 7}};

// What each cycle offers: a dwell, pecks, keeping the tap in, rapid moves
// between the deep-drilling pecks.
struct CycleOffer {
  bool dwell, pecks, tap, rapid;
};
// Indexed by the cycle value, 0 to 5. A new cycle needs a row here, a pair in kCycles and a wider
// range test in ApplyCycle.
constexpr CycleOffer kOffers[] = {
    {true, false, false, false},  // drill
    {false, true, false, true},   // deep drill
    {false, true, false, false},  // peck drill
    {true, false, false, false},  // ream
    {true, false, false, false},  // bore
    {true, false, true, false},   // tap
};

// Five of the check boxes live in the option word and are kept up to date click by click, so they
// do not appear in the data exchange; only 1027 does. The chosen cycle decides which of the other
// controls can be used.
class CCannedCycleForm : public CNcForm {
 public:
  CCannedCycleForm(CDialogItems& items, CCannedCycleFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    for (const OptionBox& box : kOptionBoxes) Items().SetItemCheck(box.id, (m_f.options >> box.bit) & 1);
    if (m_f.lathe) {
      // A lathe operation gets no pattern list, so the combo is not filled and its companions are
      // switched off. ApplyCycle touches none of these four controls, so they stay disabled when
      // the cycle changes.
      for (int id : {1035, 1008, 1024, 1027}) EnableDlgItem(Items(), id, FALSE);
    } else {
      FillGeometryNames(Items(), 1035, GetDocument(), kDrillKinds);
      SelectOrSetText(Items(), 1035, m_f.patterns);
      Items().SetItemImage(1008, IDB_PICK);
    }
    CheckRadioValue(Items(), kCycles, m_f.cycle);
    ApplyCycle();
    const BOOL result = CNcForm::OnInitDialog();
    m_combo.Clear();
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (m_combo.OnCommand(Items(), id, code, m_f.patterns, [this] { Reset(); })) return TRUE;
    if (code == BN_CLICKED) {
      if (ClickRadioValue(Items(), kCycles, n, m_f.cycle)) {
        ApplyCycle();
        return TRUE;
      }
      for (const OptionBox& box : kOptionBoxes) {
        if (box.id != n) continue;
        // Flipping a single bit leaves the rest of the word as it was, including bits that have no
        // check box here.
        m_f.options ^= 1 << box.bit;
        SyncOptionMembers();
        // Only the dwell box governs another control, the dwell time, so the other options need no
        // refresh.
        if (box.bit == 2) ApplyCycle();
        return TRUE;
      }
      if (id == 1016) {
        Reset();
        return TRUE;
      }
      if (id == 1008) {
        PickAndEnd(*this);
        return TRUE;
      }
    }
    // Only the three lengths are listed: 1056 and 1057 hold a dwell time and a peck count, which
    // are transferred as plain text.
    ReformatOnLeave(Items(), id, code, {1053, 1054, 1055});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    IncrementEditInt(Items(), 1057, SpinStep(value));
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1027, m_f.sameGroup);
    DDX_Length(pDX, 1053, m_f.feedPlane);
    DDX_Length(pDX, 1054, m_f.workSurface);
    DDX_Length(pDX, 1055, m_f.depth);
    DDX_Text(pDX, 1056, m_f.dwell);
    DDX_Text(pDX, 1057, m_f.pecks);
    DDV_MinMaxInt(pDX, m_f.pecks, 0, 100);
  }

  void OnOK() override {
    m_f.patterns = Items().GetItemText(1035);
    CNcForm::OnOK();
  }

 private:
  void ApplyCycle() {
    // The radio buttons give only 0 to 5, but a stored cycle could lie outside that range and
    // would index past the table. In that case the controls keep the state they have.
    if (m_f.cycle < 0 || m_f.cycle > 5) return;
    const CycleOffer& offer = kOffers[m_f.cycle];
    EnableDlgItem(Items(), 1028, offer.dwell);
    EnableDlgItem(Items(), 1029, offer.tap);
    EnableDlgItem(Items(), 1030, offer.rapid);
    EnableDlgItem(Items(), 1057, offer.pecks);
    // The dwell time needs both a cycle that offers a dwell and the dwell box checked. With
    // options at 4, cycle 3 enables the field, since (4 >> 2) & 1 is 1, while cycle 1 disables it.
    // Switching cycles never clears a bit, so the choice is still there on return to a cycle that
    // offers it.
    EnableDlgItem(Items(), 1056, offer.dwell && ((m_f.options >> 2) & 1));
  }

  // Copies the option word into the separate members after each toggle. A word of 68 is 64 + 4, so
  // bits 6 and 2 set rapidDeepDrill and dwellBeforeRetract and the others become 0. The shifts
  // must agree with kOptionBoxes.
  void SyncOptionMembers() {
    m_f.clearPlane = (m_f.options >> 1) & 1;
    m_f.dwellBeforeRetract = (m_f.options >> 2) & 1;
    m_f.noTapReversal = (m_f.options >> 5) & 1;
    m_f.rapidDeepDrill = (m_f.options >> 6) & 1;
    m_f.ignoreLead = (m_f.options >> 7) & 1;
  }

  void Reset() {
    m_f.patterns = Items().GetItemText(1035);
    // The ids sit one place away from the thread dialog's: here 1053 takes the plane, 1054 the
    // surface and 1055 the depth.
    ReloadPatternLevels(Items(), GetDocument(), m_f.patterns, kDrillKinds, {1053, 1054, 1055});
  }

  CCannedCycleFields& m_f;
  CPatternCombo m_combo;
};

// ---- templates ------------------------------------------------------------------------

std::vector<DlgTemplate> CycleTemplates() {
  // The ids here are the ones the form classes and their tables use, so renumbering a control
  // means changing both sides. The closing true stands on the first button of each radio group;
  // keep it there when buttons are reordered.
  return {
      DialogTemplate(
          227, "Frezowanie płaszczyzn", 600, 480,
          {Option(1086, "Użyj tych konturów do zdefiniowania granic operacji Planowania", 14, 8, 570, true),
           Frame("Nazwa(y) konturu", 30, 34, 400, 60), Control(DlgItemKind::ComboEdit, 1035, "", 42, 56, 320, 26),
           PickButton(1008, 380, 52), Push(1016, "Resetuj", 450, 56, 90),
           Option(1087, "Użyj tych wartości X i Y do zdefiniowania granic operacji Planowania", 14, 102, 570),
           Text("min. X", 30, 136, 60), Field(1055, 90, 134), Text("maks. X", 230, 136, 60), Field(1056, 290, 134),
           Text("min. Y", 30, 168, 60), Field(1057, 90, 166), Text("maks. Y", 230, 168, 60), Field(1058, 290, 166),
           Text("Płaszczyzna zmiany posuwu (powyżej początkowej powierzchni Z)", 14, 212, 420), Field(1042, 450, 210),
           Text("Początkowa powierzchnia Z", 14, 244, 420), Field(1053, 450, 242),
           Text("Końcowa powierzchnia Z", 14, 276, 420), Field(1054, 450, 274),
           Text("Liczba przejść\n     w osi Z", 14, 306, 200, 40), Field(1059, 220, 310, 80),
           Control(DlgItemKind::Spin, 1093, "", 300, 310, 20, 24), Frame("Strategia obróbki", 10, 350, 400, 80),
           Option(1075, "Obróbka w osi X", 20, 372, 180, true), Option(1083, "Obróbka w osi Y", 20, 398, 180),
           Option(1084, "Jednokierunkowa", 210, 372, 180, true), Option(1085, "Dwukierunkowa", 210, 398, 180),
           Text("Szerokość skrawania %", 420, 360, 170), Field(1060, 420, 386, 80)}),
      DialogTemplate(
          327, "Frezowanie gwintu", 640, 560,
          {Frame("Nazwa(y) szyków", 10, 6, 400, 60), Control(DlgItemKind::ComboEdit, 1035, "", 22, 28, 320, 26),
           PickButton(1008, 360, 24),
           Box(1024, "Obrabiaj wszystkie szyki z tym samym numerem grupy", 14, 74, 400),
           Text("Płaszczyzna zmiany posuwu", 14, 108, 200), Field(1042, 220, 106),
           Text("Powierzchnia robocza", 14, 140, 200), Field(1053, 220, 138), Push(1016, "Resetuj", 340, 138, 80),
           Text("Głębokość", 14, 172, 200), Field(1054, 220, 170), Frame("Typ narzędzia", 430, 6, 200, 80),
           Option(1088, "Multi point", 440, 28, 180, true), Option(1089, "Single point", 440, 54, 180),
           Frame("Typ gwintu", 430, 92, 200, 130), Option(1075, "Prawy", 440, 114, 180, true),
           Option(1083, "Lewy", 440, 140, 180), Option(1090, "Wewnętrzny", 440, 166, 180, true),
           Option(1076, "Zewnętrzny", 440, 192, 180), Text("Średnica gwintu", 14, 212, 200), Field(1058, 220, 210),
           Text("Średnica początkowa", 14, 244, 200), Field(1055, 220, 242),
           Frame("Kierunek obróbki", 430, 228, 200, 80), Option(1084, "Współbieżnie", 440, 250, 180, true),
           Option(1085, "Przeciwbieżnie", 440, 276, 180),
           Text("Start cutting at this angle relative to thread centre", 14, 276, 200, 40), Field(1045, 220, 280),
           Text("Skok", 14, 322, 200), Field(1059, 220, 320), Text("Included Angle", 14, 354, 200),
           Field(1060, 220, 352), Frame("Cut Division", 430, 314, 200, 64),
           Text("No. of Cutting Passes", 440, 338, 100, 30), Field(1057, 545, 338, 50),
           Control(DlgItemKind::Spin, 1093, "", 595, 338, 20, 24), Box(1027, "Gwint stożkowy", 14, 394, 200),
           Text("Kąt stożka", 220, 396, 100), Field(1056, 320, 394, 90),
           Text("Segmenty łuku\nużywane w stożku", 420, 388, 120, 40), Field(1046, 545, 394, 70),
           Box(1028, "Traverse at clearplane", 14, 440, 300), Box(1029, "Use sub-routine ID :", 14, 470, 200),
           Field(1043, 220, 468, 90)}),
      DialogTemplate(
          198, "Cykle stałe", 620, 560,
          {Frame("Cykle stałe", 10, 6, 220, 190), Option(1075, "Wiercenie", 20, 28, 200, true),
           Option(1086, "Wiercenie gł. otworów", 20, 54, 200), Option(1087, "Wiercenie z wycofaniem", 20, 80, 200),
           Option(1083, "Rozwiercanie", 20, 106, 200), Option(1084, "Wytaczanie", 20, 132, 200),
           Option(1085, "Gwintowanie", 20, 158, 200), Frame("Nazwa(y) szyków", 240, 6, 370, 60),
           Control(DlgItemKind::ComboEdit, 1035, "", 252, 28, 300, 26), PickButton(1008, 566, 24),
           Box(1027, "Obrabiaj wszystkie szyki z tym samym numerem grupy", 240, 74, 370),
           Text("Płaszczyzna zmiany posuwu", 240, 108, 200), Field(1053, 450, 106),
           Text("Powierzchnia robocza", 240, 140, 200), Field(1054, 450, 138),
           Text("Głębokość \notworu (ów)", 240, 166, 200, 40), Field(1055, 450, 170),
           Push(1016, "Resetuj", 450, 204, 110),
           Box(1024, "Przemieszczaj na Płaszczyźnie wycofania (wyczyść to pole, aby przemieszczać \nna płaszczyźnie "
                     "zmiany posuwu)",
               14, 244, 590, 40),
           Box(1028, "Przerwa czasowa przed wycofaniem", 14, 290, 400),
           Box(1029, "Nie wycofuj gwintownika", 14, 316, 400),
           Box(1030, "Szybki posuw przy głębokim wierceniu", 14, 342, 400),
           Box(1031, "Ignore tool's lead value", 14, 368, 400), Text("Przerwa czasowa (sekundy)", 14, 410, 200),
           Field(1056, 220, 408), Text("No. of Pecks", 14, 442, 200), Field(1057, 220, 440, 80),
           Control(DlgItemKind::Spin, 1093, "", 300, 440, 20, 24)}),
  };
}

// A further dialog needs a template in CycleTemplates and its own line here, pairing the form
// class with its fields type under the dialog id.
void RegisterCycleForms() {
  for (const DlgTemplate& t : CycleTemplates()) RegisterDialogTemplate(t);
  RegisterNcFormClass<CSkimcutForm, CSkimcutFields>(CSkimcutFields::kDialogId);
  RegisterNcFormClass<CThreadMillForm, CThreadMillFields>(CThreadMillFields::kDialogId);
  RegisterNcFormClass<CCannedCycleForm, CCannedCycleFields>(CCannedCycleFields::kDialogId);
}

}  // namespace

}  // namespace cycleforms

void RegisterCycleDialogForms() {
  // The initialiser of a function-local static runs once, even with several threads calling, so
  // repeated calls register nothing twice. Should it throw, the next call tries again.
  static const bool done = [] {
    RegisterOperationMessages();
    // Each entry is a message number and a quoted text ending in a newline. Quotes inside a text
    // are escaped twice, once for C++ and once for the table, and %1 marks where the name is
    // inserted.
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "33497 \"A valid Contour name must be entered.\"\n"
        "33498 \"Either \\\"%1\\\" does not exist, or is not a Pattern name\"\n"
        "33499 \"Either \\\"%1\\\" does not exist, or it is not a valid Contour name\"\n"
        "33533 \"\\\"%1\\\" is already in use, please choose a unique name\"\n"
        "33534 \"The PCD/Grid must be named (so that you can reference it later)\"\n"
        "33557 \"%1 Is does not define a Circular or a Rectangular pocket.\"\n"
        "33722 \"Szerokość kanałka musi być większa od zera.\"\n"
        "33779 \"Średnica gwintu musi być większa od średnicy początkowej\"\n"
        "33780 \"Średnica gwintu musi być mniejsza od średnicy początkowej\"\n"
        "33781 \"Średnica gwintu i średnica początkowa nie mogą być zerowe\"\n"
        "33783 \"Skok musi być większy od zera\"\n");
    cycleforms::RegisterPocketForms();
    cycleforms::RegisterCycleForms();
    return true;
  }();
  (void)done;
}
