/*
 * Shows the document's geometries as rows of a report list and turns menu, key and mouse input
 * into changes of the document. Every row carries in its item data the index of its geometry in
 * the document's list, and row lookups go through that index. Menu choices and keys meet in
 * RunCommand, which checks the document and the run state before the handlers work on the
 * selection. A drag moves only rows; WriteOrderToDocument then rebuilds the document's list from
 * them and renumbers the item data. Document hints come back through OnUpdate, which fills or
 * clears the pane.
 */
#include "views/GeomView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <new>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Clipboard.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "dialogs/ListPictures.h"
#include "forms/GeometryForms.h"
#include "forms/JobForms.h"
#include "forms/RepeatForms.h"
#include "model/RunFlags.h"
#include "views/ClipboardBlock.h"
#include "views/ListPane.h"
#include "views/OmbrixView.h"
#include "views/RowListInput.h"

IMPLEMENT_DYNCREATE(CGeomView, CCmdTarget)

namespace {

// State images count from 1, as 0 means that a row has no state image. INDEXTOSTATEIMAGEMASK
// shifts the number into bits 12 to 15, so hidden is 0x1000 and visible 0x2000.
constexpr int kStateHidden = 1;
constexpr int kStateVisible = 2;
constexpr UINT kOpenClipboardFailed = 107;  // "Nie można otworzyć Schowka."
constexpr UINT kClipboardEmpty = 106;       // "Nie udało się pobrać danych schowka!"

// The static initialiser runs once, so a second pane does not add the strings again.
void RegisterGeomViewStrings() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "106 \"Nie udało się pobrać danych schowka!\"\n"
        "107 \"Nie można otworzyć Schowka.\"\n"
        "33491 \"Nie wybrano żadnych elementów.\"\n"
        "33493 \"There are too many items selected, reduce your selection to a single item.\"\n"
        "34000 \"Definicje geometrii\"\n"
        "34454 \"Ok to delete : \\\"%1\\\"\"\n"
        "34624 \"Tutaj są wyświetlane definicje geometrii.\\n\\nKliknij prawym przyciskiem myszy pozycję, aby "
        "zobaczyć opcje.\\nKliknij lewym przyciskiem, aby aktywować tę opcję.\\nUżyj opcji Wytnij i Wklej, aby "
        "powielić lub usunąć wpisy.\"\n");
    return true;
  }();
  (void)registered;
}

// The pane's picture of a geometry's kind.
int KindImage(int type) {
  // A kind not listed here still gets a picture, number 1, so a new geometry type needs a case
  // only if it has its own image.
  switch (type) {
    case CGeometry::kPattern: return 0;
    case CGeometry::kProfile: return 2;
    case CGeometry::kGrid: return 3;
    default: return 1;
  }
}

// Menu 357, "Popup GeomView A": (command, text), 0 a separator.
struct MenuEntry {
  // A separator has no command, so loops that map commands must skip id 0, while TrackMenu turns
  // it into a dividing line.
  UINT id;
  const char* text;
};
// This table feeds both the popup menu and the command maps of the constructor. A new entry is
// mapped and shown from here, but does nothing until RunCommand has a case for it.
constexpr MenuEntry kMenu[] = {
    {CGeomView::ID_GEOM_SHOW_ONLY, "Ukryj wszystko poza tym"},
    {CGeomView::ID_GEOM_SHOW_ALL, "Pokaż wszystkie kontury"},
    {0, ""},
    {CGeomView::ID_EDIT_CUT, "Wy&tnij\tCtrl+X"},
    {CGeomView::ID_EDIT_COPY, "&Kopiuj\tCtrl+C"},
    {CGeomView::ID_EDIT_PASTE, "&Wklej\tCtrl+V"},
    {CGeomView::ID_GEOM_RENAME, "&Zmień nazwę\tCtrl+R"},
    {0, ""},
    {CGeomView::ID_GEOM_DIRECTION, "Kierunek"},
    {CGeomView::ID_GEOM_WORK_SURFACE, "Powierzchnia robocza"},
    {CGeomView::ID_GEOM_DEPTH, "Głębokość"},
    {CGeomView::ID_GEOM_EDIT, "Edytuj kontur"},
    {0, ""},
    {CGeomView::ID_EDIT_UNDO, "&Cofnij\tCtrl+Z"},
};

