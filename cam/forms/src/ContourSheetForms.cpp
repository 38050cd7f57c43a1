// The pages of the chamfer and profile sheets, which share the contour
// page, the partial-machining options and the From page, and the arc move
// dialog.
#include <type_traits>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageHelpers.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "operations/Chamfer.h"
#include "operations/Goround.h"
#include "operations/OperationDocument.h"

namespace millforms {

namespace {

// The pick codes start a screen pick. A page or dialog leaves its code in the pick field of its
// data and closes with NC_PICK_END, so the code is what tells whoever opened it which item is
// wanted. Zero in such a field means no pick is pending, and that is why the contour page clears
// its field on opening.
enum : int { kPickContours = 0x10020, kPickProfile = 0x30080, kPickFrom = 0x50010, kPickArcEnd = 0x10010 };

// Picks the profile variant at compile time. Inside if constexpr the untaken branch is not
// instantiated, so the chamfer fields need not have members such as finishZ or mergeSpans.
template <class F>
constexpr bool kIsProfile = std::is_same_v<F, CGoroundSheetFields>;

// Each pair ties a radio button's control id to the value kept in the sheet's fields, so a click
// on 1083 stores 1.
constexpr RadioValues kDirections = {{1075, 0}, {1083, 1}};
// The side is signed: -1 for left (1084), 1 for right (1085) and 0 for no offset (1086).
constexpr RadioValues kSides = {{1084, -1}, {1085, 1}, {1086, 0}};

// ---- "Kontur" (chamfer 199, profile 235) ----------------------------------------
//
// The contour list with its levels, direction, side and finishing. A typed
// list is checked when the combo or the page is left; a changed list resets
// the partial machining of the options page.

template <class F>
class CContourPageForm : public CNcForm {
 public:
  CContourPageForm(CDialogItems& items, F& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  // The stored contour may be a list of several names and so match no single entry of the combo.
  // That is why its text is set when it can't be selected.
  BOOL OnInitDialog() override {
    m_f.contourPick = 0;
    FillGeometryNames(Items(), 1035, GetDocument(), kContours);
    SelectOrSetText(Items(), 1035, m_f.contour);
    return CNcForm::OnInitDialog();
  }

  // The text in the combo counts as unchanged from here on, so leaving the page at once doesn't
  // reload the levels. The finish controls are enabled afresh from the stored setting.
  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    m_bTyped = false;
    CheckRadioValue(Items(), kDirections, m_f.direction);
    CheckRadioValue(Items(), kSides, m_f.side);
    EnableFinishPassControls(Items(), m_f.finishPasses);
    m_f.contourPick = 0;
    Items().SetItemImage(1008, IDB_PICK);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // The two radio sets have different ids, so one click changes the direction or the side, and
    // the second test runs only when the first set did not own the button.
    if (code == BN_CLICKED &&
        (ClickRadioValue(Items(), kDirections, n, m_f.direction) || ClickRadioValue(Items(), kSides, n, m_f.side))) {
      return TRUE;
    }
    if (code == BN_CLICKED && ClickFinishBox(Items(), id, m_f.finishPasses, m_f.finishReverse, FullDepth())) {
      return TRUE;
    }
    // The reset and pick buttons don't return here; their clicks still go on to the base class at
    // the end.
    if (code == BN_CLICKED && id == 1016) Reset();
    if (code == BN_CLICKED && id == 1008) PickOnScreen(*this, m_f.contourPick, kPickContours);
    if (id == 1035) {
      OnComboCommand(code);
      return TRUE;
    }
    // The modified marks are read before the reformatting below, because rewriting the text of a
    // Windows edit control clears them. With the flag off, OnKillActive goes straight to Sync,
    // which doesn't touch the level fields.
    if (code == EN_KILLFOCUS && (id == 1053 || id == 1054)) {
      // A level typed by hand is not overwritten by a later reset.
      if (Items().GetItemModify(1053) || Items().GetItemModify(1054)) m_bTyped = false;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054 || id == 1055 || id == 1056)) {
      ReformatEditField(Items(), n, kKindLength);
      if (id == 1055 || id == 1056) EnableFinishPassControls(Items(), m_f.finishPasses);
    }
    return CNcForm::OnCommand(id, code);
  }

  // The level, allowance and finish fields are exchanged here. The contour name, direction and
  // side are not: Sync stores the name, and the clicks store the other two.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.feedPlane);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.depth);
    DDX_Length(pDX, 1055, m_f.finishXY);
    DDX_Check(pDX, 1024, m_f.finishPasses);
    DDX_Check(pDX, 1027, m_f.finishReverse);
    if constexpr (kIsProfile<F>) {
      DDX_Length(pDX, 1056, m_f.finishZ);
      DDX_Check(pDX, 1028, m_f.finishFullDepth);
      // Runs on saving only, after both allowances are read. With XY 0 and Z 0 there is nothing to
      // finish, so the three finish options are cleared; XY 0 with Z 0.5 keeps them. The negated
      // tests count negative allowances as none.
      if (pDX->m_bSaveAndValidate && !(m_f.finishXY > 0) && !(m_f.finishZ > 0)) {
        m_f.finishPasses = m_f.finishReverse = m_f.finishFullDepth = 0;
      }
    }
  }

  // Levels of a freshly typed list are loaded first, then Sync stores the names. When no name was
  // found the method returns before the base class does its part of leaving the page.
  BOOL OnKillActive() override {
    if (m_bTyped) Reset();
    if (!Sync()) return FALSE;
    return CNcForm::OnKillActive();
  }

