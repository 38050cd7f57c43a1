/*
 * Keeps a row for each operation of the document's program list and carries out the list commands
 * on those rows: enabling, reordering, deleting, expanding macros, copying and pasting. A row
 * stores the POSITION of its list node, so code that adds, removes or reorders nodes must bring
 * the rows back in step with RefreshRows or Fill. The commands take their selection from the rows,
 * which the owning view has to set beforehand and draw again afterwards. Document hints enter
 * through OnUpdate, whose result tells the view whether the hint was handled here.
 */
#include "views/ProgRows.h"

#include <cstdio>
#include <new>

#include "camapp/Hint.h"
#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Clipboard.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "model/NcData.h"
#include "ncops/NcToolOps.h"
#include "views/ClipboardBlock.h"

namespace {

// The static local makes the strings go into the application table once, however often this is
// called. Commands that show one of these messages call it first, because the messages are looked
// up by number.
void RegisterProgListMessages() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "106 \"Nie udało się pobrać danych schowka!\"\n"
        "107 \"Nie można otworzyć Schowka.\"\n"
        "33491 \"Nie wybrano żadnych elementów.\"\n"
        "33492 \"You must select an item to \\\"Insert Before\\\"\"\n"
        "33493 \"There are too many items selected, reduce your selection to a single item.\"\n"
        "33726 \"The macro \\\"%1\\\" does not contain any tooling or machining commands.\"\n"
        "33751 \"You cannot use Copy&Paste to create a copy of a Visual (Macro) Command.\\nUse View | Preferences "
        "to enable it.\"\n"
        "34435 \"Nowa operacja(e) zostanie wstawiona przed\\n%1\\naż do kolejnego wyboru opcji Wstaw\"\n"
        "34454 \"Ok to delete : \\\"%1\\\"\"\n"
        "34476 \"Ok to expand \\\"%1\\\" ?\"\n");
    return true;
  }();
  (void)registered;
}

}  // namespace

// Takes a one-based row number and pads it to three characters, so row 5 gives "  5, " followed by
// the description. MoveRow depends on this layout when it marks a row.
CString FormatProgRow(int row, CNC_Data& operation) {
  CString description;
  operation.GetOpDescription(description);
  char number[16];
  std::snprintf(number, sizeof number, "% 3d", row);
  CString text(number);
  text += ", ";
  text += description;
  return text;
}

// ---------------------------------------------------------------------------
// Rows

void CProgRows::Fill() {
  m_rows.clear();
  for (POSITION pos = m_doc.m_ProgramList.GetHeadPosition(); pos;) {
    // GetNext moves pos on to the following node, so the current position is kept before the call.
    POSITION at = pos;
    m_doc.m_ProgramList.GetNext(pos);
    Append(at);
  }
}

// The row index is zero-based and the displayed number is one higher. The selected flag is not
// filled in here, so callers that replace an existing row have to carry it over themselves.
CProgRow CProgRows::BuildRow(int row, POSITION pos) const {
  CNC_Data* op = m_doc.m_ProgramList.GetAt(pos);
  CProgRow r;
  r.text = FormatProgRow(row + 1, *op);
  r.image = GetOperationImage(*op, m_doc.m_nMachineType);
  r.pos = pos;
  r.state = op->bEnabled ? PROG_STATE_ENABLED : PROG_STATE_DISABLED;
  return r;
}

void CProgRows::Append(POSITION pos) { m_rows.push_back(BuildRow(GetCount(), pos)); }

// Rebuilds number, text, icon, position and state by walking list and rows side by side, stopping
// at the shorter of the two. It neither adds nor removes rows, so the row count has to be right
// beforehand. The selection stays with the row index, not with the operation.
void CProgRows::RefreshRows() {
  int row = 0;
  for (POSITION pos = m_doc.m_ProgramList.GetHeadPosition(); pos && row < GetCount(); ++row) {
    POSITION at = pos;
    m_doc.m_ProgramList.GetNext(pos);
    const bool selected = m_rows[row].selected;
    m_rows[row] = BuildRow(row, at);
    m_rows[row].selected = selected;
  }
}

