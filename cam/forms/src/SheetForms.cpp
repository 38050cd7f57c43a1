// The pages of the merge sheet (contours and options) and of the
// subroutine sheet (subroutine and options), and the registration of all
// the CAM forms with their templates, sheets and texts.
#include <vector>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/ToolForms.h"
#include "forms/SetupPages.h"
#include "forms/CamFormsInternal.h"
#include "forms/CycleForms.h"
#include "forms/DialogHelpers.h"
#include "forms/DigitiseForms.h"
#include "forms/EngraveForms.h"
#include "forms/FieldExchange.h"
#include "forms/GeometryForms.h"
#include "forms/JobForms.h"
#include "forms/LatheCycleForms.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/PartSurfaceWarning.h"
#include "forms/PostForms.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "forms/TurningPages.h"
#include "forms/RepeatForms.h"
#include "forms/WorkGroupForms.h"
#include "forms/ZprofilePages.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"

namespace camforms {

namespace {

// The entry whose whole text equals the name, letter case ignored; -1.
int FindExact(const CDialogItems& items, int id, const CString& name) {
  // The search stops at the first match, so of two entries that differ only in case the earlier
  // index is returned. An empty list gives -1 as well, and callers have to handle it.
  for (int i = 0; i < items.GetItemStringCount(id); ++i) {
    if (items.GetItemString(id, i).CompareNoCase(name) == 0) return i;
  }
  return -1;
}

// The old entries go first, so filling the same list twice does not double them.
void FillList(CDialogItems& items, int id, const std::vector<CString>& names) {
  items.ResetItemStrings(id);
  for (const CString& name : names) items.AddItemString(id, name.GetString());
}

// ---- merge: contours (252) -----------------------------------------------------

constexpr RadioValues kMergeDirections = {{1075, 0}, {1083, 1}};
// Control ids have a meaning only within one page: 1084 stands for side -1 here, while in
// kPassModes on the options page it stands for mode 2. The tables must not be swapped between
// pages.
constexpr RadioValues kMergeSides = {{1084, -1}, {1085, 1}, {1086, 0}};

// Edits reach the fields by two routes. A click on a radio button writes m_f at once, while names
// and lengths stay in the controls until DoDataExchange saves them.
class CMergeContourForm : public CNcForm {
 public:
  CMergeContourForm(CDialogItems& items, CMergeFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    std::vector<CString> names;
    // Without a tool document the vector stays empty. Both lists are then blank and a stored name
    // is shown through the text branch below.
    if (CNcToolDocument* doc = GetNcToolDocument(GetDocument())) doc->GetGeometryNames(2, names);
    // The pairs hold pointers to the two name fields, so one loop fills and selects both combos.
    for (auto [id, name] : {std::pair<int, const CString*>{1035, &m_f.strTop}, {1036, &m_f.strBottom}}) {
      FillList(Items(), id, names);
      // A stored name not in the list stands as the combo's text.
      const int index = FindExact(Items(), id, *name);
      if (index >= 0) {
        Items().SetItemSelection(id, index);
      } else {
        Items().SetItemText(id, name->GetString());
      }
    }
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    // Radio buttons are no part of DoDataExchange, so they are checked here from the fields when
    // the page becomes active.
    CheckRadioValue(Items(), kMergeDirections, m_f.nDirection);
    CheckRadioValue(Items(), kMergeSides, m_f.nSide);
    Items().SetItemImage(1008, IDB_PICK);
    Items().SetItemImage(1016, IDB_PICK);
    return CNcForm::OnSetActive();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // The two tables share no id, so one click changes the direction or the side but not both. The
    // second lookup runs when the first finds nothing.
    if (code == BN_CLICKED && (ClickRadioValue(Items(), kMergeDirections, n, m_f.nDirection) ||
                               ClickRadioValue(Items(), kMergeSides, n, m_f.nSide))) {
      return TRUE;
    }
    if (code == BN_CLICKED && (id == 1008 || id == 1016)) {
      // The values typed so far are kept; the sheet ends for the pick.
      if (!UpdateData(TRUE)) return TRUE;
      // The pick code has to be in the fields before the sheet is told to end, as it is what tells
      // a pick for the top contour (1008) from one for the bottom contour (1016).
      m_f.nPickCode = id == 1008 ? CMergeFields::kPickTop : CMergeFields::kPickBottom;
      SendToSheet(WM_SHEET_END, NC_DIALOG_PICK);
      return TRUE;
    }
    // A length is put into standard form when the user leaves its field. The field in m_f does not
    // change yet; that happens in the next saving exchange.
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054 || id == 1055)) {
      ReformatEditField(Items(), n, kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // The names are exchanged in the saving direction only. When the page is loaded, OnInitDialog
    // has put them into the combos, as a selection or as text.
    if (pDX->m_bSaveAndValidate) {
      m_f.strTop = Items().GetItemText(1035);
      m_f.strBottom = Items().GetItemText(1036);
    }
    DDX_Length(pDX, 1042, m_f.dTopZ);
    DDX_Length(pDX, 1053, m_f.dBottomZ);
    DDX_Length(pDX, 1054, m_f.dXyAllowance);
    DDX_Length(pDX, 1055, m_f.dZAllowance);
  }

  // At most one message, the top name checked fully before the bottom one;
  // the names are kept as typed and the sheet closes all the same.
  void OnPageOK() override {
    // The names are checked in a scratch copy, so the check sees the text on the screen and leaves
    // m_f as it is.
    CMergeFields typed;
    typed.strTop = Items().GetItemText(1035);
    typed.strBottom = Items().GetItemText(1036);
    CString bad;
    const UINT message = typed.CheckNames(GetDocument(), bad);
    // CheckNames answers with a message id. Of the two handled here only 33499 takes the offending
    // name as its argument; another value shows nothing.
    if (message == 33541) ShowErrorMessage(message);
    if (message == 33499) ShowErrorMessage(message, bad.GetString());
  }

 private:
  CMergeFields& m_f;
};

// ---- merge: options (253) ------------------------------------------------------

constexpr RadioValues kPassModes = {{1075, 0}, {1083, 1}, {1084, 2}};

// The page for how the contours are merged. Its state rests on one dependency: the pass mode can
// be chosen only while constant Z is off, and UpdateControls applies that after loading and after
// a click that changes either of them.
class CMergeOptionsForm : public CNcForm {
 public:
  CMergeOptionsForm(CDialogItems& items, CMergeFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    // The base class runs first, so that UpdateControls has the last word on which controls are
    // enabled and checked.
    CNcForm::OnInitDialog();
    UpdateControls();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // The click is tried on a copy of the mode. For check box 1027 the radio lookup is skipped by
    // the short circuit, the copy keeps its value, and storing it back changes nothing.
    int mode = m_f.nDirectionMode;
    if (code == BN_CLICKED && (id == 1027 || ClickRadioValue(Items(), kPassModes, static_cast<int>(id), mode))) {
      // The flag is flipped in the fields instead of being read from the box. UpdateData(FALSE)
      // then sets the box from the flag, so the two agree.
      if (id == 1027) m_f.bConstantZ = !m_f.bConstantZ;
      m_f.nDirectionMode = mode;
      // Every field is written again from the fields.
      UpdateData(FALSE);
      UpdateControls();
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.nIntermediate);
    // A range check follows directly on the exchange of its own field, because MFC-style DDV
    // routines report against the control prepared last. Keep the pairs together when adding
    // fields.
    DDV_MinMaxInt(pDX, m_f.nIntermediate, 0, CMergeFields::kMaxIntermediate);
    DDX_Length(pDX, 1054, m_f.dFeedPlane);
    DDV_Length(pDX, &m_f.dFeedPlane, 0, 1000);
    DDX_Length(pDX, 1053, m_f.dMaxSpan);
    // The lower limit is 0.01 and not 0, so a span of zero is refused, whereas the feed plane
    // above may be zero.
    DDV_Length(pDX, &m_f.dMaxSpan, 0.01, 1000);
    DDX_Check(pDX, 1024, m_f.bPartsurf);
    DDX_Check(pDX, 1027, m_f.bConstantZ);
    DDX_Check(pDX, 1028, m_f.bRetract);
    DDX_Check(pDX, 1029, m_f.bNoOpenRetract);
    DDX_Check(pDX, 1030, m_f.bOneToOne);
  }

