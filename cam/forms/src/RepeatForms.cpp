// The repeat sheet's pages, the rename dialog, the tool renumbering dialog
// and the rotary axis dialog.
#include "forms/RepeatForms.h"

#include <set>
#include <string>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "operations/OperationDocument.h"

namespace {

// ---- the repeat pages --------------------------------------------------------------

// One field of a page: an integer with its spin and limits, a length, an
// angle with its limits, a plain number or a check box.
struct RepeatField {
  enum Kind { Count, Length, Angle, Real, Check } kind;
  int id;
  // A field sets exactly one of the two member pointers: pInt for counts and check boxes, pDouble
  // for lengths, angles and plain numbers. The kind decides which one is followed, so a mismatch
  // would dereference a null member pointer.
  int CRepeatFields::*pInt = nullptr;
  double CRepeatFields::*pDouble = nullptr;
  // Id of the spin control beside the edit field, used by counts only.
  int spin = 0;
  // Read for counts and angles only; the other kinds are exchanged without a range check.
  double minVal = 0.0, maxVal = 0.0;
};

// Counts start at 0, so only the upper limit is given. It is held as a double, which represents
// every int exactly, and is cast back where it is used.
RepeatField CountField(int id, int CRepeatFields::*member, int spin, int maxVal) {
  return {RepeatField::Count, id, member, nullptr, spin, 0.0, static_cast<double>(maxVal)};
}
RepeatField LengthField(int id, double CRepeatFields::*member) { return {RepeatField::Length, id, nullptr, member}; }
RepeatField AngleField(int id, double CRepeatFields::*member, double minVal, double maxVal) {
  return {RepeatField::Angle, id, nullptr, member, 0, minVal, maxVal};
}
RepeatField RealField(int id, double CRepeatFields::*member) { return {RepeatField::Real, id, nullptr, member}; }
RepeatField CheckField(int id, int CRepeatFields::*member) { return {RepeatField::Check, id, member}; }

struct RepeatPage {
  UINT nDialogId;
  std::vector<RepeatField> fields;
};

// Built once and never changed: the page forms and the registered makers hold references to its
// elements.
const std::vector<RepeatPage>& RepeatPages() {
  using F = CRepeatFields;
  // Control ids are local to a page. 1024, for example, is bRotateCopies on the arc page and
  // bMirrorX on the mirror page, so a field has to be looked up within its own page. The order of
  // the rows is also the order of the pages in the sheet.
  static const std::vector<RepeatPage> pages = {
      {IDD_REPEAT_GRID,
       {CountField(1042, &F::nXCount, 1093, 1000), LengthField(1053, &F::dXStep), AngleField(1054, &F::dXAxisAngle, -90, 90),
        CountField(1055, &F::nYCount, 1094, 1000), LengthField(1056, &F::dYStep), AngleField(1057, &F::dSkew, 0, 180)}},
      {IDD_REPEAT_ARC,
       {CheckField(1024, &F::bRotateCopies), CountField(1042, &F::nArcCount, 1093, 360),
        AngleField(1053, &F::dArcStep, -180, 180), LengthField(1054, &F::dArcX), LengthField(1055, &F::dArcY)}},
      {IDD_REPEAT_MIRROR,
       {CheckField(1024, &F::bMirrorX), LengthField(1042, &F::dMirrorX), CheckField(1027, &F::bMirrorY),
        LengthField(1053, &F::dMirrorY)}},
      {IDD_REPEAT_SCALE,
       {CheckField(1024, &F::bScale), RealField(1042, &F::dScale), LengthField(1053, &F::dScaleX),
        LengthField(1054, &F::dScaleY)}},
      {IDD_REPEAT_ROTATE,
       {CheckField(1028, &F::bRotate), AngleField(1054, &F::dRotation, -180, 360), LengthField(1055, &F::dRotationX),
        LengthField(1056, &F::dRotationY)}},
      {IDD_REPEAT_SHIFT, {CheckField(1024, &F::bShift), LengthField(1042, &F::dShiftX), LengthField(1053, &F::dShiftY)}},
  };
  return pages;
}

// Button id and the value it stands for: 1075 sets bStart to 1, 1083 sets it to 0.
constexpr RadioValues kSequenceEnds = {{1075, 1}, {1083, 0}};

// One class for all pages of the sheet, driven by the RepeatPage row it was made with. The pages
// share a single CRepeatFields, and only the bStart buttons of the grid page are handled outside
// the table.
class CRepeatPageForm : public CNcForm {
 public:
  CRepeatPageForm(CDialogItems& items, CRepeatFields& f, CNcDocument* pDoc, const RepeatPage& page)
      : CNcForm(items, f, pDoc), m_f(f), m_page(page) {}

