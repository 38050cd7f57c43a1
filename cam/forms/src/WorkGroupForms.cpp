// The work-group list, the definition of one group with its members, the
// fixture-offset operation's dialog and the local origin of an import.
#include "forms/WorkGroupForms.h"

#include <algorithm>
#include <string>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/JobForms.h"
#include "forms/NumberFields.h"
#include "forms/RepeatForms.h"
#include "model/UnitFormat.h"
#include "model/WorkGroup.h"
#include "ncops/NcTransformOps.h"
#include "operations/OperationDocument.h"
#include "toolpath/Geometry.h"

// ---------------------------------------------------------------------------
// Rows

std::vector<int> CFormListRows::GetSelectedRows() const {
  // The numbers come out in ascending order. OnDelete() relies on this when it walks the result
  // backwards, from the last row to the first.
  std::vector<int> rows;
  for (int row = 0; row < GetRowCount(); ++row)
    if (IsRowSelected(row)) rows.push_back(row);
  return rows;
}

// The position is clamped, so a column past the end is appended and a negative one goes in front.
// Cells already stored in the rows do not move along, so the columns are to be set up before the
// rows are filled.
void CFormListRowMemory::InsertColumn(int column, const char* heading, int width, int format) {
  column = std::clamp(column, 0, static_cast<int>(m_columns.size()));
  m_columns.insert(m_columns.begin() + column, Column{heading, width, CString(), format});
}

// The column getters answer an unknown column with 0 or an empty string, so callers can ask
// without checking the range first.
int CFormListRowMemory::GetColumnFormat(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].format : 0;
}

int CFormListRowMemory::GetColumnWidth(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].width : 0;
}

CString CFormListRowMemory::GetColumnHeading(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].heading : CString();
}

void CFormListRowMemory::SetValidChars(int column, const char* chars) {
  if (column >= 0 && column < static_cast<int>(m_columns.size())) m_columns[column].chars = chars;
}

CString CFormListRowMemory::GetValidChars(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].chars : CString();
}

// Returns the row really used, which can differ from the one asked for: with 3 rows, a request for
// row 10 is clamped to 3 and appends. Callers must use the result for the calls that follow, as
// FillList() does.
int CFormListRowMemory::InsertRow(int row, const char* text) {
  row = std::clamp(row, 0, GetRowCount());
  Row added;
  // Only the first cell exists from the start; SetCell() adds the others when they are written.
  added.cells.push_back(text);
  m_rows.insert(m_rows.begin() + row, std::move(added));
  return row;
}

void CFormListRowMemory::DeleteRow(int row) {
  if (Has(row)) m_rows.erase(m_rows.begin() + row);
}

void CFormListRowMemory::SetCell(int row, int column, const char* text) {
  if (!Has(row) || column < 0) return;
  std::vector<CString>& cells = m_rows[row].cells;
  // The row grows up to the cell that is written. Writing column 2 of a row with one cell gives it
  // three, with column 1 empty. The number of columns inserted is not consulted.
  if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
  cells[column] = text;
}

CString CFormListRowMemory::GetCell(int row, int column) const {
  // A cell that was not written yet reads as an empty string, so rows of different lengths need no
  // special care from the caller.
  if (!Has(row) || column < 0 || column >= static_cast<int>(m_rows[row].cells.size())) return CString();
  return m_rows[row].cells[column];
}

void CFormListRowMemory::SetRowImages(int row, int image, int stateImage) {
  if (!Has(row)) return;
  m_rows[row].image = image;
  m_rows[row].state = stateImage;
}

void CFormListRowMemory::SetRowData(int row, uintptr_t data) {
  if (Has(row)) m_rows[row].data = data;
}

void CFormListRowMemory::SelectRow(int row, bool select) {
  if (Has(row)) m_rows[row].selected = select;
}

