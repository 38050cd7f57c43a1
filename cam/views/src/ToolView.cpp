/*
 * Lists the operations of a document's m_SetupList, one per row, and lets the user edit, delete,
 * mirror, print and exchange tool definitions through XML. The item data of a row is the POSITION
 * of its operation in that list, and the row commands go from row to operation through it.
 * Document hints arrive in OnUpdate and rebuild, extend or reselect the rows; commands go through
 * RunCommand to the worker methods. Rows and list must change together, since a row left behind
 * would hold a stale POSITION. While g_Running or g_UserCancel is set, hints and commands are
 * ignored.
 */
#include "views/ToolView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <sys/stat.h>

#include <cstdio>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/Spawn.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "forms/JobForms.h"
#include "gui/FileDialog.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "norvatui/ListCtrlPrintJob.h"
#include "tooling/ToolXml.h"
#include "views/ChoiceDlgs.h"
#include "views/OmbrixPrint.h"
#include "views/OmbrixView.h"
#include "views/RowListInput.h"
#include "model/ClXmlExchange.h"

IMPLEMENT_DYNCREATE(CToolView, CCmdTarget)

namespace {

// Adds the strings once per process, however many views are made. The %1 in the delete question is
// filled with the operation's text by AfxFormatString1.
void RegisterToolViewStrings() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "33491 \"Nie wybrano żadnych elementów.\"\n"
        "33777 \"Pliki geometrii XML (*.xml)|*.xml||\"\n"
        "34001 \"Definicje narzędzi\"\n"
        "34434 \"OK to delete Operation : \\\"%1\\\"\"\n"
        "34626 \"Tutaj są wyświetlane narzędzia zdefiniowane w tym programie.\\n\\nUżyj menu Ustawienia  \\\"Zapisz "
        "Ustawienia\\\" aby udostępnić i wykorzystać te definicje narzędzi w innych programach.\\nUżyj menu Widok, "
        "Preferencje, karta Opcje, aby automatycznie zapisywać i przywracać ustawienia i dane oprzyrządowania.\"\n");
    return true;
  }();
  (void)registered;
}

// The context menu (menu 359), in its order.
const std::pair<UINT, const char*> kMenu[] = {
    {CToolView::ID_TOOL_ADD, "Dodaj"},
    {CToolView::ID_TOOL_EDIT, "Zmień"},
    {CToolView::ID_TOOL_DELETE, "Usuń"},
    {CToolView::ID_TOOL_EDIT_XML, "Eksportuj obraz narzędzia do pliku XML"},
    {CToolView::ID_TOOL_IMPORT_XML, "Importuj obraz narzędzia z pliku XML"},
    {CToolView::ID_TOOL_MIRROR_X, "Obraz narzędzia odbicie lustrzane w osi X (Z w przypadku toczenia)"},
    {CToolView::ID_TOOL_MIRROR_Y, "Obraz narzędzia odbicie lustrzane w osi Y (X w przypadku toczenia)"},
};

// The constructor maps a handler and an enabling rule for the commands in this table. A new
// command needs an entry here and a case in RunCommand, or it is not carried out.
constexpr UINT kCommands[] = {
    CToolView::ID_TOOL_ADD,      CToolView::ID_TOOL_DELETE,     CToolView::ID_TOOL_EDIT,
    CToolView::ID_TOOL_REMOVE_UNUSED, CToolView::ID_TOOL_EDIT_XML, CToolView::ID_TOOL_IMPORT_XML,
    CToolView::ID_TOOL_MIRROR_Y, CToolView::ID_TOOL_MIRROR_X,   CToolView::ID_TOOL_UNLOCK,
    CToolView::ID_EDIT_DELETE_OPERATION, CToolView::ID_FILE_PRINT,
};

// Hints of the document's views.
enum : LPARAM {
  kHintClear = 11,
  kHintSelect = 17,
  kHintRemoveRows = 18,
  kHintRebuild = 19,
  kHintAppend = 20,
  kHintRefresh = 22,
  kHintPrint = 31,
  // Sent by DeleteFirstSelected to the document's views; this view's own OnUpdate lets it fall to
  // the default case.
  kHintDeleted = 38,
  kHintShow = 101,
};

COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The modification time of a file; -1 when it cannot be had.
long long FileTime(const CString& path) {
  // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. This way two
  // writes within the same second can still be told apart where the file system records it.
  struct stat info{};
  if (stat(path.GetString(), &info) != 0) return -1;
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

bool FileExists(const CString& path) { return FileTime(path) >= 0; }

// A null operation gives an empty text, so callers may pass the result of a failed lookup.
CString OperationText(CNC_Data* operation) {
  CString text;
  if (operation) operation->GetOpParameters(text);
  return text;
}

}  // namespace

CToolView::CToolView() {
  RegisterToolViewStrings();
  RegisterJobForms();
  // The id is captured by value because the handlers run long after the loop variable is gone.
  for (UINT id : kCommands) {
    MapCommand(id, [this, id] { RunCommand(id); });
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) { pCmdUI->Enable(IsCommandEnabled(id)); });
  }
}

// The document keeps a pointer to m_observer, so it must be withdrawn before that member is
// destroyed.
CToolView::~CToolView() {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
}

// The old document is left before the new one is joined, so the observer is registered with one
// document at a time. The rows are not refilled here; OnInitialUpdate or a rebuild hint does that.
void CToolView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

bool CToolView::IsBusy() const { return g_Running != 0 || g_UserCancel != 0; }

// ---------------------------------------------------------------------------
// Rows

void CToolView::OnInitialUpdate() {
  // Rows and columns are removed first, so a second call does not add a second column.
  DeleteAllItems();
  while (GetColumnCount() > 0) DeleteColumn(0);
  ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT |
                   LVS_EX_UNDERLINEHOT);
  InsertColumn(0, LoadResString(IDS_TOOL_COLUMN), LVCFMT_LEFT, kColumnWidth);
  // Qt reports mouse moves without a pressed button only when tracking is on, and the tips in
  // OnWidgetEvent depend on those moves.
  if (QWidget* w = GetSafeHwnd()) w->setMouseTracking(true);
  FillRows();
}

void CToolView::FillRows() {
  DeleteAllItems();
  if (!m_pDoc) return;
  for (POSITION pos = m_pDoc->m_SetupList.GetHeadPosition(); pos;) {
    // GetNext moves pos on to the following item, so the position of the current one is kept
    // beforehand for the row.
    const POSITION here = pos;
    AppendRow(here, m_pDoc->m_SetupList.GetNext(pos));
  }
}

void CToolView::AppendRow(POSITION pos, CNC_Data* operation) {
  const int row = InsertItem(GetItemCount(), OperationText(operation));
  // The POSITION is what ties the row to its operation; GetItemData turns it back in the lookups
  // below. A negative row means the insertion failed and there is nothing to tag.
  if (row >= 0) SetItemData(row, reinterpret_cast<uintptr_t>(pos));
}

// Only texts are read again; no row is added or removed. The stored positions must therefore still
// be valid, and after a change in the list's make-up FillRows is needed instead.
void CToolView::RefreshRows() {
  if (!m_pDoc) return;
  for (int row = 0; row < GetItemCount(); ++row) {
    auto pos = reinterpret_cast<POSITION>(GetItemData(row));
    SetItemText(row, 0, OperationText(pos ? m_pDoc->m_SetupList.GetAt(pos) : nullptr));
  }
}