  BOOL OnSetActive() override {
    // bStart is not in the field table, so the exchange does not show it; the buttons are set
    // whenever the grid page comes up.
    if (m_page.nDialogId == IDD_REPEAT_GRID) CheckRadioValue(Items(), kSequenceEnds, m_f.bStart);
    return CNcForm::OnSetActive();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (m_page.nDialogId == IDD_REPEAT_GRID && code == BN_CLICKED &&
        ClickRadioValue(Items(), kSequenceEnds, static_cast<int>(id), m_f.bStart))
      return TRUE;
    if (code == EN_KILLFOCUS) {
      for (const RepeatField& field : m_page.fields) {
        if (field.id != static_cast<int>(id)) continue;
        // Lengths and angles are rewritten in their display format when the focus leaves them. A
        // count or plain number matches the id but not the kind, so the loop runs out and the base
        // gets the message.
        if (field.kind == RepeatField::Length || field.kind == RepeatField::Angle) {
          ReformatEditField(Items(), field.id, field.kind == RepeatField::Length ? kKindLength : kKindAngle);
          return TRUE;
        }
      }
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (code != UDN_DELTAPOS) return FALSE;
    for (const RepeatField& field : m_page.fields) {
      // The notification carries the id of the spin, not of the edit field. On the grid page spin
      // 1094 leads to field 1055, which then moves between 0 and 1000.
      if (field.kind != RepeatField::Count || field.spin != static_cast<int>(id)) continue;
      SpinIntegerField(Items(), field.id, SpinStep(value), 0, static_cast<int>(field.maxVal));
      return TRUE;
    }
    return FALSE;
  }

  // Runs the table in both directions, loading and saving. Each range check comes right after the
  // exchange of its own field, so it tests the value just read.
  void DoDataExchange(CDataExchange* pDX) override {
    for (const RepeatField& field : m_page.fields) {
      switch (field.kind) {
        case RepeatField::Count:
          // A typed count beyond the spin's range would be kept in the
          // program and refused when it is read again.
          DDX_Text(pDX, field.id, m_f.*field.pInt);
          // The same maxVal as for the spin, so typing and spinning accept the same range: on the
          // arc page 360 passes and 361 is refused.
          DDV_MinMaxInt(pDX, m_f.*field.pInt, 0, static_cast<int>(field.maxVal));
          break;
        case RepeatField::Length: DDX_Length(pDX, field.id, m_f.*field.pDouble); break;
        case RepeatField::Angle:
          DDX_Angle(pDX, field.id, m_f.*field.pDouble);
          // The limits belong to the field: the grid's axis angle runs from -90 to 90, its skew
          // from 0 to 180.
          DDV_Angle(pDX, &(m_f.*field.pDouble), field.minVal, field.maxVal);
          break;
        case RepeatField::Real: DDX_Text(pDX, field.id, m_f.*field.pDouble); break;
        case RepeatField::Check: DDX_Check(pDX, field.id, m_f.*field.pInt); break;
      }
    }
  }

 private:
  CRepeatFields& m_f;
  // Refers to an element of the static table in RepeatPages, which outlives every form.
  const RepeatPage& m_page;
};

// ---- rename (291) --------------------------------------------------------------------

class CRenameForm : public CNcForm {
 public:
  CRenameForm(CDialogItems& items, CRenameDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1042, m_f.strName); }

 private:
  CRenameDlgFields& m_f;
};

// ---- rotary axis (299) -----------------------------------------------------------------

constexpr RadioValues kAxes = {{1075, 'A'}, {1083, 'B'}, {1084, 'C'}, {1085, 0}};

class CRotaxisForm : public CNcForm {
 public:
  CRotaxisForm(CDialogItems& items, CRotaxisFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    // The base runs first, then ApplyAxis sets the label and the enabled state on top of it.
    CNcForm::OnInitDialog();
    ApplyAxis();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // The click has already changed nAxis when ApplyAxis runs, so label and fields follow the new
    // axis at once.
    if (code == BN_CLICKED && ClickRadioValue(Items(), kAxes, static_cast<int>(id), m_f.nAxis)) {
      ApplyAxis();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.dPosition);
    DDX_Length(pDX, 1053, m_f.dRadiusValue);
    DDX_Check(pDX, 1024, m_f.bSuppress);
  }