namespace {

constexpr DWORD kListExStyles = 0x829;  // grid lines, track select, full-row select, underline-hot
constexpr int kGroupImage = 4;
constexpr int kStateEmpty = 1;
constexpr int kStateMembers = 2;

// Loads the string with this number and puts the insert in place of its %1.
CString FormatText(UINT id, const char* insert) {
  CString text;
  AfxFormatString1(text, id, insert);
  return text;
}

// Takes a copy of the strings, so callers can rearrange them freely while the control still shows
// the old state.
std::vector<CString> ListStrings(const CDialogItems& items, int id) {
  std::vector<CString> strings;
  for (int i = 0; i < items.GetItemStringCount(id); ++i) strings.push_back(items.GetItemString(id, i));
  return strings;
}

void SetListStrings(CDialogItems& items, int id, const std::vector<CString>& strings) {
  items.ResetItemStrings(id);
  for (const CString& s : strings) items.AddItemString(id, s.GetString());
}

// The geometry moved back by its datum, which becomes (0, 0, 0), and out of
// any group.
void ReleaseGeometry(CGeometry& g) {
  // Must run before the datum is cleared, because the shift is computed from it: a datum of (10,
  // 5, 0) moves the geometry by (-10, -5, 0). Clearing first would make the shift zero and leave
  // the geometry where it was.
  g.Translate(C3dPoint(-g.m_ptDatum.x, -g.m_ptDatum.y, -g.m_ptDatum.z));
  g.m_ptDatum = C3dPoint();
  // 0 means that the geometry belongs to no group; FillLists() of the edit dialog offers such
  // geometry as available.
  g.m_nFixtureOffset = 0;
}

// The edit fields for x, y and z of the origin, under the same numbers in dialogs 338 and 259.
// Dialog 249 uses these numbers differently and does not go through this table.
constexpr int kLengthFields[] = {1053, 1054, 1055};

bool IsLengthField(UINT id) { return std::find(std::begin(kLengthFields), std::end(kLengthFields), static_cast<int>(id)) != std::end(kLengthFields); }

}  // namespace

// ---------------------------------------------------------------------------
// The list of work groups (339)

CNcOperationDocument* CWorkGroupForm::Doc() const { return GetNcOperationDocument(GetDocument()); }

// The row data holds the index of the group in the document, which need not equal the row number
// because FillList() leaves out null entries. Gives null for a row out of range or when the
// document is not an operation document.
CWorkGroup* CWorkGroupForm::GroupOfRow(int row) {
  CNcOperationDocument* doc = Doc();
  if (!doc || row < 0 || row >= Rows().GetRowCount()) return nullptr;
  return doc->GetWorkGroupAt(static_cast<int>(Rows().GetRowData(row)));
}

BOOL CWorkGroupForm::OnInitDialog() {
  CFormListRows& rows = Rows();
  rows.AddExtendedStyle(kListExStyles);
  const int w = rows.GetListWidth();
  rows.InsertColumn(0, LoadResString(IDS_WG_NAME_COLUMN).GetString(), w / 3);
  rows.InsertColumn(1, LoadResString(IDS_WG_OFFSET_COLUMN).GetString(), w / 3 / 2);
  // The last column takes the rest less 20. For a width of 300 the columns get 100, 50 and 130.
  rows.InsertColumn(2, LoadResString(IDS_WG_MEMBERS_COLUMN).GetString(), w - 20 - w / 3 - w / 6);
  FillList();
  return CNcForm::OnInitDialog();
}

// Rebuilds all rows from the document. The stored indexes hold only until the group list changes,
// so each handler that adds or removes groups has to call this afterwards.
void CWorkGroupForm::FillList() {
  CFormListRows& rows = Rows();
  rows.DeleteAllRows();
  CNcOperationDocument* doc = Doc();
  if (!doc) return;
  // Comes before the count is taken and the indexes are stored, so that both describe the list as
  // the purge leaves it.
  doc->PurgeWorkGroupList();
  const int count = GetDocument()->GetWorkGroupCount();
  for (int i = 0; i < count; ++i) {
    const CWorkGroup* group = doc->GetWorkGroupAt(i);
    if (!group) continue;
    CString members;
    // A group keeps no list of its members. Geometry belongs to it when its fixture offset equals
    // the group's number, so the names are gathered by a pass over all geometry for each group.
    for (int g = 0; g < doc->GetGeometryCount(); ++g) {
      const CGeometry* geometry = doc->GetGeometryAt(g);
      if (!geometry || geometry->m_nFixtureOffset != group->nNumber) continue;
      if (!members.IsEmpty()) members += ", ";
      members += geometry->m_strName;
    }
    const int row = rows.InsertRow(rows.GetRowCount(), group->strName.GetString());
    rows.SetRowImages(row, kGroupImage, members.IsEmpty() ? kStateEmpty : kStateMembers);
    // Stores the document index, not the row: if entry 1 is null, entry 2 lands in row 1 and still
    // has to be found as 2.
    rows.SetRowData(row, static_cast<uintptr_t>(i));
    rows.SetCell(row, 1, CString::Formatted("%d", group->nNumber).GetString());
    rows.SetCell(row, 2, members.GetString());
  }
}