int CProgRows::FindRow(POSITION pos) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_rows[i].pos == pos) return i;
  return -1;
}

// Accepts any index, including the -1 that FindRow returns for an unknown position, and answers
// null for it. Callers can therefore chain the two calls and test the result once.
CNC_Data* CProgRows::GetOperation(int row) const {
  if (row < 0 || row >= GetCount() || !m_rows[row].pos) return nullptr;
  return m_doc.m_ProgramList.GetAt(m_rows[row].pos);
}

std::vector<int> CProgRows::GetSelection() const {
  std::vector<int> rows;
  for (int i = 0; i < GetCount(); ++i)
    if (m_rows[i].selected) rows.push_back(i);
  return rows;
}

void CProgRows::ToggleEnabled(int row) {
  CNC_Data* op = GetOperation(row);
  if (!op) return;
  // Written as a choice between TRUE and FALSE so that any nonzero value becomes FALSE, and the
  // flag holds one of those two afterwards.
  op->bEnabled = op->bEnabled ? FALSE : TRUE;
  m_rows[row].state = op->bEnabled ? PROG_STATE_ENABLED : PROG_STATE_DISABLED;
}

void CProgRows::SetSelectionEnabled(BOOL enabled) {
  const std::vector<int> selection = GetSelection();
  if (selection.empty()) return;
  for (int row : selection)
    if (CNC_Data* op = GetOperation(row)) op->bEnabled = enabled ? TRUE : FALSE;
  RefreshRows();
}

// Changes the order of the rows but leaves the program list alone until CommitOrder. The target
// index counts after the removal, so the row ends up exactly at it in both directions: with A, B,
// C, D, moving 1 to 3 gives A, C, D, B and moving 3 to 1 gives A, D, B, C.
void CProgRows::MoveRow(int from, int to) {
  if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount() || from == to) return;
  CProgRow row = m_rows[from];
  if (row.text.GetLength() > 4) {
    std::string text = row.text.str();
    // For row numbers up to 99 this is the blank after the comma, so "  3, Drill" becomes "
    // 3,*Drill". The mark lasts until the row's text is built again.
    text[4] = '*';
    row.text = CString(text.c_str());
  }
  m_rows.erase(m_rows.begin() + from);
  m_rows.insert(m_rows.begin() + to, row);
}