 private:
  // The label names the axis the position lies on; without a rotary axis
  // both fields are off and the label keeps its text.
  void ApplyAxis() {
    // Does double duty: 0 after the switch also means that there is no rotary axis, and both
    // fields are then disabled.
    UINT label = 0;
    switch (m_f.nAxis) {
      case 'A': label = IDS_ROTAXIS_Y; break;
      case 'B': label = IDS_ROTAXIS_X; break;
      case 'C': label = IDS_ROTAXIS_Z; break;
      // Any value other than the three letters becomes 0, so the buttons below have one to match,
      // namely 1085.
      default: m_f.nAxis = 0; break;
    }
    CheckRadioValue(Items(), kAxes, m_f.nAxis);
    if (label && Items().HasItem(1002)) Items().SetItemText(1002, LoadResString(label).GetString());
    EnableDlgItem(Items(), 1042, label != 0);
    EnableDlgItem(Items(), 1053, label != 0);
  }

  CRotaxisFields& m_f;
};

// The leading digits of a cell (no digits: 0).
int LeadingNumber(const CString& text) {
  long long n = 0;
  for (const char c : text.str()) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    // Stops soon after a million: at most 1000000 * 10 + 9 is ever reached, so a long row of
    // digits cannot overflow and the cast to int keeps the value.
    if (n > 1000000) break;
  }
  return static_cast<int>(n);
}

// A cell as the saving exchange reads it: at most 127 characters.
CString CellText(CFormListRows& rows, int row, int column) {
  CString text = rows.GetCell(row, column);
  if (text.GetLength() > 127) text = text.Left(127);
  return text;
}

// An ordinary string, so the escapes are doubled: \\n reaches AddResource as a backslash and an n,
// the same form as in kJobStrings.
constexpr const char* kRepeatStrings =
    "34274 \"Repeat sequence\"\n"
    "34633 \"Opis\"\n"
    "34634 \"Nowy numer\"\n"
    "33742 \"Cannot move tool %1\\nto new tool position %2\\nThe new tool position is already allocated. \"\n"
    "34027 \"Oś obrotowa \\\"X\\\"\"\n"
    "34028 \"Oś obrotowa \\\"Y\\\"\"\n"
    "34029 \"Oś obrotowa \\\"Z\\\"\"\n";

}  // namespace

// ---- tool renumbering (292) -------------------------------------------------------------

BOOL CRenumberToolsForm::OnInitDialog() {
  CFormListRows& rows = Rows();
  rows.AddExtendedStyle(0x829);
  const int w = rows.GetListWidth() - 5;
  // For a list 305 wide w is 300: the description gets 300 - 120 = 180 and the number 60 - 5 = 55.
  rows.InsertColumn(0, LoadResString(IDS_RENUMBER_DESCRIPTION).GetString(), w - 2 * (w / 5));
  rows.InsertColumn(1, LoadResString(IDS_RENUMBER_NUMBER).GetString(), w / 5 - 5);
  rows.DeleteAllRows();
  if (CNcOperationDocument* doc = GetNcOperationDocument(GetDocument())) {
    for (int i = 0; i < doc->GetSetupCount(); ++i) {
      // The setups hold other kinds of entry too; only tool definitions get a row, so a row index
      // is not a setup index.
      auto* tool = dynamic_cast<CNC_DefineTool*>(doc->GetSetupAt(i));
      if (!tool) continue;
      CString description;
      tool->GetOpParameters(description);
      const int row = rows.InsertRow(rows.GetRowCount(), description.GetString());
      rows.SetCell(row, 1, CString::Formatted("%d", tool->GetToolNumber()).GetString());
      // The row keeps a bare pointer to the tool, through which OnOK finds it again. The document
      // still owns the tool, so it must not be removed while the dialog is open.
      rows.SetRowData(row, reinterpret_cast<uintptr_t>(tool));
    }
  }
  rows.SetReadOnlyColumn(0);
  rows.SetValidChars(1, "0123456789");
  return CNcForm::OnInitDialog();
}

