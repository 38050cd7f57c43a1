// The user-interface seams of the engines on Qt: the event pump, the
// progress bar and the status-bar prompt, and the desktop clipboard's text.
#pragma once

#include <map>
#include <memory>

#include "core/Clipboard.h"
#include "core/UiSeams.h"

class QProgressBar;
class QSocketNotifier;
class QStatusBar;

class CQtEventPump : public CEventPump {
 public:
  CQtEventPump();
  ~CQtEventPump() override;
  void Pump() override;
  // Painting, timers and posted messages, but no keyboard or mouse input.
  void PumpWithoutInput() override;
  bool WaitForEvents(int timeoutMs) override;
  // Served by the application's event loop through a socket notifier.
  bool WatchDescriptor(int fd, std::function<void()> onReadable) override;
  void UnwatchDescriptor(int fd) override;

 private:
  std::map<int, std::unique_ptr<QSocketNotifier>> m_notifiers;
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

// A drawing on the desktop's clipboard: the metafile as "image/emf" and the
// picture of it as an image (with its PNG bytes as "image/png").
class CQtClipboardPictureHook : public CClipboardPictureHook {
 public:
  bool SetPicture(std::string_view metafile, std::string_view png) override;
};
