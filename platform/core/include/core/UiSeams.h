// The seams beside the message service through which engine code keeps the
// user interface alive during long computations: the event pump, the
// progress bar and the status-bar prompt. The GUI layer installs its own
// implementations; until then headless ones answer, which do nothing or
// record for tests.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class CEventPump {
 public:
  virtual ~CEventPump() = default;
  // Dispatches the pending window messages and runs the idle work once.
  virtual void Pump() = 0;
  // Dispatches pending painting and timers but no keyboard or mouse input.
  virtual void PumpWithoutInput() = 0;
  // Waits up to timeoutMs for the next event. False when no event can ever
  // come (a headless run), which ends any wait for the user.
  virtual bool WaitForEvents(int timeoutMs) = 0;
  // Runs onReadable on the user-interface thread whenever descriptor fd can
  // be read (or was closed), until UnwatchDescriptor; a callback may unwatch
  // any descriptor. False when this pump serves no descriptors.
  virtual bool WatchDescriptor(int /*fd*/, std::function<void()> /*onReadable*/) { return false; }
  virtual void UnwatchDescriptor(int /*fd*/) {}
};

class CProgressSink {
 public:
  virtual ~CProgressSink() = default;
  // Starts a progress run of count steps with text; (0, "") ends it.
  virtual void BeginProgress(int count, const char* text) = 0;
  virtual void StepProgress() = 0;
  // A run shown in a window of its own: the window's caption (a string
  // id) before BeginProgress. Bars without a window ignore it.
  virtual void SetCaption(UINT /*captionId*/) {}
  // Whether the user asked to cancel since the last call (the request is
  // then cleared). Runs without a Cancel button never are.
  virtual bool CheckCancel() { return false; }
};

class CStatusSink {
 public:
  virtual ~CStatusSink() = default;
  // The status-bar prompt; an empty text clears it.
  virtual void SetStatusText(const char* text) = 0;
};

// The current implementations (headless ones until others are installed).
// The setters return the replaced one; nullptr restores the headless one.
CEventPump& GetEventPump();
CEventPump* SetEventPump(CEventPump* pump);
CProgressSink& GetProgressSink();
CProgressSink* SetProgressSink(CProgressSink* sink);
CStatusSink& GetStatusSink();
CStatusSink* SetStatusSink(CStatusSink* sink);

// Pumps once; then while paused is set shows prompt in the status bar and
// keeps pumping until the user interface clears the flag (or the pump says
// no event can come), and clears the prompt.
void WaitWhilePaused(const int& paused, const char* prompt);

// Records how often it was pumped and runs an optional hook on every pump,
// so a test can clear a pause flag or stop a run from "the user's side".
// It serves descriptor watches with poll(): Pump runs the callbacks of
// the ready ones, WaitForEvents waits for one. WaitForEvents answers true
// only while a hook is set or a descriptor is watched.
class CHeadlessEventPump : public CEventPump {
 public:
  void Pump() override;
  void PumpWithoutInput() override { ++m_pumpsWithoutInput; }
  bool WaitForEvents(int timeoutMs) override;
  bool WatchDescriptor(int fd, std::function<void()> onReadable) override;
  void UnwatchDescriptor(int fd) override;

  void SetHook(std::function<void()> hook) { m_hook = std::move(hook); }
  int Pumps() const { return m_pumps; }
  int PumpsWithoutInput() const { return m_pumpsWithoutInput; }

 private:
  bool ServeDescriptors(int timeoutMs);
  struct Watch {
    int fd;
    std::shared_ptr<std::function<void()>> onReadable;
  };
  std::vector<Watch> m_watches;
  std::function<void()> m_hook;
  int m_pumps = 0;
  int m_pumpsWithoutInput = 0;
};

// Records progress runs and status texts.
class CHeadlessProgressSink : public CProgressSink {
 public:
  void BeginProgress(int count, const char* text) override;
  void StepProgress() override { ++m_steps; }
  void SetCaption(UINT captionId) override { m_caption = captionId; }
  // As when the user presses cancel once a run has taken that many steps
  // (-1, the default: never): the next question after it answers yes, once
  // per run.
  bool CheckCancel() override {
    if (m_cancelAtStep < 0 || m_bCancelAnswered || m_steps < m_cancelAtStep) return false;
    m_bCancelAnswered = true;
    return true;
  }
  void CancelAtStep(int step) { m_cancelAtStep = step; }

  UINT Caption() const { return m_caption; }
  int Count() const { return m_count; }
  int Steps() const { return m_steps; }
  const CString& Text() const { return m_text; }
  int Runs() const { return m_runs; }

 private:
  int m_count = 0;
  int m_steps = 0;
  int m_runs = 0;
  int m_cancelAtStep = -1;
  bool m_bCancelAnswered = false;
  UINT m_caption = 0;
  CString m_text;
};

class CHeadlessStatusSink : public CStatusSink {
 public:
  void SetStatusText(const char* text) override { m_texts.emplace_back(text); }
  const std::vector<CString>& Texts() const { return m_texts; }
  CString Current() const { return m_texts.empty() ? CString() : m_texts.back(); }

 private:
  std::vector<CString> m_texts;
};

// Installs an implementation for a scope.
template <class Seam, Seam* (*Set)(Seam*)>
class CScopedSeam {
 public:
  explicit CScopedSeam(Seam& seam) : m_previous(Set(&seam)) {}
  ~CScopedSeam() { Set(m_previous); }
  CScopedSeam(const CScopedSeam&) = delete;
  CScopedSeam& operator=(const CScopedSeam&) = delete;

 private:
  Seam* m_previous;
};
using CScopedEventPump = CScopedSeam<CEventPump, SetEventPump>;
using CScopedProgressSink = CScopedSeam<CProgressSink, SetProgressSink>;
using CScopedStatusSink = CScopedSeam<CStatusSink, SetStatusSink>;