// Goes through all rows, so an earlier selection is cleared in the same pass. A position that no
// row holds leaves nothing selected.
void CToolView::SelectRowOf(POSITION pos, bool makeVisible) {
  for (int row = 0; row < GetItemCount(); ++row) {
    const bool match = reinterpret_cast<POSITION>(GetItemData(row)) == pos;
    // The last argument is the mask of states to change: matching rows get both bits, others lose
    // both, and further states stay as they are.
    SetItemState(row, match ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (match && makeVisible) EnsureVisible(row, FALSE);
  }
}

void CToolView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint) {
  // A hint that comes while busy is dropped, not kept for later.
  if (IsBusy() || !m_pDoc) return;
  // Null when no hint object came or it is of another class; selecting, appending and showing then
  // do nothing.
  auto* hint = dynamic_cast<CHint*>(pHint);
  switch (lHint) {
    case kHintSelect:
      if (hint) SelectRowOf(hint->First<CPositionTag>(), false);
      break;
    case kHintClear:
    // Both hints empty the whole list on screen; the document's own list is not touched.
    case kHintRemoveRows: DeleteAllItems(); break;
    case kHintRebuild:
      FillRows();
      Invalidate();
      break;
    case kHintAppend:
      if (hint) {
        AppendRow(hint->First<CPositionTag>(), hint->Second<CNC_Data>());
        SelectRowOf(hint->First<CPositionTag>(), false);
      }
      break;
    case kHintRefresh: RefreshRows(); break;
    case kHintPrint: {
      // The margins come in a class of their own, so the cast above does not serve here. Without
      // them the list is still printed, with no margins set.
      auto* margins = dynamic_cast<CPrintMarginsHint*>(pHint);
      PrintList(1, margins ? &margins->m_rect : nullptr);
      break;
    }
    case kHintShow:
      if (hint) SelectRowOf(hint->First<CPositionTag>(), true);
      break;
    default: break;
  }
}

// Gives -1 when nothing is selected, which DefinitionAt accepts and answers with null.
int CToolView::FirstSelectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }

// The list also holds operations that are not tool definitions. For those, as for a row out of
// range or without a position, the result is null, so callers need a single test.
CNC_DefineTool* CToolView::DefinitionAt(int row) const {
  if (!m_pDoc || row < 0 || row >= GetItemCount()) return nullptr;
  auto pos = reinterpret_cast<POSITION>(GetItemData(row));
  return pos ? dynamic_cast<CNC_DefineTool*>(m_pDoc->m_SetupList.GetAt(pos)) : nullptr;
}

// ---------------------------------------------------------------------------
// Commands

bool CToolView::IsCommandEnabled(UINT nID) const {
  // Deleting operations needs a selection; the other commands need only a document and an idle
  // program, and find out themselves whether a usable row is selected.
  if (IsBusy() || !m_pDoc) return false;
  return nID != ID_EDIT_DELETE_OPERATION || GetSelectedCount() > 0;
}

void CToolView::RunCommand(UINT nID) {
  // The delete command is let through although it is disabled without a selection, because
  // DeleteSelection then tells the user that nothing is selected. The next line still stops it
  // while busy.
  if (!IsCommandEnabled(nID) && nID != ID_EDIT_DELETE_OPERATION) return;
  if (IsBusy() || !m_pDoc) return;
  switch (nID) {
    case ID_TOOL_ADD:
    case ID_TOOL_REMOVE_UNUSED:
      // The document window's rows: through the main window.
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, nID, 0);
      break;
    case ID_TOOL_EDIT: EditRow(FirstSelectedRow()); break;
    case ID_TOOL_DELETE: DeleteFirstSelected(); break;
    case ID_TOOL_EDIT_XML: EditToolDrawing(); break;
    case ID_TOOL_IMPORT_XML: ImportToolXml(); break;
    case ID_TOOL_MIRROR_X: MirrorSelected(true); break;
    case ID_TOOL_MIRROR_Y: MirrorSelected(false); break;
    case ID_TOOL_UNLOCK: UnlockSelected(); break;
    case ID_EDIT_DELETE_OPERATION: DeleteSelection(); break;
    case ID_FILE_PRINT: OnFilePrint(); break;
    default: break;
  }
}

// The dialog works on a clone, handed to the document together with the original. Any result other
// than 1 leaves the row, the tool and the modified flag as they were.
void CToolView::EditRow(int nRow) {
  if (IsBusy() || !m_pDoc) return;
  CNC_DefineTool* definition = DefinitionAt(nRow);
  if (!definition) return;
  CNC_Data* copy = definition->Clone();
  if (!copy) return;
  m_pDoc->SetPendingOperation(copy, definition);
  g_DrawMoves = 0;  // the dialog's changes redraw no moves
  if (m_pDoc->EditPendingOperation() != 1) return;
  // Looked up afresh through the row, since accepting the edit may have put another object at that
  // position; the pointer from before the dialog is not used again.
  CNC_DefineTool* edited = DefinitionAt(nRow);
  SetItemText(nRow, 0, OperationText(edited));
  if (edited) {
    // The definition is given the document's machine tool before it is carried out again, so that
    // the redefinition finds it set.
    edited->SetMachineTool(&m_pDoc->m_MachineTool);
    edited->ExecuteRedefine(m_pDoc);
  }
  m_pDoc->SetModifiedFlag();
}

