// Checks posting end to end: the machine tool and the toolpath routines
// make the CL list of a milling or a turning program, it is written as a CL
// data file, the Harnel program posts it with the shipped definition
// (compiled from its source during the build) and the NC file it writes is
// compared with the NC text a machinist would accept. Also checks /Compile
// and how Harnel answers a wrong command line or a missing definition.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EndToEndSupport.h"
#include "core/AbortFlag.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "harnel/HarnelCommand.h"
#include "model/ClModal.h"
#include "model/ClSetup.h"
#include "model/ClMotion.h"
#include "paths/MachineToolLink.h"
#include "ncops/NcMotion.h"
#include "ncops/NcOperation.h"
#include "ncops/NcToolOps.h"
#include "operations/Goround.h"
#include "paths/PathEngine.h"
#include "post/PPRdata.h"
#include "postrun/ClDataFile.h"
#include "postrun/PPErrorPlace.h"
#include "quadrel/C3dPoint.h"
#include "testing/MachineTestSupport.h"
#include "testing/NcTestDocument.h"
#include "testing/OperationTestDocument.h"

namespace {

class PostEndToEndTest : public MachineTest {
 protected:
  PostEndToEndTest() {
    RegisterPostDefinitionClasses();
    RegisterPathMessages();
    EXPECT_TRUE(m_folder.IsValid());
    for (const char* name : {"m_standard.ppx", "t_standard.ppx"})
      std::filesystem::copy_file(std::string(TESSALY_DEFINITIONS_DIR) + "/" + name, Path(name));
    StartOutput();
    g_Running = 1;
    g_RecordLevel = 0;
  }
  ~PostEndToEndTest() override {
    g_Running = 0;
    g_RecordLevel = 0;
  }

  std::string Path(const char* name) const { return m_folder.Child(name).str(); }

  // Writes the machine tool's CL list as part.cldata, runs Harnel and
  // returns the NC text.
  std::string Post(const char* post, const char* machine, std::vector<std::string> extra = {}) {
    const std::string cldata = Path("part.cldata");
    EXPECT_TRUE(WriteClDataFile(cldata.c_str(), mt.clList));
    std::vector<std::string> args = {"/CLD=" + cldata, "/PUN=" + Path("part.pun"), "/PPR=" + Path(post),
                                     std::string("/machine=") + machine};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunProgram(HARNEL_PROGRAM, args), kHarnelDone);
    return ReadWholeFile(Path("part.pun"));
  }

  // A milling machine at the origin, 100 above the part, with a clear
  // plane at 50.
  void StartMill() {
    mt.SetMachineType(1);
    mt.ptCurrent = mt.ptTurret[0] = C3dPoint(0, 0, 100);
    mt.SetClearPlane(50.0);
  }

