// The lathe's turning forms: the profile-turning pages (the profile with
// its leads, the partial machining with the options, and the From/Goto
// page that the extended turning cycle's sheet shares), the turning cycle
// dialog and the two pages of its sheet.
#include "forms/TurningPages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "model/UnitFormat.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/Proturn.h"
#include "operations/TurnCycle.h"
#include "toolpath/Geometry.h"

namespace {

using namespace millforms;

// ---- what the turning forms share ----------------------------------------------

// The span count of the named profile; -1 when the document holds no
// profile by that name.
int ProfileSpans(CNcDocument* pDoc, const CString& name) {
  // A document that is no operation document gives the same -1 as an unknown name. A profile that
  // exists without spans gives 0, so callers can tell the two apart.
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc ? doc->FindGeometry(name.GetString(), kProfiles) : nullptr;
  return profile ? profile->GetCount() : -1;
}

// The same, with the message that names an unknown profile; 0 spans then.
int CheckedProfileSpans(CNcDocument* pDoc, const CString& name, bool& found) {
  const int spans = ProfileSpans(pDoc, name);
  // A profile with 0 spans still counts as found. Only the -1 of ProfileSpans raises the message,
  // and the clamp below turns that -1 into 0 so that the result can go straight into
  // ResetPartialMachining.
  found = spans >= 0;
  if (!found) ShowErrorMessage(IDS_TURN_NOT_PROFILE_NAME, name.GetString());
  return std::max(spans, 0);
}

// The whole profile: from the start of its first span to the end of its
// last (0 .. 0 for a profile without spans).
void ResetPartialMachining(CProturnSheetFields& f, int spans) {
  // Spans count from 1 and a position is a fraction of its span. A profile of 5 spans gives start
  // 1 at 0 and end 5 at 1.0, both with no extra distance.
  f.startSpan = spans > 0 ? 1 : 0;
  f.startPos = 0;
  f.startDist = 0;
  f.endSpan = spans;
  f.endPos = 1.0;
  f.endDist = 0;
}

// Selects the entry whose whole text equals the name, letter case ignored;
// none when there is no such entry.
void SelectExact(CDialogItems& items, int id, const CString& name) {
  // Cleared first, so a stored name that is missing from the list leaves nothing selected instead
  // of the previous choice.
  items.SetItemSelection(id, -1);
  for (int i = 0; i < items.GetItemStringCount(id); ++i) {
    if (items.GetItemString(id, i).CompareNoCase(name) == 0) {
      items.SetItemSelection(id, i);
      return;
    }
  }
}

// The document's profiles under an empty entry, which clears the name.
void FillProfilesWithNone(CDialogItems& items, int id, CNcDocument* pDoc) {
  FillGeometryNames(items, id, pDoc, kProfiles);
  // The names are read back before the reset, which empties the list, and are added again in the
  // same order under the empty entry. Callers select an entry only after this, since the rebuild
  // renumbers them all by one.
  std::vector<CString> names;
  for (int i = 0; i < items.GetItemStringCount(id); ++i) names.push_back(items.GetItemString(id, i));
  items.ResetItemStrings(id);
  items.AddItemString(id, "");
  for (const CString& name : names) items.AddItemString(id, name.GetString());
}

// A pick button whose pick stands for a value the checks ask for: the code
// is stored before the fields are saved, and a refused field takes it back
// (the refusing field has shown its message). True when the fields were
// saved.
bool SaveForPick(CNcForm& form, int& pickCode, int code) {
  // Set before UpdateData because the exchange it runs may look at the code. On success the code
  // stays set for whoever handles the end of the form; on refusal it must return to 0, or a later
  // normal save would still look like a pick.
  pickCode = code;
  if (form.UpdateData(TRUE)) return true;
  pickCode = 0;
  return false;
}

// A position spin: the value goes to the nearest quarter, moves by one
// within 0 .. 1 and shows "%.2f".
void SpinRoundedQuarter(CDialogItems& items, int id, int delta) {
  const double value = textnum::ToDouble(items.GetItemText(id).str());
  // The clamp to -1 .. 2 comes before the conversion to int, so a huge typed number cannot
  // overflow it; a value that is not finite counts as 0. For 0.6 the product 2.4 rounds to 2, and
  // one step up gives 3, shown as "0.75".
  const double nearest = std::isfinite(value) ? std::round(std::clamp(value, -1.0, 2.0) * 4.0) : 0.0;
  // Clamping after the step keeps the result within 0 .. 4 quarters: a typed 7 becomes 8 quarters,
  // and a step down from there still ends at 4, shown as "1.00".
  const int quarters = std::clamp(static_cast<int>(nearest) + SpinStep(delta), 0, 4);
  items.SetItemText(id, CString::Formatted("%.2f", quarters * 0.25));
}

// ---- "Profil" (287) --------------------------------------------------------------

constexpr RadioValues kCutSides = {{1079, 1}, {1080, 0}};
// Each pair is a button's id and the value its field takes. The ids belong to this page alone;
// 1075 and 1083 carry other values in the turning cycle's kTurnSides.
constexpr RadioValues kDirections = {{1075, 0}, {1083, 1}};
constexpr RadioValues kLeadIns = {{1084, 0}, {1085, 1}, {1086, 2}, {1087, 3}};
// The fourth button is 1076, outside the run 1088 to 1090, so a value cannot be worked out from
// the distance to the first id.
constexpr RadioValues kLeadOuts = {{1088, 0}, {1089, 1}, {1090, 2}, {1076, 3}};

// The first page of the profile-turning sheet. Radio clicks write into the shared sheet fields at
// once, the four lengths wait for DoDataExchange, and the profile name goes through
// ValidateProfile, which also resets the range shown on the options page when the name changes.
class CProturnProfileForm : public CNcForm {
 public:
  CProturnProfileForm(CDialogItems& items, CProturnSheetFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().SetItemImage(1008, IDB_PICK);
    // The list has to be filled before the stored name can be selected in it. DoDataExchange never
    // writes the name to the combo box, so this is where the stored name is shown.
    FillGeometryNames(Items(), 1035, GetDocument(), kProfiles);
    SelectExact(Items(), 1035, m_f.profile);
    return CNcForm::OnInitDialog();
  }