void CToolView::DeleteSelection() {
  if (IsBusy() || !m_pDoc) return;
  std::vector<int> selected;
  // Rows are collected from the bottom up because deleting a row shifts those below it. With rows
  // 1 and 3 selected the order is 3, 1, and removing row 3 leaves row 1 in its place.
  for (int row = GetItemCount() - 1; row >= 0; --row)
    if (GetItemState(row, LVIS_SELECTED)) selected.push_back(row);
  if (selected.empty()) {
    AfxMessageBox(IDS_NOTHING_SELECTED, MB_OK | MB_ICONINFORMATION);
    return;
  }
  bool all = false, deleted = false;
  for (int row : selected) {
    auto pos = reinterpret_cast<POSITION>(GetItemData(row));
    if (!pos) continue;
    // Once "yes to all" was answered the remaining rows go without a question. A plain "no" skips
    // just its row and the loop goes on with the next.
    if (!all) {
      CString question;
      AfxFormatString1(question, IDS_DELETE_OPERATION, OperationText(m_pDoc->m_SetupList.GetAt(pos)).GetString());
      // The choice "all" is offered only when more than one row is selected.
      const int answer = selected.size() > 1 ? AskYesNoAll(question) : AskYesNo(question);
      if (answer == ID_YES_TO_ALL) all = true;
      else if (answer != IDYES) continue;
    }
    // The position was read from the row before this, since the row's data goes with DeleteItem.
    // List item and row are removed as a pair to keep the two in step.
    m_pDoc->DeleteSetupItem(pos);
    DeleteItem(row);
    m_pDoc->SetModifiedFlag();
    deleted = true;
  }
  if (deleted) RefreshRows();
}

// Unlike DeleteSelection this takes only the first selected row, and only if it is a tool
// definition. It also tells the document's other views with kHintDeleted.
void CToolView::DeleteFirstSelected() {
  const int row = FirstSelectedRow();
  CNC_DefineTool* definition = DefinitionAt(row);
  if (!definition) return;
  CString question;
  AfxFormatString1(question, IDS_DELETE_OPERATION, OperationText(definition).GetString());
  if (AskYesNo(question) != IDYES) return;
  // The position must be read while the row still exists; after DeleteItem the same index would
  // mean the next row.
  m_pDoc->DeleteSetupItem(reinterpret_cast<POSITION>(GetItemData(row)));
  DeleteItem(row);
  m_pDoc->UpdateAllViews(nullptr, kHintDeleted);
  m_pDoc->SetModifiedFlag();
  RefreshRows();
}

// Uses m_pDoc unchecked. Its callers hold a definition found by DefinitionAt, which gives none
// without a document.
void CToolView::ToolChanged(const char* message) {
  RefreshRows();
  m_pDoc->SetModifiedFlag();
  AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
}

void CToolView::MirrorSelected(bool inX) {
  CNC_DefineTool* definition = DefinitionAt(FirstSelectedRow());
  if (!definition) return;
  CTool& tool = definition->m_Tool;
  // Tip and holder are separate outlines and must be mirrored together, or they would no longer
  // fit each other.
  for (CGeometry* outline : {&tool.m_TipDrawing, &tool.m_HolderDrawing}) {
    if (inX) outline->MirrorX();
    else outline->MirrorY();
  }
  ToolChanged("The current tool has been modified");
}

void CToolView::UnlockSelected() {
  CNC_DefineTool* definition = DefinitionAt(FirstSelectedRow());
  if (!definition) return;
  definition->m_Tool.m_nDrawingPresent = 0;
  ToolChanged("The current tool has been modified");
}

