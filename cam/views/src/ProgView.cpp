/*
 * Shows the program rows in a list control and turns menu commands, keys and mouse actions into
 * calls on CProgRows. A command usually reads the selection from the control with PullSelection,
 * sets the busy flag, lets the rows do the work and writes the result back with PushRows. The rows
 * exist only while a document is set, and the handlers refuse to edit while a program is running.
 * Changes made elsewhere arrive as document hints in OnUpdate. Dragging reorders the rows at once,
 * but the program list follows only at the drop.
 */
#include "views/ProgView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/Clipboard.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/NcData.h"
#include "model/RunFlags.h"
#include "norvatui/ListCtrlPrintJob.h"
#include "views/ChoiceDlgs.h"
#include "views/ListPane.h"
#include "views/OmbrixPrint.h"
#include "views/OmbrixView.h"
#include "views/OperationIcons.h"
#include "views/RowListInput.h"

namespace {
// Marks the rows as carrying out a command for the length of a scope.
class CBusy {
 public:
  // The earlier value is kept so that scopes can nest. OnEditCut calls DeleteSelection inside its
  // own scope, and the inner one must leave the flag set when it ends.
  explicit CBusy(bool& busy) : m_busy(busy), m_was(busy) { m_busy = true; }
  ~CBusy() { m_busy = m_was; }
  CBusy(const CBusy&) = delete;
  CBusy& operator=(const CBusy&) = delete;

 private:
  bool& m_busy;
  bool m_was;
};

void RegisterProgViewStrings() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "34002 \"Operacje programu\"\n"
        "34400 \"Anuluj\"\n"
        "34401 \"Kopiuj\\tCtrl+C\"\n"
        "34402 \"Wytnij\\tCtrl+X\"\n"
        "34403 \"Usuń\"\n"
        "34404 \"Wyłącz\"\n"
        "34405 \"Włącz\"\n"
        "34407 \"Expand\"\n"
        "34408 \"Wklej\\tCtrl+V\"\n"
        "34627 \"Wymienione są tutaj polecenia programu NC.\\n\\nKliknij dwukrotnie na wpis, aby go edytować, Za "
        "pomocą myszki przeciągniesz wpisy, aby ponownie móc uporządkować listę\\nUżyj opcji Wytnij i Wklej, aby "
        "powielić wpisy\\nKliknij prawym przyciskiem myszy, aby zobaczyć więcej opcji\"\n"
        "34768 \"Windows error : Cannot track popup menu.\"\n"
        "34769 \"Windows error : Cannot create popup menu.\"\n");
    return true;
  }();
  (void)registered;
}

CString LoadText(UINT id) { return LoadResString(id); }

// The context menu: (command, string), 0 a separator.
constexpr std::pair<UINT, UINT> kMenu[] = {
    {CProgView::ID_PROG_CUT, 34402},     {CProgView::ID_PROG_COPY, 34401},   {CProgView::ID_PROG_PASTE, 34408},
    {CProgView::ID_PROG_DELETE, 34403},  {0, 0},                              {CProgView::ID_PROG_ENABLE, 34405},
    {CProgView::ID_PROG_DISABLE, 34404}, {CProgView::ID_PROG_EXPAND, 34407}, {0, 0},
    {CProgView::ID_PROG_CANCEL, 34400},
};

// Each of these gets a handler and an enable check in the constructor. A command missing here
// would not be reachable through the command map, even if RunCommand has a case for it.
constexpr UINT kCommands[] = {
    CProgView::ID_EDIT_COPY,   CProgView::ID_PROG_COPY,    CProgView::ID_EDIT_CUT,     CProgView::ID_PROG_CUT,
    CProgView::ID_EDIT_PASTE,  CProgView::ID_PROG_PASTE,   CProgView::ID_EDIT_DELETE_OPERATION,
    CProgView::ID_PROG_DELETE, CProgView::ID_PROG_ENABLE,  CProgView::ID_PROG_DISABLE, CProgView::ID_PROG_EXECUTE,
    CProgView::ID_PROG_EXPAND, CProgView::ID_PROG_CANCEL,  CProgView::ID_FILE_PRINT,
};
}  // namespace