  // A face-grooving tool with no profile named can only bore.
  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    if (m_f.faceGroovingTool) {
      // Side 0 is boring in kCutSides. The value is forced before CheckRadios runs below, so the
      // locked buttons show what will be used.
      m_f.side = 0;
      EnableDlgItem(Items(), 1079, FALSE);
      EnableDlgItem(Items(), 1080, FALSE);
    }
    CheckRadios();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // The chain stops at the first group that takes the id, so one click changes one field. Other
    // ids fall through to the tests below.
    if (code == BN_CLICKED &&
        (ClickRadioValue(Items(), kCutSides, n, m_f.side) || ClickRadioValue(Items(), kDirections, n, m_f.backward) ||
         ClickRadioValue(Items(), kLeadIns, n, m_f.leadInType) ||
         ClickRadioValue(Items(), kLeadOuts, n, m_f.leadOutType))) {
      CheckRadios();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      // The pending pick stands for the name, so the check passes.
      m_bPickPending = true;
      // With the flag set, ValidateProfile returns at once and leaves the stored name and range
      // alone, so only the other fields can refuse the save. After a refusal the flag is cleared,
      // and the typed name is checked again from then on. After a successful save it stays set, so
      // OnApply passes too while the sheet ends.
      if (SaveForPick(*this, m_f.profilePickRequest, PICK_PROTURN_PROFILE)) {
        SendToSheet(WM_SHEET_END, NC_PICK_END);
      } else {
        m_bPickPending = false;
      }
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054 || id == 1055)) {
      ReformatEditField(Items(), n, kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    if (pDX->m_bSaveAndValidate) {
      // Names the combo box as the current control, so that the failure below refers to it. The
      // name is checked before the lengths are read.
      pDX->PrepareCtrl(1035);
      if (!ValidateProfile()) pDX->Fail();
    }
    DDX_Length(pDX, 1042, m_f.allowanceZ);
    DDX_Length(pDX, 1053, m_f.allowanceX);
    DDX_Length(pDX, 1054, m_f.leadInDist);
    DDX_Length(pDX, 1055, m_f.leadOutDist);
  }

  // Repeats the name check without exchanging the lengths. An unknown name shows its message here
  // as well.
  BOOL OnApply() override { return ValidateProfile() ? TRUE : FALSE; }

 private:
  void CheckRadios() {
    CheckRadioValue(Items(), kCutSides, m_f.side);
    CheckRadioValue(Items(), kDirections, m_f.backward);
    CheckRadioValue(Items(), kLeadIns, m_f.leadInType);
    CheckRadioValue(Items(), kLeadOuts, m_f.leadOutType);
  }

  // The typed name must be a profile's. Another profile than the stored
  // one (letter case aside) becomes the stored one and is machined whole.
  bool ValidateProfile() {
    if (m_bPickPending) return true;
    CString name = Items().GetItemText(1035);
    name.Trim();
    bool found = false;
    const int spans = CheckedProfileSpans(GetDocument(), name, found);
    // A name that differs only in letter case keeps the stored spelling and the partial range. An
    // unknown name is stored too, with the range 0 .. 0, and the page then refuses it; typing a
    // valid name afterwards counts as a change and selects that whole profile.
    if (name.CompareNoCase(m_f.profile) != 0) {
      m_f.profile = name;
      ResetPartialMachining(m_f, spans);
    }
    return found;
  }

  CProturnSheetFields& m_f;
  bool m_bPickPending = false;
};

// ---- "Opcje" (288) ---------------------------------------------------------------

class CProturnOptionsForm : public CNcForm {
 public:
  // The record is the one the profile page edits, so the range checks here see the profile named
  // there without any message between the pages.
  CProturnOptionsForm(CDialogItems& items, CProturnSheetFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1016) {
      AskReset();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1058 || id == 1043)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    // The spins 1097 and 1099 step the span numbers in 1056 and 1059, and 1098 and 1100 step the
    // positions in 1057 and 1060. Only the texts change here; the fields follow at the next save.
    if (code != UDN_DELTAPOS || id < 1097 || id > 1100) return FALSE;
    if (id == 1097 || id == 1099) IncrementEditIntFromZero(Items(), id == 1097 ? 1056 : 1059, SpinStep(value));
    if (id == 1098 || id == 1100) SpinRoundedQuarter(Items(), id == 1098 ? 1057 : 1060, value);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    ExchangeRange(pDX);
    DDX_Check(pDX, 1024, m_f.rapidToStart);
    DDX_Check(pDX, 1027, m_f.partSurface);
    DDX_Check(pDX, 1028, m_f.rollCorners);
    DDX_Check(pDX, 1029, m_f.avoidUndercuts);
    DDX_Check(pDX, 1030, m_f.faceAndSide);
  }