// ---------------------------------------------------------------------------
// The tool through XML

CString CToolView::ToolFileName(const CTool& tool) {
  // The drawing name has precedence; the description is used only when that is empty. The result
  // can be empty when both are, which EditToolDrawing checks.
  CString name = tool.m_strDrawingName;
  if (name.IsEmpty()) name = tool.m_strDescription;
  // A bracketed size round the first point goes, with the blanks round it:
  // "Slot Drill (12.5 Dia)" is "Slot Drill".
  for (;;) {
    const int point = name.Find('.');
    if (point < 0) break;
    const int open = name.Left(point).ReverseFind('(');
    const int close = name.Find(')', point);
    // A point without a bracket before it and one after it ends the loop, so "Drill 12.5" keeps
    // its size here. Each pass that goes on removes at least a point, so the loop comes to an end.
    if (open < 0 || close < 0) break;
    // The blank keeps the words on both sides apart: "Slot (12.5) Drill" becomes "Slot Drill".
    // When nothing follows the bracket, the Trim below removes it again.
    name = name.Left(open).TrimRight() + CString(" ") + name.Mid(close + 1).TrimLeft();
    name.Trim();
  }
  // The name becomes a file in a folder of the program's choosing: never a
  // path of its own.
  return CTool::DrawingBaseName(name);
}

CString CToolView::ProgramPath(const char* program) const {
  // With no application or no folder set, the bare program name is returned.
  const CString folder = App() ? App()->GetProgramsFolder() : CString();
  return folder.IsEmpty() ? CString(program) : CFolder::ChangePathTo(folder.GetString(), program);
}

BOOL CToolView::ReadToolBack(CNC_DefineTool& definition, const CString& path) {
  // The file is read into a copy, so a faulty file cannot leave the definition half changed. The
  // copy replaces the tool only if it was read and differs; equal data counts as not modified and
  // returns FALSE.
  CTool copy = definition.m_Tool;
  CXmlExchange exchange;
  const BOOL read = ReadToolDataXml(exchange, path.GetString(), copy);
  if (read && !copy.IsSameData(definition.m_Tool)) {
    definition.m_Tool = copy;
    ToolChanged("The tool has been modified");
    return TRUE;
  }
  AfxMessageBox(CString::Formatted("The current tool\n  \"%s\"\nhas NOT been modified because in the XML file\nthe new "
                                   "tool information contains an error(s), OR\nthe new tool is the same as the old tool",
                                   CFolder::GetNameEx(path.GetString()).GetString())
                    .GetString(),
                MB_OK | MB_ICONINFORMATION);
  return FALSE;
}

