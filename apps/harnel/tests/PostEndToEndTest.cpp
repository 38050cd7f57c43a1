// Checks posting end to end: a CL list is written as a CL data file, the
// Harnel program is run on it with the shipped milling or turning
// definition, and the NC file it writes is compared with the expected NC
// text. Also checks that the shipped definitions are what the generator
// builds, that every rule of them parses and runs, and how Harnel answers a
// wrong command line or a missing definition.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StandardDefinitions.h"
#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "harnel/HarnelCommand.h"
#include "model/ClCycle.h"
#include "model/ClModal.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "model/ClMotion.h"
#include "model/ClTurnCycle.h"
#include "post/PPRdata.h"
#include "post/PPVariables.h"
#include "postrun/ClDataFile.h"
#include "postrun/PostProcessor.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dPoint.h"

extern char** environ;

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs Harnel with the arguments, without a shell; its exit code.
int RunHarnelProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = HARNEL_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

CCLdata* Move(const C3dPoint& from, const C3dPoint& to, int rapid, int level = 0) {
  auto* move = new CCL_Goto(from, to, rapid);
  move->m_wLevel = static_cast<WORD>(level);
  return move;
}

class PostEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPostDefinitionClasses();
    RegisterClRecordClasses();
    ASSERT_TRUE(m_folder.IsValid());
    for (const char* name : {kMillingDefinitionFile, kTurningDefinitionFile})
      std::filesystem::copy_file(std::string(TESSALY_DEFINITIONS_DIR) + "/" + name, Path(name));
  }
  void TearDown() override { DeleteClList(m_list); }

  std::string Path(const char* name) const { return m_folder.Child(name).str(); }

  // Writes the list as part.cldata, runs Harnel and returns the NC text.
  std::string Post(const char* post, const char* machine, std::vector<std::string> extra = {}) {
    const std::string cldata = Path("part.cldata");
    EXPECT_TRUE(WriteClDataFile(cldata.c_str(), m_list));
    std::vector<std::string> args = {"/CLD=" + cldata, "/PUN=" + Path("part.pun"), "/PPR=" + Path(post),
                                     std::string("/machine=") + machine};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunHarnelProgram(args), kHarnelDone);
    return ReadWholeFile(Path("part.pun"));
  }

  CTempFolder m_folder{"harnel"};
  CCLdataList m_list;
};

}  // namespace

TEST_F(PostEndToEndTest, ShippedDefinitionsAreWhatTheGeneratorBuilds) {
  const struct {
    const char* file;
    std::unique_ptr<CPPRdata> (*build)();
  } definitions[] = {{kMillingDefinitionFile, BuildMillingDefinition},
                     {kTurningDefinitionFile, BuildTurningDefinition}};
  for (const auto& d : definitions) {
    SCOPED_TRACE(d.file);
    const std::string fresh = Path("fresh.ppx");
    ASSERT_TRUE(d.build()->Save(fresh.c_str()));
    EXPECT_EQ(ReadWholeFile(fresh), ReadWholeFile(std::string(TESSALY_DEFINITIONS_DIR) + "/" + d.file));
  }
}

TEST_F(PostEndToEndTest, EveryRuleOfTheShippedDefinitionsRuns) {
  CHeadlessMessageService messages;
  CMessageService* previous = SetMessageService(&messages);
  for (auto build : {BuildMillingDefinition, BuildTurningDefinition}) {
    auto definition = build();
    std::vector<CString> names;
    for (const auto& rule : definition->m_Rules) names.push_back(rule->m_strName);
    CPostProcessor pp;
    PostRunSettings settings;
    settings.outputFile = m_folder.Child("rules.pun");
    ASSERT_TRUE(pp.StartRun(std::move(definition), settings));
    SetPostVariable(PPV_FPM, 250.0);
    for (const CString& name : names) {
      SCOPED_TRACE(name.c_str());
      EXPECT_TRUE(pp.RunMacro(name));
      EXPECT_FALSE(g_AbortFlag);
    }
    EXPECT_TRUE(pp.Finish());
  }
  EXPECT_TRUE(messages.Calls().empty());
  SetMessageService(previous);
  ResetPostTables();
}