  // The range belongs to the profile of the first page.
  BOOL OnKillActive() override {
    bool found = false;
    // The end span is checked against the profile's span count, so the page cannot be left without
    // a known profile. The check shows its own message, and the base class's step is skipped.
    CheckedProfileSpans(GetDocument(), m_f.profile, found);
    if (!found) return FALSE;
    return CNcForm::OnKillActive();
  }

 private:
  void ExchangeRange(CDataExchange* pDX) {
    DDX_Text(pDX, 1056, m_f.startSpan);
    DDX_Text(pDX, 1057, m_f.startPos);
    // Each check directly follows the exchange of its field, so that a refusal refers to the
    // control just read.
    DDV_MinMaxDouble(pDX, m_f.startPos, 0, 1);
    DDX_Length(pDX, 1058, m_f.startDist);
    DDX_Text(pDX, 1059, m_f.endSpan);
    // The upper bound comes from the profile as it is now: with 5 spans, 1 .. 5 passes. With an
    // unknown or empty profile the bounds become 1 .. 0 and no number passes. It is checked only
    // on saving, because the stored range 0 .. 0 of such a profile must still be shown.
    if (pDX->m_bSaveAndValidate) DDV_MinMaxInt(pDX, m_f.endSpan, 1, std::max(ProfileSpans(GetDocument(), m_f.profile), 0));
    DDX_Text(pDX, 1060, m_f.endPos);
    DDV_MinMaxDouble(pDX, m_f.endPos, 0, 1);
    DDX_Length(pDX, 1043, m_f.endDist);
  }

