// The HTML panes of the main window: the "Visual Menu" tab (CHtmlTabView)
// and the floating HTML tool bar (CHtmlToolBarView). They show local pages
// of the visual-interface folder in a text browser; every link comes to the
// view first, and a link whose address begins with "Ombrix:" is not
// followed but read as a command (open a page, run a plug-in, help, back,
// home, forward or one of the named program commands).
#pragma once

#include "core/CString.h"
#include "gui/Wnd.h"

class QTextBrowser;

// A named command of the visual interface.
struct CVisualCommand {
  const char* name;
  UINT command;
};

// What both panes share: the browser, the current address and the
// dispatcher's common steps.
class CHtmlPaneView : public CWnd {
 public:
  enum : UINT {
    WM_VISUAL_PAGE = 0x7813,         // wParam the address or command text, lParam the mode
    WM_SHOW_HTML_PAGE = 0x7812,      // to the main window: a page in the HTML tool bar
    WM_CAN_RUN_VISUAL_COMMAND = 0x7814,
    WM_INSERT_EXTERNAL_COMMAND = 0x781B,
    IDS_NO_MACHINE_TYPE = 33500,
    IDS_UNKNOWN_COMMAND = 33706,
    IDS_NO_MENU_FILE = 33734,
    IDS_NO_INDEX_PAGE = 33735,
    IDS_HTML_TIP = 34622,
    ID_QUICK_HELP = 32934,
    ID_MACHINE_SETUP = 32875,
    ID_IMPORT_GEOMETRY = 32902,
  };
  static constexpr const char* kCommandPrefix = "Ombrix:";

  CHtmlPaneView();
  ~CHtmlPaneView() override;

  // A view made with Create (WS_CHILD) holds its browser.
  QTextBrowser* GetBrowser() const { return m_pBrowser; }
  const CString& GetCurrentAddress() const { return m_strCurrent; }
  // Loads a local file; nothing for an address that is no file.
  void Navigate(const char* address);
  // Before a navigation: TRUE cancels it.
  virtual BOOL OnBeforeNavigate2(const char* address);
  virtual void OnNavigateComplete2(const char* address) = 0;
  // The command text after "Ombrix:"; TRUE when handled.
  virtual BOOL DispatchCommand(const char* text) = 0;

  // This view's table of named commands.
  virtual const CVisualCommand* GetCommandTable(int& count) const = 0;
  // The command of a name (letter case ignored); 0 when the table has none.
  UINT FindCommand(const char* name) const;

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  // A mouse event of the browser's page area (its coordinates in this
  // window); TRUE consumes it.
  virtual bool OnBrowserMouse(QEvent* event);
  void OfferTip(POINT point);

  // Steps 2 to 4 and 7 of a visual-interface command; the tab view puts
  // help and the browser steps in between. Handled unless no main window.
  BOOL DispatchCommon(const char* text, bool withBrowserSteps);
  static bool HasPrefix(const char* text, const char* prefix);

  CString m_strCurrent;
  POINT m_ptMouse{-1, -1};

 private:
  class Filter;
  QTextBrowser* m_pBrowser = nullptr;
  Filter* m_pFilter = nullptr;
};

class CHtmlTabView : public CHtmlPaneView {
  DECLARE_DYNCREATE(CHtmlTabView)

 public:
  CHtmlTabView();
  // The index page is checked; the view navigates to its (still empty)
  // current address.
  void OnInitialUpdate();
  void OnNavigateComplete2(const char* address) override;
  BOOL DispatchCommand(const char* text) override;
  const CVisualCommand* GetCommandTable(int& count) const override;
  // Message 0x7813.
  LRESULT OnVisualPage(const char* text, int mode);
  // The text stored by modes 0 and 1.
  static CString& PendingAddress();

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  bool OnBrowserMouse(QEvent* event) override;
};

class CHtmlToolBarView : public CHtmlPaneView {
  DECLARE_DYNCREATE(CHtmlToolBarView)

 public:
  CHtmlToolBarView();
  BOOL OnBeforeNavigate2(const char* address) override;
  void OnNavigateComplete2(const char* address) override;
  BOOL DispatchCommand(const char* text) override;
  const CVisualCommand* GetCommandTable(int& count) const override;
  LRESULT OnVisualPage(const char* text);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