BOOL CWorkGroupForm::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED) {
    switch (id) {
      case 1008: OnAdd(); return TRUE;
      case 1016: OnDelete(); return TRUE;
      case 1017: OnEdit(); return TRUE;
      case 1018: OnRemoveMembers(); return TRUE;
      default: break;
    }
  }
  return CNcForm::OnCommand(id, code);
}

BOOL CWorkGroupForm::OnNotify(UINT id, int code, int value) {
  if (id != IDC_WORK_GROUP_LIST || code != NM_DBLCLK) return FALSE;
  // A negative value carries no row, so the focused row is used instead.
  const int row = value >= 0 ? value : Rows().GetFocusRow();
  if (GroupOfRow(row)) {
    EditRow(row);
    // Refilled whatever EditRow() returns, since the edit dialog may have changed members before
    // the user refused the rest.
    FillList();
  }
  return TRUE;
}

// When the dialog returns OK, its exchange has already written the new register into the chosen
// geometry. The group is appended only after that, and the refill then finds its members by that
// number.
void CWorkGroupForm::OnAdd() {
  CNcOperationDocument* doc = Doc();
  if (!doc) return;
  doc->PurgeWorkGroupList();
  CWorkGroupEditDlgFields f;
  f.strName = FormatText(IDS_WG_NEW_NAME, std::to_string(GetDocument()->GetWorkGroupCount() + 1).c_str());
  // -1 marks a register that is not chosen yet. The dialog shows it with an empty member list and
  // refuses OK until a value of at least 1 is entered.
  f.nId = -1;
  if (RunNcDialog(GetDocument(), f) != NC_DIALOG_OK) return;
  doc->AppendWorkGroup(new CWorkGroup(f.nId, f.strName, f.ptOrigin));
  FillList();
}

// The dialog works on a copy of the name, register and origin. False means cancelled or refused as
// well as no group, and OnEdit() then stops asking about the remaining rows.
bool CWorkGroupForm::EditRow(int row) {
  CWorkGroup* group = GroupOfRow(row);
  if (!group) return false;
  CWorkGroupEditDlgFields f;
  f.strName = group->strName;
  f.nId = group->nNumber;
  f.ptOrigin = group->ptOrigin;
  if (RunNcDialog(GetDocument(), f) != NC_DIALOG_OK) return false;
  // The members were changed by the edit dialog's OK; name, register and
  // origin only with the user's consent.
  if (AskQuestionArg(IDS_WG_CHANGE, group->strName.GetString(), MB_YESNO) != IDYES) return false;
  group->strName = f.strName;
  group->nNumber = f.nId;
  group->ptOrigin = f.ptOrigin;
  // Doc() cannot be null here, because GroupOfRow() found the group through it.
  Doc()->SetModifiedFlag(true);
  return true;
}

void CWorkGroupForm::OnEdit() {
  const std::vector<int> selected = Rows().GetSelectedRows();
  if (selected.empty()) {
    ShowErrorMessage(IDS_WG_NOTHING_SELECTED);
    return;
  }
  // The list is refilled only after the loop, so the row numbers in the selection stay valid while
  // the dialogs run one after another.
  for (int row : selected)
    if (!EditRow(row)) break;
  // Even a refused change may have moved members.
  FillList();
}