CProgView::CProgView() {
  RegisterProgViewStrings();
  GetOperationsFormat();
  for (UINT id : kCommands) {
    // The id is captured by value, since the loop variable is gone by the time a command arrives.
    MapCommand(id, [this, id] { RunCommand(id); });
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) { pCmdUI->Enable(IsCommandEnabled(id)); });
  }
}

CProgView::~CProgView() {
  // The rows must still exist here, because they know which clipboard block is theirs.
  if (m_pRows) m_pRows->ReleaseClipboard();
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
}

BOOL CProgView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The base class has to create the window first, as the mouse tracking below needs its widget.
  if (!CListViewEx::Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, rect, pParentWnd, nID)) return FALSE;
  // Moves without a button pressed keep the tip up to date.
  GetSafeHwnd()->setMouseTracking(true);
  return TRUE;
}

// Moves the observer from the old document to the new one. The rows refer to one document for
// their whole life, so they are replaced too, and they stay empty until OnInitialUpdate fills
// them. A null document leaves the view without rows, which the handlers test for.
void CProgView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  m_pRows.reset();
  if (!m_pDoc) return;
  m_pDoc->AddView(&m_observer);
  m_pRows = std::make_unique<CProgRows>(*m_pDoc);
  // Lets the rows ask their question through a dialog of this view without knowing about windows.
  m_pRows->m_askYesNoAll = [this](const CString& text) { return AskYesNoAll(text); };
}

// A pending cancel counts as running too, so editing stays locked until both flags are back to
// zero.
bool CProgView::IsRunning() const { return g_Running != 0 || g_UserCancel != 0; }

// ---------------------------------------------------------------------------
// Rows

void CProgView::OnInitialUpdate() {
  if (!m_pRows) return;
  // The image lists are created on the first call and reused when the view is initialised again.
  if (!m_ilSmall.IsCreated()) CreateOperationIcons(m_ilSmall);
  if (!m_ilState.IsCreated()) CreateCheckStates(m_ilState);
  PrepareListPane(*this, m_ilSmall, m_ilState, LoadText(IDS_PROG_COLUMN).GetString(), kColumnWidth);
  m_pDoc->SetInsertPoint(FALSE, nullptr);
  m_pRows->Fill();
  PushRows();
}

void CProgView::PullSelection() {
  // While the rows carry out a command they hold the selection; hints sent
  // meanwhile must not read it back from a list that is not yet updated.
  if (!m_pRows || m_bBusy) return;
  auto& rows = m_pRows->Rows();
  // Stops at the shorter of the two, since rows and control can differ in length between a change
  // and the next PushRows.
  for (int i = 0; i < static_cast<int>(rows.size()) && i < GetItemCount(); ++i)
    rows[static_cast<size_t>(i)].selected = GetItemState(i, LVIS_SELECTED) != 0;
}

// Makes the control match the rows: surplus items are deleted from the end, existing ones
// overwritten and the rest inserted. It also writes the selection, so a caller that has not pulled
// it first would undo what the user has just selected.
void CProgView::PushRows() {
  if (!m_pRows) return;
  const auto& rows = m_pRows->Rows();
  const int count = static_cast<int>(rows.size());
  // The column is removed when the document's contents are deleted, so it has to come back with
  // the first new row.
  if (GetColumnCount() == 0 && count > 0) InsertColumn(0, LoadText(IDS_PROG_COLUMN), LVCFMT_LEFT, kColumnWidth);
  while (GetItemCount() > count) DeleteItem(GetItemCount() - 1);
  SetItemCountEx(count);
  for (int i = 0; i < count; ++i) {
    const CProgRow& row = rows[static_cast<size_t>(i)];
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.text = row.text;
    item.iImage = row.image;
    item.lParam = reinterpret_cast<LPARAM>(row.pos);
    item.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(row.state)) | (row.selected ? LVIS_SELECTED : 0u) |
                 (m_bDragging && i == m_nDragRow ? LVIS_DROPHILITED : 0u);
    // Naming all three state groups makes the control clear those missing from the state above,
    // such as the highlight on a row that is no longer being dragged.
    item.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_DROPHILITED;
    if (i < GetItemCount()) SetItem(item);
    else InsertItem(item);
  }
}