  // For the profile, Reset loads the levels but doesn't store the names, so Sync is still needed
  // here. Its result alone decides whether the apply succeeds.
  BOOL OnApply() override {
    Reset();
    return Sync();
  }

 private:
  // ClickFinishBox needs an int it can write to, but the chamfer has no full-depth option. It gets
  // a spare member instead, which is never read as a setting and lives as long as the page.
  int& FullDepth() {
    if constexpr (kIsProfile<F>) return m_f.finishFullDepth;
    return m_unused;
  }

  void OnComboCommand(UINT code) {
    if (code == EN_CHANGE) m_bTyped = true;
    if (code == CBN_SELCHANGE) {
      // A Windows combo may still show the old text when CBN_SELCHANGE arrives, so the name is
      // taken from the list entry. The profile loads its levels at once; the chamfer, or a profile
      // with nothing selected, only marks the list as typed and loads on leaving the combo.
      const int selected = Items().GetItemSelection(1035);
      if (kIsProfile<F> && selected >= 0) {
        LoadLevels(Items().GetItemString(1035, selected));
      } else {
        m_bTyped = true;
      }
    }
    if (code == EN_KILLFOCUS) {
      // The comparison catches a text that differs from the stored one though the flag is off,
      // such as a profile contour chosen from the list, which Sync has not stored yet. The flag is
      // dropped even if the reset failed, so leaving the page later only runs Sync.
      if (m_bTyped || Items().GetItemText(1035).CompareNoCase(m_f.contour) != 0) Reset();
      m_bTyped = false;
    }
  }

  bool LoadLevels(const CString& name) {
    if (LoadContourLevels(Items(), GetDocument(), name)) return true;
    ShowErrorMessage(IDS_CONTOUR_NAME, name.GetString());
    return false;
  }

  // Checks the typed names; a changed list becomes the stored one and
  // starts the partial machining afresh. Succeeds when a name was found.
  bool Sync() {
    const CString text = Items().GetItemText(1035);
    // One known name is enough for success. Unknown names are reported one by one and skipped, so
    // a list of one good and one bad name gives a message and still returns true.
    bool found = false;
    int spans = 0;
    for (int i = 0; i < CountNames(text); ++i) {
      const CString name = GetNameAt(text, i);
      if (!IsGeometry(GetDocument(), name, kContours)) {
        ShowErrorMessage(IDS_CONTOUR_NAME, name.GetString());
        continue;
      }
      found = true;
      // The range counts the spans of the first name only. If that name is unknown, spans stays 0,
      // even when later names are found.
      if (i == 0) spans = ContourSpanCount(GetDocument(), name);
    }
    // Names that differ only in case count as the same list, so the partial machining is kept. A
    // changed list gets the whole contour: with 6 spans in the first one, it runs from span 1 at
    // position 0 to span 6 at position 1. With no spans both numbers become 0. The text is stored
    // even when the result is false.
    if (text.CompareNoCase(m_f.contour) != 0) {
      m_f.contour = text;
      m_f.startSpan = spans > 0 ? 1 : 0;
      m_f.endSpan = spans;
      m_f.startPos = 0;
      m_f.endPos = 1;
      m_f.startDist = m_f.endDist = 0;
    }
    return found;
  }

  // The levels of the first contour of the list.
  void Reset() {
    // The profile reads the text from the combo and leaves the stored list alone, so Sync can
    // still see the change and restart the partial machining. The flag is cleared only after a
    // successful load, so leaving the page can try again.
    if constexpr (kIsProfile<F>) {
      const CString text = Items().GetItemText(1035);
      if (ReportMissingContours(GetDocument(), text) && LoadContourLevels(Items(), GetDocument(), text)) {
        m_bTyped = false;
      }
    } else {
      // The chamfer stores the text first, because the two calls below read it from the fields.
      // The result of Sync isn't needed here, as missing names are checked again before the levels
      // are loaded.
      Sync();
      if (ReportMissingContours(GetDocument(), m_f.contour)) LoadContourLevels(Items(), GetDocument(), m_f.contour);
      m_bTyped = false;
    }
  }

  F& m_f;
  // Set when the combo text has changed and its levels are still to be loaded.
  bool m_bTyped = false;
  // Stands in for the full-depth option on the chamfer page; see FullDepth.
  int m_unused = 0;
};

// ---- "Opcje" (chamfer 202, profile 240): partial machining -------------------------