TEST_F(PostEndToEndTest, MillingProgram) {
  m_list.AddTail(new CCL_Partno("BRACKET (A)"));
  m_list.AddTail(new CCL_Units(0));
  m_list.AddTail(new CCL_SelectTool(3, 3, 3, 0, C3dPoint(0, 0, 100)));
  m_list.AddTail(new CCL_Spindle(0, 1200, 0, 0, 0, 300, 0.25, 100, 0));
  m_list.AddTail(new CCL_Coolant(1));
  m_list.AddTail(new CCL_Clearp(50.0));
  m_list.AddTail(Move(C3dPoint(0, 0, 50), C3dPoint(10, 20, 50), 1));
  m_list.AddTail(Move(C3dPoint(10, 20, 50), C3dPoint(10, 20, 2), 1));
  m_list.AddTail(Move(C3dPoint(10, 20, 2), C3dPoint(10, 20, -1), 0));
  m_list.AddTail(new CCL_Gocirc(C3dPoint(10, 20, -1), C3dPoint(10, 10, -1), C3dPoint(20, 10, -1), 1));
  m_list.AddTail(Move(C3dPoint(20, 10, -1), C3dPoint(20, 0, -1), 0));
  m_list.AddTail(Move(C3dPoint(20, 0, -1), C3dPoint(20, 0, 50), 1));
  auto* drill = new CCL_Drill(50, 2, -10, 2, 0, 0, 1, nullptr);
  for (double x : {30.0, 40.0}) {
    drill->m_listExpansion.AddTail(Move(C3dPoint(x - 10, 30, 50), C3dPoint(x, 30, 2), 1, 1));
    drill->m_listExpansion.AddTail(Move(C3dPoint(x, 30, 2), C3dPoint(x, 30, -10), 0, 0));
    drill->m_listExpansion.AddTail(Move(C3dPoint(x, 30, -10), C3dPoint(x, 30, 50), 1, 1));
  }
  m_list.AddTail(drill);
  // A subroutine goes after the main program; the main program calls it.
  auto* sub = new CCL_Subroutine("SLOT", 7);
  sub->m_lstRecords.AddTail(Move(C3dPoint(40, 30, 50), C3dPoint(40, 30, -2), 0));
  sub->m_lstRecords.AddTail(Move(C3dPoint(40, 30, -2), C3dPoint(40, 30, 50), 1));
  sub->m_lstRecords.AddTail(new CCL_Subend("SLOT", 7));
  m_list.AddTail(sub);
  m_list.AddTail(new CCL_Subcall("SLOT", 7, 1));
  m_list.AddTail(new CCL_Coolant(0));
  m_list.AddTail(new CCL_Spindle(0, 0, 0, 2, 0, 300, 0.25, 100, 0));
  m_list.AddTail(new CCL_Gohome(C3dPoint(0, 0, 100), 0));

  EXPECT_EQ(Post("m_standard", "mill"),
            "(BRACKET  A)\n"
            "N2G21\n"
            "N3T03M06\n"
            "N4S1200M03\n"
            "N5M08\n"
            "N6G00X10.0Y20.0Z50.0\n"
            "N7Z2.0\n"
            "N8G01Z-1.0F100\n"  // a plunge at the spindle record's plunge feed
            "N9G02X20.0Y10.0I0.0J-10.0F300\n"
            "N10G01Y0.0\n"
            "N11G00Z50.0\n"
            "N12G81X30.0Y30.0Z-10.0R2.0\n"
            "N13X40.0Z-10.0R2.0\n"
            "N14G80\n"
            "N19M98P0007\n"
            "N20M09\n"
            "N21S0M05\n"
            "N22G91G28Z0\n"
            "N23G90\n"
            "O0007\n"
            "N16G01Z-2.0\n"
            "N17G00Z50.0\n"
            "N18M99\n");
}

