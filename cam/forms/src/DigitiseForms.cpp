/*
 * Builds the dialogs that edit a digitise operation and its list of points, and registers them
 * with their texts and templates. Each form moves values between its controls and a fields struct
 * in DoDataExchange, and opens a further dialog by handing RunNcDialog another struct. The
 * sequence editor changes the operation held in its own fields, which the operation's dialog
 * assigns back after OK. In that editor the point list is the data and the rows mirror it by
 * position, row n showing point n, so a change to the list has to be followed by a rewrite of the
 * rows it affects.
 */
#include "forms/DigitiseForms.h"

#include <algorithm>
#include <initializer_list>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"

// ---------------------------------------------------------------------------
// Rows

int CDigitiseRows::GetSelectedCount() const {
  // Counted afresh on each call, so inserting, deleting or selecting a row has no stored total to
  // keep in step.
  int n = 0;
  for (int row = 0; row < GetRowCount(); ++row) n += IsRowSelected(row) ? 1 : 0;
  return n;
}

// A row outside 0 to GetRowCount() turns into an append: in a list of 3 rows, -1 and 7 both become
// 3.
void CDigitiseRowList::InsertRow(int row) {
  if (row < 0 || row > GetRowCount()) row = GetRowCount();
  m_rows.insert(m_rows.begin() + row, Row());
  // The focus stays with its row, not its number: with the focus on 2, an insert at 1 or 2 moves
  // it to 3 and an insert at 3 leaves it. No focus is -1, which is below any row that reaches this
  // test.
  if (m_nFocus >= row) ++m_nFocus;
}

// A row that does not exist is ignored, and the focus is left as it was.
void CDigitiseRowList::DeleteRow(int row) {
  if (!Has(row)) return;
  m_rows.erase(m_rows.begin() + row);
  // Deleting the focused row leaves no focus instead of passing it to a neighbour. A focus further
  // down slides up with its row: with the focus on 4, deleting row 1 gives 3.
  if (m_nFocus == row) m_nFocus = -1;
  else if (m_nFocus > row) --m_nFocus;
}

void CDigitiseRowList::DeleteAllRows() {
  m_rows.clear();
  m_nFocus = -1;
}

// The columns are 0 to 4, the five that SetRow fills. Text for a row or column outside the list is
// dropped without notice.
void CDigitiseRowList::SetCell(int row, int column, const char* text) {
  if (Has(row) && column >= 0 && column < 5) m_rows[static_cast<size_t>(row)].cells[column] = text;
}

// An empty result can mean an empty cell or a place outside the list; the caller cannot tell them
// apart.
CString CDigitiseRowList::GetCell(int row, int column) const {
  return Has(row) && column >= 0 && column < 5 ? m_rows[static_cast<size_t>(row)].cells[column] : CString();
}

void CDigitiseRowList::SetRowImage(int row, int image) {
  if (Has(row)) m_rows[static_cast<size_t>(row)].image = image;
}

// -1 means that there is no such row; GetDigPointImage gives 2, 4 or 44, so the two do not
// collide.
int CDigitiseRowList::GetRowImage(int row) const { return Has(row) ? m_rows[static_cast<size_t>(row)].image : -1; }

bool CDigitiseRowList::IsRowSelected(int row) const { return Has(row) && m_rows[static_cast<size_t>(row)].selected; }

void CDigitiseRowList::SelectRow(int row, bool select) {
  if (Has(row)) m_rows[static_cast<size_t>(row)].selected = select;
}

// A kind that is neither drill nor move gets 44, in the same case in which SetRow writes the
// unknown word.
int GetDigPointImage(int kind) { return kind == CDigPoint::kDrill ? 4 : kind == CDigPoint::kMove ? 2 : 44; }

