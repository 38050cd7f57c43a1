// CProgView: the list of the program's operations in the lower left pane
// of a CAM document window, one row per operation over CProgRows: editing
// by double click, the check image, reordering by drag, delete, cut, copy
// and paste through the clipboard, the insert-before mark, expanding
// plug-in operations, running a range, the context menu, the tip and
// printing as a list. Nothing of it runs while the program is being run.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/Document.h"
#include "gui/ImageList.h"
#include "views/ListViewEx.h"
#include "views/RowListInput.h"
#include "views/ProgRows.h"

class CCmdUI;
class COmbrixDoc;
class IOmbrixViewFrame;

class CProgView : public CListViewEx {
 public:
  enum : UINT {
    ID_PROG_CANCEL = 33040,
    ID_PROG_COPY = 33041,
    ID_PROG_CUT = 33042,
    ID_PROG_DELETE = 33043,
    ID_PROG_DISABLE = 33044,
    ID_PROG_ENABLE = 33045,
    ID_PROG_EXECUTE = 33046,
    ID_PROG_EXPAND = 33047,
    ID_PROG_PASTE = 33048,
    ID_EDIT_DELETE_OPERATION = 32864,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_FILE_PRINT = 57607,
  };
  // Menu failures and the column heading.
  enum : UINT { IDS_PROG_MENU_TRACK = 34768, IDS_PROG_MENU_CREATE = 34769, IDS_PROG_COLUMN = 34002 };
  static constexpr int kColumnWidth = 1024;

  CProgView();
  ~CProgView() override;

  // A child window of the pane; the document is joined separately.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetDocument(COmbrixDoc* pDoc);
  COmbrixDoc* GetDocument() const { return m_pDoc; }
  void SetFrame(IOmbrixViewFrame* pFrame) { m_pFrame = pFrame; }
  CProgRows* GetRows() { return m_pRows.get(); }

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  // ---- Commands (each does nothing while a run is going on) ----
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void DeleteSelection();
  void SetSelectionEnabled(BOOL bEnabled);
  void OnExecuteSelection();
  void OnExpandMacros();
  void ToggleInsertBefore();
  // The state dialog over the selection: enable, disable or nothing.
  void OnStateDialog();
  void OnFilePrint();
  // Whether a command is enabled now.
  bool IsCommandEnabled(UINT nID) const;

  // ---- Mouse ----
  // The check toggle of a click; true when the click was on a check image.
  bool ClickCheck(POINT point);
  // The edit of the row under a double click.
  void EditRow(int nRow);
  void BeginDrag(int nRow);
  void DragTo(POINT point);
  void Drop();
  bool IsDragging() const { return m_bDragging; }
  void ShowTip();
  void ShowContextMenu(POINT point);

  // The print output of tests and batch runs (a PDF path); empty: the printer.
  void SetPrintFile(const char* path) { m_strPrintFile = path ? path : ""; }

  // The rows written into the list control from the rows' records.
  void PushRows();
  // The list's selection into the rows' records.
  void PullSelection();

 protected:
  bool OnWidgetEvent(QEvent* event) override;
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // Runs the pop-up menu of (command, text) items (command 0: separator)
  // at a screen point; the command chosen, 0 for none, -1 when the menu
  // could not be shown.
  virtual int TrackMenu(const std::vector<std::pair<UINT, CString>>& items, POINT screenPoint);
  // The three-button question of a delete of several rows.
  virtual int AskYesNoAll(const CString& text);
  // The state dialog: 1 enable, 0 disable, -1 cancelled.
  virtual int AskState();

 private:
  bool IsRunning() const;
  void RunCommand(UINT nID);
  void PrintList(int nMode, const RECT* pMargins);

  COmbrixDoc* m_pDoc = nullptr;
  IOmbrixViewFrame* m_pFrame = nullptr;
  CListViewObserver<CProgView> m_observer{*this};
  std::unique_ptr<CProgRows> m_pRows;
  CImageList m_ilSmall;
  CImageList m_ilState;
  POINT m_ptMouse{-1, -1};
  bool m_bDragging = false;
  int m_nDragRow = -1;
  int m_nHotRow = -1;
  // The left press that may start a drag.
  CRowPress m_press;
  CString m_strPrintFile;
  bool m_bBusy = false;
};