  void AskReset() {
    // The second button, No, is the default, so pressing Enter by habit keeps the range.
    if (AskQuestion(IDS_RESET_SPANS, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
    bool found = false;
    // For an unknown profile the message is shown and the range becomes 0 .. 0.
    ResetPartialMachining(m_f, CheckedProfileSpans(GetDocument(), m_f.profile, found));
    // FALSE copies from the fields to the controls. Only the range is exchanged, so check boxes
    // changed on the page but not yet saved keep their state, which a full UpdateData(FALSE) would
    // overwrite.
    CDataExchange dx(&Items(), FALSE);
    ExchangeRange(&dx);
  }

  CProturnSheetFields& m_f;
};

// ---- "Więcej opcji" (289): the From and Goto points --------------------------------

constexpr RadioValues kFromOrder = {{1084, 0}, {1085, 6}, {1086, 4}};
// By the labels in MovesPage, 0 moves both axes together, 6 moves Z first and 4 moves X first. The
// values are not in button order, so the table is the only link between the two.
constexpr RadioValues kGotoOrder = {{1087, 0}, {1088, 6}, {1089, 4}};

// One page for two sheets. The whole record goes to the base class while the page itself edits
// only its moves part, so apart from the pick codes it does not depend on which sheet it is in.
class CLatheMovesPageForm : public CNcForm {
 public:
  // In the turning cycle's sheet the two points are the sheet's fields 5
  // and 6 (3 and 4 are its profiles).
  CLatheMovesPageForm(CDialogItems& items, CNcDialogFields& fields, CLatheMoveFields& moves, bool turnCycle,
                      CNcDocument* pDoc)
      : CNcForm(items, fields, pDoc), m_m(moves), m_bTurnCycle(turnCycle) {}

  BOOL OnInitDialog() override {
    Items().SetItemImage(1008, IDB_PICK);
    Items().SetItemImage(1016, IDB_PICK);
    // These four are set each time the page opens, whatever the record held before; the page has
    // no controls for them.
    m_m.fromX.m_nKind = 1;
    m_m.gotoX.m_nKind = 1;
    m_m.fromMoveKind = 1;
    m_m.gotoMoveKind = 1;
    CNcForm::OnInitDialog();
    ApplyUse();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (id == 1028 || id == 1031)) {
      int& use = id == 1028 ? m_m.useFrom : m_m.useGoto;
      // The field is flipped in code rather than read from the box, so field and box must start
      // out alike. Any nonzero value becomes 0, and 0 becomes 1.
      use = !use;
      ApplyUse();
      return TRUE;
    }
    if (code == BN_CLICKED &&
        (ClickRadioValue(Items(), kFromOrder, n, m_m.fromFirstAxis) ||
         ClickRadioValue(Items(), kGotoOrder, n, m_m.gotoFirstAxis))) {
      return TRUE;
    }
    if (code == BN_CLICKED && (id == 1008 || id == 1016)) {
      const bool from = id == 1008;
      // The request goes into the moves record, with a code that names both the sheet and the
      // point, since the same two buttons serve four different picks.
      PickOnScreen(*this, m_m.pickRequest,
                   m_bTurnCycle ? (from ? PICK_TURN_FROM : PICK_TURN_GOTO) : (from ? PICK_PROTURN_FROM : PICK_PROTURN_GOTO));
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054 || id == 1055)) {
      ReformatEditField(Items(), n, kKindLengthExpression);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // Both points are exchanged even when unused, so switching a point off does not lose its
    // coordinates.
    DDX_Check(pDX, 1028, m_m.useFrom);
    DDX_LengthExpr(pDX, 1042, m_m.fromZ);
    DDX_LengthExpr(pDX, 1053, m_m.fromX);
    DDX_Check(pDX, 1024, m_m.fromRapid);
    DDX_Check(pDX, 1027, m_m.fromIncremental);
    DDX_Check(pDX, 1031, m_m.useGoto);
    DDX_LengthExpr(pDX, 1054, m_m.gotoZ);
    DDX_LengthExpr(pDX, 1055, m_m.gotoX);
    DDX_Check(pDX, 1029, m_m.gotoRapid);
    DDX_Check(pDX, 1030, m_m.gotoIncremental);
  }

 private:
  // Each point's fields only while it is used; the axis order always.
  void ApplyUse() {
    // The pick buttons are left out as well and stay enabled for a point that is not in use.
    for (int id : {1042, 1053, 1024, 1027}) EnableDlgItem(Items(), id, m_m.useFrom != 0);
    for (int id : {1054, 1055, 1029, 1030}) EnableDlgItem(Items(), id, m_m.useGoto != 0);
    CheckRadioValue(Items(), kFromOrder, m_m.fromFirstAxis);
    CheckRadioValue(Items(), kGotoOrder, m_m.gotoFirstAxis);
  }

  CLatheMoveFields& m_m;
  bool m_bTurnCycle;
};

// The run-time type of the record decides which sheet the page belongs to. A record of another
// type gets no page, only a null pointer.
std::unique_ptr<CNcForm> MakeLatheMovesPage(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc) {
  if (auto* proturn = dynamic_cast<CProturnSheetFields*>(&fields)) {
    return std::make_unique<CLatheMovesPageForm>(items, fields, proturn->moves, false, pDoc);
  }
  if (auto* turn = dynamic_cast<CTurnCycleSheetFields*>(&fields)) {
    return std::make_unique<CLatheMovesPageForm>(items, fields, turn->moves, true, pDoc);
  }
  return nullptr;
}

// ---- the turning cycle dialog (337) and its sheet's first page (335) ----------------

constexpr RadioValues kTurnSides = {{1075, 1}, {1083, 0}};
// By the button labels, 1 is turning, 0 is facing and 2 is profile turning. Only 2 makes the part
// surface and reverse boxes available.
constexpr RadioValues kCycleTypes = {{1084, 1}, {1085, 0}, {1086, 2}};

// One form for both: the sheet's page always edits expressions, leaves the
// option boxes to the next page and ends the sheet for a pick; the dialog
// keeps its option boxes in step with the cycle type and enables OK after
// a change.
class CTurnLimitsForm : public CNcForm {
 public:
  // The record's dialog id decides the role once, here. The rest of the form asks only m_bPage,
  // which never changes afterwards.
  CTurnLimitsForm(CDialogItems& items, CTurnCycleFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f), m_bPage(f.nDialogId == IDD_TURN_LIMITS) {}