// The commands that act on a selected geometry and are enabled only with
// one and no run going on.
constexpr UINT kSelectionCommands[] = {CGeomView::ID_GEOM_DEPTH, CGeomView::ID_GEOM_DIRECTION, CGeomView::ID_GEOM_EDIT,
                                       CGeomView::ID_GEOM_RENAME, CGeomView::ID_GEOM_WORK_SURFACE};

// An index outside the list gives a null position instead of reaching FindIndex.
POSITION PositionOf(COmbrixDoc& doc, int index) {
  return index >= 0 && index < doc.GetGeometryCount() ? doc.m_GeometryList.FindIndex(index) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Clipboard block

UINT GetGeometryFormat() { return CClipboard::RegisterFormat(kGeometryFormatName); }

// The vector is rebuilt because a vector of CGeometry pointers does not convert to one of CObject
// pointers. The objects themselves are not copied here, and the caller goes on owning them.
std::string StoreGeometryBlock(const std::vector<CGeometry*>& geometries) {
  return StoreObjectBlock(std::vector<CObject*>(geometries.begin(), geometries.end()), nullptr);
}

// The predicate admits only objects that really are CGeometry, which is what makes the static_cast
// below valid. Ownership passes from the loaded object to the returned vector.
std::vector<std::unique_ptr<CGeometry>> LoadGeometryBlock(std::string_view block) {
  std::vector<std::unique_ptr<CGeometry>> geometries;
  for (auto& object : LoadObjectBlock(block, nullptr, [](const CObject& o) { return dynamic_cast<const CGeometry*>(&o) != nullptr; }))
    geometries.emplace_back(static_cast<CGeometry*>(object.release()));
  return geometries;
}

// ---------------------------------------------------------------------------
// The pane

CGeomView::CGeomView() {
  RegisterGeomViewStrings();
  GetGeometryFormat();
  for (const MenuEntry& entry : kMenu) {
    if (entry.id == 0) continue;
    // Both lambdas capture the id by value, so each handler keeps its own command after the loop
    // has moved on.
    const UINT id = entry.id;
    MapCommand(id, [this, id] { RunCommand(id); });
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) { pCmdUI->Enable(IsCommandEnabled(id)); });
  }
  // Delete has no menu entry, so the loop above does not map it.
  MapCommand(ID_EDIT_DELETE, [this] { RunCommand(ID_EDIT_DELETE); });
  // ShowGeometryManager sends this after its dialog changed the list, when rows and item data may
  // no longer match it. The rows are therefore rebuilt first; writing their order back before that
  // would apply stale indices to the new list.
  MapMessage(WM_GEOMETRY_CHANGED, [this](WPARAM, LPARAM) -> LRESULT {
    RebuildRows();
    RefreshRows();
    WriteOrderToDocument();
    return 1;
  });
}

CGeomView::~CGeomView() {
  // The document holds a pointer to the observer, which is a member of this pane, so it must be
  // withdrawn before the pane goes.
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
}

BOOL CGeomView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("", WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

BOOL CGeomView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD | WS_VISIBLE | LVS_REPORT;
  return CListView::PreCreateWindow(cs);
}

int CGeomView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CListView::OnCreate(lpCreateStruct) == -1) return -1;
  // LVS_SHOWSELALWAYS keeps the selection visible while another window has the focus; the commands
  // here act on that selection.
  ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS);
  // Moves without a button pressed keep the tip up to date.
  GetSafeHwnd()->setMouseTracking(true);
  return 0;
}

