/*
 * Shows the program's operations as children of one root item in a tree and lets the user enable,
 * edit and reorder them. The data of an operation item is the POSITION of its list node, while a
 * root carries a fixed marker instead, and ClassifyItem tells them apart. Document hints either
 * update single items or fill the tree again. Clicks and the start of a drag arrive as
 * notifications, and the rest of a drag runs through OnMouseMove and OnLButtonUp.
 */
#include "views/ProgramTreeView.h"

#include <QApplication>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/Clipboard.h"
#include "core/StringTable.h"
#include "gui/ListCtrl.h"
#include "model/NcData.h"
#include "model/RunFlags.h"
#include "views/OmbrixView.h"
#include "views/OperationIcons.h"
#include "views/ProgRows.h"

namespace {
void RegisterTreeStrings() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added =
        AppStringTable().AddResource("34001 \"Definicje narzędzi\"\n34002 \"Operacje programu\"\n");
    return true;
  }();
  (void)registered;
}
}  // namespace

CProgramTreeView::CProgramTreeView() {
  RegisterTreeStrings();
  m_cfOperations = CClipboard::RegisterFormat("Tessaly CAM V11");
}

CProgramTreeView::~CProgramTreeView() {
  // Takes down the picture of a drag that may still be going on when the view is destroyed.
  EndDragImage();
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
}

BOOL CProgramTreeView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CTreeView::Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                               TVS_TRACKSELECT,
                           rect, pParentWnd, nID);
}

// Only moves the observer to the new document. The items come with OnInitialUpdate, so until then
// the tree may still show the old ones.
void CProgramTreeView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

bool CProgramTreeView::IsRunning() const { return g_Running != 0 || g_UserCancel != 0; }

// The item's own data is checked for the root markers first. For other items the parents are
// followed upwards, so an item at any depth below the program root counts as an operation.
int CProgramTreeView::ClassifyItem(HTREEITEM hItem) const {
  if (!hItem) return kOther;
  if (GetItemData(hItem) == kToolsRoot) return kToolsRootItem;
  if (GetItemData(hItem) == kProgramRoot) return kProgramRootItem;
  for (HTREEITEM up = GetParentItem(hItem); up; up = GetParentItem(up)) {
    if (GetItemData(up) == kToolsRoot) return kToolItem;
    if (GetItemData(up) == kProgramRoot) return kOperationItem;
  }
  return kOther;
}

// Returns null while the tree has no program root, for example after the document's contents were
// deleted. OnUpdate then skips appending and refilling until OnInitialUpdate builds the root
// again.
HTREEITEM CProgramTreeView::GetProgramRoot() const {
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
    if (GetItemData(item) == kProgramRoot) return item;
  return nullptr;
}

HTREEITEM CProgramTreeView::FindOperationItem(POSITION pos) const {
  if (!pos) return nullptr;
  for (HTREEITEM item = GetChildItem(GetProgramRoot()); item; item = GetNextSiblingItem(item))
    if (ItemPosition(item) == pos) return item;
  return nullptr;
}

int CProgramTreeView::GetOperationImage(CNC_Data& operation) const {
  // The leading colons select the free function. Without them the name would mean this member.
  const int icon = ::GetOperationImage(operation, m_pDoc ? m_pDoc->m_nMachineType : 0);
  // The tree shows icon 46 where the free function gives 47, and other icons pass through
  // unchanged.
  return icon == 47 ? 46 : icon;
}

// ---------------------------------------------------------------------------
// Items

HTREEITEM CProgramTreeView::AppendOperation(POSITION pos) {
  HTREEITEM root = GetProgramRoot();
  CNC_Data* operation = pos ? m_pDoc->m_ProgramList.GetAt(pos) : nullptr;
  if (!root || !operation) return nullptr;
  CString text;
  operation->GetOpDescription(text);
  HTREEITEM item = InsertItem(text.GetString(), GetOperationImage(*operation), root);
  SetItemData(item, reinterpret_cast<intptr_t>(pos));
  SetOperationState(item, operation->bEnabled ? PROG_STATE_ENABLED : PROG_STATE_DISABLED);
  return item;
}

void CProgramTreeView::SetOperationState(HTREEITEM hItem, int state) {
  // The mask limits the change to the state image, so selection and bold type are kept.
  SetItemState(hItem, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(state)), TVIS_STATEIMAGEMASK);
}

// Builds all items anew, so item handles held from before are invalid afterwards. That is why
// OnUpdate looks up an inserted operation only after this call.
void CProgramTreeView::Fill() {
  DeleteAllItems();
  HTREEITEM root = InsertItem(LoadResString(IDS_TREE_PROGRAM).GetString(), kRootIcon);
  SetItemData(root, kProgramRoot);
  SetItemState(root, TVIS_BOLD, TVIS_BOLD);
  // The position is used by AppendOperation before GetNext in the loop header moves it on.
  for (POSITION pos = m_pDoc->m_ProgramList.GetHeadPosition(); pos; m_pDoc->m_ProgramList.GetNext(pos))
    AppendOperation(pos);
  Expand(root);
}