  // Drilling with every cycle, tapping both hands, a pocket entered by a
  // helix, a compensated profile, and (when asked) a subroutine placed
  // after the main program with its call; then the end of the program.
  void MakeMillingProgram(bool subroutine) {
    StartMill();
    mt.Insert("BRACKET 12-A");
    mt.SetOrigin(C3dPoint(0, 0, 0), 1);
    // Holes with every cycle of a drill, a reamer and a tap.
    mt.DefineTool(3, MillTool(TOOL_Drill, 8, "drill 8"), 0, 0, 0, 0, 0);
    mt.SelectTool(3, 0, 0, FALSE);
    mt.SetSpindleAndFeed(1200, 0, 0, 0, 240, 120, 1, 0);
    mt.SetCoolant(1);
    const struct {
      double x;
      int form;  // 0 drill, 1 drill with dwell, 2 deep, 3 peck, 4 ream, 5 bore
    } holes[] = {{10, 0}, {20, 1}, {30, 2}, {40, 3}, {50, 4}, {60, 5}};
    for (const auto& h : holes) {
      engine.m_lstContour.AddTail(CSpan(C3dPoint(h.x, 10)));
      const int clear = DRILLPATH_CLEAR_PLANE;
      switch (h.form) {
        case 0: engine.Drill(2.0, -10.0, 2.0, 0.0, clear | DRILLPATH_NO_LEAD, 0); break;
        case 1: engine.Drill(2.0, -10.0, 2.0, 0.5, clear | DRILLPATH_DWELL | DRILLPATH_NO_LEAD, 0); break;
        case 2: engine.DeepDrill(2.0, -20.0, 2.0, 0.0, clear | DRILLPATH_NO_LEAD, 3); break;
        case 3: engine.PeckDrill(2.0, -20.0, 2.0, 0.0, DRILLPATH_NO_LEAD, 2); break;
        case 4: engine.Ream(2.0, -10.0, 2.0, 0.0, clear | DRILLPATH_NO_LEAD, 0); break;
        case 5: engine.Bore(2.0, -10.0, 2.0, 0.5, DRILLPATH_DWELL | DRILLPATH_NO_LEAD, 0); break;
      }
    }
    // Right- and left-hand taps.
    mt.DefineTool(4, MillTool(TOOL_Tap, 6, "tap M6"), 0, 0, 0, 0, 0);
    mt.SelectTool(4, 0, 0, FALSE);
    mt.SetSpindleAndFeed(300, 0, 0, 0, 300, 300, 1, 0);
    engine.m_lstContour.AddTail(CSpan(C3dPoint(10, 30)));
    engine.Tap(3.0, -12.0, 3.0, 0.0, DRILLPATH_CLEAR_PLANE | DRILLPATH_NO_LEAD, 0);
    mt.SetSpindleAndFeed(300, 1, 0, 0, 300, 300, 1, 0);
    engine.m_lstContour.AddTail(CSpan(C3dPoint(20, 30)));
    engine.Tap(3.0, -12.0, 3.0, 0.0, DRILLPATH_CLEAR_PLANE | DRILLPATH_NO_LEAD, 0);
    // A pocket entered by a helix, then a compensated profile.
    mt.DefineTool(5, MillTool(TOOL_EndMill, 10, "end mill 10"), 0, 0, 0, 0, 0);
    mt.SelectTool(5, 5, 5, FALSE);
    mt.SetSpindleAndFeed(3000, 0, 0, 0, 600, 200, 1, 0);
    mt.Goto(C3dPoint(80, 50, 2), 1);
    mt.GoCirc(1, C3dPoint(80, 45, 2), C3dPoint(80, 40, 0));  // half a turn down 2
    mt.GoCirc(1, C3dPoint(80, 45, 0), C3dPoint(80, 50, -2));
    mt.GoCirc(1, C3dPoint(80, 45, -2), C3dPoint(80, 50, -2));  // the floor, a full circle
    mt.Goto(C3dPoint(80, 45, -2), 0);
    mt.Goto(C3dPoint(80, 45, 50), 1);
    mt.Remark("Profile ", "(outside)");
    mt.Goto(C3dPoint(-10, -10, 50), 1);
    mt.Goto(C3dPoint(-10, -10, -3), 1);
    mt.Cutcom(-1);
    mt.Goto(C3dPoint(0, -10, -3), 0);
    mt.Goto(C3dPoint(0, 60, -3), 0);
    mt.GoCirc(2, C3dPoint(10, 60, -3), C3dPoint(20, 60, -3));
    mt.Goto(C3dPoint(20, 70, -3), 0);
    mt.Cutcom(0);
    mt.Goto(C3dPoint(20, 70, 50), 1);
    if (subroutine) {
      mt.Subroutine("SLOT", 7);
      mt.Goto(C3dPoint(40, 30, 2), 1);
      mt.Goto(C3dPoint(40, 30, -2), 0);
      mt.Goto(C3dPoint(50, 30, -2), 0);
      mt.Goto(C3dPoint(50, 30, 50), 1);
      mt.Subend("SLOT", 7);
      mt.Subcall("SLOT", 7, 1, nullptr, 0);
    }
    mt.SetCoolant(0);
    mt.SpindleCommand(0);
    mt.GoHome(0, 0);
  }

  // Roughing at a constant surface speed and feed per revolution, a
  // groove, a thread in three passes; then the end of the program.
  void MakeTurningProgram() {
    // Points of the lathe plane: x along the spindle, y the radius.
    mt.SetMachineType(2);
    mt.ptCurrent = mt.ptTurret[0] = mt.ptHome[0] = mt.ptHome[1] = C3dPoint(100, 60, 0);
    engine.m_dCycleRetract = 1.0;
    engine.m_dTurnValue = 0.5;
    mt.Insert("SHAFT 7");
    // Roughing at a constant surface speed of 180 m/min, 0.25 mm/rev.
    // A right-hand tool whose body lies towards the tailstock and away
    // from the axis: it backs off outwards and away from the shoulder.
    CTool rougher = TurnTool("roughing");
    rougher.m_dPrimaryAngle = 20;
    mt.DefineTool(1, rougher, 0, 0, 0, 0, 1);
    mt.SelectTool(1, 1, 1, FALSE);
    mt.SetSpindleAndFeed(1000, 0, 2500, 1, 0.25 * 1000, 0.1 * 1000, 0, 180);
    mt.SetCoolant(1);
    C3dPoint start(2, 30, 0), end(-40, 24, 0);
    ReportEngineStatus(engine.TurnRoughing(start, end, 0.0, 0.0, 1, 1, nullptr));
    // A finishing pass: the diameter 46, a fillet of radius 1 into the
    // shoulder of the diameter 48, then away from it.
    mt.Goto(C3dPoint(2, 23, 0), 1);
    mt.Goto(C3dPoint(-19, 23, 0), 0);
    mt.GoCirc(1, C3dPoint(-19, 24, 0), C3dPoint(-20, 24, 0));
    mt.Goto(C3dPoint(-20, 25, 0), 0);
    mt.Goto(C3dPoint(2, 30, 0), 1);
    // A groove at a constant speed.
    CTool groover = TurnTool("grooving 3");
    groover.m_nKind = TOOL_Grooving;
    groover.m_dWidth = 3;
    mt.DefineTool(2, groover, 0, 0, 0, 0, 1);
    mt.SelectTool(2, 2, 2, FALSE);
    mt.SetSpindleAndFeed(800, 0, 0, 0, 0.05 * 800, 0.05 * 800, 0, 0);
    C3dPoint grooveStart(-30, 24, 0), grooveEnd(-36, 21, 0);
    ReportEngineStatus(engine.RadialGroove(grooveStart, grooveEnd, 0, 0, 0, 0, 1, 1, 1, 0));
    // A thread M48x1.5 in three passes.
    CTool threader = TurnTool("thread 60");
    threader.m_nKind = TOOL_Threading;
    mt.DefineTool(3, threader, 0, 0, 0, 0, 1);
    mt.SelectTool(3, 3, 3, FALSE);
    mt.SetSpindleAndFeed(600, 0, 0, 0, 1.5 * 600, 1.5 * 600, 0, 0);
    C3dPoint threadStart(2, 24, 0), threadEnd(-25, 24, 0);
    engine.ScrewCycle(threadStart, threadEnd, 0.92, 0, 29.5, 0, 2, 1, 1, 1.5, 3, 1);
    mt.SetCoolant(0);
    mt.SpindleCommand(0);
    mt.GoHome(1, 0);
  }