// The old document lets go of the observer before the new one gets it, so the pane listens to one
// document at a time. A null document just detaches it.
void CGeomView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

// A pending user cancel counts as running too, so editing stays blocked until both flags are zero.
bool CGeomView::IsRunning() const { return g_Running != 0 || g_UserCancel != 0; }

// ---------------------------------------------------------------------------
// Rows

void CGeomView::OnInitialUpdate() {
  if (!m_pDoc) return;
  // Fill hints call this method again, so the image lists are created only when they do not exist
  // yet.
  if (!m_ilKinds.IsCreated()) CreateListImages(m_ilKinds);
  if (!m_ilStates.IsCreated()) CreateListStates(m_ilStates);
  PrepareListPane(*this, m_ilKinds, m_ilStates, LoadResString(IDS_GEOM_COLUMN).GetString(), kColumnWidth);
  for (int i = 0; i < m_pDoc->GetGeometryCount(); ++i) {
    // The row goes in blank, and SetRow supplies text, picture, index and visibility, so that new
    // and refreshed rows are filled by the same code.
    InsertItem(i, "", 0);
    SetRow(i, i);
  }
}

void CGeomView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/) {
  switch (lHint) {
    case HINT_GEOM_FILL:
    case HINT_GEOM_REFILL: OnInitialUpdate(); break;
    // Clearing takes the column away with the rows, whereas HINT_GEOM_EMPTY keeps the column. A
    // later fill sets the pane up through PrepareListPane again.
    case HINT_GEOM_CLEAR:
      DeleteAllItems();
      DeleteColumn(0);
      break;
    case HINT_GEOM_EMPTY: DeleteAllItems(); break;
    default: break;
  }
}

// An index without a geometry leaves the row as it was.
void CGeomView::SetRow(int nRow, int nIndex) {
  const CGeometry* g = m_pDoc ? m_pDoc->GetGeometryAt(nIndex) : nullptr;
  if (!g) return;
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  item.iItem = nRow;
  item.text = g->m_strName;
  item.iImage = KindImage(g->m_nType);
  // This index is the row's only link to its geometry. It is a place in the list, not an identity,
  // so it goes stale as soon as the list changes and has to be written again.
  item.lParam = nIndex;
  item.state = INDEXTOSTATEIMAGEMASK(g->IsVisible() ? kStateVisible : kStateHidden);
  // The mask limits the change to the state image, so refreshing a row keeps its selection and
  // focus.
  item.stateMask = LVIS_STATEIMAGEMASK;
  SetItem(item);
}

// The lookup goes through the item data because rows and list differ during a drag. With A, B, C
// in the list and A dragged to the end, the rows hold 1, 2, 0, and row 0 correctly gives B. Bad
// rows and stale indices give null.
CGeometry* CGeomView::GetRowGeometry(int row) const {
  if (!m_pDoc || row < 0 || row >= GetItemCount()) return nullptr;
  const int index = static_cast<int>(GetItemData(row));
  return index >= 0 && index < m_pDoc->GetGeometryCount() ? m_pDoc->GetGeometryAt(index) : nullptr;
}

// The rows come out in ascending order. DeleteSelected depends on this when it walks them
// backwards.
std::vector<int> CGeomView::GetSelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED)) rows.push_back(row);
  return rows;
}

// With several rows selected the topmost one counts, so single-geometry commands act on that one.
CGeometry* CGeomView::GetSelectedGeometry() const {
  const std::vector<int> rows = GetSelectedRows();
  return rows.empty() ? nullptr : GetRowGeometry(rows.front());
}

// Gives row i the geometry at index i. Call it only when the list already has the order wanted on
// screen: in the middle of a drag it would undo the move.
void CGeomView::RefreshRows() {
  if (!m_pDoc) return;
  for (int i = 0; i < m_pDoc->GetGeometryCount() && i < GetItemCount(); ++i) SetRow(i, i);
}