// Checks on saving only; the rows were loaded by OnInitDialog. Nothing in the document changes
// here, so a refusal leaves the tools as they were.
void CRenumberToolsForm::DoDataExchange(CDataExchange* pDX) {
  if (!pDX->m_bSaveAndValidate) return;
  m_bError = false;
  // Cleared on each attempt; otherwise the numbers marked by a refused OK would count as taken at
  // the next one.
  std::fill(std::begin(m_numbers), std::end(m_numbers), 0);
  CFormListRows& rows = Rows();
  // Leaves the refused row as the only selected one and puts the focus on it. Fail comes last
  // because, as in MFC, it does not return; the checks below rely on that, since a number of 0
  // must not reach the bit arithmetic.
  auto refuse = [&](int row) {
    for (int other = 0; other < rows.GetRowCount(); ++other) rows.SelectRow(other, other == row);
    rows.FocusRow(row);
    m_bError = true;
    pDX->Fail();
  };
  for (int row = 0; row < rows.GetRowCount(); ++row) {
    const CString description = CellText(rows, row, 0);
    const CString text = CellText(rows, row, 1);
    const int number = LeadingNumber(text);
    if (number < 1 || number > CMachineTool::kMaxToolNumber) {
      ShowErrorMessage(IDS_TOOL_NUMBER_RANGE);
      refuse(row);
    }
    // One bit for each tool number, 32 to a word: number 1 is bit 0 of word 0, number 33 is bit 0
    // of word 1, number 40 is bit 7 of word 1.
    DWORD& word = m_numbers[(number - 1) / 32];
    const DWORD bit = DWORD{1} << ((number - 1) % 32);
    // New numbers are compared with each other, not with the old ones, so swapping tools 1 and 2
    // passes. Of two equal numbers the lower row in the list is reported.
    if (word & bit) {
      ShowErrorMessage(IDS_RENUMBER_TAKEN, description.GetString(), text.GetString());
      refuse(row);
    }
    word |= bit;
  }
}

void CRenumberToolsForm::OnOK() {
  // UpdateData runs the checks of DoDataExchange over all the rows, so the renumbering below
  // starts only when every number is in range and unique.
  if (!UpdateData(TRUE) || m_bError) return;
  CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
  if (doc) {
    // Each tool change is renumbered at most once, so that swapped or
    // shifted numbers do not chain.
    std::set<CNC_SelectTool*> pending;
    // The tool changes are gathered before any number is altered, while they still carry the old
    // numbers that the rows are matched against.
    for (int i = 0; i < doc->GetOperationCount(); ++i) {
      CNC_Data* op = doc->GetOperationAt(i);
      if (op && op->GetType() == NCT_SelectTool)
        if (auto* change = dynamic_cast<CNC_SelectTool*>(op)) pending.insert(change);
    }
    CFormListRows& rows = Rows();
    for (int row = 0; row < rows.GetRowCount(); ++row) {
      auto* tool = reinterpret_cast<CNC_DefineTool*>(rows.GetRowData(row));
      if (!tool) continue;
      // Must be read before SetToolNumber, since the tool changes are found by the old number.
      const int oldNumber = tool->GetToolNumber();
      const int newNumber = LeadingNumber(rows.GetCell(row, 1));
      tool->SetToolNumber(newNumber);
      // With tools 1 and 2 swapped, the first row turns the changes for 1 into 2 and takes them
      // out of the set. The second row then looks for 2 and finds only those that were 2 from the
      // start. Changes whose number belongs to no row stay as they are.
      for (auto it = pending.begin(); it != pending.end();) {
        if ((*it)->GetToolNumber() != oldNumber) {
          ++it;
          continue;
        }
        (*it)->SetToolNumbers(newNumber, newNumber, newNumber);
        // erase returns the next element; advancing the erased iterator would be undefined.
        it = pending.erase(it);
      }
    }
    doc->UpdateViews(HINT_TOOLS_RENUMBERED);
    doc->SetModifiedFlag(true);
  }
  EndDialog(IDOK);
}

void RegisterRepeatForms() {
  static const bool done = [] {
    for (const DlgTemplate& t : RepeatTemplates()) RegisterDialogTemplate(t);
    std::vector<UINT> pages;
    for (const RepeatPage& page : RepeatPages()) {
      pages.push_back(page.nDialogId);
      // The reference capture stays valid after the loop: page is bound to an element of the
      // static table, not to a temporary.
      RegisterNcForm(page.nDialogId, [&page](CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc) {
        auto* own = dynamic_cast<CRepeatFields*>(&fields);
        // The explicit unique_ptr<CNcForm> gives both branches of the conditional one type, which
        // also becomes the return type of the lambda.
        return own ? std::unique_ptr<CNcForm>(std::make_unique<CRepeatPageForm>(items, *own, pDoc, page)) : nullptr;
      });
    }
    // Ties the pages to the id carried by CRepeatFields, so a host that looks up the sheet by that
    // id finds them in table order.
    RegisterNcSheet(CRepeatFields::kDialogId, CNcSheetInfo{IDS_REPEAT_SHEET, pages});
    RegisterNcFormClass<CRenameForm, CRenameDlgFields>(IDD_RENAME);
    RegisterNcFormClass<CRenumberToolsForm, CRenumberToolsDlgFields>(IDD_RENUMBER_TOOLS);
    RegisterNcFormClass<CRotaxisForm, CRotaxisFields>(IDD_ROTAXIS);
    RegisterMachineToolMessages();
    EnsureNumberFieldStrings();
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(kRepeatStrings);
    return true;
  }();
  (void)done;
}
