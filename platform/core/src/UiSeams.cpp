#include "core/UiSeams.h"

#include "core/ModalDialogScript.h"

#include <poll.h>

#include <algorithm>
#include <atomic>

namespace {

// The built-in implementations do nothing and keep nothing, so a long run
// without a user interface does not grow.
class NullPump : public CEventPump {
 public:
  void Pump() override {}
  void PumpWithoutInput() override {}
  bool WaitForEvents(int) override { return false; }
};

class NullProgress : public CProgressSink {
 public:
  void BeginProgress(int, const char*) override {}
  void StepProgress() override {}
};

class NullStatus : public CStatusSink {
 public:
  void SetStatusText(const char*) override {}
};

template <class Seam, class Null>
struct Slot {
  std::atomic<Seam*> current{nullptr};
  Seam& Get() {
    static Null* null = new Null;
    Seam* s = current.load();
    return s ? *s : *null;
  }
};

Slot<CEventPump, NullPump> g_pump;
Slot<CProgressSink, NullProgress> g_progress;
Slot<CStatusSink, NullStatus> g_status;

}  // namespace

CEventPump& GetEventPump() { return g_pump.Get(); }
CEventPump* SetEventPump(CEventPump* pump) { return g_pump.current.exchange(pump); }
CProgressSink& GetProgressSink() { return g_progress.Get(); }
CProgressSink* SetProgressSink(CProgressSink* sink) { return g_progress.current.exchange(sink); }
static std::atomic<CModalDialogScript*> g_dialogScript{nullptr};
CModalDialogScript* GetModalDialogScript() { return g_dialogScript.load(); }
CModalDialogScript* SetModalDialogScript(CModalDialogScript* script) { return g_dialogScript.exchange(script); }
CStatusSink& GetStatusSink() { return g_status.Get(); }
CStatusSink* SetStatusSink(CStatusSink* sink) { return g_status.current.exchange(sink); }

void WaitWhilePaused(const int& paused, const char* prompt) {
  CEventPump& pump = GetEventPump();
  pump.Pump();
  if (!paused) return;
  GetStatusSink().SetStatusText(prompt ? prompt : "");
  // The flag is cleared by a message handler that runs inside Pump.
  while (paused) {
    if (!pump.WaitForEvents(100)) break;
    pump.Pump();
  }
  GetStatusSink().SetStatusText("");
}

void CHeadlessEventPump::Pump() {
  ++m_pumps;
  ServeDescriptors(0);
  if (m_hook) m_hook();
}

bool CHeadlessEventPump::WaitForEvents(int timeoutMs) {
  if (m_watches.empty()) return static_cast<bool>(m_hook);
  ServeDescriptors(timeoutMs);
  return true;
}

bool CHeadlessEventPump::WatchDescriptor(int fd, std::function<void()> onReadable) {
  UnwatchDescriptor(fd);
  m_watches.push_back({fd, std::make_shared<std::function<void()>>(std::move(onReadable))});
  return true;
}

void CHeadlessEventPump::UnwatchDescriptor(int fd) {
  std::erase_if(m_watches, [fd](const Watch& w) { return w.fd == fd; });
}

bool CHeadlessEventPump::ServeDescriptors(int timeoutMs) {
  if (m_watches.empty()) return false;
  std::vector<pollfd> fds;
  fds.reserve(m_watches.size());
  for (const Watch& w : m_watches) fds.push_back({w.fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return false;
  // The watches as they were: a callback may add or remove any of them.
  const std::vector<Watch> watched = m_watches;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const bool still = std::any_of(m_watches.begin(), m_watches.end(), [&](const Watch& w) {
      return w.fd == watched[i].fd && w.onReadable == watched[i].onReadable;
    });
    if (still) (*watched[i].onReadable)();
  }
  return true;
}

void CHeadlessProgressSink::BeginProgress(int count, const char* text) {
  m_count = count;
  m_steps = 0;
  m_bCancelAnswered = false;
  m_text = text ? text : "";
  if (count > 0) ++m_runs;
}