// Rows are removed before the document is tested, so a pane without a document ends up empty. The
// selection is lost, since all rows are new.
void CGeomView::RebuildRows() {
  DeleteAllItems();
  if (!m_pDoc) return;
  for (int i = 0; i < m_pDoc->GetGeometryCount(); ++i) {
    InsertItem(i, "", 0);
    SetRow(i, i);
  }
}

// Takes the order from the item data. Rows holding 1, 2, 0 over the list A, B, C give B, C, A;
// rows holding 2, 0, 0 give C and A, and then B, which no row named.
void CGeomView::WriteOrderToDocument() {
  if (!m_pDoc) return;
  const int count = m_pDoc->GetGeometryCount();
  // Each geometry once, in the rows' order; a row that names no geometry
  // or one already taken adds nothing, and a geometry no row names keeps
  // its place behind the others: reordering never loses a geometry.
  std::vector<CGeometry*> order;
  std::vector<bool> taken(static_cast<size_t>(count), false);
  // The new order is complete before the list is touched, so running out of memory in here leaves
  // the document unchanged.
  try {
    order.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count && row < GetItemCount(); ++row) {
      const int index = static_cast<int>(GetItemData(row));
      if (index < 0 || index >= count || taken[static_cast<size_t>(index)]) continue;
      taken[static_cast<size_t>(index)] = true;
      order.push_back(m_pDoc->GetGeometryAt(index));
    }
    for (int index = 0; index < count; ++index)
      if (!taken[static_cast<size_t>(index)]) order.push_back(m_pDoc->GetGeometryAt(index));
  } catch (const std::bad_alloc&) {
    return;
  }
  // The pointers in order are put straight back, so this step only unlinks the geometries and must
  // not destroy them.
  m_pDoc->m_GeometryList.RemoveAll();
  for (CGeometry* g : order) m_pDoc->m_GeometryList.AddTail(g);
  m_pDoc->SetModifiedFlag();
  // The indices in the item data still describe the old list. Rows 1, 2, 0 become 0, 1, 2 here;
  // without this the next lookup would return the wrong geometry.
  RefreshRows();
}

// ---------------------------------------------------------------------------
// Commands

bool CGeomView::IsCommandEnabled(UINT nID) const {
  if (!m_pDoc) return false;
  // Tested ahead of the run state because visibility may be changed during a run, as in
  // RunCommand.
  if (nID == ID_GEOM_SHOW_ONLY || nID == ID_GEOM_SHOW_ALL) return true;
  if (IsRunning()) return false;
  if (std::find(std::begin(kSelectionCommands), std::end(kSelectionCommands), nID) != std::end(kSelectionCommands))
    return GetSelectedCount() > 0;
  if (nID == ID_EDIT_UNDO) {
    const CGeometry* g = GetSelectedGeometry();
    return g && m_pDoc->HasUndoStep(g);
  }
  // Cut, copy, paste and delete stay enabled without a selection. Paste needs none, and the others
  // report an empty one themselves.
  return true;
}

// The handlers below use m_pDoc without testing it, so they rely on being called through here.
// Keys and the popup menu come here without asking IsCommandEnabled, which is why the run state is
// tested again.
void CGeomView::RunCommand(UINT nID) {
  if (!m_pDoc) return;
  // Showing and hiding goes on during a run; the rest waits for its end.
  if (IsRunning() && nID != ID_GEOM_SHOW_ONLY && nID != ID_GEOM_SHOW_ALL) return;
  switch (nID) {
    case ID_EDIT_UNDO: OnEditUndo(); break;
    case ID_EDIT_CUT: OnEditCut(); break;
    case ID_EDIT_COPY: OnEditCopy(); break;
    case ID_EDIT_PASTE: OnEditPaste(); break;
    case ID_EDIT_DELETE:
      DeleteSelected(false);
      m_pDoc->SetModifiedFlag();
      break;
    case ID_GEOM_DIRECTION:
      if (CGeometry* g = GetSelectedGeometry()) m_pDoc->ReverseGeometryDirection(g);
      break;
    case ID_GEOM_WORK_SURFACE: EditSelectedLevel(true); break;
    case ID_GEOM_DEPTH: EditSelectedLevel(false); break;
    case ID_GEOM_EDIT: EditSelectedExternally(); break;
    case ID_GEOM_RENAME: RenameSelected(); break;
    case ID_GEOM_SHOW_ONLY: ShowOnly(true); break;
    case ID_GEOM_SHOW_ALL: ShowOnly(false); break;
    default: break;
  }
}