  CTempFolder m_folder{"harnel"};
  CMachineToolLink link{mt};
  CPathEngine engine{&link};
};

}  // namespace

TEST_F(PostEndToEndTest, MillingProgram) {
  MakeMillingProgram(true);
  const std::string nc = Post("m_standard", "mill");
  EXPECT_EQ(nc,
            "(BRACKET 12-A)\n"
            "N2G17G21G40G49G80G90\n"  // the safe start block
            "N3G54\n"
            "N4T3M06\n"
            "N5G00G43Z150.0H3\n"  // length compensation at the tool change height
            "N6S1200M03\n"
            "N7M08\n"
            "N8G81G98X10.0Y10.0Z-10.0R2.0F240\n"  // back to the initial level: the CL retracts to the clear plane
            "N9G80\n"
            "N10G82X20.0Y10.0Z-10.0R2.0P500F240\n"  // the dwell in milliseconds
            "N11G80\n"
            "N12G83X30.0Y10.0Z-20.0R2.0Q8.667F240\n"
            "N13G80\n"
            "N14G73G99X40.0Y10.0Z-20.0R2.0Q12.0F240\n"  // back to the R plane, as the CL
            "N15G80\n"
            "N16G00X40.0Y10.0Z50.0\n"
            "N17G85G98X50.0Z-10.0R2.0F240\n"
            "N18G80\n"
            "N19G89G99X60.0Y10.0Z-10.0R2.0P500F240\n"
            "N20G80\n"
            "N21G00X60.0Y10.0Z50.0\n"
            "N22T4M06\n"
            "N23G00G43Z150.0H4\n"
            "N24S300M03\n"
            "N25G84G98X10.0Y30.0Z-12.0R3.0F300\n"
            "N26G80\n"
            "N27S300M04\n"
            "N28G74X20.0Y30.0Z-12.0R3.0F300\n"  // anticlockwise spindle: left-hand tapping
            "N29G80\n"
            "N30T5M06\n"
            "N31G00G43Z150.0H5\n"
            "N32S3000M03\n"
            "N33X80.0Y50.0Z2.0\n"
            "N34G02Y40.0Z0.0I0.0J-5.0F600\n"  // the helix: F after the rapid
            "N35Y50.0Z-2.0I0.0J5.0\n"
            "N36I0.0J-5.0\n"
            "N37G01Y45.0\n"
            "N38G00Z50.0\n"
            "(Profile  outside)\n"
            "N40X-10.0Y-10.0\n"
            "N41Z-3.0\n"
            "N42G41D5\n"
            "N43G01X0.0F600\n"
            "N44Y60.0\n"
            "N45G03X20.0I10.0J0.0\n"
            "N46G01Y70.0\n"
            "N47G40\n"
            "N48G00Z50.0\n"
            "N55M98P0007\n"
            "N56M09\n"
            "N57M05\n"
            "N58G40G49G80G91G28Z0\n"
            "N59G90\n"
            "N60M30\n"  // the main program ends before its subroutine
            "O0007\n"
            "N50G00X40.0Y30.0Z2.0\n"
            "N51G01Z-2.0F200\n"
            "N52X50.0F600\n"
            "N53G00Z50.0\n"
            "N54M99\n");
}