template <class F>
class COptionsPageForm : public CNcForm {
 public:
  COptionsPageForm(CDialogItems& items, F& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  // The contour list can change on the contour page, so the controls are worked out at each
  // activation. Start and end apply to one single contour: a list, or machining the whole group,
  // turns them off. Joining makes sense only for a list, the group option only without one.
  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    const bool several = Several();
    EnableRange(!m_f.sameGroup && !several);
    EnableDlgItem(Items(), 1029, !several);
    EnableDlgItem(Items(), 1032, several);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1029) {
      const bool several = Several();
      EnableDlgItem(Items(), 1032, several);
      // With a list the group box is disabled and the stored value is left alone here;
      // DoDataExchange clears it when the page is filled.
      if (!several) m_f.sameGroup = Items().GetItemCheck(1029);
      EnableRange(!several && !Items().GetItemCheck(1029));
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      AskReset();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1056 || id == 1057)) ReformatEditField(Items(), static_cast<int>(id), kKindLength);
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (code != UDN_DELTAPOS) return FALSE;
    // Spins 1093 and 1095 step the whole span numbers in 1042 and 1054, while 1094 and 1096 move
    // the positions in 1053 and 1055. Ids outside these four are reported as not handled.
    if (id == 1093 || id == 1095) IncrementEditIntFromZero(Items(), id == 1093 ? 1042 : 1054, SpinStep(value));
    if (id == 1094 || id == 1096) SpinQuarter(Items(), id == 1094 ? 1053 : 1055, value);
    return id >= 1093 && id <= 1096;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // Must come before the group box is exchanged, so that a list shows the box unticked. A list
    // and machining by group exclude each other.
    if (!pDX->m_bSaveAndValidate && Several()) m_f.sameGroup = 0;
    DDX_Text(pDX, 1042, m_f.startSpan);
    // In MFC a range check must directly follow the exchange of its field, since a failure puts
    // the focus on the control exchanged last. Keep each pair together when adding fields.
    DDV_MinMaxInt(pDX, m_f.startSpan, 1, 9999);
    DDX_Text(pDX, 1053, m_f.startPos);
    DDV_MinMaxDouble(pDX, m_f.startPos, 0, 1);
    DDX_Length(pDX, 1056, m_f.startDist);
    DDX_Text(pDX, 1054, m_f.endSpan);
    DDV_MinMaxInt(pDX, m_f.endSpan, 1, 9999);
    DDX_Text(pDX, 1055, m_f.endPos);
    DDV_MinMaxDouble(pDX, m_f.endPos, 0, 1);
    DDX_Length(pDX, 1057, m_f.endDist);
    DDX_Check(pDX, 1031, m_f.traverseAtClearPlane);
    DDX_Check(pDX, 1024, m_f.retract);
    DDX_Check(pDX, 1027, m_f.partSurface);
    DDX_Check(pDX, 1028, m_f.rollCorners);
    DDX_Check(pDX, 1029, m_f.sameGroup);
    DDX_Check(pDX, 1032, m_f.joinContours);
    if constexpr (kIsProfile<F>) {
      DDX_Check(pDX, 1030, m_f.ignoreFlute);
      DDX_Check(pDX, 1033, m_f.mergeSpans);
      DDX_Check(pDX, 1034, m_f.alternateDirection);
    }
    if (!pDX->m_bSaveAndValidate) return;
    // A start before the contour or an end past it cannot be machined.
    if (m_f.startPos == 0 && m_f.startDist < 0) {
      pDX->PrepareEditCtrl(1056);
      FailExchange(pDX, IDS_NUMBER_AT_LEAST, "0.0");
    }
    // The mirror case at the end: position 1 with distance 2 fails, position 1 with -2 passes, and
    // so does 0.75 with 2.
    if (m_f.endPos == 1 && m_f.endDist > 0) {
      pDX->PrepareEditCtrl(1057);
      FailExchange(pDX, IDS_NUMBER_AT_MOST, "0.0");
    }
  }

 private:
  // Looks at the stored list, not at the combo, so it relies on Sync having run on the contour
  // page.
  bool Several() const { return CountNames(m_f.contour) > 1; }

  // Covers span, position and distance of the start (1042, 1053, 1056) and of the end (1054, 1055,
  // 1057).
  void EnableRange(bool enable) {
    for (int id : {1042, 1053, 1054, 1055, 1056, 1057}) EnableDlgItem(Items(), id, enable);
  }

  void AskReset() {
    // No is the default button, so pressing Enter keeps the range.
    if (AskQuestion(IDS_RESET_SPANS, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
    int spans = 0;
    // A single name is counted directly. For a list the names are checked first and the first one
    // is counted; if the check fails, spans stays 0 and both span numbers become 0.
    if (!Several()) {
      spans = ContourSpanCount(GetDocument(), m_f.contour);
    } else if (ReportMissingContours(GetDocument(), m_f.contour)) {
      spans = ContourSpanCount(GetDocument(), GetNameAt(m_f.contour, 0));
    }
    // Fields and controls are both set, so the page shows the new range without a data exchange. A
    // contour of 12 spans gives 1 to 12, positions 0 and 1, and distances 0.
    m_f.startPos = m_f.startDist = m_f.endDist = 0;
    m_f.endPos = 1;
    m_f.endSpan = spans;
    m_f.startSpan = spans ? 1 : 0;
    Items().SetItemText(1042, CString::Formatted("%d", m_f.startSpan));
    Items().SetItemText(1054, CString::Formatted("%d", m_f.endSpan));
    Items().SetItemText(1053, "0");
    Items().SetItemText(1055, "1");
    Items().SetItemText(1056, "0");
    Items().SetItemText(1057, "0");
  }

  F& m_f;
};

// ---- chamfer "Wejście / Wyjście" (200) ----------------------------------------------

constexpr RadioValues kZOrder = {{1078, 0}, {1079, 1}};
// Entries and exits use the same values: 0 none, 1 normal, 2 arc and 3 parallel. The ids differ
// because both sets are on one page.
constexpr RadioValues kEntries = {{1075, 0}, {1083, 1}, {1084, 2}, {1085, 3}};
constexpr RadioValues kExits = {{1086, 0}, {1087, 1}, {1088, 2}, {1089, 3}};

// Radio clicks go straight into the fields, while the two distances are stored by the data
// exchange.
class CChamferLeadsForm : public CNcForm {
 public:
  CChamferLeadsForm(CDialogItems& items, CChamferSheetFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    // No distance, no move.
    if (!(m_f.leadInDist > 0)) m_f.leadInType = 0;
    // Done before OnSetActive checks the buttons, so an arc exit stored with distance 0 opens as
    // none. The types are corrected only on opening, not when a distance is later set to 0.
    if (!(m_f.leadOutDist > 0)) m_f.leadOutType = 0;
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    CheckRadioValue(Items(), kZOrder, m_f.leadInZAfter);
    CheckRadioValue(Items(), kEntries, m_f.leadInType);
    CheckRadioValue(Items(), kExits, m_f.leadOutType);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (ClickRadioValue(Items(), kZOrder, n, m_f.leadInZAfter) ||
                               ClickRadioValue(Items(), kEntries, n, m_f.leadInType) ||
                               ClickRadioValue(Items(), kExits, n, m_f.leadOutType))) {
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053)) ReformatEditField(Items(), n, kKindLength);
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.leadInDist);
    DDX_Length(pDX, 1053, m_f.leadOutDist);
  }

 private:
  CChamferSheetFields& m_f;
};