// The rows are rebuilt only if the document really took a step back, so a refused undo keeps the
// selection.
void CGeomView::OnEditUndo() {
  CGeometry* g = GetSelectedGeometry();
  if (g && m_pDoc->UndoGeometry(g)) RebuildRows();
}

// Returns TRUE only once the block is on the clipboard; OnEditCut decides by this whether anything
// may be deleted.
BOOL CGeomView::OnEditCopy() {
  m_pDoc->SetModifiedFlag();
  const std::vector<int> rows = GetSelectedRows();
  if (rows.empty()) {
    ShowErrorMessage(IDS_GEOM_NOTHING_SELECTED);
    return FALSE;
  }
  std::vector<std::unique_ptr<CGeometry>> copies;
  std::vector<CGeometry*> geometries;
  for (int row : rows) {
    const CGeometry* g = GetRowGeometry(row);
    if (!g) continue;
    // The copy takes the new name, so the geometry in the document keeps its own. The copies
    // vector owns the objects, while geometries merely points at them, and both must last until
    // the block is stored.
    auto copy = std::make_unique<CGeometry>(*g);
    copy->m_strName = CString::Formatted("Copy of %s", g->m_strName.GetString());
    geometries.push_back(copy.get());
    copies.push_back(std::move(copy));
  }
  if (geometries.empty()) return FALSE;
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(kOpenClipboardFailed);
    return FALSE;
  }
  const bool stored = clipboard.SetData(GetGeometryFormat(), StoreGeometryBlock(geometries));
  clipboard.Close();
  return stored ? TRUE : FALSE;
}

void CGeomView::OnEditCut() {
  // Only what is safe on the clipboard leaves the document.
  if (!OnEditCopy()) return;
  // Quiet mode asks nothing, since the geometries can be pasted back. They return with the "Copy
  // of" prefix that OnEditCopy gave them.
  DeleteSelected(true);
  m_pDoc->SetModifiedFlag();
  m_pDoc->UpdateAllViews(nullptr, HINT_GEOM_CUT);
}

void CGeomView::OnEditPaste() {
  m_pDoc->SetModifiedFlag();
  if (GetSelectedCount() > 1) {
    ShowErrorMessage(IDS_GEOM_TOO_MANY_SELECTED);
    return;
  }
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(kOpenClipboardFailed);
    return;
  }
  // The data is taken into a local string and the clipboard closed before decoding or any further
  // message box, so other programs are not locked out meanwhile.
  std::string block;
  const bool found = clipboard.GetData(GetGeometryFormat(), block);
  clipboard.Close();
  if (!found) {
    AfxMessageBox(kClipboardEmpty);
    return;
  }
  std::vector<std::unique_ptr<CGeometry>> pasted;
  // The whole block is decoded before the document receives anything, so a block that fails
  // halfway adds no geometry.
  try {
    pasted = LoadGeometryBlock(block);
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, "Clipboard_data", TRUE);
    return;
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, "Clipboard_data", TRUE);
    return;
  }
  // release hands each geometry over to the document; the vector is left with null pointers and
  // deletes nothing.
  for (auto& g : pasted) m_pDoc->AddGeometry(g.release());
  RebuildRows();
  RefreshRows();
  m_pDoc->UpdateAllViews(nullptr, HINT_DOC_CHANGED);
}