// One selected group gets a yes/no question, several get one that also offers yes to all. Whatever
// was deleted before the user stops stays deleted, and the list is then rebuilt.
void CWorkGroupForm::OnDelete() {
  CNcOperationDocument* doc = Doc();
  const std::vector<int> selected = Rows().GetSelectedRows();
  if (selected.empty() || !doc) {
    ShowErrorMessage(IDS_WG_NOTHING_SELECTED);
    return;
  }
  bool all = false, deleted = false;
  // Goes from the last row to the first because removing a group shifts the indexes behind it.
  // With rows 1 and 3 selected, 3 goes first and the index stored in row 1 still fits; the other
  // way round, row 3 would point one entry too far.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    CWorkGroup* group = GroupOfRow(*it);
    if (!group) continue;
    const CString question = FormatText(IDS_WG_DELETE, group->strName.GetString());
    // The preset Yes serves the rows after a yes to all: with three groups selected and that
    // answer given for the first, the other two skip both questions and are removed.
    int answer = IDYES;
    if (selected.size() == 1) {
      answer = AskQuestionArg(IDS_WG_DELETE, group->strName.GetString(), MB_YESNO);
    } else if (!all) {
      CYesNoAllDlgFields ask;
      ask.strMessage = question;
      answer = RunNcDialog(GetDocument(), ask);
    }
    if (answer == ID_YES_TO_ALL) all = true;
    // No spares this group alone and goes on with the next. An answer that is neither No nor a
    // form of Yes ends the loop, such as a cancelled dialog.
    if (answer == IDNO) continue;
    if (answer != IDYES && answer != ID_YES_TO_ALL) break;
    doc->RemoveWorkGroup(group);
    Rows().DeleteRow(*it);
    deleted = true;
  }
  // The rows after a deleted group point one place too far now.
  if (deleted) FillList();
}

// Takes the geometry out of the selected groups but keeps the groups themselves. Each member is
// asked about separately, under the name of its group.
void CWorkGroupForm::OnRemoveMembers() {
  CNcOperationDocument* doc = Doc();
  const std::vector<int> selected = Rows().GetSelectedRows();
  if (selected.empty() || !doc) {
    ShowErrorMessage(IDS_WG_NOTHING_SELECTED);
    return;
  }
  bool changed = false;
  for (int row : selected) {
    const CWorkGroup* group = GroupOfRow(row);
    if (!group) continue;
    bool stop = false;
    for (int g = 0; g < doc->GetGeometryCount() && !stop; ++g) {
      CGeometry* geometry = doc->GetGeometryAt(g);
      if (!geometry || geometry->m_nFixtureOffset != group->nNumber) continue;
      if (AskQuestionArg(IDS_WG_CHANGE, group->strName.GetString(), MB_YESNO) != IDYES) {
        // One refusal ends the whole run, including the groups still to come. Members released
        // before it stay released, which is why changed is kept apart from stop.
        stop = true;
        break;
      }
      ReleaseGeometry(*geometry);
      changed = true;
    }
    if (stop) break;
  }
  // Without a released member the document is not marked as modified.
  if (!changed) return;
  doc->SetModifiedFlag(true);
  FillList();
}

// ---------------------------------------------------------------------------
// One work group and its members (338)