// The operations a user puts into a program, executed on the document's
// machine tool as a regeneration does, posted through the shipped definition.
TEST_F(PostEndToEndTest, ProgramOfOperations) {
  RegisterNcOpsClasses();
  StartMill();
  NcTestDocument doc;
  g_ClOutputOn = 1;  // the operations write CL records only while a run lists them
  CNC_DefineTool define(TOOL_EndMill, 2, 10.0, 0.0, 50.0, 5.0, 0.0, "end mill 10", TRUE, 0);
  CNC_SelectTool select(2, 2, 2, 2000.0, 500.0, 250.0, 1, 0, 0);
  CNC_Goto above(C3dPoint(10, 10, 5), 1);
  CNC_Goto plunge(C3dPoint(10, 10, -2), 0);
  CNC_Goto across(C3dPoint(40, 10, -2), 0);
  CNC_Goto up(C3dPoint(40, 10, 50), 1);
  CNC_Coolant coolantOff(0);
  CNC_Spindle spindleStop(0, 0.0, 0);
  for (CNC_Data* op : std::initializer_list<CNC_Data*>{&define, &select, &above, &plunge, &across, &up, &coolantOff,
                                                       &spindleStop}) {
    op->SetMachineTool(&mt);
    op->Execute(&doc);
  }
  g_ClOutputOn = 0;
  mt.GoHome(0, 0);
  ASSERT_FALSE(g_AbortFlag);
  EXPECT_EQ(Post("m_standard", "mill"),
            "N1G17G21G40G49G80G90\n"
            "N2T2M06\n"
            "N3G00G43Z150.0H2\n"  // the length offset record after it restates this: nothing
            "N4S2000M03\n"
            "N5M08\n"
            "N6X10.0Y10.0Z5.0\n"
            "N7G01Z-2.0F250\n"  // the plunge feed after the rapid
            "N8X40.0F500\n"
            "N9G00Z50.0\n"
            "N10M09\n"
            "N11M05\n"
            "N12M30\n");
}

TEST_F(PostEndToEndTest, TurningProgram) {
  MakeTurningProgram();
  ASSERT_TRUE(messages.Ids().empty()) << messages.Ids().front();

  const std::string nc = Post("t_standard", "lathe");
  EXPECT_EQ(nc,
            "(SHAFT 7)\n"
            "N2G18G21G40G80\n"  // ZX plane; no G90, a turning cycle on this controller
            "N3T0101\n"
            "N4G50S2500\n"  // the spindle limit before constant surface speed
            "N5G96S180M03\n"
            "N6G99\n"  // feed per revolution
            "N7M08\n"
            "N8G00X60.0Z2.0\n"
            "N9G01X56.0F0.25\n"  // F after the rapid
            "N10Z-40.0\n"
            "N11G00X56.737Z-39.662\n"
            "N12Z2.0\n"
            "N13G01X52.0F0.25\n"
            "N14Z-40.0\n"
            "N15G00X52.737Z-39.662\n"
            "N16Z2.0\n"
            "N17G01X48.0F0.25\n"
            "N18Z-40.0\n"
            "N19G00X48.737Z-39.662\n"
            "N20Z2.0\n"
            "N21X60.0\n"
            "N22X46.0\n"
            "N23G01Z-19.0F0.25\n"
            "N24G02X48.0Z-20.0I1.0K0.0\n"  // I as a radius
            "N25G01X50.0\n"
            "N26G00X60.0Z2.0\n"
            "N27T0202\n"
            "N28G97S800M03\n"  // constant speed again
            "N29G99\n"
            "N30G00X50.0Z-33.0\n"
            "N31G01X46.0F0.05\n"
            "N32G00X46.4\n"
            "N33G01X42.0F0.05\n"
            "N34G00X50.0\n"
            "N35Z-31.5\n"
            "N36G01X46.0F0.05\n"
            "N37G00X46.4\n"
            "N38G01X42.0F0.05\n"
            "N39G00X50.0\n"
            "N40Z-30.0\n"
            "N41G01X46.0F0.05\n"
            "N42G00X46.4\n"
            "N43G01X42.0F0.05\n"
            "N44G00X50.0\n"
            "N45Z-33.0\n"
            "N46T0303\n"
            "N47G97S600M03\n"
            "N48G99\n"
            "N49G00X50.0Z2.0\n"
            "N50X48.0\n"
            "N51G32X46.699Z1.632F1.5\n"  // flank infeed, threading from outside the part
            "N52Z-25.0F1.5\n"
            "N53G00X50.0\n"
            "N54Z2.0\n"
            "N55X48.0\n"
            "N56G32X46.16Z1.48F1.5\n"
            "N57Z-25.0F1.5\n"
            "N58G00X50.0\n"
            "N59Z2.0\n"
            "N60X48.0\n"
            "N61G32X46.16Z1.48F1.5\n"
            "N62Z-25.0F1.5\n"
            "N63G00X50.0\n"
            "N64Z2.0\n"
            "N65M09\n"
            "N66M05\n"
            "N67G40X120.0Z100.0\n"  // home by a rapid move
            "N68M30\n");
}