namespace {

// Each entry is a number and a quoted text closed by a real line break, while the doubled
// backslash leaves a backslash and n inside the text for the string table to read. %1 is the place
// of the name that CheckName passes.
void RegisterDigitiseTexts() {
  RegisterDigitiseMessages();
  EnsureNumberFieldStrings();
  EnsureDataExchangeStrings();
  [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
      "33585 \"The name \\\"%1\\\" is in use by another Digitise operation\\nPlease choose a different name.\"\n"
      "33586 \"You cannot copy a digitise sequence onto itself.\"\n"
      "34451 \"This will replace the existing Digitised data\\nOk to continue ?\"\n"
      "33491 \"Nie wybrano żadnych elementów.\"\n"
      "33493 \"There are too many items selected, reduce your selection to a single item.\"\n"
      "34450 \"OK to delete selected items ?\"\n"
      "34449 \"Czy wstawić skopiowane elementy przed wybranym elementem?\\n"
      "(Odpowiedz NIE, aby dołączać elementy do listy)\"\n"
      "34020 \"Operacja\"\n"
      "34021 \"X pos\"\n"
      "34022 \"Y pos\"\n"
      "34023 \"Z pos\"\n"
      "34024 \"Pecks\"\n"
      "34025 \"Frezowanie\"\n"
      "34026 \"Wiercenie\"\n"
      "34039 \"Nieznany\"\n");
}

// A form whose listed edit fields are lengths, each reformatted when it is
// left changed, and whose spin, when it has one, steps an integer field.
template <class T>
class CDigitiseFormBase : public CNcForm {
 public:
  using Stepper = void (*)(CDialogItems&, int, int);
  // The ids listed are those that the form exchanges with DDX_Length. A length field added to a
  // form must be listed here too, or leaving it will not reformat it.
  CDigitiseFormBase(CDialogItems& items, T& f, CNcDocument* pDoc, std::initializer_list<int> lengths)
      : CNcForm(items, f, pDoc), m_f(f), m_lengths(lengths) {}

  // Loss of focus in a listed field ends here whether or not the text was changed; other commands
  // go on to CNcForm.
  BOOL OnCommand(UINT id, UINT code) override {
    const bool length = std::find(m_lengths.begin(), m_lengths.end(), static_cast<int>(id)) != m_lengths.end();
    if (code != EN_KILLFOCUS || !length) return CNcForm::OnCommand(id, code);
    // The modify flag keeps a field that the user merely tabs through from being rewritten.
    if (Items().GetItemModify(static_cast<int>(id))) ReformatEditField(Items(), static_cast<int>(id), kKindLength);
    return TRUE;
  }

  // The spin's arrows: the up arrow (a negative change) adds one, and the
  // spin control leaves the text alone.
  BOOL OnNotify(UINT id, int code, int value) override {
    // m_stepper is null until SetSpin has run, so a form without a spin declines here before the
    // ids are compared.
    if (!m_stepper || static_cast<int>(id) != m_nSpin || code != UDN_DELTAPOS) return FALSE;
    m_stepper(Items(), m_nSpinField, SpinStep(value));
    // In Win32 a nonzero answer to UDN_DELTAPOS stops the control from moving its own position;
    // the number in the field has already been stepped above.
    return TRUE;
  }

 protected:
  // A form has room for one spin, and a second call replaces the first. The forms call this in
  // their constructors, so the pairing stands before a notification can arrive.
  void SetSpin(int spin, int field, Stepper stepper) {
    m_nSpin = spin;
    m_nSpinField = field;
    m_stepper = stepper;
  }
  // Refers to the struct of whoever opened the dialog, which must outlive the form and is where
  // the results are read afterwards.
  T& m_f;

 private:
  // A vector of its own, because the array behind an initializer_list argument does not outlive
  // the constructor call.
  std::vector<int> m_lengths;
  int m_nSpin = 0, m_nSpinField = 0;
  Stepper m_stepper = nullptr;
};

// ---- the operation's dialog (219) ---------------------------------------------

class CDigitiseForm : public CDigitiseFormBase<CDigitiseFields> {
 public:
  CDigitiseForm(CDialogItems& items, CDigitiseFields& f, CNcDocument* pDoc)
      : CDigitiseFormBase(items, f, pDoc, {1042, 1053, 1054, 1056, 1057}) {}