namespace {

// Edits a group through two lists of geometry names, 1066 with the available ones and 1067 with
// the members. The buttons only move names between the lists; geometry is changed in
// ApplyMembers(), during the saving exchange. Until then the document keeps its old assignment.
class CWorkGroupEditForm : public CNcForm {
 public:
  CWorkGroupEditForm(CDialogItems& items, CWorkGroupEditDlgFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  // Records each geometry with its group number before the lists are filled, because FillLists()
  // reads from this record and not from the document.
  BOOL OnInitDialog() override {
    if (CNcOperationDocument* doc = GetNcOperationDocument(GetDocument())) {
      for (int i = 0; i < doc->GetGeometryCount(); ++i)
        if (CGeometry* g = doc->GetGeometryAt(i)) m_pairs.push_back(CTempData{g, g->m_nFixtureOffset});
    }
    FillLists(m_f.nId);
    m_f.bHasMembers = Items().GetItemStringCount(1067) > 0;
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // A new register can have other members, so both lists are rebuilt for the number just typed.
    if (id == 1042 && code == EN_CHANGE) {
      FillLists(TypedId());
      return TRUE;
    }
    if (id == 1066 && code == CBN_SELCHANGE) {
      CheckAssign();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && IsLengthField(id)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    if (code == BN_CLICKED) {
      switch (id) {
        case 1008: MoveSelected(1066, 1067); return TRUE;
        case 1016: MoveSelected(1067, 1066); return TRUE;
        case 1017: MoveAll(1066, 1067); return TRUE;
        case 1018: MoveAll(1067, 1066); return TRUE;
        default: break;
      }
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id == 1093 && code == UDN_DELTAPOS) {
      // A negative register counts from 0.
      const int next = std::max(0, TypedId()) + SpinStep(value);
      if (next < 1) {
        Items().Beep(MB_ICONASTERISK);
      } else {
        Items().SetItemText(1042, CString::Formatted("%d", next).GetString());
        FillLists(next);
      }
      return TRUE;
    }
    if (id == 1066 && code == NM_CLICK) {
      CheckAssign();
      return TRUE;
    }
    return FALSE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1056, m_f.strName);
    DDX_Text(pDX, 1042, m_f.nId);
    // Checked only when saving, because OnAdd() opens the dialog with -1 and that value must be
    // able to reach the field.
    if (pDX->m_bSaveAndValidate && m_f.nId < 1) {
      ShowErrorMessage(IDS_WG_REGISTER_ZERO);
      pDX->PrepareEditCtrl(1042);
      pDX->Fail();
    }
    DDX_Length(pDX, 1053, m_f.ptOrigin.x);
    DDX_Length(pDX, 1054, m_f.ptOrigin.y);
    DDX_Length(pDX, 1055, m_f.ptOrigin.z);
    DDX_Check(pDX, 1024, m_f.bAdjust);
    // Has to stay last: it uses the register, the origin and the adjust box, which must have been
    // read from the controls by then.
    if (pDX->m_bSaveAndValidate) ApplyMembers();
  }

 private:
  // Reads the field itself, since m_f.nId keeps its old value until the next saving exchange.
  int TypedId() { return textnum::ToInt(Items().GetItemText(1042).str()); }

  // Geometry of other groups appears in neither list. With register 2 and geometry A in 0, B in 2
  // and C in 3, A is available, B is a member and C is left out, so a plain OK does not take C
  // from its group. With a register below 1 the member list is empty.
  void FillLists(int id) {
    std::vector<CString> available, members;
    for (const CTempData& pair : m_pairs) {
      if (pair.nGroup == 0) available.push_back(pair.pGeometry->m_strName);
      else if (id > 0 && pair.nGroup == id) members.push_back(pair.pGeometry->m_strName);
    }
    SetListStrings(Items(), 1066, available);
    SetListStrings(Items(), 1067, members);
  }

  // Only a warning; names can still be moved. The register is enforced in DoDataExchange().
  void CheckAssign() {
    if (TypedId() < 1) ShowWarningMessage(IDS_WG_ASSIGN_NO_REGISTER);
  }

  // The selected names, last to first, go to the other list.
  void MoveSelected(int from, int to) {
    std::vector<CString> source = ListStrings(Items(), from), target = ListStrings(Items(), to);
    bool any = false;
    // Going backwards keeps the indexes below i valid after the erase. The control itself is not
    // rewritten until the loop is over, so i means the same string in both. With the first and
    // third of A, B, C selected, the target gets C and then A.
    for (int i = static_cast<int>(source.size()) - 1; i >= 0; --i) {
      if (!Items().IsItemStringSelected(from, i)) continue;
      target.push_back(source[i]);
      source.erase(source.begin() + i);
      any = true;
    }
    if (!any) {
      Items().Beep(MB_ICONASTERISK);
      return;
    }
    SetListStrings(Items(), from, source);
    SetListStrings(Items(), to, target);
  }

  // Keeps the order of the names, unlike MoveSelected(), and does not beep when the source is
  // empty.
  void MoveAll(int from, int to) {
    std::vector<CString> target = ListStrings(Items(), to);
    for (const CString& name : ListStrings(Items(), from)) target.push_back(name);
    Items().ResetItemStrings(from);
    SetListStrings(Items(), to, target);
  }

  // The members take the register (moved onto the origin when asked), the
  // names left available are released; each geometry once.
  void ApplyMembers() {
    // Changes each recorded geometry with this name, ignoring case, and then drops it from
    // m_pairs. A geometry handled as a member can therefore not be released again by the second
    // pass.
    auto take = [this](const CString& name, auto&& change) {
      for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->pGeometry->m_strName.CompareNoCase(name) != 0) {
          ++it;
          continue;
        }
        change(*it->pGeometry);
        it = m_pairs.erase(it);
      }
    };
    for (const CString& name : ListStrings(Items(), 1067)) {
      take(name, [this](CGeometry& g) {
        if (m_f.bAdjust) {
          // The shift is the way from the old datum to the origin: from (10, 0, 0) to (50, 20, 0)
          // it is (40, 20, 0). It has to be computed before the datum is overwritten. Without the
          // adjust box only the register changes and the geometry stays in place.
          g.Translate(m_f.ptOrigin - g.m_ptDatum);
          g.m_ptDatum = m_f.ptOrigin;
        }
        g.m_nFixtureOffset = m_f.nId;
      });
    }
    // Runs after the members. Names that were available from the start are released too, not just
    // those moved out of the group.
    for (const CString& name : ListStrings(Items(), 1066)) take(name, ReleaseGeometry);
    m_f.bHasMembers = Items().GetItemStringCount(1067) > 0;
    if (CNcOperationDocument* doc = GetNcOperationDocument(GetDocument())) doc->SetModifiedFlag(true);
  }