 private:
  void UpdateControls() {
    // Constant Z greys the three mode buttons but leaves nDirectionMode alone, so the former
    // choice is still there when constant Z is switched off again.
    for (const RadioValue& radio : kPassModes) EnableDlgItem(Items(), radio.id, !m_f.bConstantZ);
    CheckRadioValue(Items(), kPassModes, m_f.nDirectionMode);
  }

  CMergeFields& m_f;
};

// ---- subroutine (324) ----------------------------------------------------------

constexpr RadioValues kSubroutineModes = {{1075, SUBROUTINE_START}, {1083, SUBROUTINE_END}, {1084, SUBROUTINE_CALL}};

// One page serves the start, the end and the call of a subroutine. The kind in m_f.nKind decides
// which fields can be edited and which check runs on OK.
class CSubroutineForm : public CNcForm {
 public:
  CSubroutineForm(CDialogItems& items, CSubroutineFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    std::vector<CString> names;
    if (CNcProgramDocument* doc = GetNcProgramDocument(GetDocument())) doc->GetSubroutineNames(names);
    FillList(Items(), 1035, names);
    // The list must be filled before the search. A call name that is empty or unknown normally
    // gives -1, which is passed on as the selection.
    Items().SetItemSelection(1035, FindExact(Items(), 1035, m_f.strCallName));
    CNcForm::OnInitDialog();
    // The enabling by kind comes after the base class has set up the page, and it is repeated
    // whenever another kind is clicked.
    ApplyMode();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kSubroutineModes, static_cast<int>(id), m_f.nKind)) {
      ApplyMode();
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    // Spin 1094 belongs to the number in 1053 and spin 1095 to the repeat count in 1054. Other
    // notifications are reported as not handled.
    if (code != UDN_DELTAPOS || (id != 1094 && id != 1095)) return FALSE;
    IncrementEditInt(Items(), id == 1094 ? 1053 : 1054, SpinStep(value));
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.strName);
    DDX_Text(pDX, 1053, m_f.nNumber);
    DDX_Text(pDX, 1054, m_f.nRepeat);
    // As on the merge page, the combo is read when saving only; OnInitDialog makes the selection
    // when loading.
    if (pDX->m_bSaveAndValidate) m_f.strCallName = Items().GetItemText(1035);
  }

