// CProgramTreeView: the program's operations as children of one bold root
// item, the alternative to the operation list in the lower left pane, with
// the list's icons and check images: the check image switches an
// operation on and off, a double click edits it, and an operation dragged
// onto another moves before it in the program.
#pragma once

#include <memory>
#include <vector>

#include "core/Collections.h"
#include "core/Document.h"
#include "gui/ImageList.h"
#include "gui/TreeCtrl.h"

class CHint;
class CNC_Data;
class COmbrixDoc;
class IOmbrixViewFrame;

class CProgramTreeView : public CTreeView {
 public:
  // Item data of the two roots.
  static constexpr intptr_t kToolsRoot = -1;
  static constexpr intptr_t kProgramRoot = -2;
  // What an item is, by its place under the roots.
  enum ItemKind : int { kOther = 0, kToolsRootItem = 1, kProgramRootItem = 2, kToolItem = 4, kOperationItem = 5 };
  enum : UINT { IDS_TREE_TOOLS = 34001, IDS_TREE_PROGRAM = 34002 };
  static constexpr int kRootIcon = 41;

  CProgramTreeView();
  ~CProgramTreeView() override;

  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetDocument(COmbrixDoc* pDoc);
  void SetFrame(IOmbrixViewFrame* pFrame) { m_pFrame = pFrame; }

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  int ClassifyItem(HTREEITEM hItem) const;
  HTREEITEM GetProgramRoot() const;
  HTREEITEM FindOperationItem(POSITION pos) const;
  // The icon of an operation in the tree: the list's, with 46 for the
  // codes the list shows as unknown.
  int GetOperationImage(CNC_Data& operation) const;

  // ---- Mouse (each does nothing while a run is going on) ----
  void OnClick(POINT point);
  void OnDoubleClick(POINT point);
  // point: where the drag began (client coordinates).
  void BeginDrag(HTREEITEM hItem, POINT point = POINT{0, 0});
  void DragTo(POINT point);
  // The drop on the current target: refused with a beep on the dragged
  // item itself, its parent or an item below it; an operation dropped on
  // another moves before it.
  void Drop();
  bool IsDragging() const { return m_bDragging; }
  HTREEITEM GetDropTarget() const { return m_hDropTarget; }
  void ShowTip();

 protected:
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;
  void OnMouseMove(UINT nFlags, POINT point) override;
  void OnLButtonUp(UINT nFlags, POINT point) override;
  // The refusal of a drop.
  virtual void Beep();

 private:
  class CObserver : public CView {
   public:
    explicit CObserver(CProgramTreeView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }
    void RefreshTip() override { m_owner.ShowTip(); }

   private:
    CProgramTreeView& m_owner;
  };

  bool IsRunning() const;
  void Fill();
  HTREEITEM AppendOperation(POSITION pos);
  void SetOperationState(HTREEITEM hItem, int state);
  void EndDragImage();
  POSITION ItemPosition(HTREEITEM hItem) const { return reinterpret_cast<POSITION>(GetItemData(hItem)); }

  COmbrixDoc* m_pDoc = nullptr;
  IOmbrixViewFrame* m_pFrame = nullptr;
  CObserver m_observer{*this};
  CImageList m_ilSmall;
  CImageList m_ilState;
  std::vector<std::unique_ptr<CNC_Data>> m_copies;
  bool m_bDragging = false;
  HTREEITEM m_hDragItem = nullptr;
  HTREEITEM m_hDropTarget = nullptr;
  std::unique_ptr<CImageList> m_pDragImage;  // owned while dragging
  POINT m_ptMouse{0, 0};
  // The tree has no clipboard commands; its format is only registered.
  UINT m_cfOperations = 0;
};