  CWorkGroupEditDlgFields& m_f;
  // The pointers belong to the document and are not freed here. ApplyMembers() uses the entries up
  // as it assigns them.
  std::vector<CTempData> m_pairs;
};

// ---------------------------------------------------------------------------
// The fixture-offset operation (259)

constexpr RadioValues kOriginModes = {{1075, 1}, {1083, 0}};

// Sets register and origin either from a named work group or from typed values; m_f.bUseWorkGroup
// says which. In group mode the group has the last word: its current values replace those in the
// fields when the user presses OK.
class COriginForm : public CNcForm {
 public:
  COriginForm(CDialogItems& items, COriginFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().ResetItemStrings(1035);
    if (CNcOperationDocument* doc = GetNcOperationDocument(GetDocument())) {
      doc->PurgeWorkGroupList();
      for (int i = 0; i < GetDocument()->GetWorkGroupCount(); ++i)
        if (const CWorkGroup* g = doc->GetWorkGroupAt(i)) Items().AddItemString(1035, g->strName.GetString());
    }
    // Finds the group by the stored register and takes over its present origin, so a group edited
    // since then shows its new values. When no group has that register, the stored origin stays.
    if (const CNcWorkGroup* group = GetDocument() ? GetDocument()->FindWorkGroup(m_f.nRegister) : nullptr) {
      Items().SelectItemStringPrefix(1035, group->strName.GetString());
      m_f.ptOrigin = group->ptOrigin;
    }
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kOriginModes, m_f.bUseWorkGroup);
    ApplyMode();
    return TRUE;
  }

  // A click on a mode button stores the mode at once and switches the controls. Choosing a group
  // copies its register and origin to the fields; a name that is not found leaves them as they
  // are.
  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kOriginModes, static_cast<int>(id), m_f.bUseWorkGroup)) {
      ApplyMode();
      return TRUE;
    }
    if (id == 1035 && code == CBN_SELCHANGE) {
      if (const CWorkGroup* group = FindNamed(Items().GetItemText(1035))) {
        m_f.nRegister = group->nNumber;
        m_f.ptOrigin = group->ptOrigin;
        UpdateData(FALSE);
      }
      return TRUE;
    }
    if (code == EN_KILLFOCUS && IsLengthField(id)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    IncrementEditIntFromZero(Items(), 1042, SpinStep(value));
    return TRUE;
  }

  void OnOK() override {
    if (m_f.bUseWorkGroup) {
      const CString name = Items().GetItemText(1035);
      const CWorkGroup* group = FindNamed(name);
      if (!group) {
        ShowErrorMessage(IDS_ORIGIN_UNDEFINED_NAME, name.GetString());
        return;
      }
      m_f.nRegister = group->nNumber;
      m_f.ptOrigin = group->ptOrigin;
      // Shows the group's values in the controls before the base class goes on. A saving exchange
      // reads register and origin back from there, and old text would overwrite what was just
      // taken from the group.
      UpdateData(FALSE);
    }
    CNcForm::OnOK();
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.nRegister);
    DDV_MinMaxInt(pDX, m_f.nRegister, 0, COriginFields::kMaxRegister);
    DDX_Length(pDX, 1053, m_f.ptOrigin.x);
    DDX_Length(pDX, 1054, m_f.ptOrigin.y);
    DDX_Length(pDX, 1055, m_f.ptOrigin.z);
    // The name matters only when saving in group mode. With typed values strWorkGroup keeps its
    // former content, and the register may be 0 here, unlike in the dialog for one group.
    if (!pDX->m_bSaveAndValidate || !m_f.bUseWorkGroup) return;
    m_f.strWorkGroup = Items().GetItemText(1035);
    if (!FindNamed(m_f.strWorkGroup)) {
      ShowErrorMessage(IDS_ORIGIN_UNDEFINED_NAME, m_f.strWorkGroup.GetString());
      pDX->PrepareCtrl(1035);
      pDX->Fail();
    }
  }

 private:
  const CWorkGroup* FindNamed(const CString& name) const {
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    return doc ? doc->FindWorkGroupNamed(name.GetString()) : nullptr;
  }

  // Exactly one side can be edited: the group combo, or the register with its spin button and the
  // three coordinates.
  void ApplyMode() {
    const BOOL group = m_f.bUseWorkGroup != 0;
    EnableDlgItem(Items(), 1035, group);
    for (int id : {1042, 1093, 1053, 1054, 1055}) EnableDlgItem(Items(), id, !group);
  }

  COriginFields& m_f;
};