  BOOL OnInitDialog() override {
    if (!m_bPage && m_f.expressionMode) Items().SetDialogCaption(Items().GetDialogCaption() + " : Using variables");
    for (int id : {1008, 1016, 1017, 1018}) Items().SetItemImage(id, IDB_PICK);
    FillProfilesWithNone(Items(), 1035, GetDocument());
    // An empty stored name matches the empty entry that FillProfilesWithNone puts on top, so "no
    // profile" is shown as that entry rather than as no selection.
    SelectExact(Items(), 1035, m_f.rawProfile);
    FillProfilesWithNone(Items(), 1036, GetDocument());
    SelectExact(Items(), 1036, m_f.profile);
    CNcForm::OnInitDialog();
    CheckRadios();
    return TRUE;
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    CheckRadios();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (OnSideOrType(n))) return TRUE;
    if (code == CBN_SELCHANGE && (id == 1035 || id == 1036)) {
      // The names are stored on selection, because DoDataExchange does not handle the combo boxes.
      // The empty top entry stores an empty name, as does having no selection.
      const int selected = Items().GetItemSelection(n);
      (id == 1035 ? m_f.rawProfile : m_f.profile) = selected >= 0 ? Items().GetItemString(n, selected) : CString();
      Changed();
      return TRUE;
    }
    if (code == BN_CLICKED && (id == 1008 || id == 1016 || id == 1017 || id == 1018)) {
      const int pick = id == 1008   ? PICK_TURN_START
                       : id == 1016 ? PICK_TURN_END
                       : id == 1017 ? PICK_TURN_RAW_PROFILE
                                    : PICK_TURN_PROFILE;
      // On a refusal the code is back at 0 and the form stays open. Otherwise the page asks its
      // sheet to end, while the dialog ends itself with the same result.
      if (SaveForPick(*this, m_f.nPickCode, pick)) {
        if (m_bPage) {
          SendToSheet(WM_SHEET_END, NC_PICK_END);
        } else {
          EndDialog(NC_PICK_END);
        }
      }
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id >= 1042 && id <= 1059) {
      ReformatEditField(Items(), n, FieldKind(n));
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // The two branches fill different members: expressions go to startZ, startX, endZ and endX,
    // plain numbers to start and end. In these points x holds the Z position and y the X position,
    // which is shown as a diameter.
    if (Expressions()) {
      DDX_LengthExpr(pDX, 1042, m_f.startZ);
      DDX_LengthExpr(pDX, 1053, m_f.startX);
      DDX_LengthExpr(pDX, 1054, m_f.endZ);
      DDX_LengthExpr(pDX, 1055, m_f.endX);
    } else {
      DDX_Length(pDX, 1042, m_f.start.x);
      DDX_Diameter(pDX, 1053, m_f.start.y);
      DDX_Length(pDX, 1054, m_f.end.x);
      DDX_Diameter(pDX, 1055, m_f.end.y);
    }
    // The sheet's first page has no such boxes; CTurnOptionsForm exchanges the same five fields
    // there.
    if (!m_bPage) {
      DDX_Check(pDX, 1027, m_f.partSurface);
      DDX_Check(pDX, 1029, m_f.reverse);
      DDX_Check(pDX, 1024, m_f.avoidUndercuts);
      DDX_Check(pDX, 1028, m_f.rollCorners);
      DDX_Check(pDX, 1030, m_f.rapidInfeed);
    }
    DDX_Length(pDX, 1056, m_f.allowanceZ);
    DDX_Length(pDX, 1057, m_f.allowanceX);
    DDX_Length(pDX, 1058, m_f.cutDepth);
    DDX_Length(pDX, 1059, m_f.retract);
    // The page needs a retract of at least 0.25 while the dialog accepts 0, so 0.1 passes in the
    // dialog and is refused in the sheet.
    DDV_Length(pDX, &m_f.retract, m_bPage ? 0.25 : 0.0, 25.4);
    if (!pDX->m_bSaveAndValidate) return;
    // Runs last, when all fields hold their new values, and sees the pick code that SaveForPick
    // has stored. It returns 0 or the id of the message to show, and the failure is tied to the
    // finished-profile box.
    if (const UINT refusal = CheckTurnCycleFields(m_f)) {
      pDX->PrepareCtrl(1036);
      FailExchange(pDX, refusal);
    }
  }

 private:
  bool Expressions() const { return m_bPage || m_f.expressionMode; }

  // Must match the exchange functions chosen in DoDataExchange, or a field would be reformatted by
  // one rule and read by another. In plain mode 1053 and 1055 are X values, 1042 and 1054 are
  // lengths; 1056 and above are lengths in both modes.
  int FieldKind(int id) const {
    if (id >= 1056) return kKindLength;
    if (Expressions()) return kKindLengthExpression;
    return id == 1053 || id == 1055 ? kKindXValue : kKindLength;
  }