// ---- profile leads: "Wejście w materiał" (236), "Wyjście z materiału" (237) ---------

constexpr RadioValues kLeadOrder = {{1075, 0}, {1083, 1}};
// The values start at 1 because 0 means no lead at all and has no button; the use box 1024 stands
// for it.
constexpr RadioValues kLeadKinds = {{1084, 1}, {1085, 2}, {1086, 3}, {1087, 4}};
// The values don't follow the order on the page: 1088 is 2, 1089 is 3 and 1090 is 1. Modes 2 and 3
// are the ones that take the ramp angle, and 0 means no ramp.
constexpr RadioValues kRampKinds = {{1088, 2}, {1089, 3}, {1090, 1}, {1076, 4}, {1077, 5}};

// The picture of each lead kind, none first.
constexpr UINT kLeadInPictures[] = {139, 140, 138, 141, 142};
// Indexed by the lead kind, so both picture tables need five entries, for kinds 0 to 4.
constexpr UINT kLeadOutPictures[] = {166, 167, 165, 168, 169};

// One lead page: the lead-in has the ramped descent as well.
template <bool kIn>
class CLeadPageForm : public CNcForm {
 public:
  // The references are bound to the lead-in or the lead-out fields once, so the rest of the class
  // works on either without asking. The fields must outlive the page.
  CLeadPageForm(CDialogItems& items, CGoroundSheetFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc),
        m_f(f),
        m_dist(kIn ? f.leadInDist : f.leadOutDist),
        m_width(kIn ? f.leadInWidth : f.leadOutWidth),
        m_radius(kIn ? f.leadInRadius : f.leadOutRadius),
        m_kind(kIn ? f.leadInType : f.leadOutType),
        m_order(kIn ? f.leadInZAfter : f.leadOutZAfter) {}

  // A lead without a distance opens switched off. The kind must be cleared by now, as OnSetActive
  // derives the use box from it.
  BOOL OnInitDialog() override {
    if (!(m_dist > 0)) m_kind = 0;
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    // Both boxes are derived from the stored values. A ramp box ticked without choosing a ramp
    // kind therefore comes back unticked, because the mode was still 0.
    m_bUse = m_kind != 0;
    m_bRamp = m_f.rampMode != 0;
    ApplyState();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // OnClick changes only the state; ApplyState then corrects what doesn't fit together and
    // redraws all controls from it.
    if (code == BN_CLICKED && OnClick(n)) {
      ApplyState();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054)) ReformatEditField(Items(), n, kKindLength);
    if (kIn && code == EN_KILLFOCUS && id == 1055) ReformatEditField(Items(), n, kKindAngle);
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_dist);
    DDX_Length(pDX, 1053, m_width);
    DDX_Length(pDX, 1054, m_radius);
    // The ramp angle is a field of the lead-in page only, and the lead-out template has no control
    // 1055.
    if (kIn) {
      DDX_Angle(pDX, 1055, m_f.rampAngle);
      DDV_Angle(pDX, &m_f.rampAngle, 0, 90);
    }
  }

  BOOL OnApply() override {
    // Order 1 and a ramp exclude each other, as in ApplyState; the rule is enforced once more
    // before the values are used.
    if (kIn && m_order == 1) m_f.rampMode = 0;
    return TRUE;
  }

 private:
  bool OnClick(int id) {
    int order = m_order;
    if (ClickRadioValue(Items(), kLeadOrder, id, order)) {
      m_order = order;
      // Choosing order 1 switches the ramp off; going back to order 0 doesn't switch it on again.
      if (order == 1) m_bRamp = false;
      return true;
    }
    if (id == 1024) {
      m_bUse = !m_bUse;
      // Switching on starts from the approach kind of the operation settings. Switching off leaves
      // the kind to ApplyState, which also turns a kind outside 0 to 4 into 0.
      if (m_bUse) m_kind = GetOperationSettings().GetApproach();
      return true;
    }
    if (ClickRadioValue(Items(), kLeadKinds, id, m_kind)) return true;
    if (!kIn) return false;
    if (id == 1027) {
      // With order 1 the click changes nothing but still returns true, so ApplyState sets the box
      // back to unticked.
      if (m_order != 1) m_bRamp = !m_bRamp;
      return true;
    }
    return ClickRadioValue(Items(), kRampKinds, id, m_f.rampMode);
  }

  void ApplyState() {
    // The values are corrected before a control is drawn. Without the range check on the kind, the
    // picture lookup at the end could read past its five entries.
    if (!m_bUse) m_kind = 0;
    if (kIn && (!m_bRamp || m_order == 1)) m_f.rampMode = 0;
    if (m_kind < 0 || m_kind > 4) m_kind = 0;
    CheckRadioValue(Items(), kLeadOrder, m_order);
    Items().SetItemCheck(1024, m_bUse ? 1 : 0);
    CheckRadioValue(Items(), kLeadKinds, m_kind);
    for (const RadioValue& radio : kLeadKinds) EnableDlgItem(Items(), radio.id, m_bUse);
    // Width and radius belong to kind 4, the perpendicular lead, and stay disabled for the others.
    EnableDlgItem(Items(), 1053, m_kind == 4);
    EnableDlgItem(Items(), 1054, m_kind == 4);
    if (kIn) {
      // The lead-in can be switched on or off only while the order is 0.
      EnableDlgItem(Items(), 1024, m_order == 0);
      Items().SetItemCheck(1027, m_bRamp ? 1 : 0);
      CheckRadioValue(Items(), kRampKinds, m_f.rampMode);
      for (int id : {1088, 1089, 1076, 1077}) EnableDlgItem(Items(), id, m_bRamp);
      // The ramp over the approach moves needs a lead-in, so this button asks for both boxes. The
      // other ramp kinds need only the ramp box.
      EnableDlgItem(Items(), 1090, m_bRamp && m_bUse);
      EnableDlgItem(Items(), 1055, m_f.rampMode == 2 || m_f.rampMode == 3);
    }
    Items().SetItemImage(1001, (kIn ? kLeadInPictures : kLeadOutPictures)[m_kind]);
  }

  CGoroundSheetFields& m_f;
  double& m_dist;
  double& m_width;
  double& m_radius;
  int& m_kind;
  int& m_order;
  // Page state behind the two boxes, not stored with the operation. The ramp flag can be on while
  // rampMode is still 0, until a ramp kind is clicked.
  bool m_bUse = false;
  bool m_bRamp = false;
};