// Makes the program list follow the order of the rows. If memory runs out while the pointers are
// gathered, it returns FALSE with the list still untouched.
BOOL CProgRows::CommitOrder() {
  std::vector<CNC_Data*> order;
  try {
    order.reserve(m_rows.size());
    // The operation pointers must be collected before RemoveAll, because the positions in the rows
    // lead nowhere once the nodes are gone.
    for (const CProgRow& row : m_rows) order.push_back(m_doc.m_ProgramList.GetAt(row.pos));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The operations keep their list nodes' order in the rows; the list is
  // rebuilt and the rows take the new positions.
  m_doc.m_ProgramList.RemoveAll();
  for (size_t i = 0; i < order.size(); ++i) m_rows[i].pos = m_doc.m_ProgramList.AddTail(order[i]);
  for (CProgRow& row : m_rows) row.selected = false;
  m_doc.SetModifiedFlag();
  // Renumbers the rows in their new order and removes the asterisks that MoveRow left in the
  // texts.
  RefreshRows();
  return TRUE;
}

// Returns true when the hint concerns the rows, even if it changed nothing, for example when the
// position is not found. False tells the view that there is nothing to redraw.
bool CProgRows::OnUpdate(LPARAM hint, CHint* data) {
  if (hint < 11 || hint > 102) return false;
  auto position = [&] { return data ? data->First<void>() : nullptr; };
  switch (hint) {
    case HINT_DOC_DELETE_CONTENTS:
      m_rows.clear();
      return true;
    case HINT_PROG_APPENDED:
    case HINT_PROG_INSERTED:
      // The new row goes to the end even for an insertion, which makes the count right.
      // RefreshRows then reads the list in order: with X inserted before B, the rows A, B, C, X
      // become A, X, B, C.
      if (data && data->First<void>()) Append(static_cast<POSITION>(position()));
      if (hint == HINT_PROG_INSERTED) RefreshRows();
      return true;
    case HINT_PROG_REFRESH:
      RefreshRows();
      return true;
    case HINT_DOC_NEW_CURRENT:
    case HINT_DOC_OLD_CURRENT:
    case HINT_PROG_STOPPED_AT: {
      const int row = FindRow(static_cast<POSITION>(position()));
      CNC_Data* op = GetOperation(row);
      if (!op) return true;
      if (hint == HINT_PROG_STOPPED_AT)
        m_rows[row].state = PROG_STATE_STOPPED;
      else if (hint == HINT_DOC_NEW_CURRENT)
        m_rows[row].state = op->bEnabled ? PROG_STATE_CURRENT_ENABLED : PROG_STATE_CURRENT_DISABLED;
      else
        m_rows[row].state = op->bEnabled ? PROG_STATE_ENABLED : PROG_STATE_DISABLED;
      return true;
    }
    case HINT_PROG_SELECTED:
      if (data) {
        const std::vector<int> selection = GetSelection();
        // The answer travels back to the sender inside the hint: the position of the first
        // selected row, or 0 when nothing is selected.
        data->m_first = selection.empty() ? 0 : reinterpret_cast<uintptr_t>(m_rows[selection.front()].pos);
      }
      return true;
    default:
      return false;
  }
}

// Asks about each selected operation and returns how many were deleted. Answering no skips that
// operation and goes on with the next one, while yes to all stops further questions.
int CProgRows::DeleteSelection() {
  RegisterProgListMessages();
  const std::vector<int> selection = GetSelection();
  if (selection.empty()) {
    ShowErrorMessage(IDS_PROG_NOTHING_SELECTED);
    return 0;
  }
  const bool several = selection.size() > 1;
  bool all = false;
  int deleted = 0;
  // Runs from the last row to the first so that erasing does not shift the indexes still to come.
  // With rows 2 and 5 selected, 5 goes first and 2 still means the same row.
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    CNC_Data* op = GetOperation(*it);
    if (!op) continue;
    if (!all) {
      CString name;
      op->GetOpName(name);
      int answer = IDNO;
      // The dialog with a yes-to-all choice is used for several rows and only if the view has
      // supplied the callback. Otherwise a plain yes or no question appears, with no as the
      // default button.
      if (several && m_askYesNoAll) {
        CString text;
        AfxFormatString1(text, IDS_PROG_DELETE_ONE, name.GetString());
        answer = m_askYesNoAll(text);
      } else {
        answer = AskQuestionArg(IDS_PROG_DELETE_ONE, name.GetString(), MB_YESNO | MB_DEFBUTTON2);
      }
      if (answer == kYesToAll) all = true;
      if (answer != IDYES && answer != kYesToAll) continue;
    }
    // The position is read from the row, so the list item has to be deleted before the row is
    // erased.
    m_doc.DeleteProgramItem(m_rows[*it].pos);
    m_rows.erase(m_rows.begin() + *it);
    m_doc.SetModifiedFlag();
    ++deleted;
  }
  if (deleted) RefreshRows();
  return deleted;
}