  // Both buttons work on the operation directly and not through DoDataExchange, so what they
  // change does not wait for this dialog's OK.
  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1008) {
      OnCopyExisting();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1016) {
      OnEditSequence();
      return TRUE;
    }
    return CDigitiseFormBase::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.retractAtEnd);
    DDX_Length(pDX, 1042, m_f.feedChangePlane);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.depth);
    DDX_Text(pDX, 1055, m_f.name);
    // Checked when saving only: filling the dialog with a stored name must not bring up a message.
    if (pDX->m_bSaveAndValidate) CheckName(pDX);
    DDX_Length(pDX, 1056, m_f.startX);
    DDX_Length(pDX, 1057, m_f.startY);
  }

 private:
  // Can be null; OnCopyExisting and OnEditSequence test it before use.
  CNC_Digitise* Operation() const { return m_f.pOperation; }
  // A document given in the fields takes precedence over the form's own.
  CNcDocument* Document() const { return m_f.pDoc ? m_f.pDoc : GetDocument(); }

  // Another digitise operation of the name refuses it; the one that the
  // edited copy will replace does not.
  void CheckName(CDataExchange* pDX) {
    CNC_Digitise* other = FindDigitiseOperation(Document(), m_f.name.GetString());
    // A free name passes, and so does the name of the operation being edited, which would
    // otherwise clash with itself.
    if (!other || other == Operation()) return;
    CNcOperationDocument* doc = GetNcOperationDocument(Document());
    // Without an operation document there is no pending target to excuse the name, and the clash
    // is reported.
    if (doc && other == doc->GetPendingTarget()) return;
    ShowErrorMessage(IDS_DIGITISE_NAME_IN_USE, m_f.name.GetString());
    pDX->Fail();
  }

  // The points stay untouched until each check has passed: cancel, a missing operation, its own
  // name, an empty choice, a No to replacing and an unknown source all return before
  // RemoveAllPoints.
  void OnCopyExisting() {
    CDigitiseCopyFields copy;
    if (RunNcDialog(Document(), copy) != NC_DIALOG_OK || !Operation()) return;
    // Case is ignored, so "Slot" and "SLOT" count as the same sequence. An operation without a
    // name skips this test, and an empty choice then reaches the quiet return below instead of
    // this message.
    if (copy.source.CompareNoCase(m_f.name) == 0 && !m_f.name.IsEmpty()) {
      ShowErrorMessage(IDS_DIGITISE_ONTO_ITSELF);
      return;
    }
    if (copy.source.IsEmpty()) return;
    // An empty sequence is filled without asking. No is the default button, so pressing Enter at
    // once keeps the existing points.
    if (Operation()->GetPointCount() > 0 &&
        AskQuestion(IDS_DIGITISE_REPLACE, MB_YESNO | MB_DEFBUTTON2) != IDYES)
      return;
    CNC_Digitise* source = FindDigitiseOperation(Document(), copy.source.GetString());
    if (!source) return;
    // The copies are made first, so that a source that is the operation
    // itself is read whole before its points go.
    std::vector<std::unique_ptr<CDigPoint>> points;
    for (CDigPoint* p : source->m_lstPoints) {
      auto made = std::make_unique<CDigPoint>(*p);
      // Mirroring changes the sign of a coordinate: (3, 5) becomes (-3, 5) with mirrorX and (-3,
      // -5) with both. Z is not mirrored.
      if (copy.mirrorX) made->m_pt.x = -made->m_pt.x;
      if (copy.mirrorY) made->m_pt.y = -made->m_pt.y;
      // Inserting each copy at the front reverses the order on the way: 1, 2, 3 ends as 3, 2, 1.
      points.insert(copy.reverse ? points.begin() : points.end(), std::move(made));
    }
    Operation()->RemoveAllPoints();
    for (auto& p : points) {
      // The list takes a bare pointer. Releasing after AddTail leaves the point owned by the
      // unique_ptr should the call throw.
      Operation()->m_lstPoints.AddTail(p.get());
      p.release();
    }
  }

  void OnEditSequence() {
    if (!Operation()) return;
    CDigitiseEditFields edit;
    // The editor changes this instance; on cancel nothing is assigned back and the operation keeps
    // its points.
    edit.operation = *Operation();
    if (RunNcDialog(Document(), edit) == NC_DIALOG_OK) *Operation() = edit.operation;
  }
};

// ---- copy of a sequence (213) ---------------------------------------------

class CDigitiseCopyForm : public CNcForm {
 public:
  CDigitiseCopyForm(CDialogItems& items, CDigitiseCopyFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().ResetItemStrings(1035);
    for (const CString& name : ListDigitiseNames(GetDocument())) Items().AddItemString(1035, name.GetString());
    // The choice starts at the first name and is not taken from m_f.source. With no names in the
    // list nothing is selected.
    if (Items().GetItemStringCount(1035) > 0) Items().SetItemSelection(1035, 0);
    CNcForm::OnInitDialog();
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // The source travels one way, from the list to the fields; OnCopyExisting then checks it.
    if (pDX->m_bSaveAndValidate) m_f.source = Items().GetItemText(1035);
    DDX_Check(pDX, 1024, m_f.mirrorX);
    DDX_Check(pDX, 1027, m_f.mirrorY);
    DDX_Check(pDX, 1028, m_f.reverse);
  }

 private:
  CDigitiseCopyFields& m_f;
};

// ---- one point (216) ---------------------------------------------------------