void CProgView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint) {
  if (!m_pRows || lHint < 11 || lHint > 102) return;
  auto* hint = dynamic_cast<CHint*>(pHint);
  // Printing is dealt with before anything else because its margins come in a different hint
  // class, and it changes no rows.
  if (lHint == HINT_PROG_PRINT) {
    if (auto* margins = dynamic_cast<CPrintMarginsHint*>(pHint)) PrintList(1, &margins->m_rect);
    return;
  }
  // The rows may be rebuilt by the hint and keep their selected flags, so those must match the
  // control beforehand.
  PullSelection();
  if (!m_pRows->OnUpdate(lHint, hint)) return;
  if (lHint == HINT_DOC_DELETE_CONTENTS) {
    DeleteAllItems();
    DeleteColumn(0);
    return;
  }
  // This hint is a question whose answer is already in the hint object, so there is nothing to
  // draw.
  if (lHint == HINT_PROG_SELECTED) return;
  PushRows();
  int visible = -1;
  if (lHint == HINT_PROG_APPENDED || lHint == HINT_PROG_INSERTED) visible = GetItemCount() - 1;
  // A position that is not among the rows gives -1, and the list then does not scroll.
  if ((lHint == HINT_DOC_NEW_CURRENT || lHint == HINT_PROG_STOPPED_AT) && hint)
    visible = m_pRows->FindRow(static_cast<POSITION>(hint->First<void>()));
  if (visible >= 0) EnsureVisible(visible, FALSE);
}

// ---------------------------------------------------------------------------
// Commands

bool CProgView::IsCommandEnabled(UINT nID) const {
  if (IsRunning() || !m_pRows) return false;
  switch (nID) {
    case ID_EDIT_COPY:
    case ID_PROG_COPY:
    case ID_EDIT_CUT:
    case ID_PROG_CUT:
    case ID_EDIT_DELETE_OPERATION:
    case ID_PROG_DELETE: return GetSelectedCount() > 0;
    case ID_EDIT_PASTE:
    case ID_PROG_PASTE: return CClipboard::IsFormatAvailable(GetOperationsFormat());
    default: return true;
  }
}

void CProgView::RunCommand(UINT nID) {
  // Copy, cut and delete go ahead even if the check refuses them, so that an empty selection leads
  // to the message that nothing is selected. Their handlers test again for a running program.
  if (!IsCommandEnabled(nID) && nID != ID_EDIT_COPY && nID != ID_PROG_COPY && nID != ID_EDIT_CUT &&
      nID != ID_PROG_CUT && nID != ID_EDIT_DELETE_OPERATION && nID != ID_PROG_DELETE)
    return;
  switch (nID) {
    case ID_EDIT_COPY:
    case ID_PROG_COPY: OnEditCopy(); break;
    case ID_EDIT_CUT:
    case ID_PROG_CUT: OnEditCut(); break;
    case ID_EDIT_PASTE:
    case ID_PROG_PASTE: OnEditPaste(); break;
    case ID_EDIT_DELETE_OPERATION:
    case ID_PROG_DELETE: DeleteSelection(); break;
    case ID_PROG_ENABLE: SetSelectionEnabled(TRUE); break;
    case ID_PROG_DISABLE: SetSelectionEnabled(FALSE); break;
    case ID_PROG_EXECUTE: OnExecuteSelection(); break;
    case ID_PROG_EXPAND: OnExpandMacros(); break;
    case ID_FILE_PRINT: OnFilePrint(); break;
    default: break;
  }
}

void CProgView::OnEditCopy() {
  if (IsRunning() || !m_pRows) return;
  // The selection has to be read before the busy flag is set, because PullSelection returns at
  // once while it is on. The other command handlers keep the same order.
  PullSelection();
  const CBusy busy(m_bBusy);
  CopyOperations(*m_pRows);
}

void CProgView::OnEditCut() {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  const CBusy busy(m_bBusy);
  // DeleteSelection cannot pull the selection again while this scope is busy, so it works on the
  // same selection that was copied.
  if (CopyOperations(*m_pRows)) DeleteSelection();
}

void CProgView::OnEditPaste() {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  const CBusy busy(m_bBusy);
  // Zero or -1 means that no row was added, so the control is left as it is.
  if (PasteOperations(*m_pRows) > 0) PushRows();
}

