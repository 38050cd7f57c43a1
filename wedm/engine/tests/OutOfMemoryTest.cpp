// Running out of memory while the machine makes a record: the record is
// dropped, the memory message shown once, the run stops. This test
// program replaces the global allocation functions so that a chosen
// allocation fails.
#include <cstdlib>
#include <new>

#include "MachineFixture.h"

namespace {

// Allocations still allowed before one fails; −1 never fails.
thread_local int t_allowed = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (t_allowed == 0) {
    t_allowed = -1;
    throw std::bad_alloc();
  }
  if (t_allowed > 0) --t_allowed;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wedm {

TEST_F(MachineTest, EveryAppendIsProtected) {
  struct Case {
    const char* name;
    void (*emit)(CMachineTool&);
    bool outputStaysOn;
  };
  const Case cases[] = {
      {"go home", [](CMachineTool& t) { t.GoHome(); }, false},
      {"insert text", [](CMachineTool& t) { t.InsertText("x"); }, true},
      {"function", [](CMachineTool& t) { t.PostFunction(3, 1.0); }, true},
      {"guides", [](CMachineTool& t) { t.SetWireGuides(1, 2, 3); }, true},
      {"origin", [](CMachineTool& t) { t.SetOrigin(C3dPoint(0, 0, 0), 9); }, true},
      {"subroutine", [](CMachineTool& t) { t.StartSubroutine("s", 1); }, true},
      {"repeat end", [](CMachineTool& t) { t.RepeatEnd(); }, true},
      {"arc tolerance", [](CMachineTool& t) { t.SetArctol(0.1); }, false},
      {"feed rate", [](CMachineTool& t) { t.SetFeedrate(2.0); }, true},
  };
  for (const Case& c : cases) {
    for (int allowed : {0, 1}) {  // the record itself, then its list node
      GetWireRunFlags().clOutput = true;
      m.Reset(C3dPoint(0, 0, 0));
      ui.Clear();
      t_allowed = allowed;
      c.emit(m);
      t_allowed = -1;
      EXPECT_TRUE(m.m_clList.IsEmpty()) << c.name << " " << allowed;
      EXPECT_TRUE(g_AbortFlag) << c.name << " " << allowed;
      EXPECT_EQ(ui.Calls().size(), 1u) << c.name << " " << allowed;
      EXPECT_EQ(GetWireRunFlags().clOutput, c.outputStaysOn) << c.name << " " << allowed;
      EXPECT_EQ(m.m_nDepth, 0) << c.name;
    }
  }
}

TEST_F(MachineTest, ALostModeRecordOnlyReports) {
  t_allowed = 0;
  m.SetEdmMode(4);
  t_allowed = -1;
  EXPECT_EQ(m.m_nEdmMode, 4);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(GetWireRunFlags().clOutput);
  EXPECT_EQ(ui.Calls().size(), 1u);
}

}  // namespace wedm