constexpr RadioValues kPointKinds = {{1075, CDigPoint::kMove}, {1083, CDigPoint::kDrill}};
// The kind is not part of DoDataExchange: a click on a radio sets it in the fields at once, and
// ApplyKind shows it. The edit fields wait for the exchange.
class CDigitisePointForm : public CDigitiseFormBase<CDigitisePointFields> {
 public:
  CDigitisePointForm(CDialogItems& items, CDigitisePointFields& f, CNcDocument* pDoc)
      : CDigitiseFormBase(items, f, pDoc, {1042, 1053, 1054}) {
    SetSpin(1093, 1055, IncrementEditIntFromZero);
  }

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    // Shows the kind that the caller put in the fields; OnAdd passes kMove, so a new point opens
    // with the peck controls disabled.
    ApplyKind();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kPointKinds, static_cast<int>(id), m_f.kind)) {
      ApplyKind();
      return TRUE;
    }
    // Focus loss in x, y and z must reach the base class, which reformats them.
    return CDigitiseFormBase::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.x);
    DDX_Length(pDX, 1053, m_f.y);
    DDX_Length(pDX, 1054, m_f.z);
    DDX_Text(pDX, 1055, m_f.pecks);
    // The range holds for a move as well, although the field is then disabled. OnDblClick passes 0
    // pecks for a move, so a larger stored count cannot trip this check.
    DDV_MinMaxInt(pDX, m_f.pecks, 0, 100);
  }

 private:
  // The peck field and its spin are switched together, since the spin writes to the field. The
  // number in the field is not cleared when the kind becomes a move.
  void ApplyKind() {
    CheckRadioValue(Items(), kPointKinds, m_f.kind);
    EnableDlgItem(Items(), 1055, m_f.kind == CDigPoint::kDrill);
    EnableDlgItem(Items(), 1093, m_f.kind == CDigPoint::kDrill);
  }
};

// ---- one value for a column (218) ---------------------------------------------

class CDigitiseColumnForm : public CDigitiseFormBase<CDigitiseColumnFields> {
 public:
  CDigitiseColumnForm(CDialogItems& items, CDigitiseColumnFields& f, CNcDocument* pDoc)
      : CDigitiseFormBase(items, f, pDoc, {1042}) {}
  // The form does not know which column it serves; OnColumnClick picks the coordinate and the rows
  // that receive the value.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Length(pDX, 1042, m_f.value); }
};

// ---- a drilling point of the view (214) ----------------------------------------

class CDigitiseDrillForm : public CDigitiseFormBase<CDigitiseDrillFields> {
 public:
  CDigitiseDrillForm(CDialogItems& items, CDigitiseDrillFields& f, CNcDocument* pDoc)
      : CDigitiseFormBase(items, f, pDoc, {1042}) {
    // Here the peck count is field 1053, whereas in the point dialog the same spin id steps 1055.
    SetSpin(1093, 1053, IncrementEditInt);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.depth);
    DDX_Text(pDX, 1053, m_f.pecks);
    DDV_MinMaxInt(pDX, m_f.pecks, 0, 100);
    // The check and the count are exchanged independently, so clearing the check leaves the count
    // as entered.
    DDX_Check(pDX, 1024, m_f.peckDrilling);
  }
};

// ---- a Z move of the view (217) ---------------------------------------------

constexpr RadioValues kZMoveModes = {{1075, 1}, {1083, 2}, {1085, 8}};

// The mode holds the values of the table and not the position of the radio: 1075 gives 1, 1083
// gives 2 and 1085 gives 8.
class CDigitiseZMoveForm : public CDigitiseFormBase<CDigitiseZMoveFields> {
 public:
  CDigitiseZMoveForm(CDialogItems& items, CDigitiseZMoveFields& f, CNcDocument* pDoc)
      : CDigitiseFormBase(items, f, pDoc, {1042}) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    // The mode is missing from DoDataExchange, so the radios get their first state here and a
    // click stores the new mode directly.
    CheckRadioValue(Items(), kZMoveModes, m_f.mode);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kZMoveModes, static_cast<int>(id), m_f.mode)) return TRUE;
    return CDigitiseFormBase::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.threeAxis);
    // Exchanged in each mode, although the template places the field beside the radio of mode 8.
    DDX_Length(pDX, 1042, m_f.value);
  }
};

// ---- templates ---------------------------------------------------------------

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// WS_GROUP opens a group that lasts until the next control carrying it. On the first radio it
// bounds the set that the arrow keys walk through, and on OK it closes that set.
constexpr DWORD kFirst = WS_VISIBLE | WS_TABSTOP | WS_GROUP;