// With bQuiet the method neither asks for confirmation nor reports an empty selection.
void CGeomView::DeleteSelected(bool bQuiet) {
  const std::vector<int> rows = GetSelectedRows();
  if (rows.empty()) {
    if (!bQuiet) ErrorMessageBox("No items have been selected");
    return;
  }
  CDeleteQuestions questions(m_pDoc, IDS_GEOM_DELETE, rows.size());
  bool deleted = false;
  // Working from the bottom up keeps the remaining row numbers and indices valid. With rows 1 and
  // 3 selected, 3 goes first and row 1 still names index 1; the other way round, the old row 3
  // would have moved to 2. A geometry the user declines to delete is skipped, and the loop goes
  // on.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    CGeometry* g = GetRowGeometry(*it);
    if (!g || (!bQuiet && !questions.Ask(g->m_strName.GetString()))) continue;
    m_pDoc->RemoveGeometryObject(g);
    DeleteItem(*it);
    m_pDoc->SetModifiedFlag();
    deleted = true;
  }
  // The rows below a deleted geometry named the place after it.
  if (deleted) RefreshRows();
}

void CGeomView::EditSelectedLevel(bool bSurface) {
  CGeometry* g = GetSelectedGeometry();
  if (!g) return;
  // The reference lets the document's dialog write into the geometry directly, so nothing has to
  // be copied back after a change.
  double& value = bSurface ? g->m_dWorkSurface : g->m_dDepth;
  const BOOL changed = bSurface ? m_pDoc->EditGeometryLevel(value) : m_pDoc->EditGeometryDepth(value);
  // A new level is a change of the document like any other.
  if (!changed) return;
  m_pDoc->SetModifiedFlag();
  m_pDoc->UpdateAllViews(nullptr, HINT_DOC_CHANGED);
}

void CGeomView::EditSelectedExternally() {
  CGeometry* g = GetSelectedGeometry();
  if (!g) return;
  m_pDoc->EditGeometryInEditor(g);
  m_pDoc->UpdateAllViews(nullptr, HINT_DOC_CHANGED);
  // Besides keeping the order, this marks the document modified and refreshes the rows, so a name
  // or kind changed in the editor shows up.
  WriteOrderToDocument();
}

// The dialog works on its own copy of the name, and the geometry gets it only on OK. The new text
// reaches the row through the refresh inside WriteOrderToDocument.
void CGeomView::RenameSelected() {
  CGeometry* g = GetSelectedGeometry();
  if (!g) return;
  CRenameDlgFields f;
  f.strName = g->m_strName;
  if (RunNcDialog(m_pDoc, f) != NC_DIALOG_OK) return;
  g->m_strName = f.strName;
  WriteOrderToDocument();
  m_pDoc->SetModifiedFlag();
  m_pDoc->UpdateAllViews(nullptr, HINT_DOC_CHANGED);
}

void CGeomView::ShowOnly(bool bSelectedOnly) {
  CGeometry* selected = GetSelectedGeometry();
  if (!selected) return;
  // When all are to be shown the first test is true for every geometry; otherwise just the
  // selected one passes. With B selected out of A, B, C, A and C are hidden.
  for (int i = 0; i < m_pDoc->GetGeometryCount(); ++i)
    if (CGeometry* g = m_pDoc->GetGeometryAt(i)) g->SetVisible(!bSelectedOnly || g == selected);
  // The message carries a bare pointer to the text, so this copy has to live until
  // SendToDescendants returns.
  const CString name = selected->m_strName;
  // Called here for its refresh, which redraws the state images; it also marks the document
  // modified.
  WriteOrderToDocument();
  GetOmbrixShell().SendToDescendants(WM_SHOW_GEOMETRY, bSelectedOnly ? reinterpret_cast<WPARAM>(name.GetString()) : 0,
                                     0);
}

// ---------------------------------------------------------------------------
// Mouse and keys

