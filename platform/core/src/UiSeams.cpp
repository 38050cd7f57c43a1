#include "core/UiSeams.h"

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
  if (m_hook) m_hook();
}

void CHeadlessProgressSink::BeginProgress(int count, const char* text) {
  m_count = count;
  m_steps = 0;
  m_text = text ? text : "";
  if (count > 0) ++m_runs;
}