// ---- profile "oś Z" (239) ---------------------------------------------------------------

constexpr RadioValues kZProfiles = {{1075, 1}, {1083, 2}, {1084, 3}};

// The mode is 1 for vertical sides, 2 for a constant taper and 3 for a named profile. ApplyStyle
// opens the controls that the mode uses; the taper and the missing name are checked on saving, the
// name itself on leaving the page.
class CGoroundZForm : public CNcForm {
 public:
  CGoroundZForm(CDialogItems& items, CGoroundSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    FillGeometryNames(Items(), 1035, GetDocument(), kProfiles);
    // The selection is cleared first, so a stored name that is no longer in the list leaves
    // nothing selected. Case is ignored in the match.
    Items().SetItemSelection(1035, -1);
    for (int i = 0; i < Items().GetItemStringCount(1035); ++i) {
      if (Items().GetItemString(1035, i).CompareNoCase(m_f.profile) == 0) Items().SetItemSelection(1035, i);
    }
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    Items().SetItemImage(1008, IDB_PICK);
    ApplyStyle();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (ClickRadioValue(Items(), kZProfiles, n, m_f.profileMode) || id == 1024 || id == 1027)) {
      if (id == 1024) {
        m_f.threeAxisFinish = !m_f.threeAxisFinish;
        // Finishing only depends on the 3-axis finish, so it goes off together with it.
        if (!m_f.threeAxisFinish) m_f.finishOnly = 0;
      }
      if (id == 1027) m_f.finishOnly = !m_f.finishOnly;
      ApplyStyle();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      // The pending pick stands for the name the check asks for.
      m_f.profilePick = kPickProfile;
      // Saves the typed values before the sheet closes for the pick. If a check fails, the code is
      // withdrawn, so that a later save in mode 3 asks for a name again.
      if (UpdateData(TRUE)) {
        SendToSheet(WM_SHEET_END, NC_PICK_END);
      } else {
        m_f.profilePick = 0;
      }
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1054)) ReformatEditField(Items(), n, kKindLength);
    if (code == EN_KILLFOCUS && id == 1053) ReformatEditField(Items(), n, kKindAngle);
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Angle(pDX, 1053, m_f.taperAngle);
    // The limit stays just below 90 degrees, because the sideways offset of a taper grows without
    // bound there.
    DDV_Angle(pDX, &m_f.taperAngle, 0, 89.999);
    DDX_Length(pDX, 1042, m_f.vectorTol);
    DDV_Length(pDX, &m_f.vectorTol, 0, 25.4);
    DDX_Length(pDX, 1054, m_f.cutDepth);
    DDX_Check(pDX, 1024, m_f.threeAxisFinish);
    DDX_Check(pDX, 1027, m_f.finishOnly);
    if (!pDX->m_bSaveAndValidate) return;
    // Read before the tests below, as the mode 3 test needs the current name from the combo.
    m_f.profile = Items().GetItemText(1035);
    // A taper of 0 would be the same as the vertical sides of mode 1, so mode 2 asks for an angle
    // above 0.
    if (m_f.profileMode == 2 && !(m_f.taperAngle > 0)) {
      pDX->PrepareEditCtrl(1053);
      FailExchange(pDX, IDS_NUMBER_ABOVE, "0.0");
    }
    if (m_f.profileMode == 3 && m_f.profile.IsEmpty() && !m_f.profilePick) FailExchange(pDX, IDS_PROFILE_NAME);
    if (m_f.profileMode < 1 || m_f.profileMode > 3) m_f.profileMode = 1;
  }

  BOOL OnKillActive() override {
    m_f.profile = Items().GetItemText(1035);
    // The tolerance is taken straight from its control, so the test below sees what has just been
    // typed and not the last saved value.
    GetLengthField(Items(), 1042, m_f.vectorTol);
    // A chosen name must still be a profile of the document and needs a tolerance other than 0. An
    // empty name passes here; the mode 3 test in DoDataExchange deals with it.
    if (!m_f.profile.IsEmpty()) {
      if (!IsGeometry(GetDocument(), m_f.profile, kProfiles)) {
        ShowErrorMessage(IDS_CONTOUR_NAME, m_f.profile.GetString());
        return FALSE;
      }
      if (m_f.vectorTol == 0) {
        ShowErrorMessage(IDS_PROFILE_TOLERANCE);
        return FALSE;
      }
    }
    return CNcForm::OnKillActive();
  }

 private:
  void ApplyStyle() {
    // An unknown stored mode falls back to vertical sides before a control depends on it.
    if (m_f.profileMode < 1 || m_f.profileMode > 3) m_f.profileMode = 1;
    const int style = m_f.profileMode;
    CheckRadioValue(Items(), kZProfiles, style);
    Items().SetItemCheck(1024, m_f.threeAxisFinish ? 1 : 0);
    Items().SetItemCheck(1027, m_f.finishOnly ? 1 : 0);
    EnableDlgItem(Items(), 1042, style != 1);
    EnableDlgItem(Items(), 1053, style == 2);
    EnableDlgItem(Items(), 1024, style == 2);
    // Finishing only can be ticked only in mode 2 with the 3-axis finish on. If it is ticked
    // there, the cut depth below is disabled. Changing to mode 3 opens the depth again without
    // clearing the tick.
    EnableDlgItem(Items(), 1027, style == 2 && m_f.threeAxisFinish);
    EnableDlgItem(Items(), 1054, style != 2 || !m_f.finishOnly);
    EnableDlgItem(Items(), 1035, style == 3);
    EnableDlgItem(Items(), 1008, style == 3);
  }

  CGoroundSheetFields& m_f;
};