  // The messages inform; the sheet closes all the same.
  void OnPageOK() override {
    CString open;
    BOOL isOpen = FALSE;
    if (CNcProgramDocument* doc = GetNcProgramDocument(GetDocument())) doc->GetSubroutineState(open, isOpen);
    // From here on an empty name means that no subroutine is open, so the tests below need no
    // second flag.
    if (!isOpen) open.Empty();
    // The text is taken from the control, which also works for an end, where ApplyMode has
    // disabled the name field.
    const CString typed = Items().GetItemText(1042);
    if (m_f.nKind == SUBROUTINE_START) {
      // Nesting is tested before duplicates, so at most one message appears. With "A" open,
      // starting "B" reports "A" even if "B" exists too.
      if (!open.IsEmpty()) {
        ShowErrorMessage(IDS_SUBROUTINE_NESTED, open.GetString());
      } else if (FindExact(Items(), 1035, typed) >= 0) {
        ShowErrorMessage(IDS_SUBROUTINE_EXISTS, typed.GetString());
      }
    } else if (m_f.nKind == SUBROUTINE_END && typed.CompareNoCase(open) != 0) {
      ShowErrorMessage(IDS_SUBROUTINE_NAME, open.GetString());
    }
  }

 private:
  void ApplyMode() {
    CheckRadioValue(Items(), kSubroutineModes, m_f.nKind);
    // A start opens the name, the number and its spin; a call opens the list, the repeat count and
    // its spin. For an end both flags are false, so all six controls are disabled.
    const BOOL start = m_f.nKind == SUBROUTINE_START;
    const BOOL call = m_f.nKind == SUBROUTINE_CALL;
    for (int id : {1042, 1053, 1094}) EnableDlgItem(Items(), id, start);
    for (int id : {1035, 1054, 1095}) EnableDlgItem(Items(), id, call);
  }

