// Round trips to an object in another program: a member taking four
// doubles and answering their sum, called through the proxy of the test
// server program (started on the first run, as any client would start it).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/Automation.h"
#include "core/Settings.h"

#ifdef TESSALY_AUTOMATION_TEST_SERVER

namespace {

constexpr DISPID kSum4 = 2;

// A private settings folder and socket folder listing the test server.
bool RegisterTestServer() {
  const std::string base = "/tmp/tessaly-bench-" + std::to_string(getpid());
  mkdir(base.c_str(), 0700);
  const std::string run = base + "/run";
  mkdir(run.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  setenv("TESSALY_SETTINGS_DIR", base.c_str(), 1);
  CSettingsStore store;
  const std::string clsid = "{5B3C2A10-8E41-4F6D-A0B2-3C4D5E6F7081}";
  return store.SetString("Software\\Classes\\Tessaly.RemoteShape\\CLSID", "", clsid) &&
         store.SetString("Software\\Classes\\CLSID\\" + clsid + "\\LocalServer32", "", TESSALY_AUTOMATION_TEST_SERVER);
}

void BM_AutomationRoundTripFourDoubles(benchmark::State& state) {
  static const bool registered = RegisterTestServer();
  COleDispatchDriver shape;
  if (!registered || !shape.CreateDispatch("Tessaly.RemoteShape")) {
    state.SkipWithError("the test server cannot be started");
    return;
  }
  double sum = 0;
  double x = 0;
  for (auto _ : state) {
    shape.InvokeHelper(kSum4, DISPATCH_METHOD, VT_R8, &sum, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x, 1.0, 2.0, 3.0);
    x += 1;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
// Round trips are counted per second of wall time: both programs take part.
BENCHMARK(BM_AutomationRoundTripFourDoubles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

#endif