TEST_F(PostEndToEndTest, TurningProgram) {
  // The program's x runs along the spindle, its y is the radius.
  m_list.AddTail(new CCL_SelectTool(3, 3, 3, 0, C3dPoint(100, 100, 0)));
  m_list.AddTail(Move(C3dPoint(50, 30, 0), C3dPoint(2, 30, 0), 1));
  // A roughing cycle goes out expanded: its moves, not its profile.
  auto* rough = new CCL_Turncycle(C3dPoint(2, 30, 0), C3dPoint(-20, 25, 0), 1);
  rough->m_listExpansion.AddTail(new CCL_Line(C3dLine(C3dPoint(2, 25, 0), C3dPoint(-20, 25, 0))));
  rough->m_listExpansion.AddTail(Move(C3dPoint(2, 30, 0), C3dPoint(2, 28, 0), 0, 1));
  rough->m_listExpansion.AddTail(Move(C3dPoint(2, 28, 0), C3dPoint(-20, 28, 0), 0, 1));
  rough->m_listExpansion.AddTail(Move(C3dPoint(-20, 28, 0), C3dPoint(2, 30, 0), 1, 1));
  m_list.AddTail(rough);
  m_list.AddTail(Move(C3dPoint(2, 30, 0), C3dPoint(2, 25, 0), 1));
  m_list.AddTail(Move(C3dPoint(2, 25, 0), C3dPoint(0, 25, 0), 0));
  m_list.AddTail(Move(C3dPoint(0, 25, 0), C3dPoint(-20, 25, 0), 0));
  m_list.AddTail(new CCL_Gocirc(C3dPoint(-20, 25, 0), C3dPoint(-25, 25, 0), C3dPoint(-25, 30, 0), 2));
  m_list.AddTail(Move(C3dPoint(-25, 30, 0), C3dPoint(50, 40, 0), 1));
  m_list.AddTail(new CCL_Gohome(C3dPoint(100, 100, 0), 0));

  EXPECT_EQ(Post("t_standard", "lathe"),
            "N1T0303\n"
            "N2G00X60.0Z2.0\n"
            "N3G01X56.0\n"
            "N4Z-20.0\n"
            "N5G00X60.0Z2.0\n"
            "N6X50.0\n"
            "N7G01Z0.0\n"
            "N8Z-20.0\n"
            "N9G03X60.0Z-25.0I0.0K-5.0\n"
            "N10G00X80.0Z50.0\n"
            "N11G28U0W0\n");
}

TEST_F(PostEndToEndTest, InchProgram) {
  m_list.AddTail(new CCL_Units(1));
  m_list.AddTail(new CCL_Spindle(0, 1000, 0, 0, 0, 254, 0.1, 127, 0));
  m_list.AddTail(Move(C3dPoint(0, 0, 0), C3dPoint(25.4, -12.7, 0), 1));
  m_list.AddTail(Move(C3dPoint(25.4, -12.7, 0), C3dPoint(50.8, -12.7, 0), 0));
  m_list.AddTail(new CCL_Gocirc(C3dPoint(50.8, -12.7, 0), C3dPoint(50.8, 0, 0), C3dPoint(63.5, 0, 0), 2));
  EXPECT_EQ(Post("m_standard", "mill"),
            "N1G20\n"
            "N2S1000M03\n"
            "N3G00X1.0Y-0.5Z0.0\n"
            "N4G01X2.0F10\n"  // 254 mm/min
            "N5G03X2.5Y0.0I0.0J0.5\n");
}

TEST_F(PostEndToEndTest, DebugWritesTheListingLines) {
  m_list.AddTail(Move(C3dPoint(0, 0, 0), C3dPoint(1, 2, 3), 0));
  EXPECT_EQ(Post("m_standard.ppr", "MILL", {"/debug"}),
            "      GOTO : X1.0000 Y2.0000 Z3.0000\n"
            "N1G01X1.0Y2.0Z3.0\n");
}

TEST_F(PostEndToEndTest, WrongCommandLinesAndMissingFiles) {
  m_list.AddTail(Move(C3dPoint(0, 0, 0), C3dPoint(1, 2, 3), 0));
  const std::string cldata = Path("part.cldata");
  ASSERT_TRUE(WriteClDataFile(cldata.c_str(), m_list));
  const std::string cld = "/CLD=" + cldata, pun = "/PUN=" + Path("part.pun");
  const struct {
    std::vector<std::string> args;
    int result;
  } cases[] = {
      {{cld, pun}, kHarnelUsage},
      {{cld, pun, "/PPR=" + Path("m_standard"), "/machine=wire"}, kHarnelUsage},
      {{cld, pun, "/PPR=" + Path("m_standard"), "/Sim"}, kHarnelUsage},
      {{cld, pun, "/PPR=" + Path("nosuch")}, kHarnelFailed},
      {{"/CLD=" + Path("nosuch.cldata"), pun, "/PPR=" + Path("m_standard")}, kHarnelFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size());
    EXPECT_EQ(RunHarnelProgram(c.args), c.result);
    EXPECT_FALSE(std::filesystem::exists(Path("part.pun")));
  }
}