void CGeomView::ToggleVisibility(int nRow) {
  CGeometry* g = GetRowGeometry(nRow);
  if (!g) return;
  g->SetVisible(!g->IsVisible());
  // Only this row's state image has changed, so a full refresh is not needed.
  SetItemState(nRow, INDEXTOSTATEIMAGEMASK(g->IsVisible() ? kStateVisible : kStateHidden), LVIS_STATEIMAGEMASK);
  CHint hint(g);
  // The observer is passed as the sender, as this pane's row is already up to date. The hint lives
  // on the stack and is valid only during the call.
  m_pDoc->UpdateAllViews(&m_observer, HINT_GEOM_VISIBILITY, &hint);
}

void CGeomView::ClickRow(int nRow, POINT point) {
  if (IsRunning() || !m_pDoc) return;
  UINT flags = 0;
  // The hit test must find the same row and its state icon, so a click on the name selects without
  // switching visibility. A click on the icon toggles first and then goes on to make the row
  // current.
  if (nRow >= 0 && HitTest(point, &flags) == nRow && (flags & LVHT_ONITEMSTATEICON)) ToggleVisibility(nRow);
  if (nRow < 0 || nRow >= GetItemCount()) return;
  const int index = static_cast<int>(GetItemData(nRow));
  m_pDoc->SetCurrentItem(PositionOf(*m_pDoc, index));
  if (const CGeometry* g = GetRowGeometry(nRow)) {
    const CString name = g->m_strName;
    GetOmbrixShell().SendToDescendants(WM_SHOW_GEOMETRY, reinterpret_cast<WPARAM>(name.GetString()), 0);
  }
}

void CGeomView::BeginDrag(int nRow) {
  if (IsRunning() || nRow < 0 || nRow >= GetItemCount()) return;
  m_bDragging = true;
  m_nDragRow = nRow;
  // No row is hot yet, so the first DragTo is not mistaken for a repeat.
  m_nHotRow = -1;
  // The capture keeps moves and the release coming here when the pointer leaves the pane; Drop
  // gives it back.
  SetCapture();
}

void CGeomView::DragTo(POINT point) {
  if (!m_bDragging) return;
  const int row = HitTest(point);
  // Moves within one row end here. After a swap the dragged row lies under the pointer, so it is
  // not moved again until the pointer reaches another row.
  if (row == m_nHotRow) return;
  m_nHotRow = row;
  if (row < 0 || row == m_nDragRow) return;
  // The dragged row moves to the row under the pointer, its place and
  // states with it.
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  item.iItem = m_nDragRow;
  item.stateMask = 0xFFFF;
  if (!GetItem(item)) return;
  // The target number is used unchanged after the deletion. Dragging row 0 to 2 in A, B, C leaves
  // B, C, and inserting at 2 gives B, C, A; dragging row 2 to 0 gives C, A, B. The item data
  // travels along, so the document's list can wait until Drop.
  DeleteItem(m_nDragRow);
  item.iItem = row;
  InsertItem(item);
  SetItem(item);
  m_nDragRow = row;
}

void CGeomView::Drop() {
  if (!m_bDragging) return;
  m_bDragging = false;
  ClearRowMarks(*this);
  // Until now only the rows were moved; this is where the document takes over their order. No
  // refresh may come before it, as that would overwrite the indices that record the move.
  WriteOrderToDocument();
  m_nDragRow = -1;
  m_nHotRow = -1;
  ReleaseCapture();
}

void CGeomView::MouseMoved(POINT point) {
  m_ptMouse = point;
  ShowTip();
  DragTo(point);
}

void CGeomView::ShowTip() { ShowListPaneTip(*this, m_pFrame, m_ptMouse, IDS_GEOM_TIP); }