  CSubroutineFields& m_f;
};

// ---- subroutine: options (325) --------------------------------------------------

class CSubroutineOptionsForm : public CNcForm {
 public:
  CSubroutineOptionsForm(CDialogItems& items, CSubroutineFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    // Only the three call point coordinates are lengths. The parameters from 1055 on are left as
    // typed.
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.dCallPoint[0]);
    DDX_Length(pDX, 1053, m_f.dCallPoint[1]);
    DDX_Length(pDX, 1054, m_f.dCallPoint[2]);
    DDX_Check(pDX, 1024, m_f.bGotoStart);
    DDX_Check(pDX, 1027, m_f.bDatumShift);
    // The parameter controls need consecutive ids: parameter 0 is in 1055, parameter 1 in 1056,
    // and so on up to kParameters. They go through DDX_Text and not DDX_Length, so they are
    // exchanged as plain numbers and not as lengths.
    for (int i = 0; i < CNC_Subroutine::kParameters; ++i) DDX_Text(pDX, 1055 + i, m_f.dParameter[i]);
  }

 private:
  CSubroutineFields& m_f;
};

}  // namespace

// Ties each page class to its template id and its fields struct, then joins two pages to a sheet
// under the dialog id of that struct. Both pages of a sheet use the same fields type, which a new
// page must follow.
void RegisterSheetForms() {
  RegisterNcFormClass<CMergeContourForm, CMergeFields>(IDD_MERGE_CONTOURS);
  RegisterNcFormClass<CMergeOptionsForm, CMergeFields>(IDD_MERGE_OPTIONS);
  RegisterNcSheet(CMergeFields::kDialogId, CNcSheetInfo{IDS_MERGE_SHEET, {IDD_MERGE_CONTOURS, IDD_MERGE_OPTIONS}});
  RegisterNcFormClass<CSubroutineForm, CSubroutineFields>(IDD_SUBROUTINE);
  RegisterNcFormClass<CSubroutineOptionsForm, CSubroutineFields>(IDD_SUBROUTINE_OPTIONS);
  RegisterNcSheet(CSubroutineFields::kDialogId, CNcSheetInfo{IDS_SUBROUTINE_SHEET, {IDD_SUBROUTINE, IDD_SUBROUTINE_OPTIONS}});
}

}  // namespace camforms

void RegisterCamForms() {
  // The initialiser of a local static runs once, even if several threads arrive together, so later
  // calls cost next to nothing. Nothing called inside may call RegisterCamForms again, as
  // re-entering the initialisation is undefined.
  static const bool done = [] {
    for (const DlgTemplate& t : camforms::Templates()) RegisterDialogTemplate(t);
    camforms::RegisterCommandForms();
    camforms::RegisterSheetForms();
    RegisterDigitiseForms();
    RegisterJobForms();
    RegisterMillingSheetForms();
    RegisterEngraveForms();
    RegisterZprofileForms();
    RegisterSetupForms();
    RegisterTurningForms();
    RegisterWorkGroupForms();
    RegisterGeometryForms();
    RegisterRepeatForms();
    RegisterCycleDialogForms();
    RegisterLatheCycleForms();
    RegisterPartSurfaceWarningForm();
    RegisterToolForms();
    RegisterPostForms();
    RegisterNcTransformOpsMessages();
    RegisterNcOpsMessages();
    EnsureNumberFieldStrings();
    // Each line of the text is an id followed by a quoted string. The doubled backslashes leave
    // escapes for the resource parser to read, and %1 marks where the subroutine name goes.
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "34225 \"Połącz\"\n"
        "34294 \"Podprogram\"\n"
        "33549 \"Subroutine definitions cannot be nested\\nSubroutine \\\"%1\\\" is already open.\"\n"
        "33550 \"A Subroutine already exists with this name (%1)\"\n"
        "33551 \"The Subroutine name should be \\\"%1\\\"\"\n");
    return true;
  }();
  (void)done;
}
