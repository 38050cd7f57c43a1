// The gear designer's windows: the main frame (tool bar, status bar, the
// view commands routed to the active gear drawing, the tool-bar options)
// and the document window, whose static 1 × 2 splitter holds the data list
// on the left and the gear drawing inside its rulers on the right.
#pragma once

#include <memory>
#include <vector>

#include "gearsui/GearsView.h"
#include "gui/FrameWnd.h"
#include "gui/Splitter.h"
#include "norvatui/ToolBarEx.h"
#include "sharedviews/RulerView.h"

namespace zovor {

class CDataView;
class CGearsDoc;

// Registers the program's menus 129 and 150, its tool bars 129 and 156,
// its cursors 133, 134 and 139 and its texts (once).
void RegisterGearsResources();

class CChildFrame : public CMDIChildWnd, public IGearsViewFrame {
 public:
  enum : int { kDataWidth = 250 };
  CChildFrame();
  ~CChildFrame() override;

  // Makes the frame for the document in the main window's document area:
  // maximised, captioned with the document's title, its panes made and
  // given their first update. FALSE (nothing left behind) when a pane
  // could not be made.
  BOOL LoadFrame(CGearsDoc* pDoc, CMDIFrameWnd* pMainFrame);
  // The template's factory; null for another kind of document.
  static std::unique_ptr<CMDIChildWnd> CreateFor(CDocument& doc, CMDIFrameWnd& main);

  CGearsView* GetGearsView() const { return m_pGearsView.get(); }
  CDataView* GetDataView() const { return m_pDataView.get(); }
  CSplitterWnd& GetSplitter() { return m_wndSplitter; }
  // The right-hand pane: the ruler splitter that holds the drawing.
  CRulerSplitterWnd& GetRulerSplitter() { return m_wndRulers; }

  // What the drawing asks of its frame: only once the ruler splitter exists.
  void UpdateRulers(const CRulerInfo& info) override;
  void ShowRulers(bool show, bool remember) override;
  bool AreRulersRemembered() const { return m_bRulersVisible; }

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  virtual BOOL OnCreateClient(CCreateContext* pContext);
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  CGearsDoc* m_pDoc = nullptr;
  CSplitterWnd m_wndSplitter;
  CRulerSplitterWnd m_wndRulers;
  std::unique_ptr<CGearsView> m_pGearsView;
  std::unique_ptr<CDataView> m_pDataView;
  bool m_bRulersVisible = false;
};

class CMainFrame : public CMDIFrameWnd {
 public:
  enum : UINT { IDR_MAINFRAME = 129, IDR_GEARTYPE = 150, IDR_LARGE_BAR = 156 };
  enum : UINT {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_LARGE_BARS = 32819,
    ID_TEXT_NONE = 32828,
    ID_ICONS_LARGE = 32829,
    ID_TEXT_LABELS = 32830,
    ID_TEXT_RIGHT = 32831,
    ID_ICONS_SMALL = 32832,
  };
  static constexpr UINT kToolBarId = 59392;
  static constexpr UINT kStatusBarId = 59393;

  CMainFrame();
  ~CMainFrame() override;

  // The frame from resource 129, its menu and keys.
  BOOL LoadFrame();
  // The gear drawing of the active document window; null without one.
  CGearsView* GetActiveGearsView() const;
  CToolBarEx& GetToolBar() { return m_wndToolBar; }
  CStatusBar& GetStatusBar() { return m_wndStatusBar; }
  // Every tool bar the program has made.
  static std::vector<CToolBarEx*>& ToolBars();
  // The tool-bar options: text 0, 1, 2 and icons 1, 0 on every bar.
  void SetToolBarText(int option);
  void SetToolBarIcons(int option);

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnClose() override;

 private:
  void MapFrameCommands();
  void AfterToolBarChange();
  CToolBarEx m_wndToolBar;
  CStatusBar m_wndStatusBar;
};

}  // namespace zovor