void CProgRows::ToggleInsertBefore() {
  RegisterProgListMessages();
  // Switching off needs no selection and asks nothing. Switching on needs exactly one selected row
  // and a confirmation.
  if (m_doc.m_bInsertBeforeCurrent) {
    m_doc.SetInsertPoint(FALSE, nullptr);
    return;
  }
  const std::vector<int> selection = GetSelection();
  if (selection.size() != 1) {
    ShowErrorMessage(selection.empty() ? IDS_PROG_INSERT_NEEDS_ROW : IDS_PROG_TOO_MANY_SELECTED);
    return;
  }
  CNC_Data* op = GetOperation(selection.front());
  if (!op) return;
  CString name;
  op->GetOpName(name);
  char line[300];
  // The question shows the one-based number, left-aligned in six characters, then the name. A name
  // too long for the buffer is cut off by snprintf.
  std::snprintf(line, sizeof line, "%-6d %s", selection.front() + 1, name.GetString());
  if (AskQuestionArg(IDS_PROG_INSERT_BEFORE, line, MB_OKCANCEL | MB_DEFBUTTON2) == IDOK)
    m_doc.SetInsertPoint(TRUE, m_rows[selection.front()].pos);
}

void CProgRows::ExecuteSelection() {
  const std::vector<int> selection = GetSelection();
  if (selection.empty()) return;
  // The hint carries just the first and last selected operations, so gaps in the selection are not
  // passed on: rows 2, 4 and 7 send the operations of 2 and 7.
  CHint hint(GetOperation(selection.front()), GetOperation(selection.back()));
  m_doc.UpdateAllViews(nullptr, HINT_PROG_RUN_RANGE, &hint);
}

// Replaces one selected macro by the operations it stands for. An empty selection, another type of
// operation or a refused question returns FALSE without an error message.
BOOL CProgRows::ExpandMacros() {
  RegisterProgListMessages();
  const std::vector<int> selection = GetSelection();
  if (selection.size() > 1) {
    ShowErrorMessage(IDS_PROG_TOO_MANY_SELECTED);
    return FALSE;
  }
  for (int row : selection) {
    auto* macro = dynamic_cast<CNC_Macro*>(GetOperation(row));
    if (!macro || macro->GetType() != NCT_Macro) continue;
    CString description;
    macro->GetOpDescription(description);
    if (AskQuestionArg(IDS_PROG_EXPAND_MACRO, description.GetString(), MB_YESNO | MB_DEFBUTTON2) != IDYES) continue;
    const BOOL insertBefore = m_doc.m_bInsertBeforeCurrent;
    const POSITION pos = m_rows[row].pos;
    // For the duration of the expansion the insert point is the macro itself. The user's own
    // insert mode is put back straight afterwards, whether or not the expansion succeeded.
    m_doc.m_bInsertBeforeCurrent = TRUE;
    m_doc.m_posCurrent = pos;
    const BOOL expanded = macro->ExplodeIntoProgram(&m_doc);
    m_doc.m_bInsertBeforeCurrent = insertBefore;
    if (expanded) {
      m_doc.DeleteProgramItem(pos);
      // The number of operations may have changed by any amount, which RefreshRows cannot handle,
      // so the rows are built from scratch.
      Fill();
      m_doc.SetModifiedFlag();
      return TRUE;
    }
    ShowErrorMessage(IDS_PROG_MACRO_EMPTY, description.GetString());
  }
  return FALSE;
}

// Empties the clipboard only if it still holds exactly the block that CopyOperations wrote from
// these rows. Anything copied since then, here or by another program, stays.
void CProgRows::ReleaseClipboard() {
  if (m_written.empty() || !CClipboard::IsFormatAvailable(GetOperationsFormat())) return;
  CClipboard clipboard;
  if (!clipboard.Open()) return;
  std::string block;
  if (clipboard.GetData(GetOperationsFormat(), block) && block == m_written) clipboard.Empty();
  clipboard.Close();
  m_written.clear();
}

// ---------------------------------------------------------------------------
// Clipboard

UINT GetOperationsFormat() { return CClipboard::RegisterFormat(kOperationsFormatName); }

std::string StoreOperationsBlock(COmbrixDoc& doc, const std::vector<CNC_Data*>& operations) {
  return StoreObjectBlock(std::vector<CObject*>(operations.begin(), operations.end()), &doc);
}

