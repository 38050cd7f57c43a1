// CMyToolTip: the main window's one tool-tip window, shared by the views.
// A view asks for a tip with message 0x781C to the main window; the tip
// belongs to a small square about the mouse point, so each window has one
// tool whose rectangle follows the mouse.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "gui/Wnd.h"
#include "sharedviews/TipRequest.h"

class QTimer;

// Messages to the main window about tips.
enum : UINT {
  WM_SHOW_TIP = 0x781C,          // wParam the window, lParam a CTipRequest*
  WM_REMOVE_TIPS = 0x781D,
  WM_RELAY_TIP_EVENT = 0x7820,   // lParam a CTipRelayEvent*
};

// A mouse message of a window, handed on to the tip window.
struct CTipRelayEvent {
  CWnd* window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class CMyToolTip : public CObject {
 public:
  struct Record {
    CWnd* window;  // compared only; the widget tells whether it still exists
    QPointer<QWidget> widget;
    UINT id;
    CString text;
    RECT rect;
  };

  explicit CMyToolTip(CWnd* pOwner);
  ~CMyToolTip() override;
  CMyToolTip(const CMyToolTip&) = delete;
  CMyToolTip& operator=(const CMyToolTip&) = delete;

  bool HasWindow() const { return m_bWindow; }
  // The window's one tool: a new record the first time, else the same
  // record with the new rectangle (and the new text when it differs,
  // letter case ignored).
  void SetTool(CWnd* pWnd, const RECT& rect, const char* text);
  void RemoveAll();
  // A mouse message of a tool's window.
  void RelayEvent(const CTipRelayEvent& event);

  void SetMaxTipWidth(int width) { m_nMaxWidth = width; }
  void SetDelayTimes(int initial, int autoPop, int reshow);
  int GetMaxTipWidth() const { return m_nMaxWidth; }
  int GetInitialDelay() const { return m_nInitial; }
  int GetAutoPopDelay() const { return m_nAutoPop; }
  int GetReshowDelay() const { return m_nReshow; }
  const std::vector<Record>& GetRecords() const { return m_records; }
  // The text broken into lines no wider than the maximum width.
  CString WrapText(const CString& text) const;

 private:
  class Watcher;
  void MouseAt(CWnd* pWnd, POINT point);
  void ShowPending();

  bool m_bWindow = false;
  std::vector<Record> m_records;
  std::unique_ptr<Watcher> m_watcher;
  QTimer* m_timer = nullptr;
  CWnd* m_pPendingWnd = nullptr;
  POINT m_ptPending{0, 0};
  long long m_lastHidden = 0;
  int m_nMaxWidth = 0;
  int m_nInitial = 500;
  int m_nAutoPop = 5000;
  int m_nReshow = 100;
};