  // A click on the side or the cycle type; the button already checked
  // changes nothing.
  bool OnSideOrType(int id) {
    for (auto [radios, member] : {std::pair<RadioValues, int*>{kTurnSides, &m_f.side}, {kCycleTypes, &m_f.cycleType}}) {
      for (const RadioValue& radio : radios) {
        if (radio.id != id) continue;
        // Changed is called only for a real change, so a click on the checked button does not
        // enable OK. The buttons are set again in both cases.
        if (*member != radio.value) {
          *member = radio.value;
          Changed();
        }
        CheckRadios();
        return true;
      }
    }
    return false;
  }

  void CheckRadios() {
    CheckRadioValue(Items(), kTurnSides, m_f.side);
    CheckRadioValue(Items(), kCycleTypes, m_f.cycleType);
    // On the page the boxes 1027 and 1029 do not exist; CTurnOptionsForm applies the same rule
    // when it becomes active.
    if (m_bPage) return;
    EnableDlgItem(Items(), 1027, m_f.cycleType == 2);
    EnableDlgItem(Items(), 1029, m_f.cycleType == 2);
  }

  void Changed() {
    if (!m_bPage) EnableDlgItem(Items(), IDOK, TRUE);
  }

  CTurnCycleFields& m_f;
  bool m_bPage;
};

// ---- "Opcje obróbki" (336) --------------------------------------------------------

class CTurnOptionsForm : public CNcForm {
 public:
  CTurnOptionsForm(CDialogItems& items, CTurnCycleSheetFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  // The boxes of profile turning follow the first page's cycle type.
  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    // Done at each activation, because the cycle type may have changed on the first page in the
    // meantime. Disabling a box does not clear its field, so its setting returns with cycle type
    // 2.
    EnableDlgItem(Items(), 1027, m_f.cycleType == 2);
    EnableDlgItem(Items(), 1029, m_f.cycleType == 2);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1027, m_f.partSurface);
    DDX_Check(pDX, 1029, m_f.reverse);
    DDX_Check(pDX, 1024, m_f.avoidUndercuts);
    DDX_Check(pDX, 1028, m_f.rollCorners);
    DDX_Check(pDX, 1030, m_f.rapidInfeed);
  }

 private:
  CTurnCycleSheetFields& m_f;
};

// ---- templates ----------------------------------------------------------------------

DlgTemplate ProfilePage() {
  // The first Option of each frame passes true, once for each of the four radio groups. The ids
  // have to agree with the tables and exchanges of CProturnProfileForm.
  return PageTemplate(
      IDD_PROTURN_PROFILE, "Profil",
      {Frame("Nazwa profilu", 10, 6, 450, 60), Control(DlgItemKind::ComboEdit, 1035, "", 22, 28, 370, 26),
       PickButton(1008, 410, 24), Text("Naddatek Z", 14, 78, 100), Field(1042, 120, 76),
       Text("Naddatek X", 246, 78, 100), Field(1053, 350, 76), Frame("Strona", 10, 110, 220, 78),
       Option(1079, "Toczenie (zewnętrzne)", 20, 130, 200, true), Option(1080, "Wytaczanie (wewnętrzne)", 20, 156, 200),
       Frame("Kierunek", 240, 110, 220, 78), Option(1075, "Do przodu", 250, 130, 200, true),
       Option(1083, "Do tyłu", 250, 156, 200), Frame("Wejście w materiał", 10, 196, 220, 136),
       Option(1084, "Brak", 20, 216, 100, true), Option(1085, "Normalne", 120, 216, 100), Option(1086, "Łuk", 20, 242, 100),
       Option(1087, "Równoległe", 120, 242, 100), Text("Odległość", 20, 286, 80), Field(1054, 100, 284),
       Frame("Wyjście z materiału", 240, 196, 220, 136), Option(1088, "Brak", 250, 216, 100, true),
       Option(1089, "Normalne", 350, 216, 100), Option(1090, "Łuk", 250, 242, 100),
       Option(1076, "Równoległe", 350, 242, 100), Text("Odległość", 250, 286, 80), Field(1055, 330, 284)});
}