COperationCopies LoadOperationsBlock(COmbrixDoc& doc, std::string_view block) {
  COperationCopies copies;
  // The filter lets through only objects derived from CNC_Data, which is what makes the
  // static_cast below valid.
  for (auto& object : LoadObjectBlock(block, &doc, [](const CObject& o) { return dynamic_cast<const CNC_Data*>(&o) != nullptr; }))
    copies.emplace_back(static_cast<CNC_Data*>(object.release()));
  for (auto& op : copies) op->SetMachineTool(&doc.m_MachineTool);
  return copies;
}

// Returns TRUE only if the block reached the clipboard, and cutting relies on that before it
// deletes anything.
BOOL CopyOperations(CProgRows& rows) {
  RegisterProgListMessages();
  const std::vector<int> selection = rows.GetSelection();
  if (selection.empty()) {
    ShowErrorMessage(IDS_PROG_NOTHING_SELECTED);
    return FALSE;
  }
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(IDS_PROG_CLIPBOARD_OPEN);
    return FALSE;
  }
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  const bool macros = app && app->GetCutPasteMacros() != 0;
  // This container owns the clones, while the plain pointers beside it give the storing function
  // its order. Both have to live until the block has been written.
  COperationCopies copies;
  std::vector<CNC_Data*> operations;
  for (int row : selection) {
    CNC_Data* op = rows.GetOperation(row);
    if (!op) continue;
    if (op->GetType() == NCT_Macro && !macros) {
      AfxMessageBox(IDS_PROG_NO_MACRO_COPY, MB_ICONWARNING);
      continue;
    }
    if (CNC_Data* copy = op->Clone()) {
      copies.emplace_back(copy);
      operations.push_back(copy);
    }
  }
  const std::string block = StoreOperationsBlock(rows.Document(), operations);
  const bool stored = clipboard.SetData(GetOperationsFormat(), block);
  clipboard.Close();
  // Remembered so that ReleaseClipboard can recognise its own data later.
  if (stored) rows.m_written = block;
  return stored ? TRUE : FALSE;
}

// Returns the number of operations inserted, or -1 if the clipboard could not be opened, held no
// matching data, or more than one row was selected.
int PasteOperations(CProgRows& rows) {
  RegisterProgListMessages();
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(IDS_PROG_CLIPBOARD_OPEN);
    return -1;
  }
  std::string block;
  if (!clipboard.GetData(GetOperationsFormat(), block)) {
    clipboard.Close();
    AfxMessageBox(IDS_PROG_CLIPBOARD_EMPTY);
    return -1;
  }
  clipboard.Close();
  COmbrixDoc& doc = rows.Document();
  const COperationCopies read = LoadOperationsBlock(doc, block);
  const std::vector<int> selection = rows.GetSelection();
  if (selection.size() > 1) {
    ShowErrorMessage(IDS_PROG_TOO_MANY_SELECTED);
    return -1;
  }
  // With one row selected the operations go in before it, with none they go to the end of the
  // program.
  POSITION before = selection.empty() ? nullptr : rows.Rows()[selection.front()].pos;
  int index = selection.empty() ? rows.GetCount() : selection.front();
  int inserted = 0;
  for (const auto& op : read) {
    std::unique_ptr<CNC_Data> copy(op->Clone());
    if (!copy) continue;
    copy->SetMachineTool(&doc.m_MachineTool);
    POSITION pos = before ? doc.m_ProgramList.InsertBefore(before, copy.get()) : doc.m_ProgramList.AddTail(copy.get());
    // Ownership is given up only after the list has taken the pointer, so an exception during the
    // insertion still frees the copy.
    copy.release();
    rows.Rows().insert(rows.Rows().begin() + index, rows.BuildRow(index, pos));
    // The list position before stays the same while the row index moves on, which keeps the order
    // of the block. Two operations pasted at row 3 become rows 3 and 4, and the old row 3 becomes
    // 5.
    ++index;
    ++inserted;
  }
  rows.RefreshRows();
  doc.SetModifiedFlag();
  return inserted;
}