// ---------------------------------------------------------------------------
// The local origin of an import (249)

class CLocalOriginForm : public CNcForm {
 public:
  CLocalOriginForm(CDialogItems& items, CLocalOriginDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    if (id == 1008 && code == BN_CLICKED) {
      // The pick leaves the dialog with its own result and a flag in the fields, so the caller can
      // tell it from OK and from Cancel.
      m_f.bPick = TRUE;
      EndDialog(NC_DIALOG_PICK);
      return TRUE;
    }
    // In this dialog 1042, 1053 and 1054 are x, y and z while 1055 holds the name, so
    // IsLengthField() would pick the wrong fields.
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindUnscaledLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1055, m_f.strName);
    DDX_UnscaledLength(pDX, 1042, m_f.x);
    DDX_UnscaledLength(pDX, 1053, m_f.y);
    DDX_UnscaledLength(pDX, 1054, m_f.z);
  }

 private:
  CLocalOriginDlgFields& m_f;
};

// One entry per line: the number, a space, the quoted text and a line end. Quotes within a text
// are escaped for the table as well as for C++, and %1 is where the name is inserted.
constexpr const char* kWorkGroupStrings =
    "34005 \"Nazwa\"\n"
    "34010 \"Fixture offset\"\n"
    "34031 \"Members\"\n"
    "34032 \"NowaGrupa_%1\"\n"
    "33491 \"Nie wybrano żadnych elementów.\"\n"
    "34445 \"OK to change parameters for : \\\"%1\\\"\"\n"
    "34454 \"Ok to delete : \\\"%1\\\"\"\n"
    "33620 \"The Offset register value must be greater than zero \"\n"
    "33621 \"Please select a valid offset register (i.e. > 0) before assigning geometry to the Work group.\"\n"
    "33877 \"Kliknij dwukrotnie wpis, aby edytować\"\n";

}  // namespace

void RegisterWorkGroupForms() {
  // The static makes the registration run once; later calls find it initialized and do nothing.
  static const bool done = [] {
    for (const DlgTemplate& t : WorkGroupTemplates()) RegisterDialogTemplate(t);
    RegisterNcForm(IDD_WORK_GROUPS, [](CDialogItems& items, CNcDialogFields& f, CNcDocument* pDoc) {
      return std::unique_ptr<CNcForm>(std::make_unique<CWorkGroupForm>(items, f, pDoc));
    });
    RegisterNcFormClass<CWorkGroupEditForm, CWorkGroupEditDlgFields>(IDD_WORK_GROUP_EDIT);
    RegisterNcFormClass<COriginForm, COriginFields>(IDD_FIXTURE_OFFSET);
    RegisterNcFormClass<CLocalOriginForm, CLocalOriginDlgFields>(IDD_LOCAL_ORIGIN);
    RegisterNcTransformOpsMessages();
    EnsureNumberFieldStrings();
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(kWorkGroupStrings);
    return true;
  }();
  (void)done;
}
