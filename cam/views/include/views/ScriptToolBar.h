// The main frame's script tool bar and script host.
//
// CScriptToolBar: the Norvat tool bar of the script commands (browse for the
// scripts folder, the script list, edit, run, export) whose sixth place
// holds the list of the scripts folder's "*.vbs" files.
// CScriptHostBar: the hidden bar that holds the script engine as its
// control 1092; the frame drives the engine through its dispatch ids only.
#pragma once

#include <functional>

#include "core/DeviceContext.h"
#include "core/Types.h"
#include "gui/ControlBar.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/ToolBarEx.h"

class CScriptEngine;

class CScriptToolBar : public CToolBarEx {
 public:
  enum : UINT {
    IDW_SCRIPT_BAR = 59430,
    IDR_SCRIPT_BAR = 361,
    IDR_SCRIPT_BAR_LARGE = 362,
    ID_SCRIPT_LIST = 33059,
    kListIndex = 5,
    kListWidth = 160,
    kListDropHeight = 100,
  };

  // The bar with its buttons and the list in the frame; FALSE when the bar
  // or resource 361 could not be made.
  BOOL CreateScriptToolBar(CWnd* pFrame, DWORD dwCtrlStyle, DWORD dwStyle);
  CAutoComboBox& GetScriptList() { return m_wndScriptList; }
  // Called with the list's text when the user chooses another script.
  void SetSelectionHandler(std::function<void(const CString&)> handler) { m_onSelect = std::move(handler); }

 private:
  CAutoComboBox m_wndScriptList;
  LOGFONT m_font{};
  std::function<void(const CString&)> m_onSelect;
};

// The engine's window: the control the host bar holds.
class CScriptControlWnd : public CWnd {
 public:
  CScriptControlWnd();
  ~CScriptControlWnd() override;
  // The engine's dispatch interface (no reference added).
  IDispatch* GetControlDispatch() const;

 private:
  CScriptEngine* m_pEngine;
};

class CScriptHostBar : public CToolBar {
 public:
  enum : UINT { IDD = 250, IDW_SCRIPT_HOST_BAR = 59432, IDC_SCRIPT_CONTROL = 1092 };

  BOOL Create(CWnd* pFrame);
  // The engine's dispatch interface; null without the control.
  IDispatch* GetScriptControl() const;

 private:
  CScriptControlWnd m_wndControl;
};