// Ids are unique only within a page: 1016 is the reset button here and a pick button on the
// From/Goto page. Each spin touches the right edge of its field, as with 1056, which starts at
// 100, is 90 wide and is followed by its spin at 190.
DlgTemplate PartialPage() {
  return PageTemplate(
      IDD_PROTURN_OPTIONS, "Opcje",
      {Frame("Obróbka częściowa", 10, 4, 450, 110), Text("Numer segmentu", 100, 18, 110), Text("Pozycja", 220, 18, 90),
       Text("Odległość", 330, 18, 100), Text("Zacznij od", 16, 44, 80), Field(1056, 100, 42, 90),
       Control(DlgItemKind::Spin, 1097, "", 190, 42, 18, 24), Field(1057, 220, 42, 80),
       Control(DlgItemKind::Spin, 1098, "", 300, 42, 18, 24), Field(1058, 330, 42, 110),
       Text("Zakończ na", 16, 76, 80), Field(1059, 100, 74, 90), Control(DlgItemKind::Spin, 1099, "", 190, 74, 18, 24),
       Field(1060, 220, 74, 80), Control(DlgItemKind::Spin, 1100, "", 300, 74, 18, 24), Field(1043, 330, 74, 110),
       Push(1016, "Resetuj", 370, 120, 90),
       Box(1024, "Szybki ruch z aktualnej pozycji do punktu początkowego", 10, 156, 450),
       Box(1027, "Output part surface coordinates (to post-processor)", 10, 182, 450),
       Box(1028, "Roll tool around sharp corners", 10, 208, 450), Box(1029, "Stay out of undercuts", 10, 234, 450),
       Box(1030, "Groove/Trepan tool can cut on face AND side", 10, 260, 450)});
}

// Both points share one layout, shifted by x: the Z field lies at 40 for From and at 274 for Goto.
DlgTemplate MovesPage() {
  DlgTemplate t = PageTemplate(IDD_LATHE_MOVES, "Więcej opcji", {});
  struct Point {
    int x;
    UINT use, z, xField, pick, rapid, incremental, order;
    const char *title, *note;
  };
  // The values follow the member order of Point. Only the first order button is given; the loop
  // adds 1 and 2, so 1084 yields 1084 to 1086 and 1087 yields 1087 to 1089, as kFromOrder and
  // kGotoOrder expect.
  const Point points[] = {
      {10, 1028, 1042, 1053, 1008, 1024, 1027, 1084, "Use From Point ?",
       "Narzędzie zostanie przemieszczone do tego punktu przed wykonaniem polecenia Toczenie profilowe"},
      {244, 1031, 1054, 1055, 1016, 1029, 1030, 1087, "Use Goto Point ?",
       "Narzędzie zostanie przemieszczone do tego punktu po wykonaniu polecenia Toczenie profilowe"},
  };
  for (const Point& p : points) {
    for (const DlgItemTemplate& item :
         {Frame("", p.x, 4, 216, 330), Box(p.use, p.title, p.x + 8, 14, 200), Text(p.note, p.x + 8, 40, 200, 60),
          Text("Z", p.x + 8, 106, 20), Field(p.z, p.x + 30, 104, 120), Text("X", p.x + 8, 138, 20),
          Field(p.xField, p.x + 30, 136, 120), PickButton(p.pick, p.x + 162, 116),
          Box(p.rapid, "Użyj szybkiego posuwu", p.x + 8, 176, 200), Box(p.incremental, "Przyrostowe", p.x + 8, 200, 200),
          Option(p.order, "Użyj ruchu w dwóch osiach", p.x + 8, 236, 200, true),
          Option(p.order + 1, "Pierwszy ruch w osi Z", p.x + 8, 262, 200),
          Option(p.order + 2, "Pierwszy ruch w osi X", p.x + 8, 288, 200)}) {
      t.items.push_back(item);
    }
  }
  return t;
}