// A rect gives edges, not a size: RECT{206, 14, 406, 38} is 200 wide and 24 high.
DlgItemTemplate Control(DlgItemKind kind, UINT id, const char* text, RECT rect, DWORD style = kTab) {
  return DlgItemTemplate{kind, id, text, rect, style};
}
// Id 0 will do because no code addresses a label, and without WS_TABSTOP the Tab key passes it by.
DlgItemTemplate Text(const char* text, RECT rect) { return Control(DlgItemKind::Static, 0, text, rect, WS_VISIBLE); }
DlgItemTemplate Field(UINT id, RECT rect) { return Control(DlgItemKind::Edit, id, "", rect); }
// Not a tab stop: Tab goes from the number field to the next control and skips the arrows.
DlgItemTemplate Spin(UINT id, RECT rect) { return Control(DlgItemKind::Spin, id, "", rect, WS_VISIBLE); }

// OK and Cancel at the bottom right, under the controls.
DlgTemplate WithButtons(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items) {
  DlgTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  t.items.assign(items);
  // With cx 420 and cy 330, OK spans 240 to 322 and Cancel 330 to 410, both from 294 to 320 in
  // height. Other controls have to end above cy - 36 or stay left of cx - 180, as the buttons of
  // the sequence editor do.
  t.items.push_back(Control(DlgItemKind::DefButton, IDOK, "OK", RECT{cx - 180, cy - 36, cx - 98, cy - 10}, kFirst));
  t.items.push_back(Control(DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{cx - 90, cy - 36, cx - 10, cy - 10}));
  return t;
}

// Ids are local to a template: 1055 is the name in IDD_DIGITISE and the peck count in
// IDD_DIGITISE_POINT. They have to agree with those in the matching form's OnCommand and
// DoDataExchange.
std::vector<DlgTemplate> DigitiseTemplates() {
  return {
      WithButtons(IDD_DIGITISE, "Obróbka digitalizacji", 420, 330,
                  {Text("Nazwa", RECT{14, 16, 200, 38}), Field(1055, RECT{206, 14, 406, 38}),
                   Control(DlgItemKind::Group, 0, "Punkt początkowy", RECT{10, 48, 410, 110}, WS_VISIBLE),
                   Text("X", RECT{24, 74, 40, 96}), Field(1056, RECT{44, 72, 200, 96}),
                   Text("Y", RECT{216, 74, 232, 96}), Field(1057, RECT{236, 72, 396, 96}),
                   Text("Płaszczyzna zmiany posuwu", RECT{14, 124, 200, 146}), Field(1042, RECT{206, 122, 406, 146}),
                   Text("Powierzchnia robocza", RECT{14, 156, 200, 178}), Field(1053, RECT{206, 154, 406, 178}),
                   Text("Głębokość konturu", RECT{14, 188, 200, 210}), Field(1054, RECT{206, 186, 406, 210}),
                   Control(DlgItemKind::Check, 1024, "Wycofaj na końcu sekwencji", RECT{14, 220, 406, 242}),
                   Control(DlgItemKind::Button, 1008, "Kopiuj istniejące", RECT{14, 256, 200, 282}),
                   Control(DlgItemKind::Button, 1016, "Edytuj sekwencję", RECT{206, 256, 406, 282})}),
      WithButtons(IDD_DIGITISE_COPY, "Kopiuj sekwencję digitalizacji", 440, 186,
                  {Control(DlgItemKind::ComboList, 1035, "", RECT{14, 14, 426, 38}),
                   Control(DlgItemKind::Check, 1024, "Odbicie lustrzane względem punktu początkowego X",
                           RECT{14, 52, 426, 74}),
                   Control(DlgItemKind::Check, 1027, "Odbicie lustrzane względem punktu początkowego Y",
                           RECT{14, 80, 426, 102}),
                   Control(DlgItemKind::Check, 1028, "Odwróć ścieżkę narzędzia", RECT{14, 108, 426, 130})}),
      // The list control 1066 is made by the window over the space above
      // the buttons (10, 10, 570, 300).
      WithButtons(IDD_DIGITISE_EDIT, "Edycja danych digitalizacji", 580, 360,
                  {Control(DlgItemKind::Button, 1008, "Wytnij", RECT{10, 318, 80, 344}),
                   Control(DlgItemKind::Button, 1016, "Kopiuj", RECT{86, 318, 156, 344}),
                   Control(DlgItemKind::Button, 1017, "Wklej", RECT{162, 318, 232, 344}),
                   Control(DlgItemKind::Button, 1018, "Dodaj", RECT{238, 318, 308, 344})}),
      WithButtons(IDD_DIGITISE_POINT, "Nowy punkt", 340, 250,
                  {Control(DlgItemKind::Radio, 1075, "Frezowanie", RECT{14, 12, 160, 34}, kFirst),
                   Control(DlgItemKind::Radio, 1083, "Wiercenie", RECT{170, 12, 326, 34}),
                   Text("X", RECT{14, 50, 120, 72}), Field(1042, RECT{126, 48, 326, 72}),
                   Text("Y", RECT{14, 82, 120, 104}), Field(1053, RECT{126, 80, 326, 104}),
                   Text("Z", RECT{14, 114, 120, 136}), Field(1054, RECT{126, 112, 326, 136}),
                   Text("Number of pecks", RECT{14, 146, 120, 168}), Field(1055, RECT{126, 144, 302, 168}),
                   Spin(1093, RECT{304, 144, 326, 168})}),
      WithButtons(IDD_DIGITISE_COLUMN, "Wprowadź nową wartość", 400, 200,
                  {Text("Wprowadź nową wartość i kliknij przycisk OK, aby zmienić wszystkie wybrane elementy w "
                        "kolumnie. Jeśli nie wybrano żadnych elementów, kliknij przycisk OK, aby zmienić WSZYSTKIE "
                        "elementy na nową wartość.",
                        RECT{14, 10, 386, 100}),
                   Field(1042, RECT{14, 112, 200, 136})}),
      WithButtons(IDD_DIGITISE_DRILL, "Polecenie wiercenie", 360, 180,
                  {Text("Głębokość wiercenia", RECT{14, 16, 170, 38}), Field(1042, RECT{176, 14, 346, 38}),
                   Text("Number of pecks", RECT{14, 50, 170, 72}), Field(1053, RECT{176, 48, 322, 72}),
                   Spin(1093, RECT{324, 48, 346, 72}),
                   Control(DlgItemKind::Check, 1024, "Użyj wiercenia z wycofaniem", RECT{14, 86, 346, 108})}),
      WithButtons(IDD_DIGITISE_ZMOVE, "Digitalizacja ruchu osi Z", 400, 184,
                  {Control(DlgItemKind::Radio, 1075, "Wycofaj do Płaszczyzny wycofania", RECT{14, 12, 386, 34}, kFirst),
                   Control(DlgItemKind::Radio, 1083, "Wycofaj do płaszczyzny zmiany posuwu", RECT{14, 40, 386, 62}),
                   Control(DlgItemKind::Radio, 1085, "Zejdź do Z-", RECT{14, 68, 200, 90}),
                   Field(1042, RECT{206, 68, 386, 92}),
                   Control(DlgItemKind::Check, 1024, "Użyj 3-osiowego ruchu podczas obniżania", RECT{14, 104, 386, 126})}),
  };
}

}  // namespace

