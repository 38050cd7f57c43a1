// Norvat's docking panels: a control bar the user sizes, docks on any side
// or floats (CSizingControlBar), one holding views on tabs
// (CSizingTabCtrlBar) and one holding a single view (CSizingViewBar).
// Views are made by the name of their run-time class; a class that is not
// registered gets an empty window in its place, which no class lookup
// finds. Panels that float do so in a CSCBMiniDockFrameWnd.
#pragma once

#include <memory>
#include <vector>

#include "core/CObject.h"
#include "gui/ControlBar.h"

class CFrameWnd;
class QTabWidget;

class CSizingControlBar : public CControlBar {
 public:
  CSizingControlBar();
  ~CSizingControlBar() override;

  BOOL Create(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);
  bool IsPanel() const override { return true; }
  // The sizes of the frame's panels (docked across, docked along, floating)
  // under "<profile>-SCBar-<id>".
  static void GlobalSaveState(const CFrameWnd* pFrame, const char* lpszProfileName);

 protected:
  // The area inside the panel's caption that its views fill.
  QWidget* GetClientArea() const { return m_pClient; }
  // Closing the panel hides it.
  void OnClose() override;
  // A view of the class name as a child of this panel: made by its
  // run-time class, or an empty window; null when no window could be made.
  std::unique_ptr<CWnd> MakeView(const CRuntimeClass* pViewClass, UINT nID);

 private:
  QWidget* m_pClient = nullptr;
};

class CSizingTabCtrlBar : public CSizingControlBar {
 public:
  // Sent to the bar (or to every window below its frame): the tab of the
  // index in wParam comes to the front.
  static constexpr UINT WM_SELECT_TAB = 31944;

  CSizingTabCtrlBar();
  ~CSizingTabCtrlBar() override;

  // A view of the class on a new tab with the title; FALSE when no window
  // could be made for it.
  BOOL AddView(LPCSTR lpszLabel, const CRuntimeClass* pViewClass);
  // The class by its registered name.
  BOOL AddView(LPCSTR lpszLabel, const char* lpszClassName) {
    return AddView(lpszLabel, CRuntimeClass::FromName(lpszClassName ? lpszClassName : ""));
  }
  // The first view of the class (or of a class derived from it); null when
  // there is none.
  CWnd* GetView(const CRuntimeClass* pViewClass) const;
  int GetViewCount() const { return static_cast<int>(m_views.size()); }
  CWnd* GetViewAt(int nIndex) const;
  CString GetViewLabel(int nIndex) const;
  void SetActiveView(int nIndex);
  int GetActiveView() const;

 private:
  QTabWidget* m_pTabs = nullptr;
  std::vector<std::unique_ptr<CWnd>> m_views;
};

class CSizingViewBar : public CSizingControlBar {
 public:
  CSizingViewBar();
  ~CSizingViewBar() override;

  // The panel's one view; FALSE when it has one or no window could be made.
  BOOL AddView(LPCSTR lpszLabel, const CRuntimeClass* pViewClass);
  BOOL AddView(LPCSTR lpszLabel, const char* lpszClassName) {
    return AddView(lpszLabel, CRuntimeClass::FromName(lpszClassName ? lpszClassName : ""));
  }
  CWnd* GetView() const { return m_view.get(); }

 private:
  std::unique_ptr<CWnd> m_view;
};

// The floating frame of the panels.
class CSCBMiniDockFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CSCBMiniDockFrameWnd)
};