// ---- "Łuk do" (234) ---------------------------------------------------------------------

constexpr RadioValues kArcDirections = {{1075, 1}, {1083, 2}};

// Exchanges radius and end point with the fields, while a click stores the direction at once. It
// ends normally or with NC_PICK_END to have the end point picked.
class CGoCircForm : public CNcForm {
 public:
  CGoCircForm(CDialogItems& items, CGoCircFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  // OK waits for a change, unless a picked point came in.
  BOOL OnInitDialog() override {
    Items().SetItemImage(1008, IDB_PICK);
    // A direction other than 1 is shown as 2; the field itself changes only on a click.
    CheckRadioValue(Items(), kArcDirections, m_f.nDirection == 1 ? 1 : 2);
    EnableDlgItem(Items(), IDOK, m_f.bPickPresent);
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && ClickRadioValue(Items(), kArcDirections, n, m_f.nDirection)) return TRUE;
    if (code == BN_CLICKED && id == 1008) {
      // The typed values are saved before the dialog ends, so they are not lost during the pick.
      // If saving fails, the dialog stays open and no pick code is set.
      if (!UpdateData(TRUE)) return TRUE;
      m_f.nPickCode = kPickArcEnd;
      EndDialog(NC_PICK_END);
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id >= 1053 && id <= 1055) OnLeaveField(n);
    if (code == EN_KILLFOCUS && id == 1042) OnLeaveField(n);
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.dRadius);
    DDX_Length(pDX, 1053, m_f.x);
    DDX_Length(pDX, 1054, m_f.y);
    DDX_Length(pDX, 1055, m_f.z);
  }

 private:
  void OnLeaveField(int id) {
    // Ask for the modified mark before reformatting, since setting the text clears it and OK would
    // then stay disabled after an edit.
    if (Items().GetItemModify(id)) EnableDlgItem(Items(), IDOK, TRUE);
    ReformatEditField(Items(), id, kKindLength);
  }

  CGoCircFields& m_f;
};

// ---- templates ---------------------------------------------------------------------------

DlgTemplate ContourPage(UINT id, bool profile) {
  // Both variants use the same ids, which the shared page class relies on. Ids are unique within a
  // page only: 1053 is the working surface here but a position on the options page.
  DlgTemplate t = PageTemplate(
      id, "Kontur",
      {Frame("Nazwa(y) konturu", 10, 6, 450, 60), Control(DlgItemKind::ComboEdit, 1035, "", 22, 28, 370, 26),
       PickButton(1008, 410, 24), Text("Płaszczyzna zmiany posuwu", 14, 78, 210), Field(1042, 230, 76),
       Text("Powierzchnia robocza", 14, 110, 210), Field(1053, 230, 108), Text("Głębokość konturu", 14, 142, 210),
       Field(1054, 230, 140), Push(1016, "Resetuj", 360, 108, 90), Frame("Kierunek", 10, 172, 140, 76),
       Option(1075, "Do przodu", 20, 192, 120, true), Option(1083, "Do tyłu", 20, 218, 120),
       Frame("Offset", 160, 172, 140, 100), Option(1084, "Lewy", 170, 192, 120, true),
       Option(1085, "Prawy", 170, 218, 120), Option(1086, "Brak", 170, 244, 120),
       Frame("Naddatki obróbka wykańczająca", 10, 280, 450, 56), Text("XY", 20, 304, 24), Field(1055, 46, 302, 76),
       Box(1024, profile ? "Utwórz przejście(a) wykańczające" : "Utwórz przejście(ia) wykańczające", 230, 294, 230, 20),
       Box(1027, "Odwróć kierunek", 230, 314, 230, 20)});
  // These ids are handled only in the profile branches of CContourPageForm, so the condition here
  // must match kIsProfile.
  if (profile) {
    t.items.push_back(Text("Z", 128, 304, 14));
    t.items.push_back(Field(1056, 144, 302, 80));
    t.items.push_back(Box(1028, "Zignoruj ustawienie długości ostrza narzędzia", 310, 180, 150, 60));
  }
  return t;
}