// The limits, side, cycle type, profiles and finishing of the dialog and
// the sheet's first page; the dialog adds the option boxes on the right.
DlgTemplate TurnLimits(bool dialog) {
  const std::initializer_list<DlgItemTemplate> common = {
      Frame("Lymity Cykli stałych", 10, 4, 300, 156), Text("Punkt początkowy Z", 20, 28, 130), Field(1042, 150, 26, 100),
      Text("X", 20, 58, 130), Field(1053, 150, 56, 100), PickButton(1008, 264, 36), Text("Punkt końcowy Z", 20, 96, 130),
      Field(1054, 150, 94, 100), Text("X", 20, 126, 130), Field(1055, 150, 124, 100), PickButton(1016, 264, 104),
      Frame("Opcje cyklu", 316, 4, 160, 78), Option(1075, "Toczenie - zewn.", 326, 24, 148, true),
      Option(1083, "Wytaczanie - wewn.", 326, 50, 148), Frame("Typ cyklu", 316, 86, 160, 104),
      Option(1084, "Toczenie", 326, 106, 148, true), Option(1085, "Planowanie", 326, 132, 148),
      Option(1086, "Toczenie profilowe", 326, 158, 148), Frame("Ograniczanie profili", 10, 196, 466, 100),
      Text("Profil przygotówki", 20, 220, 150), Control(DlgItemKind::ComboList, 1035, "", 176, 218, 230, 26),
      PickButton(1017, 420, 212), Text("Gotowy profil części", 20, 258, 150),
      Control(DlgItemKind::ComboList, 1036, "", 176, 256, 230, 26), PickButton(1018, 420, 250),
      Frame("Obróbka wykańczająca i głębokość skrawania", 10, 302, 466, 94), Text("Naddatek Z", 20, 328, 140),
      Field(1056, 164, 326, 86), Text("Naddatek X", 266, 328, 100), Field(1057, 376, 326, 90),
      Text("Głębokość skrawania", 20, 362, 140), Field(1058, 164, 360, 86), Text("Wycofaj", 266, 362, 100),
      Field(1059, 376, 360, 90)};
  if (!dialog) {
    DlgTemplate t = PageTemplate(IDD_TURN_LIMITS, "Limity Cykli stałych", common);
    // The common frames reach 476 across and 396 down, so this page gets its own size, which
    // leaves a margin of 10 and 8.
    t.cx = 486;
    t.cy = 404;
    return t;
  }
  DlgTemplate t = DialogTemplate(IDD_TURN_CYCLE, "Cykl toczenia / planowania", 710, 450, common);
  // The extra frame starts at 486, to the right of the common part, and ends at 700 within the
  // dialog's width of 710. Its boxes have the same ids as those of TurnOptionsPage.
  for (const DlgItemTemplate& item : {Frame("Więcej opcji", 486, 4, 214, 160),
                                      Box(1027, "Use part surface coordinates", 496, 26, 200),
                                      Box(1029, "Odwróć kierunek", 496, 52, 200), Box(1024, "Stay out of undercuts", 496, 78, 200),
                                      Box(1028, "Roll sharp corners", 496, 104, 200),
                                      Box(1030, "Use Rapid Infeed", 496, 130, 200)}) {
    t.items.push_back(item);
  }
  return t;
}

DlgTemplate TurnOptionsPage() {
  return PageTemplate(IDD_TURN_OPTIONS, "Opcje obróbki",
                      {Frame("Więcej opcji", 10, 4, 300, 160), Box(1027, "Use part surface coordinates", 20, 26, 280),
                       Box(1029, "Odwróć kierunek", 20, 52, 280), Box(1024, "Stay out of undercuts", 20, 78, 280),
                       Box(1028, "Roll sharp corners", 20, 104, 280), Box(1030, "Use Rapid Infeed", 20, 130, 280)});
}

}  // namespace

void RegisterTurningForms() {
  // The initializer of a static local runs once, even with several threads, so repeated calls
  // register nothing twice.
  static const bool done = [] {
    RegisterLatheOperationMessages();
    for (const DlgTemplate& t :
         {ProfilePage(), PartialPage(), MovesPage(), TurnLimits(false), TurnOptionsPage(), TurnLimits(true)}) {
      RegisterDialogTemplate(t);
    }
    RegisterNcFormClass<CProturnProfileForm, CProturnSheetFields>(IDD_PROTURN_PROFILE);
    RegisterNcFormClass<CProturnOptionsForm, CProturnSheetFields>(IDD_PROTURN_OPTIONS);
    // Registered through a factory because its page accepts two record types, while the class
    // registrations each name a single one.
    RegisterNcForm(IDD_LATHE_MOVES, MakeLatheMovesPage);
    // The plain form has no From/Goto moves.
    RegisterNcSheet(CProturnSheetFields::kDialogId,
                    CNcSheetInfo{IDS_PROTURN_NAME,
                                 {std::begin(CProturnSheetFields::kPages), std::end(CProturnSheetFields::kPages)},
                                 [](const CNcDialogFields& fields, UINT page) {
                                   const auto* f = dynamic_cast<const CProturnSheetFields*>(&fields);
                                   // Pages other than the From/Goto page are always accepted. That
                                   // one needs a profile-turning record with withMoves set; a
                                   // record of another type makes f null and leaves it out.
                                   return page != IDD_LATHE_MOVES || (f && f->withMoves);
                                 }});
    // The same class stands behind the dialog and the sheet's first page; each registration
    // supplies its own record type.
    RegisterNcFormClass<CTurnLimitsForm, CTurnCycleFields>(IDD_TURN_CYCLE);
    RegisterNcFormClass<CTurnLimitsForm, CTurnCycleSheetFields>(IDD_TURN_LIMITS);
    RegisterNcFormClass<CTurnOptionsForm, CTurnCycleSheetFields>(IDD_TURN_OPTIONS);
    // No page filter is given here, unlike for the profile-turning sheet.
    RegisterNcSheet(CTurnCycleSheetFields::kDialogId,
                    CNcSheetInfo{IDS_TURN_NAME,
                                 {std::begin(CTurnCycleSheetFields::kPages), std::end(CTurnCycleSheetFields::kPages)}});
    return true;
  }();
  (void)done;
}