// Writes the selected tool to an XML file, lets the user edit it in the notepad or the CAD
// program, and reads it back if the file's time changed. After an accepted change the drawing is
// rebuilt from the same file.
void CToolView::EditToolDrawing() {
  if (IsBusy() || !m_pDoc) return;
  const int row = FirstSelectedRow();
  CNC_DefineTool* definition = DefinitionAt(row);
  if (!definition) return;
  if (m_pDoc->GetPathName().IsEmpty()) {
    AfxMessageBox("There is no output name specified yet.", MB_OK | MB_ICONINFORMATION);
    // SendMessage returns only after the save command was handled, so the path can be tested
    // straight away. It is still empty if the user gave no name, and the work ends there.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    if (m_pDoc->GetPathName().IsEmpty()) return;
    // The row index is kept rather than the pointer, since the document may have changed during
    // the save.
    definition = DefinitionAt(row);
    if (!definition) return;
  }
  const CString name = ToolFileName(definition->m_Tool);
  if (name.IsEmpty()) {
    AfxMessageBox("There is no name or description for this tool", MB_OK | MB_ICONSTOP);
    return;
  }
  // The suggested place is the document's own folder, with the tool's name and the ending ".xml";
  // the user may choose another.
  CString path = CFolder::ChangePathTo(CFolder::GetParentFolder(m_pDoc->GetPathName().GetString()).GetString(),
                                       (name + ".xml").GetString());
  if (!AskXmlPath(true, path)) return;
  WriteToolXml(path.GetString(), definition->m_Tool, m_pDoc->IsInchUnits() ? TRUE : FALSE,
               definition->m_Tool.m_crColour);
  // Whether writing worked is judged by the file being there.
  if (!FileExists(path)) {
    AfxMessageBox(CString::Formatted("\"%s\"\nCould not be created", path.GetString()).GetString(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int choice = AskEditToolData();
  // Any other answer ends here: the XML file just written stays on disk and the tool is unchanged.
  if (choice != kEditInNotepad && choice != kEditInCad) return;
  // Taken after the file was written and before the editor starts, so that a difference comes from
  // the editing and not from WriteToolXml.
  const long long before = FileTime(path);
  RunAndWait(choice == kEditInNotepad ? CString() : ProgramPath("Velder.exe"), {path});
  bool changed = false;
  // Compared for difference, not for being later, so a file replaced by one with an older time is
  // read as well.
  if (FileTime(path) != before) {
    // The document may have changed meanwhile: find the definition again.
    definition = DefinitionAt(row);
    changed = definition && ReadToolBack(*definition, path);
  }
  // The temporary file goes once the CAD program has rebuilt the drawing
  // from it.
  const bool removeXml = App() && App()->GetDeleteXmlToolData();
  if (changed && definition) RebuildToolDrawing(*definition, name, path);
  if (removeXml) std::remove(path.GetString());
}

// Names the drawing after the definition's current drawing name, which the file just read may have
// changed, and falls back on the name found before editing. The XML file must still exist while
// this runs.
void CToolView::RebuildToolDrawing(const CNC_DefineTool& definition, const CString& name, const CString& path) {
  const CString drawing = CFolder::ChangePathTo(
      CFolder::GetAppDataFolder("Drawings").GetString(),
      (CTool::DrawingBaseName(definition.m_Tool.m_strDrawingName.IsEmpty() ? name : definition.m_Tool.m_strDrawingName) +
       ".dra")
          .GetString());
  RunAndWait(ProgramPath("Velder.exe"),
             {CString::Formatted("/XML=%s", path.GetString()), CString::Formatted("/DRA=%s", drawing.GetString())});
}

// Reads a tool from a file the user picks, starting from the name it would have in the "Drawings"
// folder. Cancelling changes nothing; otherwise ReadToolBack decides and reports.
void CToolView::ImportToolXml() {
  if (IsBusy() || !m_pDoc) return;
  CNC_DefineTool* definition = DefinitionAt(FirstSelectedRow());
  if (!definition) return;
  CString path = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Drawings").GetString(),
                                       (ToolFileName(definition->m_Tool) + ".xml").GetString());
  if (AskXmlPath(false, path)) ReadToolBack(*definition, path);
}

// ---------------------------------------------------------------------------
// Seams

int CToolView::AskYesNoAll(const CString& text) { return CYesNoAllDlg(text, this).DoModal(); }

int CToolView::AskYesNo(const CString& text) { return AfxMessageBox(text.GetString(), MB_YESNO | MB_ICONQUESTION); }

// The path goes both ways: on entry it is the suggestion, and only OK replaces it. Saving asks
// before overwriting, while opening demands that the file exists.
bool CToolView::AskXmlPath(bool save, CString& path) {
  const DWORD flags = save ? (CFileDialog::OFN_PATHMUSTEXIST | CFileDialog::OFN_OVERWRITEPROMPT)
                           : (CFileDialog::OFN_FILEMUSTEXIST | CFileDialog::OFN_PATHMUSTEXIST);
  CFileDialog dialog(save ? FALSE : TRUE, "XML", path.GetString(), flags, LoadResString(IDS_XML_FILTER).GetString(),
                     this);
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

int CToolView::AskEditToolData() {
  CEditTooldataDlgFields fields;
  return RunNcDialog(m_pDoc, fields);
}

// An empty program name stands for the notepad, which gets only the first argument. Any other
// program is started with all of them. EditToolDrawing compares file times right after this
// returns, so it must not return before the editor is done.
void CToolView::RunAndWait(const CString& program, const std::vector<CString>& arguments) {
  if (program.IsEmpty()) {
    CNotePad notepad;
    notepad.Edit(arguments.empty() ? "" : arguments.front().GetString(), FALSE, TRUE);
    return;
  }
  CSpawn spawn;
  for (const CString& argument : arguments) spawn.AddArgument(argument.GetString());
  spawn.Run(1, program.GetString(), TRUE);
}

// ---------------------------------------------------------------------------
// Printing, menu, tips, mouse and keys

void CToolView::OnFilePrint() { PrintList(0, nullptr); }

// The mode is 0 for the print command and 1 for a print hint, which may bring margins. When
// m_strPrintFile is set, the output goes to that file.
void CToolView::PrintList(int nMode, const RECT* pMargins) {
  if (!m_pDoc) return;
  CListCtrlPrintJob job(this, nMode, m_pDoc->GetTitle().GetString());
  if (pMargins) job.SetPageSetupMargins(*pMargins);
  if (!m_strPrintFile.IsEmpty()) job.SetOutputFile(m_strPrintFile.GetString());
  job.Print();
}

void CToolView::ShowContextMenu(POINT point) {
  // No menu appears over an empty list, not even for adding a tool.
  if (GetItemCount() == 0) return;
  std::vector<std::pair<UINT, CString>> items;
  for (const auto& [command, text] : kMenu) items.emplace_back(command, CString(text));
  POINT screen = point;
  ClientToScreen(&screen);
  const int chosen = TrackMenu(items, screen);
  // Zero or less means nothing was chosen. RunCommand tests again whether the command is allowed,
  // as the state may have changed while the menu was open.
  if (chosen > 0) RunCommand(static_cast<UINT>(chosen));
}

int CToolView::TrackMenu(const std::vector<std::pair<UINT, CString>>& items, POINT screenPoint) {
  std::vector<CPopupCommand> rows;
  for (const auto& [command, text] : items)
    rows.push_back({command, QString::fromUtf8(text.GetString()), IsCommandEnabled(command), false});
  return static_cast<int>(TrackPopupCommands(GetSafeHwnd(), rows, screenPoint));
}

// Over a row the tip repeats that row's text; elsewhere it explains the list. It uses the last
// stored mouse position, so it also works from OnSize, where no mouse event is at hand.
void CToolView::ShowTip() {
  if (!App() || App()->GetShowTips() != 1 || !m_pFrame) return;
  const int row = HitTest(m_ptMouse);
  if (row >= 0) m_pFrame->ShowTip(GetItemText(row, 0), m_ptMouse, 0);
  else m_pFrame->ShowTip(LoadResString(IDS_TOOL_LIST_TIP), m_ptMouse, 1);
}

void CToolView::OnSize(UINT nType, int cx, int cy) {
  CListViewEx::OnSize(nType, cx, cy);
  ShowTip();
}

BOOL CToolView::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  if (nm.code == NM_DBLCLK) {
    const auto& activate = reinterpret_cast<NMITEMACTIVATE&>(nm);
    // A double click beside the rows has a negative index and edits nothing, but the notification
    // counts as handled all the same.
    if (activate.iItem >= 0) EditRow(activate.iItem);
    *pResult = 0;
    return TRUE;
  }
  return CListViewEx::OnNotifyReflect(nm, pResult);
}

// Returning true ends the handling here; a break passes the event on to the base class.
bool CToolView::OnWidgetEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::RightButton) break;
      // The press does not reach the base class handler. The menu's edit, delete and mirror
      // commands work on the first selected row, which need not be the one under the pointer.
      ShowContextMenu(MouseEventPoint(*mouse));
      return true;
    }
    case QEvent::MouseMove: {
      m_ptMouse = MouseEventPoint(*static_cast<QMouseEvent*>(event));
      ShowTip();
      break;
    }
    case QEvent::MouseButtonDblClick:
      // While busy the double click is swallowed, so it never reaches the base class.
      if (IsBusy()) return true;
      break;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete) break;
      // Called directly and not through RunCommand; DeleteSelection makes its own test for a busy
      // program and a missing document.
      DeleteSelection();
      return true;
    default: break;
  }
  return CListViewEx::OnWidgetEvent(event);
}