void CProgView::DeleteSelection() {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  const CBusy busy(m_bBusy);
  m_pRows->DeleteSelection();
  PushRows();
}

void CProgView::SetSelectionEnabled(BOOL bEnabled) {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  const CBusy busy(m_bBusy);
  m_pRows->SetSelectionEnabled(bEnabled);
  PushRows();
}

void CProgView::OnExecuteSelection() {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  // Hints that arrive while the range is being handled still update the rows, but they do not read
  // the selection back from the control.
  const CBusy busy(m_bBusy);
  m_pRows->ExecuteSelection();
}

void CProgView::OnExpandMacros() {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  const CBusy busy(m_bBusy);
  if (m_pRows->ExpandMacros()) PushRows();
}

void CProgView::ToggleInsertBefore() {
  if (IsRunning() || !m_pRows) return;
  PullSelection();
  const CBusy busy(m_bBusy);
  m_pRows->ToggleInsertBefore();
}

void CProgView::OnStateDialog() {
  if (IsRunning() || !m_pRows || GetSelectedCount() == 0) return;
  const int state = AskState();
  // Only 0 and 1 are taken as disable and enable, and any other result of the dialog changes
  // nothing.
  if (state == 0 || state == 1) SetSelectionEnabled(state);
}

int CProgView::AskYesNoAll(const CString& text) { return CYesNoAllDlg(text, this).DoModal(); }

int CProgView::AskState() { return CStateDlg(this).Ask(); }

void CProgView::OnFilePrint() { PrintList(0, nullptr); }

// Called with mode 0 and no margins from the print command, and with mode 1 and the hint's margins
// from OnUpdate. If a print file name is set, the job gets it as its output.
void CProgView::PrintList(int nMode, const RECT* pMargins) {
  if (!m_pDoc) return;
  CListCtrlPrintJob job(this, nMode, m_pDoc->GetTitle().GetString());
  if (pMargins) job.SetPageSetupMargins(*pMargins);
  if (!m_strPrintFile.IsEmpty()) job.SetOutputFile(m_strPrintFile.GetString());
  job.Print();
}

// ---------------------------------------------------------------------------
// Mouse and keys

bool CProgView::ClickCheck(POINT point) {
  if (IsRunning() || !m_pRows) return false;
  UINT flags = 0;
  const int row = HitTest(point, &flags);
  if (row < 0 || !(flags & LVHT_ONITEMSTATEICON)) return false;
  PullSelection();
  m_pRows->ToggleEnabled(row);
  PushRows();
  return true;
}

// Lets the user edit a clone, so the original operation is not touched by an edit that is given
// up. Any result other than 1 leaves the row as it was.
void CProgView::EditRow(int nRow) {
  if (IsRunning() || !m_pRows || !m_pDoc) return;
  CNC_Data* operation = m_pRows->GetOperation(nRow);
  if (!operation) return;
  const POSITION pos = m_pRows->Rows()[static_cast<size_t>(nRow)].pos;
  m_pDoc->SetCurrentItem(pos);
  CNC_Data* copy = operation->Clone();
  if (!copy) return;
  m_pDoc->SetPendingOperation(copy, operation);
  if (m_pDoc->EditPendingOperation() != 1) return;
  PullSelection();
  CProgRow& row = m_pRows->Rows()[static_cast<size_t>(nRow)];
  const bool selected = row.selected;
  // BuildRow fetches the operation from the list again through its position instead of relying on
  // the pointer held from before the edit. The selected flag is carried over because BuildRow does
  // not set it.
  row = m_pRows->BuildRow(nRow, pos);
  row.selected = selected;
  m_pDoc->SetModifiedFlag();
  m_pDoc->SetCurrentItem(pos);
  PushRows();
}

void CProgView::BeginDrag(int nRow) {
  if (IsRunning() || !m_pRows || nRow < 0 || nRow >= GetItemCount()) return;
  PullSelection();
  m_bDragging = true;
  m_nDragRow = nRow;
  // No row counts as visited yet, so the first DragTo over a row is not mistaken for a repeat.
  m_nHotRow = -1;
  SetCapture();
}

