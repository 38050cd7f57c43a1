// CGeomView: the list of the document's machining geometries in the top
// pane of a CAM document window's left column, one row per geometry in
// document order (its name, a picture of its kind, its visibility as the
// state picture, its place in the document's list as the row's number).
// From it the user shows and hides geometries, makes one the current item,
// reorders them by dragging, renames, deletes, copies and pastes them,
// changes their direction, work surface and depth, hands one to the
// outside geometry editor and takes back its last outside edit. Nothing of
// it runs while the program is being run or its stop is pending.
//
// Copied geometries go to the clipboard under the program's own format
// (kGeometryFormatName); a paste appends them to the document.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Document.h"
#include "gui/ImageList.h"
#include "gui/ListView.h"
#include "views/RowListInput.h"

class CCmdUI;
class CGeometry;
class COmbrixDoc;
class IOmbrixViewFrame;

// The name the geometries' clipboard format is registered under.
inline constexpr const char* kGeometryFormatName = "Tessaly CAM Geometry";

class CGeomView : public CListView {
  DECLARE_DYNCREATE(CGeomView)

 public:
  enum : UINT {
    ID_EDIT_UNDO = 57643,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_DELETE = 32864,
    ID_GEOM_DEPTH = 32921,
    ID_GEOM_DIRECTION = 32922,
    ID_GEOM_EDIT = 32923,
    ID_GEOM_SHOW_ONLY = 32924,
    ID_GEOM_RENAME = 32925,
    ID_GEOM_SHOW_ALL = 32926,
    ID_GEOM_WORK_SURFACE = 32927,
  };
  // Messages: the pane rebuilds its rows (30758); the geometry to show
  // (30756, to every window of the main window).
  enum : UINT { WM_GEOMETRY_CHANGED = 0x7826, WM_SHOW_GEOMETRY = 0x7824 };
  enum : LPARAM {
    HINT_GEOM_FILL = 10,
    HINT_GEOM_CLEAR = 11,
    HINT_GEOM_REFILL = 35,
    HINT_GEOM_EMPTY = 36,
    HINT_GEOM_VISIBILITY = 37,
    HINT_GEOM_CUT = 38,
  };
  enum : UINT {
    IDS_GEOM_COLUMN = 34000,
    IDS_GEOM_TIP = 34624,
    IDS_GEOM_NOTHING_SELECTED = 33491,
    IDS_GEOM_TOO_MANY_SELECTED = 33493,
    IDS_GEOM_DELETE = 34454,
  };
  static constexpr int kColumnWidth = 1024;

  CGeomView();
  ~CGeomView() override;

  // A child window of the pane (the child frame makes it by its class
  // name instead); the document is joined separately.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetDocument(COmbrixDoc* pDoc);
  COmbrixDoc* GetDocument() const { return m_pDoc; }
  void SetFrame(IOmbrixViewFrame* pFrame) { m_pFrame = pFrame; }

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  // ---- Rows ----
  // The geometry of the first selected row; null when none is selected.
  CGeometry* GetSelectedGeometry() const;
  CGeometry* GetRowGeometry(int row) const;
  void RefreshRows();
  void RebuildRows();
  // The document's list takes the rows' order; marked modified.
  void WriteOrderToDocument();

  // ---- Commands (each does nothing while a run is going on) ----
  void RunCommand(UINT nID);
  bool IsCommandEnabled(UINT nID) const;
  void OnEditUndo();
  // FALSE when nothing was put on the clipboard.
  BOOL OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void DeleteSelected(bool bQuiet);

  // ---- Mouse ----
  // A click on the row (at the point): the state picture shows or hides
  // its geometry, and the row's geometry becomes the current item.
  void ClickRow(int nRow, POINT point);
  void ToggleVisibility(int nRow);
  void BeginDrag(int nRow);
  void DragTo(POINT point);
  void Drop();
  bool IsDragging() const { return m_bDragging; }
  void MouseMoved(POINT point);
  void ShowContextMenu(POINT point);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  bool OnWidgetEvent(QEvent* event) override;
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;
  // Runs the pop-up menu of (command, text, enabled) items (command 0: a
  // separator) at a screen point; the command chosen, 0 for none.
  struct CMenuItem {
    UINT id;
    CString text;
    bool enabled;
  };
  virtual UINT TrackMenu(const std::vector<CMenuItem>& items, POINT screenPoint);

 private:
  class CObserver : public CView {
   public:
    explicit CObserver(CGeomView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }

   private:
    CGeomView& m_owner;
  };

  bool IsRunning() const;
  void SetRow(int nRow, int nIndex);
  std::vector<int> GetSelectedRows() const;
  void ShowOnly(bool bSelectedOnly);
  void EditSelectedLevel(bool bSurface);
  void RenameSelected();
  void EditSelectedExternally();
  void ShowTip();

  COmbrixDoc* m_pDoc = nullptr;
  IOmbrixViewFrame* m_pFrame = nullptr;
  CObserver m_observer{*this};
  POINT m_ptMouse{-1, -1};
  CImageList m_ilKinds;
  CImageList m_ilStates;
  bool m_bDragging = false;
  int m_nDragRow = -1;
  int m_nHotRow = -1;
  // The left press that may start a drag.
  CRowPress m_press;
};

// The clipboard block of geometries in their archive form.
std::string StoreGeometryBlock(const std::vector<CGeometry*>& geometries);
// The geometries of a block; a damaged block throws the archive's
// exception and nothing is returned then.
std::vector<std::unique_ptr<CGeometry>> LoadGeometryBlock(std::string_view block);
UINT GetGeometryFormat();

// Command 33192: the geometry manager over the document; when it changed
// the geometries, the geometry lists rebuild their rows (30758).
void ShowGeometryManager(COmbrixDoc& doc);
// Makes the class known by its name (the child frame makes the pane so).
void RegisterGeomView();