namespace {

// The tool table rs274 needs for the tools of the programs (diameters in
// its own units, inches).
const char* const kRs274Tools = "T3 P3 D0.315 Z0\nT4 P4 D0.236 Z0\nT5 P5 D0.3937 Z0\n"
                                "T12 P12 D0.3937 Z0\nT101 P1 D0 Z0\nT202 P2 D0 Z0\nT303 P3 D0 Z0\n";

// The lathe program in LinuxCNC's words: its preamble (ZX plane,
// diameters), and where the two dialects differ, the spindle limit G50 S
// (LinuxCNC gives it with G96 D) as a comment and the thread passes G32
// with the lead F as G33 with the lead K.
std::string AsLinuxCncLathe(const std::string& nc) {
  std::string out = "G18 G7\n";
  bool threading = false;
  size_t start = 0;
  while (start < nc.size()) {
    const size_t end = nc.find('\n', start);
    std::string line = nc.substr(start, end - start);
    start = end == std::string::npos ? nc.size() : end + 1;
    if (line.find("G50S") != std::string::npos) line = "(" + line + ")";
    for (const char* motion : {"G00", "G01", "G02", "G03"})
      if (line.find(motion) != std::string::npos) threading = false;
    if (line.find("G32") != std::string::npos) threading = true;
    if (threading) {
      line.replace(line.find('F') == std::string::npos ? line.size() : line.find('F'), 1,
                   line.find('F') == std::string::npos ? "" : "K");
      const size_t g = line.find("G32");
      if (g != std::string::npos) line.replace(g, 3, "G33");
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

class PostRs274Test : public PostEndToEndTest {
 protected:
  void SetUp() override {
    std::string why;
    m_rs274 = FindRs274(TESSALY_RS274_DIR, why);
    if (m_rs274.empty()) GTEST_SKIP() << "LinuxCNC's rs274 cannot be had here, so the NC programs are not read by it: " << why;
    std::ofstream(Path("tool.tbl")) << kRs274Tools;
  }

  // rs274's verdict on the NC text ("" when it read it all).
  std::string Check(const std::string& nc) {
    const std::string file = Path("check.ngc");
    std::ofstream(file, std::ios::binary) << nc;
    return CheckWithRs274(m_rs274, file, Path("tool.tbl"));
  }

  std::string m_rs274;
};

TEST_F(PostRs274Test, ReadsTheMillingAndTurningPrograms) {
  // Without the subroutine: rs274 calls subroutines its own way.
  MakeMillingProgram(false);
  const std::string milling = Post("m_standard", "mill");
  ASSERT_NE(milling.find("M30"), std::string::npos);
  EXPECT_EQ(Check(milling), "") << milling;
  DeleteClList(mt.clList);
  StartOutput();
  MakeTurningProgram();
  const std::string turning = Post("t_standard", "lathe");
  EXPECT_EQ(Check(AsLinuxCncLathe(turning)), "") << turning;
}

// A program of more than 10 000 blocks with nearly straight arcs: block
// numbers wrap, an arc whose I or J still fits stays an arc, a larger one
// goes out as a straight move, and no word overflows.
TEST_F(PostRs274Test, LongProgramWithLargeArcs) {
  StartMill();
  mt.DefineTool(12, MillTool(TOOL_EndMill, 10, "end mill 10"), 0, 0, 0, 0, 0);
  mt.SelectTool(12, 12, 12, FALSE);
  mt.SetSpindleAndFeed(3000, 0, 0, 0, 600, 200, 1, 0);
  mt.Goto(C3dPoint(0, 0, 2), 1);
  mt.Goto(C3dPoint(0, 0, -1), 0);
  // 10 mm chords of radius 50 m (its J still fits) and of 200 m (it does
  // not), 0.01 apart.
  const double r1 = 50000.0, r2 = 200000.0;
  for (int i = 0; i < 3400; ++i) {
    const double y = i * 0.01;
    mt.GoCirc(1, C3dPoint(5, y - std::sqrt(r1 * r1 - 25.0), -1), C3dPoint(10, y, -1));
    mt.GoCirc(2, C3dPoint(5, y - std::sqrt(r2 * r2 - 25.0), -1), C3dPoint(0, y, -1));
    mt.Goto(C3dPoint(0, y + 0.01, -1), 0);
  }
  mt.Goto(C3dPoint(0, 0, 50), 1);
  mt.GoHome(0, 0);
  const std::string nc = Post("m_standard", "mill");

  EXPECT_EQ(nc.find('*'), std::string::npos);
  EXPECT_NE(nc.find("\nN2T12M06\nN3G00G43Z150.0H12\n"), std::string::npos);
  const size_t last = nc.find("\nN9999");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(nc.substr(nc.find('\n', last + 1) + 1, 3), "N1G");
  EXPECT_NE(nc.find("G02X10.0I5.0J-50000.0\n"), std::string::npos);
  EXPECT_NE(nc.find("G01X0.0\n"), std::string::npos);
  EXPECT_EQ(nc.find("G03"), std::string::npos);
  EXPECT_EQ(nc.substr(nc.size() - 4), "M30\n");
  EXPECT_EQ(Check(nc), "");
}

TEST_F(PostEndToEndTest, DebugWritesTheListingLinesAsComments) {
  StartMill();
  mt.Insert("C:\\parts\\bracket");
  mt.Goto(C3dPoint(1, 2, 3), 0);
  EXPECT_EQ(Post("m_standard.ppr", "MILL", {"/debug"}),
            "(   MACHINE : 1 [Milling machine])\n"  // parentheses would end the comment
            "(    PPRINT : C:/parts/bracket)\n"     // two backslashes would be renumbered
            "(C:/parts/bracket)\n"
            "(      GOTO : X1.0000 Y2.0000 Z3.0000)\n"
            "N2G17G21G40G49G80G90\n"
            "N3G01X1.0Y2.0Z3.0\n"
            "N4M30\n");
}

TEST_F(PostEndToEndTest, CompileWritesTheDefinitionBesideItsSource) {
  // The shipped source compiles to what the build made of it.
  const std::string source = Path("m_copy.ppr");
  std::filesystem::copy_file(std::string(TESSALY_DEFINITIONS_SOURCE_DIR) + "/m_standard.ppr", source);
  EXPECT_EQ(RunProgram(HARNEL_PROGRAM, {"/Compile", source}), kHarnelDone);
  EXPECT_EQ(ReadWholeFile(Path("m_copy.ppx")), ReadWholeFile(Path("m_standard.ppx")));

  // A fault names the file and the line; an older compiled definition stays.
  const struct {
    const char* text;
    const char* message;
  } faults[] = {
      {"word X '\"X\"DDD.ddd'\n", "(1): \"word\" takes 3 values\n"},
      {"word X '\"X\"DDD.ddd' '\"X\"DDD.dddd'\nword Y '\"Y\"DQ' 'x'\n", "(2): word \"Y\": Illegal format character \"Q\"  at position 5 In Word \"\"Y\"DQ\" \n"},
      {"scale 1 0 1\n", "(1): scale \"0\" is not a number other than 0\n"},
      {"cycle 26 2\n", "(1): cycle index \"26\" is not 0 to 25\n"},
      {"\n# a rule without its end\nrule GOTO\n\"G01\" EOB\n", "(3): the text has no closing line \".\"\n"},
      {"rule GOTO\n\"G01\" EOB\n.\nrule goto\n.\n", "(4): rule \"goto\" is defined twice\n"},
      {"rule GOTO\n\"G01\"\nIF ( 1 THEN\n.\n", "(3): "},
      {"title 'a\n", "(1): a quoted text is not closed\n"},
      {"program X\n", "(1): unknown entry \"program\"\n"},
  };
  std::ofstream(Path("bad.ppx")) << "older";
  for (const auto& f : faults) {
    SCOPED_TRACE(f.text);
    std::ofstream(Path("bad.ppr"), std::ios::binary) << f.text;
    const ProgramRun run = RunProgramLimited(HARNEL_PROGRAM, {"/Compile", Path("bad.ppr")}, {}, 60, 1 << 16);
    EXPECT_EQ(run.exitCode, kHarnelFailed);
    EXPECT_EQ(run.output.substr(0, Path("bad.ppr").size() + std::strlen(f.message)), Path("bad.ppr") + f.message);
    EXPECT_EQ(ReadWholeFile(Path("bad.ppx")), "older");
  }
}

TEST_F(PostEndToEndTest, WrongCommandLinesAndMissingFiles) {
  StartMill();
  mt.Goto(C3dPoint(1, 2, 3), 0);
  const std::string cldata = Path("part.cldata");
  ASSERT_TRUE(WriteClDataFile(cldata.c_str(), mt.clList));
  const std::string cld = "/CLD=" + cldata, pun = "/PUN=" + Path("part.pun");
  const struct {
    std::vector<std::string> args;
    int result;
  } cases[] = {
      {{cld, pun}, kHarnelUsage},
      {{cld, pun, "/PPR=" + Path("m_standard"), "/machine=wire"}, kHarnelUsage},
      {{cld, pun, "/PPR=" + Path("m_standard"), "/Sim"}, kHarnelUsage},
      {{"/L:-1,void", Path("m_standard.ppr")}, kHarnelUsage},
      {{Path("m_standard.ppr")}, kHarnelUsage},
      {{"/Compile"}, kHarnelUsage},
      {{"/Compile", Path("m.ppr"), cld}, kHarnelUsage},
      {{"/Compile", Path("nosuch.ppr")}, kHarnelFailed},
      {{cld, pun, "/PPR=" + Path("nosuch")}, kHarnelFailed},
      {{"/CLD=" + Path("nosuch.cldata"), pun, "/PPR=" + Path("m_standard")}, kHarnelFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size());
    EXPECT_EQ(RunProgram(HARNEL_PROGRAM, c.args), c.result);
    EXPECT_FALSE(std::filesystem::exists(Path("part.pun")));
  }
}

// Each run leaves the place of the rule language's error in the
// post-processor's settings for the CAM program: none after a clean run, the
// line and the rule after one that failed.
TEST_F(PostEndToEndTest, EachRunRecordsTheErrorPlace) {
  StartMill();
  mt.Goto(C3dPoint(1, 2, 3), 0);
  const std::string cldata = Path("part.cldata");
  ASSERT_TRUE(WriteClDataFile(cldata.c_str(), mt.clList));
  std::ofstream(Path("loop.ppr"), std::ios::binary) << "rule GOTO\n\"G01\" EOB\nWHILE ( 1 ) SET $USR0 = $USR0 + 1 ENDWHILE\n.\n";
  ASSERT_EQ(RunProgram(HARNEL_PROGRAM, {"/Compile", Path("loop.ppr")}), kHarnelDone);
  const std::string settings = Path("settings");
  std::filesystem::create_directory(settings);
  SetSettingsFolder(settings.c_str());
  CAppProfile profile("PPR");
  profile.SetRegistryKey("Corvane Tessaly");
  WritePPErrorPlace(profile, PPErrorPlace{1, 99, ":OLD"});
  const auto post = [&](const char* definition) {
    return RunProgramLimited(HARNEL_PROGRAM,
                             {"/CLD=" + cldata, "/PUN=" + Path("part.pun"), "/PPR=" + Path(definition)},
                             {"TESSALY_SETTINGS_DIR=" + settings}, 60, 1 << 16)
        .exitCode;
  };
  EXPECT_EQ(post("m_standard"), kHarnelDone);
  PPErrorPlace place = ReadPPErrorPlace(profile);
  EXPECT_EQ(place.flag, 0);
  EXPECT_EQ(place.place, "");
  EXPECT_EQ(post("loop"), kHarnelFailed);
  place = ReadPPErrorPlace(profile);
  EXPECT_EQ(place.flag, 1);
  EXPECT_EQ(place.line, 2);  // counted in the rule's text
  EXPECT_EQ(place.place, ":GOTO");
  // A refused run ran no rule.
  EXPECT_EQ(RunProgramLimited(HARNEL_PROGRAM, {"/CLD=" + cldata, "/Sim"}, {"TESSALY_SETTINGS_DIR=" + settings}, 60,
                              1 << 16)
                .exitCode,
            kHarnelUsage);
  EXPECT_EQ(ReadPPErrorPlace(profile).flag, 0);
  SetSettingsFolder(nullptr);
}

TEST_F(PostEndToEndTest, InchProgram) {
  StartMill();
  mt.clList.AddHead(new CCL_Units(1));  // the program's header, in inches
  mt.SetSpindleAndFeed(1000, 0, 0, 0, 254, 127, 1, 0);
  mt.Goto(C3dPoint(25.4, -12.7, 2), 1);
  mt.Goto(C3dPoint(25.4, -12.7, -2.54), 0);
  mt.Goto(C3dPoint(50.8, -12.7, -2.54), 0);
  mt.GoCirc(2, C3dPoint(50.8, 0, -2.54), C3dPoint(63.5, 0, -2.54));
  EXPECT_EQ(Post("m_standard", "mill"),
            "N1G17G20G40G49G80G90\n"
            "N2S1000M03\n"
            "N3G00X1.0Y-0.5Z0.0787\n"
            "N4G01Z-0.1F5\n"  // 127 mm/min
            "N5X2.0F10\n"
            "N6G03X2.5Y0.0I0.0J0.5\n"
            "N7M30\n");
}

// Length compensation goes out when it changes: a record restating the
// register in force writes nothing, one after G49 takes it again.
TEST_F(PostEndToEndTest, LengthCompensationOnlyWhenItChanges) {
  StartMill();
  mt.clList.AddTail(new CCL_Tlccom(1, 50));
  mt.clList.AddTail(new CCL_Tlccom(1, 50));
  mt.clList.AddTail(new CCL_Tlccom(0, 50));
  mt.clList.AddTail(new CCL_Tlccom(1, 40));
  const std::string nc = Post("m_standard", "mill");
  EXPECT_EQ(nc.substr(nc.find('\n') + 1),
            "N2G00G43Z50.0H0\n"  // no tool loaded: register 0
            "N3G49\n"
            "N4G43Z40.0H0\n"
            "N5M30\n");
}

TEST_F(PostEndToEndTest, BlockSkipMarksTheBlocksWhileOn) {
  StartMill();
  mt.SetSkip(1);
  mt.Goto(C3dPoint(1, 2, 3), 0);
  mt.SetSkip(0);
  mt.Goto(C3dPoint(4, 2, 3), 0);
  EXPECT_EQ(Post("m_standard", "mill"),
            "N1G17G21G40G49G80G90\n"  // never skipped
            "/N2G01X1.0Y2.0Z3.0\n"
            "N3G01X4.0Y2.0Z3.0\n"  // all stated again, with or without N2
            "N4M30\n");
}

namespace {

// Profile milling as the user programs it: an open contour with a turn
// and a closed boss with rounded corners, each over two depth levels, the
// program posted through the shipped definition.
class ProfilePostTest : public PostEndToEndTest {
 protected:
  ProfilePostTest() {
    RegisterOperationMessages();
    doc.tool = &mt;
    // The document's own machine tool ended the output and the run.
    g_ClOutputOn = 1;
    g_Running = 1;
  }

  CGeometry& AddContour(const char* name, std::initializer_list<CSpan> spans) {
    auto g = std::make_unique<CGeometry>();
    g->m_strName = name;
    g->m_nType = CGeometry::kContour;
    for (const CSpan& s : spans) g->AddSpan(s);
    doc.geometries.push_back(std::move(g));
    return *doc.geometries.back();
  }

  void MakeProfileProgram() {
    StartMill();
    // Along +X, a quarter turn to the left of radius 10, then up +Y.
    AddContour("EDGE", {CSpan(C3dPoint(0, 0), C3dPoint(30, 0)),
                        CSpan(2, C3dPoint(30, 0), C3dPoint(30, 10), C3dPoint(40, 10)),
                        CSpan(C3dPoint(40, 10), C3dPoint(40, 40))});
    // A boss 40 x 30 with corners of radius 5, anticlockwise.
    AddContour("BOSS", {CSpan(C3dPoint(75, 0), C3dPoint(105, 0)),
                        CSpan(2, C3dPoint(105, 0), C3dPoint(105, 5), C3dPoint(110, 5)),
                        CSpan(C3dPoint(110, 5), C3dPoint(110, 25)),
                        CSpan(2, C3dPoint(110, 25), C3dPoint(105, 25), C3dPoint(105, 30)),
                        CSpan(C3dPoint(105, 30), C3dPoint(75, 30)),
                        CSpan(2, C3dPoint(75, 30), C3dPoint(75, 25), C3dPoint(70, 25)),
                        CSpan(C3dPoint(70, 25), C3dPoint(70, 5)),
                        CSpan(2, C3dPoint(70, 5), C3dPoint(75, 5), C3dPoint(75, 0))});
    CTool mill = MillTool(TOOL_EndMill, 10, "end mill 10");
    mill.m_dCutDepth = 3;  // 6 deep: two levels
    mt.DefineTool(5, mill, 0, 0, 0, 0, 0);
    mt.SelectTool(5, 5, 5, FALSE);
    mt.SetSpindleAndFeed(3000, 0, 0, 0, 600, 200, 1, 0);
    mt.SetCoolant(1);
    // The open edge on its left, no leads; the boss from outside (right of
    // its anticlockwise travel) with arc leads.
    CNC_Goround edge("EDGE", 2.0, 0.0, 6.0, 0.01, &mt);
    edge.m_nLeadInType = edge.m_nLeadOutType = 0;
    edge.m_nEndSpan = 3;
    CNC_Goround boss("BOSS", 2.0, 0.0, 6.0, 0.01, &mt);
    boss.m_nSide = 1;
    boss.m_dLeadInDist = boss.m_dLeadOutDist = 5.0;
    boss.m_nEndSpan = 8;
    for (CNC_Goround* op : {&edge, &boss}) {
      op->SetMachineTool(&mt);
      op->Execute(&doc);
    }
    mt.SetCoolant(0);
    mt.SpindleCommand(0);
    mt.GoHome(0, 0);
  }

  OpsTestDocument doc;
};

}  // namespace

// The NC text of the profile program is the committed one, which reads as
// a machinist expects: the arcs of the contours and the leads as G02/G03
// with I and J, every rapid in X/Y at the clear plane, down at feed from
// the feed-change level, the open edge lifted between its levels and the
// closed boss cut at both levels without leaving the material.
TEST_F(ProfilePostTest, GoldenNcText) {
  MakeProfileProgram();
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
  const std::string nc = Post("m_standard", "mill");
  const std::string golden = std::string(TESSALY_TEST_DATA) + "/profile_mill.nc";
  EXPECT_EQ(nc, ReadWholeFile(golden)) << nc;
  std::string why;
  const std::string rs274 = FindRs274(TESSALY_RS274_DIR, why);
  if (!rs274.empty()) {
    // The path is the cutter's centre: the controller's offset D5 holds
    // only the wear, none here.
    std::ofstream(Path("tool.tbl")) << "T5 P5 D0 Z0\n";
    std::ofstream(Path("profile.ngc"), std::ios::binary) << nc;
    EXPECT_EQ(CheckWithRs274(rs274, Path("profile.ngc"), Path("tool.tbl")), "");
  }
}