void CProgView::DragTo(POINT point) {
  if (!m_bDragging) return;
  const int row = HitTest(point);
  // Mouse moves within the same row end here, so the row is moved once for each row it enters.
  if (row == m_nHotRow) return;
  m_nHotRow = row;
  if (row < 0 || row == m_nDragRow) return;
  PullSelection();
  m_pRows->MoveRow(m_nDragRow, row);
  // The dragged row now sits at the new index, and the next move has to start from there.
  m_nDragRow = row;
  PushRows();
}

void CProgView::Drop() {
  if (!m_bDragging) return;
  // Cleared before PushRows, which would otherwise highlight the dragged row again.
  m_bDragging = false;
  ClearRowMarks(*this);
  for (CProgRow& row : m_pRows->Rows()) row.selected = false;
  // Up to this point the drag has changed only the rows, and here the program list takes over
  // their order.
  m_pRows->CommitOrder();
  PushRows();
  m_nDragRow = -1;
  m_nHotRow = -1;
  ReleaseCapture();
}

void CProgView::ShowTip() { ShowListPaneTip(*this, m_pFrame, m_ptMouse, IDS_PROG_LIST_TIP); }

void CProgView::ShowContextMenu(POINT point) {
  if (IsRunning()) return;
  std::vector<std::pair<UINT, CString>> items;
  for (const auto& [command, text] : kMenu) items.emplace_back(command, text ? LoadText(text) : CString());
  POINT screen = point;
  ClientToScreen(&screen);
  const int chosen = TrackMenu(items, screen);
  // A negative result means that the menu could not be shown, zero that nothing was chosen.
  if (chosen < 0) {
    ShowErrorMessage(IDS_PROG_MENU_TRACK);
    return;
  }
  if (chosen > 0) RunCommand(static_cast<UINT>(chosen));
}

int CProgView::TrackMenu(const std::vector<std::pair<UINT, CString>>& items, POINT screenPoint) {
  std::vector<CPopupCommand> rows;
  for (const auto& [command, text] : items)
    rows.push_back({command, QString::fromUtf8(text.GetString()),
                    command != 0 && (command == ID_PROG_CANCEL || IsCommandEnabled(command)), command == 0});
  return static_cast<int>(TrackPopupCommands(GetSafeHwnd(), rows, screenPoint));
}

void CProgView::OnSize(UINT nType, int cx, int cy) {
  CListViewEx::OnSize(nType, cx, cy);
  ShowTip();
}

BOOL CProgView::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  if (nm.code == NM_DBLCLK) {
    const auto& activate = reinterpret_cast<NMITEMACTIVATE&>(nm);
    // A double click below the last row carries a negative index. It is still reported as handled.
    if (activate.iItem >= 0) EditRow(activate.iItem);
    *pResult = 0;
    return TRUE;
  }
  return CListViewEx::OnNotifyReflect(nm, pResult);
}

// Returning true keeps an event from the base class. Plain clicks, moves without a drag and other
// keys are passed on, so the control does its normal selecting.
bool CProgView::OnWidgetEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const POINT point = MouseEventPoint(*mouse);
      if (mouse->button() == Qt::RightButton) {
        ShowContextMenu(point);
        return true;
      }
      if (mouse->button() != Qt::LeftButton) break;
      if (IsRunning()) return true;
      // The check mark is tested before the press is recorded, as a recorded press can later turn
      // into a drag.
      if (ClickCheck(point)) return true;
      m_press.Press(point, HitTest(point));
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const POINT point = MouseEventPoint(*mouse);
      if (m_bDragging) {
        DragTo(point);
        return true;
      }
      // The recorded press decides whether this move starts a drag, and the same move is then used
      // as the first step of it.
      if (const int row = m_press.DragRow(*mouse); row >= 0) {
        BeginDrag(row);
        DragTo(point);
        return true;
      }
      m_ptMouse = point;
      ShowTip();
      break;
    }
    case QEvent::MouseButtonRelease:
      // Forgotten on every release, so that a later move cannot start a drag from an old press.
      m_press.Clear();
      if (m_bDragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Drop();
        return true;
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (IsRunning()) return true;
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Insert && key != Qt::Key_Delete) break;
      if (key == Qt::Key_Insert) ToggleInsertBefore();
      else DeleteSelection();
      return true;
    }
    default: break;
  }
  return CListViewEx::OnWidgetEvent(event);
}