DlgTemplate OptionsPage(UINT id, bool profile) {
  // Fields and spins alternate in each row, and OnNotify ties them by id: 1093 and 1094 serve the
  // start, 1095 and 1096 the end.
  DlgTemplate t = PageTemplate(
      id, "Opcje",
      {Frame("Obróbka częściowa", 10, 4, 450, 110), Text("Numer segmentu", 100, 18, 110), Text("Pozycja", 220, 18, 90),
       Text("Odległość", 330, 18, 100), Text("Zacznij od", 16, 44, 80), Field(1042, 100, 42, 90),
       Control(DlgItemKind::Spin, 1093, "", 190, 42, 18, 24), Field(1053, 220, 42, 80),
       Control(DlgItemKind::Spin, 1094, "", 300, 42, 18, 24), Field(1056, 330, 42, 110),
       Text("Zakończ na", 16, 76, 80), Field(1054, 100, 74, 90), Control(DlgItemKind::Spin, 1095, "", 190, 74, 18, 24),
       Field(1055, 220, 74, 80), Control(DlgItemKind::Spin, 1096, "", 300, 74, 18, 24), Field(1057, 330, 74, 110),
       Push(1008, "Resetuj", 370, 116, 90),
       Box(1031,
           profile ? "Przemieszczaj na Płaszczyźnie wycofania \n(odznacz, aby przemieszczać na płaszczyźnie zmiany "
                     "posuwu)"
                   : "Przemieszczaj na Płaszczyźnie wycofania (odznacz, aby przemieszczać na płaszczyźnie zmiany "
                     "posuwu)",
           10, 146, 450, 34),
       Box(1024, "Wycofaj narzędzie na końcu.", 10, 182, 220),
       Box(1027, "Użyj do programowania powierzchni części (postprocesor)", 10, 204, 450),
       Box(1028, "Roll sharp corners", 236, 182, 220),
       Box(1029, "Obrabiaj wszystkie kontury o tym samym numerze grupy", 10, 226, 450),
       Box(1032, "Połącz wiele konturów", 10, 248, 166)});
  // These three boxes match the profile branch of DoDataExchange in COptionsPageForm.
  if (profile) {
    t.items.push_back(Box(1030, "Zignoruj ustawienie Długości ostrza dla bieżącego narzędzia", 10, 270, 450));
    t.items.push_back(Box(1033, "Merge spans on output whenever possible", 180, 248, 280));
    t.items.push_back(
        Box(1034, "Reverse direction on alternate cutting passes when maching open contour.", 10, 292, 450, 34));
  }
  return t;
}

// Both sheets use this page under different ids; only the chamfer gets the note about the lead-in.
DlgTemplate FromPage(UINT id, bool chamfer) {
  return PageTemplate(
      id, "From",
      {Box(1024, "Use from point ?", 14, 14, 300), Text("From X", 14, 52, 80), Field(1053, 100, 50),
       Text("Y", 230, 52, 20), Field(1054, 256, 50), PickButton(1008, 380, 44),
       Text("Punkt, w którym narzędzie zagłębia się przed przejściem do sugerowanego punktu wejścia.", 14, 100, 440,
            40),
       Text(chamfer ? "(jeśli Wejście w materiał jest włączone)" : "", 14, 144, 440)});
}

// The ids 236 and 237 are fixed here and must agree with the registration of CLeadPageForm for
// lead-in and lead-out.
DlgTemplate LeadPage(bool in) {
  DlgTemplate t = PageTemplate(
      in ? 236 : 237, in ? "Wejście w materiał" : "Wyjście z materiału",
      {Frame("Zastosuj ruchy w osi Z", 10, 4, 220, 76), Option(1075, in ? "PRZED wejściem" : "PRZED wyjściem", 20, 24, 200, true),
       Option(1083, "PO wyjściu", 20, 50, 200), Box(1024, in ? "Użyj wejścia w materiał" : "Użyj wyjścia z materiału", 10, 88, 220),
       Option(1084, "Normalne", 20, 114, 100, true), Option(1085, "Łuk", 120, 114, 100),
       Option(1086, "Równoległe", 20, 140, 100), Option(1087, "Prostopadłe", 120, 140, 100),
       Text("Odległość", 14, 174, 90), Field(1042, 110, 172), Text("Szerokość", 14, 206, 90), Field(1053, 110, 204),
       Text("Promień", 14, 238, 90), Field(1054, 110, 236),
       Control(DlgItemKind::Button, 1001, "", 250, 10, 200, 150, BS_OWNERDRAW)});
  // The ramp controls exist on the lead-in page only. CLeadPageForm touches them only when kIn is
  // true.
  if (in) {
    for (const DlgItemTemplate& item :
         {Box(1027, "Zagłębianie skośne przy zniżaniu", 236, 170, 224), Option(1088, "Wierszowanie", 250, 194, 126, true),
          Option(1089, "Kąt", 384, 194, 76), Option(1090, "Approach move(s)", 250, 218, 200),
          Option(1076, "(+) 1-szy segment", 250, 242, 200), Option(1077, "(+) Cały kontur", 250, 266, 200),
          Text("Kąt zagłębiania skośnego", 14, 292, 200), Field(1055, 250, 292)}) {
      t.items.push_back(item);
    }
  }
  return t;
}

