// The user-interface seams of the engines on Qt: the event pump, the
// progress bar and the status-bar prompt, and the desktop clipboard's text.
#pragma once

#include "core/Clipboard.h"
#include "core/UiSeams.h"

class QProgressBar;
class QStatusBar;

class CQtEventPump : public CEventPump {
 public:
  void Pump() override;
  // Painting, timers and posted messages, but no keyboard or mouse input.
  void PumpWithoutInput() override;
  bool WaitForEvents(int timeoutMs) override;
};

// A progress run on a bar (usually in the status bar): shown while a run
// is on, hidden when it ends.
class CQtProgressSink : public CProgressSink {
 public:
  explicit CQtProgressSink(QProgressBar* bar) : m_bar(bar) {}
  void BeginProgress(int count, const char* text) override;
  void StepProgress() override;

 private:
  QProgressBar* m_bar;
};

class CQtStatusSink : public CStatusSink {
 public:
  explicit CQtStatusSink(QStatusBar* bar) : m_bar(bar) {}
  void SetStatusText(const char* text) override;

 private:
  QStatusBar* m_bar;
};

// Plain text of the clipboard through the desktop's clipboard.
class CQtClipboardTextHook : public CClipboardTextHook {
 public:
  bool HasText() override;
  bool GetText(CString& text) override;
  bool SetText(const CString& text) override;
  void Clear() override;
};
