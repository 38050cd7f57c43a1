// Thread milling posted end to end: the thread-milling routine makes the
// CL list through the machine tool's link (helix cycle records, the
// subroutine of the first hole and its calls), Harnel posts it with the
// shipped milling definition, and the NC blocks are read as a machinist
// would: every arc block in G02/G03 carries its centre (I and J), the
// helices change Z, and each hole calls the one subroutine.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEndSupport.h"
#include "core/AbortFlag.h"
#include "core/EngineStatus.h"
#include "core/TempFile.h"
#include "harnel/HarnelCommand.h"
#include "model/CLdata.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "post/PPRdata.h"
#include "postrun/ClDataFile.h"
#include "testing/MachineTestSupport.h"

namespace {

class ThreadMillEndToEndTest : public MachineTest {
 protected:
  ThreadMillEndToEndTest() {
    RegisterPostDefinitionClasses();
    RegisterPathMessages();
    EXPECT_TRUE(m_folder.IsValid());
    std::filesystem::copy_file(std::string(TESSALY_DEFINITIONS_DIR) + "/m_standard.ppx", Path("m_standard.ppx"));
    StartOutput();
    g_Running = 1;
    g_RecordLevel = 0;
  }
  ~ThreadMillEndToEndTest() override {
    g_Running = 0;
    g_RecordLevel = 0;
  }

  std::string Path(const char* name) const { return m_folder.Child(name).str(); }

  std::string Post() {
    const std::string cldata = Path("part.cldata");
    EXPECT_TRUE(WriteClDataFile(cldata.c_str(), mt.clList));
    EXPECT_EQ(RunProgram(HARNEL_PROGRAM, {"/CLD=" + cldata, "/PUN=" + Path("part.pun"),
                                          "/PPR=" + Path("m_standard"), "/machine=mill"}),
              kHarnelDone);
    return ReadWholeFile(Path("part.pun"));
  }

  CTempFolder m_folder{"threadmill"};
  CMachineToolLink link{mt};
  CPathEngine engine{&link};
};

// The blocks of an NC text, one per line.
std::vector<std::string> Blocks(const std::string& nc) {
  std::vector<std::string> out;
  std::istringstream in(nc);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The motion G code a block sets (0 to 3), or -1 when it sets none.
int MotionCode(const std::string& block) {
  for (size_t i = 0; i + 1 < block.size(); ++i) {
    if (block[i] != 'G') continue;
    size_t j = i + 1;
    int code = 0;
    while (j < block.size() && std::isdigit(static_cast<unsigned char>(block[j]))) code = code * 10 + (block[j++] - '0');
    if (j > i + 1 && code <= 3) return code;
  }
  return -1;
}

bool HasWord(const std::string& block, char letter) { return block.find(letter) != std::string::npos; }

}  // namespace

TEST_F(ThreadMillEndToEndTest, HelicesPostAsArcsWithTheirCentresAndOneSubroutine) {
  mt.SetMachineType(1);
  mt.ptCurrent = mt.ptTurret[0] = C3dPoint(0, 0, 100);
  mt.SetClearPlane(50.0);
  mt.SetOrigin(C3dPoint(0, 0, 0), 1);
  mt.DefineTool(6, MillTool(TOOL_ThreadMill, 8, "thread mill M12"), 0, 0, 0, 0, 0);
  mt.SelectTool(6, 6, 6, FALSE);
  mt.SetSpindleAndFeed(2400, 0, 0, 0, 300, 150, 1, 0);
  // An internal M12 x 1.75 thread 10 deep at two holes, the first hole's
  // moves made a subroutine that both holes call.
  engine.m_lstContour.AddTail(CSpan(C3dPoint(20, 20)));
  engine.m_lstContour.AddTail(CSpan(C3dPoint(60, 20)));
  ThreadMillParameters p;
  p.dStartDiameter = 10.0;
  p.dThreadDiameter = 12.0;
  p.dPitch = 1.75;
  p.dDepth = 10.0;
  p.dWorkSurface = 0.0;
  p.dFeedPlane = 2.0;
  p.nFlags = THREADMILL_SUBROUTINE | THREADMILL_CLEAR_PLANE;
  p.strSubroutine = "ThreadMillSub_0";
  p.nSubroutine = 100;
  engine.SetCutterComp(1);
  ASSERT_TRUE(ReportEngineStatus(engine.ThreadMillPath(p)));
  mt.SpindleCommand(0);
  mt.GoHome(0, 0);

  const std::string nc = Post();
  ASSERT_NE(nc, "<missing>");
  int motion = -1, arcs = 0, helical = 0, calls = 0, subroutines = 0;
  for (const std::string& block : Blocks(nc)) {
    if (const int code = MotionCode(block); code >= 0) motion = code;
    calls += block.find("M98P0100") != std::string::npos;
    subroutines += block.rfind("O0100", 0) == 0;
    const bool moves = HasWord(block, 'X') || HasWord(block, 'Y') || HasWord(block, 'Z') || HasWord(block, 'I');
    if ((motion == 2 || motion == 3) && moves && block.find("M9") == std::string::npos) {
      ++arcs;
      EXPECT_TRUE(HasWord(block, 'I') && HasWord(block, 'J')) << "arc block without its centre: " << block << "\n"
                                                              << nc;
      helical += HasWord(block, 'Z');
    }
  }
  EXPECT_GT(arcs, 0) << nc;
  EXPECT_GT(helical, 0) << nc;
  EXPECT_EQ(calls, 2) << nc;
  EXPECT_EQ(subroutines, 1) << nc;
}