// Collects the pages of both sheets and the arc dialog in one list.
std::vector<DlgTemplate> ContourTemplates() {
  return {
      ContourPage(199, false), ContourPage(235, true), OptionsPage(202, false), OptionsPage(240, true),
      FromPage(201, true), FromPage(242, false), LeadPage(true), LeadPage(false),
      PageTemplate(200, "Wejście / Wyjście",
                   {Frame("Zastosuj ruchy w osi Z", 10, 4, 450, 56),
                    Option(1078, "PRZED wejściem / PO wyjściu", 20, 26, 210, true),
                    Option(1079, "PO wejściu / PRZED wyjściem", 240, 26, 210), Frame("Wejście w materiał", 10, 68, 220, 170),
                    Option(1075, "Brak", 20, 88, 200, true), Option(1083, "Normalne", 20, 112, 200),
                    Option(1084, "Łuk", 20, 136, 200), Option(1085, "Równoległe", 20, 160, 200),
                    Text("Odległość", 20, 196, 80), Field(1042, 100, 194), Frame("Wyjście z materiału", 240, 68, 220, 170),
                    Option(1086, "Brak", 250, 88, 200, true), Option(1087, "Normalne", 250, 112, 200),
                    Option(1088, "Łuk", 250, 136, 200), Option(1089, "Równoległe", 250, 160, 200),
                    Text("Odległość", 250, 196, 80), Field(1053, 330, 194)}),
      PageTemplate(239, "oś Z  ",
                   {Frame("Profil", 10, 4, 450, 180), Option(1075, "Brak profilu w osi Z (pionowe boki)", 20, 24, 300, true),
                    Option(1083, "Stały kąt zbieżności", 20, 50, 200), Field(1053, 230, 48),
                    Box(1024, "Użyj obróbki wykańczajacej w 3 osiach", 40, 78, 300),
                    Box(1027, "Tylko obróbki wykańczającej", 40, 102, 300),
                    Option(1084, "Użyj profilu w osi Z ...", 20, 128, 200),
                    Control(DlgItemKind::ComboList, 1035, "", 40, 152, 300, 26), PickButton(1008, 360, 146),
                    Frame("Tolerancja wektora", 10, 190, 220, 60), Field(1042, 20, 214),
                    Frame("Głębokość skrawania", 240, 190, 220, 60), Field(1054, 250, 214)}),
      DialogTemplate(234, "Łuk do", 330, 250,
                     {Frame("Promień", 10, 4, 150, 60), Text("R", 20, 28, 20), Field(1042, 44, 26, 100),
                      Frame("Punkt końcowy", 10, 70, 200, 120), Text("X", 20, 92, 20), Field(1053, 44, 90, 100),
                      Text("Y", 20, 122, 20), Field(1054, 44, 120, 100), Text("Z", 20, 152, 20), Field(1055, 44, 150, 100),
                      PickButton(1008, 160, 120), Frame("Kierunek", 220, 4, 100, 80),
                      Option(1075, "CLW", 230, 24, 80, true), Option(1083, "ACLW", 230, 50, 80)}),
  };
}

}  // namespace

// Registers classes and the sheet but no templates. Those of pages 199 to 202 are added by
// RegisterGoroundForms, so the chamfer sheet needs that call as well.
void RegisterChamferForms() {
  using F = CChamferSheetFields;
  RegisterNcFormClass<CContourPageForm<F>, F>(199);
  RegisterNcFormClass<CChamferLeadsForm, F>(200);
  RegisterNcFormClass<CFromPageForm<F, kPickFrom>, F>(201);
  RegisterNcFormClass<COptionsPageForm<F>, F>(202);
  RegisterNcSheet(F::kDialogId, CNcSheetInfo{IDS_OPS_GOROUND, {std::begin(F::kPages), std::end(F::kPages)}});
}

void RegisterGoroundForms() {
  // Adds the templates of both sheets and of dialog 234. Each id registered with a page class
  // below has its template in this list.
  for (const DlgTemplate& t : ContourTemplates()) RegisterDialogTemplate(t);
  using F = CGoroundSheetFields;
  RegisterNcFormClass<CContourPageForm<F>, F>(235);
  RegisterNcFormClass<CLeadPageForm<true>, F>(236);
  RegisterNcFormClass<CLeadPageForm<false>, F>(237);
  RegisterNcFormClass<CGoroundZForm, F>(239);
  RegisterNcFormClass<COptionsPageForm<F>, F>(240);
  RegisterNcFormClass<CFromPageForm<F, kPickFrom>, F>(242);
  // The sheet takes its pages from F::kPages, so a new page needs an entry there as well as a
  // class and a template here.
  RegisterNcSheet(F::kDialogId, CNcSheetInfo{IDS_OPS_GOROUND, {std::begin(F::kPages), std::end(F::kPages)}});
  RegisterNcFormClass<CGoCircForm, CGoCircFields>(CGoCircFields::kDialogId);
}

}  // namespace millforms