void CGeomView::ShowContextMenu(POINT point) {
  if (GetSelectedCount() == 0 || !m_pDoc) return;
  const CGeometry* selected = GetSelectedGeometry();
  std::vector<CMenuItem> items;
  // Only Undo is greyed here. Other entries look enabled even during a run, and RunCommand then
  // ignores those that must wait.
  for (const MenuEntry& entry : kMenu)
    items.push_back({entry.id, entry.text,
                     entry.id != ID_EDIT_UNDO || (selected && m_pDoc->HasUndoStep(selected))});
  POINT screen = point;
  ClientToScreen(&screen);
  // Zero means that the menu was closed without a choice, which is why no command may have that
  // id.
  if (const UINT chosen = TrackMenu(items, screen)) RunCommand(chosen);
}

UINT CGeomView::TrackMenu(const std::vector<CMenuItem>& items, POINT screenPoint) {
  std::vector<CPopupCommand> rows;
  for (const CMenuItem& item : items) {
    // The mnemonic marks go; a doubled one stands for itself.
    QString text = QString::fromUtf8(item.text.GetString());
    // A doubled ampersand is parked as \x01 while the single ones are removed. "Wy&tnij" becomes
    // "Wytnij", and "A && B" becomes "A & B".
    text.replace("&&", "\x01").replace('&', "").replace('\x01', '&');
    rows.push_back({item.id, text, item.enabled, item.id == 0});
  }
  return TrackPopupCommands(GetSafeHwnd(), rows, screenPoint);
}

BOOL CGeomView::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  if (nm.code == NM_CLICK) {
    const auto& activate = reinterpret_cast<NMITEMACTIVATE&>(nm);
    ClickRow(activate.iItem, activate.ptAction);
    *pResult = 0;
    return TRUE;
  }
  return CListView::OnNotifyReflect(nm, pResult);
}

bool CGeomView::OnWidgetEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const POINT point = MouseEventPoint(*mouse);
      // The event is consumed, so the list's own handling does not see the right press and the
      // menu works on the selection as it stood.
      if (mouse->button() == Qt::RightButton) {
        ShowContextMenu(point);
        return true;
      }
      // The press is only remembered here, and the base class still gets it for selecting. It
      // becomes a drag once DragRow answers a later move with a row.
      if (mouse->button() == Qt::LeftButton && !IsRunning()) m_press.Press(point, HitTest(point));
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!m_bDragging)
        if (const int row = m_press.DragRow(*mouse); row >= 0) BeginDrag(row);
      MouseMoved(MouseEventPoint(*mouse));
      // During a drag the base class must not see the moves, or its own mouse handling would
      // interfere.
      if (m_bDragging) return true;
      break;
    }
    case QEvent::MouseButtonRelease:
      // Any release forgets the press, so a later move cannot start a drag from it. Dropping is
      // left to the left button.
      m_press.Clear();
      if (m_bDragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Drop();
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      UINT command = 0;
      switch (key) {
        case Qt::Key_Backspace: command = ID_EDIT_UNDO; break;
        case Qt::Key_Insert: command = ID_EDIT_PASTE; break;
        // The Delete key cuts: the geometries go to the clipboard and no question is asked, unlike
        // ID_EDIT_DELETE, which confirms and stores nothing.
        case Qt::Key_Delete: command = ID_EDIT_CUT; break;
        default: break;
      }
      if (!command) break;
      RunCommand(command);
      return true;
    }
    default: break;
  }
  return CListView::OnWidgetEvent(event);
}

// ---------------------------------------------------------------------------

void ShowGeometryManager(COmbrixDoc& doc) {
  CGeometryDlgFields fields;
  RunNcDialog(&doc, fields);
  // Panes handle this by rebuilding their rows, so an unchanged list sends nothing and selections
  // survive.
  if (fields.bListChanged) GetOmbrixShell().SendToDescendants(CGeomView::WM_GEOMETRY_CHANGED, 1, 0);
}

void RegisterGeomView() {
  static const bool registered = [] {
    CRuntimeClass::Register({RUNTIME_CLASS(CGeomView)});
    return true;
  }();
  (void)registered;
}