// ---------------------------------------------------------------------------
// The sequence editor (215)

CDigitiseEditForm::CDigitiseEditForm(CDialogItems& items, CDigitiseEditFields& fields, CNcDocument* pDoc)
    : CNcForm(items, fields, pDoc), m_f(fields) {}

BOOL CDigitiseEditForm::OnInitDialog() {
  CNcForm::OnInitDialog();
  RewriteRows();
  // Paste is available only while there are copied points; OnCopy makes the same test after it
  // fills the clipboard.
  EnableDlgItem(Items(), 1017, !m_clipboard.empty());
  return TRUE;
}

BOOL CDigitiseEditForm::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED) {
    switch (id) {
      case 1008: OnCut(); return TRUE;
      case 1016: OnCopy(); return TRUE;
      case 1017: OnPaste(); return TRUE;
      case 1018: OnAdd(); return TRUE;
      default: break;
    }
  }
  // Notifications other than a click, even from the four buttons, go to the base class.
  return CNcForm::OnCommand(id, code);
}

// The row number serves as the index into the list, which holds only as long as both have the same
// order. The result is null when the list has no such entry, and it stays owned by the list.
CDigPoint* CDigitiseEditForm::PointAt(int row) {
  POSITION pos = m_f.operation.m_lstPoints.FindIndex(row);
  return pos ? m_f.operation.m_lstPoints.GetAt(pos) : nullptr;
}

// Writes one row from its point and changes neither the list nor the selection. Column 0 joins the
// number, counted from 1 and padded to six places, with the word for the kind, so row 0 starts
// with "1".
void CDigitiseEditForm::SetRow(int row, const CDigPoint& point) {
  CDigitiseRows& rows = Rows();
  const UINT word = point.m_nKind == CDigPoint::kDrill  ? IDS_DIGITISE_DRILL_WORD
                    : point.m_nKind == CDigPoint::kMove ? IDS_DIGITISE_MOVE_WORD
                                                        : IDS_DIGITISE_UNKNOWN_WORD;
  rows.SetCell(row, 0, CString::Formatted("%-6d %s", row + 1, LoadResString(word).GetString()).GetString());
  rows.SetCell(row, 1, FormatLength(point.m_pt.x).GetString());
  rows.SetCell(row, 2, FormatLength(point.m_pt.y).GetString());
  rows.SetCell(row, 3, FormatLength(point.m_pt.z).GetString());
  // A move shows 0 whatever m_nCount holds; the stored count is not changed by this.
  rows.SetCell(row, 4, CString::Formatted("%d", point.m_nKind == CDigPoint::kMove ? 0 : point.m_nCount).GetString());
  rows.SetRowImage(row, GetDigPointImage(point.m_nKind));
}