void CProgramTreeView::OnInitialUpdate() {
  if (!m_pDoc) return;
  // The selected item has to be read now, because Fill deletes it at the end. If it is an
  // operation, its position is handed over with the insert mode switched off.
  HTREEITEM selected = GetCount() > 0 ? GetSelectedItem() : nullptr;
  m_pDoc->SetInsertPoint(FALSE, ClassifyItem(selected) == kOperationItem ? ItemPosition(selected) : nullptr);
  if (!m_ilSmall.IsCreated()) CreateOperationIcons(m_ilSmall);
  if (!m_ilState.IsCreated()) CreateCheckStates(m_ilState);
  SetImageList(&m_ilSmall, TVSIL_NORMAL);
  SetImageList(&m_ilState, TVSIL_STATE);
  Fill();
}

void CProgramTreeView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint) {
  if (!m_pDoc || lHint < 11 || lHint > 102) return;
  auto* hint = dynamic_cast<CHint*>(pHint);
  const auto position = [&] { return hint ? static_cast<POSITION>(hint->First<void>()) : nullptr; };
  switch (lHint) {
    case HINT_DOC_DELETE_CONTENTS:
      if (HTREEITEM root = GetProgramRoot()) DeleteItem(root);
      break;
    case HINT_PROG_APPENDED:
      // An appended operation is last in the program, so one new item is enough and the tree keeps
      // its other items.
      if (GetProgramRoot()) EnsureVisible(AppendOperation(position()));
      break;
    case HINT_PROG_INSERTED:
    case HINT_PROG_REFRESH:
      if (GetProgramRoot()) Fill();
      if (lHint == HINT_PROG_INSERTED) EnsureVisible(FindOperationItem(position()));
      break;
    case HINT_DOC_NEW_CURRENT:
    case HINT_DOC_OLD_CURRENT:
    case HINT_PROG_STOPPED_AT: {
      HTREEITEM item = FindOperationItem(position());
      if (!item) break;
      const BOOL enabled = m_pDoc->m_ProgramList.GetAt(position())->bEnabled;
      // This plain state is what an operation returns to when it stops being the current one. The
      // two lines below replace it for a new current or a stopped operation.
      int state = enabled ? PROG_STATE_ENABLED : PROG_STATE_DISABLED;
      if (lHint == HINT_DOC_NEW_CURRENT) state = enabled ? PROG_STATE_CURRENT_ENABLED : PROG_STATE_CURRENT_DISABLED;
      if (lHint == HINT_PROG_STOPPED_AT) state = PROG_STATE_STOPPED;
      SetOperationState(item, state);
      // Losing the current mark does not scroll, so the view stays with the operation that is
      // current now.
      if (lHint != HINT_DOC_OLD_CURRENT) EnsureVisible(item);
      break;
    }
    case HINT_PROG_SELECTED:
      if (hint) {
        HTREEITEM first = GetChildItem(GetProgramRoot());
        hint->m_first = first ? static_cast<uintptr_t>(GetItemData(first)) : 0;
      }
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Mouse

void CProgramTreeView::OnClick(POINT point) {
  if (IsRunning() || !m_pDoc) return;
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  if (ClassifyItem(item) != kOperationItem || !(flags & (TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) return;
  const POSITION pos = ItemPosition(item);
  if (flags & TVHT_ONITEMSTATEICON) {
    CNC_Data* operation = m_pDoc->m_ProgramList.GetAt(pos);
    operation->bEnabled = operation->bEnabled ? FALSE : TRUE;
    SetOperationState(item, operation->bEnabled ? PROG_STATE_ENABLED : PROG_STATE_DISABLED);
  }
  m_pDoc->SetCurrentItem(pos);
}

void CProgramTreeView::OnDoubleClick(POINT point) {
  if (IsRunning() || !m_pDoc) return;
  HTREEITEM item = HitTest(point);
  if (ClassifyItem(item) != kOperationItem) return;
  const POSITION pos = ItemPosition(item);
  CNC_Data* operation = m_pDoc->m_ProgramList.GetAt(pos);
  m_pDoc->SetCurrentItem(pos);
  // The clone is what gets edited. If it cannot be made or the edit does not return 1, the item's
  // text stays as it is.
  CNC_Data* copy = operation->Clone();
  if (!copy) return;
  m_pDoc->SetPendingOperation(copy, operation);
  if (m_pDoc->EditPendingOperation() != 1) return;
  CString text;
  // Read through the position again instead of through the pointer from before the edit.
  m_pDoc->m_ProgramList.GetAt(pos)->GetOpDescription(text);
  SetItemText(item, text.GetString());
  m_pDoc->SetModifiedFlag();
  m_pDoc->SetCurrentItem(pos);
}

// Accepts any item, including a root, and leaves it to Drop to sort out what may be moved. If no
// picture can be made, the drag goes on without one.
void CProgramTreeView::BeginDrag(HTREEITEM hItem, POINT point) {
  if (IsRunning() || !hItem) return;
  m_bDragging = true;
  m_hDragItem = hItem;
  m_hDropTarget = nullptr;
  // The item's picture follows the mouse until the drop.
  m_pDragImage = CreateDragImage(hItem);
  if (m_pDragImage) {
    CImageList::DragShowNolock(TRUE);
    m_pDragImage->BeginDrag(0, POINT{0, 0});
    CImageList::DragMove(point);
    CImageList::DragEnter(this, point);
  }
  SetCapture();
}

void CProgramTreeView::DragTo(POINT point) {
  if (!m_bDragging) return;
  CImageList::DragMove(point);
  // Over an empty area the last target is kept, so letting go there still drops on the item that
  // was highlighted last.
  if (HTREEITEM item = HitTest(point)) {
    // Hidden while the highlight is redrawn under it.
    CImageList::DragLeave(this);
    SelectDropTarget(item);
    m_hDropTarget = item;
    CImageList::DragEnter(this, point);
  }
}

// Does nothing without a picture, so Drop and the destructor can both call it.
void CProgramTreeView::EndDragImage() {
  if (!m_pDragImage) return;
  CImageList::DragLeave(this);
  CImageList::EndDrag();
  m_pDragImage.reset();
}

void CProgramTreeView::Drop() {
  if (!m_bDragging) return;
  HTREEITEM target = m_hDropTarget;
  HTREEITEM dragged = m_hDragItem;
  // An item cannot be dropped on nothing, on itself or on its own parent. The loop below also
  // refuses a target anywhere underneath the dragged item.
  bool refused = !target || target == dragged || target == GetParentItem(dragged);
  for (HTREEITEM up = GetParentItem(target); up && !refused; up = GetParentItem(up)) refused = up == dragged;
  EndDragImage();
  ReleaseCapture();
  // The drag is closed completely before the move is made, because Fill deletes the items that
  // these members point to.
  m_bDragging = false;
  SelectDropTarget(nullptr);
  m_hDragItem = m_hDropTarget = nullptr;
  if (refused) {
    // The beep is for a target that was refused. If the mouse never reached an item, the drag just
    // ends.
    if (target) Beep();
    return;
  }
  if (ClassifyItem(dragged) != kOperationItem || ClassifyItem(target) != kOperationItem) return;
  // The operation moves before the target in the program.
  auto& program = m_pDoc->m_ProgramList;
  const POSITION from = ItemPosition(dragged);
  CNC_Data* operation = program.GetAt(from);
  program.RemoveAt(from);
  // The operation lands before the target in either direction: in A, B, C, D, dropping D on B
  // gives A, D, B, C and dropping A on C gives B, A, C, D.
  program.InsertBefore(ItemPosition(target), operation);
  m_pDoc->SetModifiedFlag();
  // The moved operation has a new list node, so the position stored in its old item is no longer
  // valid and the tree has to be filled again.
  Fill();
}

void CProgramTreeView::Beep() { QApplication::beep(); }

void CProgramTreeView::ShowTip() {
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  if (!app || app->GetShowTips() != 1 || !m_pFrame) return;
  if (HTREEITEM item = HitTest(m_ptMouse)) m_pFrame->ShowTip(GetItemText(item), m_ptMouse, 0);
  else m_pFrame->ShowTip(LoadResString(IDS_PROG_LIST_TIP), m_ptMouse, 1);
}

BOOL CProgramTreeView::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  *pResult = 0;
  const POINT point = GetNotifyPoint();
  switch (nm.code) {
    case NM_CLICK: OnClick(point); return TRUE;
    case NM_DBLCLK: OnDoubleClick(point); return TRUE;
    // Reported as handled without any action, so the base class does not get the right click.
    case NM_RCLICK: return TRUE;
    case TVN_BEGINDRAG: {
      const auto& drag = reinterpret_cast<NMTREEVIEW&>(nm);
      BeginDrag(drag.hItem, drag.ptDrag);
      return TRUE;
    }
    default: return CTreeView::OnNotifyReflect(nm, pResult);
  }
}

void CProgramTreeView::OnMouseMove(UINT /*nFlags*/, POINT point) {
  m_ptMouse = point;
  if (m_bDragging) DragTo(point);
}

void CProgramTreeView::OnLButtonUp(UINT /*nFlags*/, POINT point) {
  m_ptMouse = point;
  // The drop goes to the target found by the last DragTo. The release point is only remembered as
  // the mouse position.
  if (m_bDragging) Drop();
}