// Existing rows are written over, missing ones appended and surplus ones taken off the end: 5
// points on 3 rows add two rows, 2 points on 5 rows delete rows 4, 3 and 2. Selection therefore
// stays with a row number and not with a point.
void CDigitiseEditForm::RewriteRows() {
  CDigitiseRows& rows = Rows();
  int row = 0;
  for (CDigPoint* point : m_f.operation.m_lstPoints) {
    if (row >= rows.GetRowCount()) rows.InsertRow(row);
    SetRow(row++, *point);
  }
  while (rows.GetRowCount() > row) rows.DeleteRow(rows.GetRowCount() - 1);
}

void CDigitiseEditForm::OnCut() {
  CDigitiseRows& rows = Rows();
  if (rows.GetSelectedCount() == 0) {
    ShowErrorMessage(IDS_DIGITISE_NOTHING_SELECTED);
    return;
  }
  if (AskQuestion(IDS_DIGITISE_DELETE_SELECTED, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  bool deleted = false;
  // From the bottom up, so that a removal does not shift the rows and list entries still to be
  // visited. Going down, removing row 1 would turn row 2 into row 1 and it would be skipped.
  for (int row = rows.GetRowCount() - 1; row >= 0; --row) {
    if (!rows.IsRowSelected(row)) continue;
    if (POSITION pos = m_f.operation.m_lstPoints.FindIndex(row)) {
      // The list holds bare pointers, so the point is deleted first, while its position can still
      // be read.
      delete m_f.operation.m_lstPoints.GetAt(pos);
      m_f.operation.m_lstPoints.RemoveAt(pos);
    }
    rows.DeleteRow(row);
    deleted = true;
  }
  // The rows that remain carry old numbers in column 0: after the second of four is cut, those
  // marked 3 and 4 must read 2 and 3.
  if (deleted) RewriteRows();
}

void CDigitiseEditForm::OnCopy() {
  CDigitiseRows& rows = Rows();
  if (rows.GetSelectedCount() == 0) {
    ShowErrorMessage(IDS_DIGITISE_NOTHING_SELECTED);
    return;
  }
  // Cleared after the selection check, so a copy with nothing selected keeps what was copied
  // before. The clipboard gets points of its own, which later edits or cuts in the list do not
  // reach.
  m_clipboard.clear();
  for (int row = 0; row < rows.GetRowCount(); ++row)
    if (rows.IsRowSelected(row))
      if (CDigPoint* point = PointAt(row)) m_clipboard.push_back(std::make_unique<CDigPoint>(*point));
  EnableDlgItem(Items(), 1017, !m_clipboard.empty());
}

void CDigitiseEditForm::OnPaste() {
  CDigitiseRows& rows = Rows();
  const int selected = rows.GetSelectedCount();
  // With several rows selected there is no single place to insert before.
  if (selected > 1) {
    ShowErrorMessage(IDS_DIGITISE_TOO_MANY_SELECTED);
    return;
  }
  // Stays null, which means append, when nothing is selected, when the answer is No or when no
  // position is found.
  POSITION before = nullptr;
  if (selected == 1 && rows.GetRowCount() > 0 &&
      AskQuestion(IDS_DIGITISE_PASTE_BEFORE, MB_YESNO) == IDYES) {
    before = m_f.operation.m_lstPoints.FindIndex(rows.GetFocusRow());
    // Without a focused row the selected one is meant.
    for (int row = 0; !before && row < rows.GetRowCount(); ++row)
      if (rows.IsRowSelected(row)) before = m_f.operation.m_lstPoints.FindIndex(row);
  }
  for (const auto& point : m_clipboard) {
    // New points on each paste leave the clipboard intact for another one, and the list owns what
    // it receives.
    auto* made = new CDigPoint(*point);
    // Inserting before the same fixed position keeps the order: A and then B before X gives A, B,
    // X.
    if (before) m_f.operation.m_lstPoints.InsertBefore(before, made);
    else m_f.operation.m_lstPoints.AddTail(made);
  }
  RewriteRows();
}

void CDigitiseEditForm::OnAdd() {
  CDigitisePointFields point;
  point.kind = CDigPoint::kMove;
  if (RunNcDialog(GetDocument(), point) != NC_DIALOG_OK) return;
  // The point enters the operation after OK alone, so a cancelled dialog leaves neither a point
  // nor a row behind.
  m_f.operation.AddPoint(C3dPoint(point.x, point.y, point.z), point.kind, point.pecks);
  RewriteRows();
}

// Column 0 opens the whole point in a dialog; columns 1 to 4 are handled as cell edits in
// OnEndCellEdit.
void CDigitiseEditForm::OnDblClick(int row, int column) {
  CDigPoint* target = column == 0 ? PointAt(row) : nullptr;
  if (!target) return;
  CDigitisePointFields point;
  point.x = target->m_pt.x;
  point.y = target->m_pt.y;
  point.z = target->m_pt.z;
  point.kind = target->m_nKind;
  point.pecks = target->m_nKind == CDigPoint::kMove ? 0 : target->m_nCount;
  if (RunNcDialog(GetDocument(), point) != NC_DIALOG_OK) return;
  // Changed in place, so the point keeps its position and rewriting its one row is enough.
  target->Set(C3dPoint(point.x, point.y, point.z), point.kind, point.pecks);
  SetRow(row, *target);
}

void CDigitiseEditForm::OnEndCellEdit(int row, int column, const char* text) {
  CDigPoint* point = PointAt(row);
  // Column 0 is refused because its text is made from the row number and the kind.
  if (!point || column < 1 || column > 4) return;
  switch (column) {
    case 1: point->m_pt.x = ParseLengthText(text); break;
    case 2: point->m_pt.y = ParseLengthText(text); break;
    case 3: point->m_pt.z = ParseLengthText(text); break;
    default: point->m_nCount = textnum::ToInt(text); break;  // kept as typed
  }
  // Writes the stored value back, so the cell shows the length as formatted and not as typed.
  SetRow(row, *point);
}

void CDigitiseEditForm::OnColumnClick(int column) {
  // X, Y and Z alone can be set for a whole column; the kind and the peck count cannot.
  if (column < 1 || column > 3) return;
  CDigitiseRows& rows = Rows();
  // Returns a reference, so the same lambda reads the value proposed in the dialog and writes the
  // new one.
  auto coordinate = [column](CDigPoint& p) -> double& {
    return column == 1 ? p.m_pt.x : column == 2 ? p.m_pt.y : p.m_pt.z;
  };
  CDigitiseColumnFields value;
  // The proposal comes from the first point of the list, even when other rows are selected.
  if (CDigPoint* first = PointAt(0)) value.value = coordinate(*first);
  if (RunNcDialog(GetDocument(), value) != NC_DIALOG_OK || rows.GetRowCount() == 0) return;
  // No selection means all rows. With column 3, rows 1 and 2 selected and the value -2, those two
  // points get Z -2 and the rest keep theirs.
  const bool all = rows.GetSelectedCount() == 0;
  for (int row = 0; row < rows.GetRowCount(); ++row) {
    if (!all && !rows.IsRowSelected(row)) continue;
    if (CDigPoint* point = PointAt(row)) {
      coordinate(*point) = value.value;
      SetRow(row, *point);
    }
  }
}

// ---------------------------------------------------------------------------

void RegisterDigitiseForms() {
  // The static's initialiser runs once, so later calls do nothing. A new dialog needs a template
  // and a form class under the same id, and the fields type given here is what makes RunNcDialog
  // find it.
  static const bool done = [] {
    RegisterDigitiseTexts();
    for (const DlgTemplate& t : DigitiseTemplates()) RegisterDialogTemplate(t);
    RegisterNcFormClass<CDigitiseForm, CDigitiseFields>(IDD_DIGITISE);
    RegisterNcFormClass<CDigitiseCopyForm, CDigitiseCopyFields>(IDD_DIGITISE_COPY);
    RegisterNcFormClass<CDigitiseEditForm, CDigitiseEditFields>(IDD_DIGITISE_EDIT);
    RegisterNcFormClass<CDigitisePointForm, CDigitisePointFields>(IDD_DIGITISE_POINT);
    RegisterNcFormClass<CDigitiseColumnForm, CDigitiseColumnFields>(IDD_DIGITISE_COLUMN);
    RegisterNcFormClass<CDigitiseDrillForm, CDigitiseDrillFields>(IDD_DIGITISE_DRILL);
    RegisterNcFormClass<CDigitiseZMoveForm, CDigitiseZMoveFields>(IDD_DIGITISE_ZMOVE);
    return true;
  }();
  (void)done;
}
