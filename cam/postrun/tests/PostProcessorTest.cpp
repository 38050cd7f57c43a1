// Checks the post-processor run context: rule results and the abort flag,
// blocks left without EOB, output sections at MAXBLOCKS with their file
// names, subroutine and tool-file placement orders, private subroutine
// files, named outputs kept in the output's folder, file failures that end
// the run, the look-ahead and renumbering passes, a Finish that is
// idempotent, and inch output through a CL record.
#include "postrun/PostProcessor.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "PostTestSupport.h"
#include "model/ClMotion.h"
#include "norvat/Folder.h"
#include "postrun/PostPasses.h"
#include "quadrel/C3dPoint.h"

namespace {

// A rule that writes the current text as one block.
constexpr const char* kEmit = "$asctext EOB";

std::set<std::string> FilesIn(const CString& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.c_str()))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

class PostProcessorTest : public PostRunTest {
 protected:
  // A line written to the output as it stands, past the rules.
  void WriteRaw(const char* line) { pp.GetInterpreter().GetOutput().Write(CString(line) + "\n"); }

  void Emit(const char* text) {
    pp.SetText(text);
    pp.RunMacro("T");
  }
};

TEST_F(PostProcessorTest, RunMacroResultsAbortFlagAndLostBlocks) {
  auto definition = [] {
    return MakeDefinition({{"A", "\"X\" EOB"},
                           {"OPEN", "\"lost\" 1"},
                           {"FAIL", "\"Y\" EOB\nSET $NOPE = 1\n\"Z\" EOB"},
                           {"QUIT", "\"Q\" EOB EXIT\n\"R\" EOB"}});
  };
  ASSERT_TRUE(Start(definition()));
  EXPECT_TRUE(pp.RunMacro("OPEN"));  // leaves its block without EOB
  EXPECT_TRUE(pp.RunMacro("A"));
  EXPECT_TRUE(pp.RunMacro("NONE"));
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_FALSE(pp.RunMacro("QUIT"));
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "X\nQ\n");

  // A failing rule stops the run, and its program does not take the place
  // of the last one.
  ASSERT_TRUE(Start(definition()));
  EXPECT_TRUE(pp.RunMacro("A"));
  EXPECT_FALSE(pp.RunMacro("FAIL"));
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_FALSE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "X\nQ\n");
  EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
}

TEST_F(PostProcessorTest, TheProgramTakesItsNameWhenTheRunEndsWell) {
  WriteWholeFile(Path("prog.pun"), "OLD\n");
  ASSERT_EQ(::chmod(Path("prog.pun").c_str(), 0640), 0);
  ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}})));
  Emit("M1");
  // Meanwhile the last program is whole, and the new one is beside it.
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "OLD\n");
  EXPECT_EQ(FilesIn(m_folder.GetPath()).size(), 2u);
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "M1\n");
  EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
  struct stat info {};
  ASSERT_EQ(::stat(Path("prog.pun").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A run that is stopped keeps the last program.
  ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}})));
  Emit("M2");
  g_AbortFlag = true;
  EXPECT_FALSE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "M1\n");
  EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
}

TEST_F(PostProcessorTest, TheToolListIsNeverWrittenThroughALink) {
  WriteWholeFile(Path("victim"), "V\n");
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling);
    std::filesystem::remove(Path("prog.tools").c_str());
    std::filesystem::create_symlink(dangling ? Path("nowhere").c_str() : Path("victim").c_str(),
                                    Path("prog.tools").c_str());
    ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}, {"TOOL", "TOOLFILE START \"T1\" EOB TOOLFILE CLOSE"}})));
    Emit("M1");
    EXPECT_TRUE(pp.RunMacro("TOOL"));
    EXPECT_TRUE(pp.RunMacro("TOOL"));  // a second list appends to the first
    EXPECT_TRUE(pp.Finish());
    EXPECT_EQ(ReadWholeFile(Path("victim")), "V\n");
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere").c_str()));
    EXPECT_FALSE(std::filesystem::is_symlink(Path("prog.tools").c_str()));
    EXPECT_EQ(ReadWholeFile(Path("prog.tools")), "T1\nT1\n");
  }
}

TEST_F(PostProcessorTest, MaxBlocksSplitsTheOutputIntoNumberedSections) {
  ASSERT_TRUE(Start(MakeDefinition({{"START", "SET $MAXBLOCKS = 3"},
                                    {"T", kEmit},
                                    {"ENDSEC", "\"%END\" EOB"},
                                    {"NEWSEC", "\"%NEW\" EOB"},
                                    {"LOOKFOR", "NULL"}},
                                   3)));
  pp.RunMacro("START");
  Emit("A1");
  Emit("A2");
  EXPECT_EQ(pp.GetSectionCount(), 0);
  Emit("A3");  // the third block asks for a new section
  EXPECT_EQ(pp.GetSectionCount(), 2);
  EXPECT_EQ(GetPostVariable(PPV_BLOCKCNT), 1.0);  // NEWSEC's block
  // A split output takes its subroutine bodies after its last section.
  pp.AddSubroutine("S", 1);
  ASSERT_TRUE(pp.StartSubroutineFile("S", 1));
  Emit("S1");
  ASSERT_TRUE(pp.ResumeOutput());
  WriteRaw("G0 <<7>> X1");  // no look-ahead pass over sections
  Emit("A4");                          // the third block of this section
  EXPECT_EQ(pp.GetSectionCount(), 3);
  EXPECT_TRUE(pp.Finish());

  EXPECT_EQ(ReadWholeFile(Path("prog_1.pun")), "A1\nA2\nA3\n%END\n");
  EXPECT_EQ(ReadWholeFile(Path("prog_2.pun")), "%NEW\nG0 <<7>> X1\nA4\n%END\n");
  EXPECT_EQ(ReadWholeFile(Path("prog_3.pun")), "%NEW\nS1\n");
  EXPECT_EQ(FilesIn(m_folder.GetPath()), (std::set<std::string>{"prog_1.pun", "prog_2.pun", "prog_3.pun"}));
}

TEST_F(PostProcessorTest, SubroutinePlacementOrders) {
  const struct {
    int placement;
    const char* output;
  } cases[] = {
      {0, "M1\nS1\nM2\nS2\nM3\n"},  // in line
      {1, "M1\nS1\nM2\nS2\nM3\n"},
      {2, "S1\nS2\nM1\nM2\nM3\n"},  // before the main program
      {3, "M1\nM2\nM3\nS1\nS2\n"},  // after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}}, c.placement)));
    Emit("M1");
    // The name comes from the document: it must not place the file.
    ASSERT_TRUE(pp.AddSubroutine("../../evil", 1));
    ASSERT_TRUE(pp.StartSubroutineFile("../../evil", 1));
    Emit("S1");
    ASSERT_TRUE(pp.ResumeOutput());
    Emit("M2");
    ASSERT_TRUE(pp.AddSubroutine("P2", 2));
    ASSERT_TRUE(pp.StartSubroutineFile("P2", 2));
    Emit("S2");
    ASSERT_TRUE(pp.ResumeOutput());
    Emit("M3");

    const CString file = pp.GetSubroutines()[0]->m_strFile;
    if (c.placement >= 2) {
      EXPECT_EQ(CFolder::GetNameEx(file), "1.SBR");
      EXPECT_NE(CFolder::GetParentFolder(file), m_folder.GetPath());
      struct stat info {};
      ASSERT_EQ(::stat(CFolder::GetParentFolder(file).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 077, 0u);  // a private folder
    } else {
      EXPECT_TRUE(file.IsEmpty());
    }
    EXPECT_TRUE(pp.Finish());
    EXPECT_EQ(ReadWholeFile(Path("prog.pun")), c.output);
    if (!file.IsEmpty()) {
      EXPECT_FALSE(std::filesystem::exists(file.c_str()));
    }
    EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
  }
}

TEST_F(PostProcessorTest, SubroutineBlockNumbers) {
  ASSERT_TRUE(Start(MakeDefinition({})));
  pp.AddSubroutine("A", 4);
  pp.AddSubroutine("B", 4);
  EXPECT_EQ(pp.GetSubroutineStartBlock(4), -1);
  pp.SetSubroutineStartBlock(4, 100);
  pp.SetSubroutineEndBlock(4, 140);
  pp.SetSubroutineStartBlock(9, 1);  // no record: nothing
  EXPECT_EQ(pp.GetSubroutineStartBlock(4), 100);
  EXPECT_EQ(pp.GetSubroutineEndBlock(4), 140);
  EXPECT_EQ(pp.GetSubroutines()[1]->m_nStartBlock, -1);  // the first record only
  EXPECT_EQ(pp.GetSubroutineEndBlock(9), -1);
}

TEST_F(PostProcessorTest, ToolFilePlacementOrders) {
  const struct {
    int placement;
    const char* output;
    const char* tools;
  } cases[] = {
      {0, "M1\nM2\n", "T1\n"},  // the tool list stays a file of its own
      {1, "M1\nM2\nT1\n", "<missing>"},
      {2, "T1\nM1\nM2\n", "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    WriteWholeFile(Path("prog.tools"), "T0\n");  // a list of an earlier run
    ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}, {"TOOL", "TOOLFILE START \"T1\" EOB TOOLFILE CLOSE"}}, 0,
                                     c.placement)));
    Emit("M1");
    EXPECT_TRUE(pp.RunMacro("TOOL"));
    Emit("M2");
    EXPECT_TRUE(pp.Finish());
    EXPECT_EQ(ReadWholeFile(Path("prog.pun")), c.output);
    EXPECT_EQ(ReadWholeFile(Path("prog.tools")), c.tools);
    std::filesystem::remove(Path("prog.tools").c_str());
  }
}

TEST_F(PostProcessorTest, NamedOutputsStayInTheOutputFolder) {
  ASSERT_TRUE(Start(MakeDefinition(
      {{"N", "NEWFILE = \"../escape.txt\"\n\"E\" EOB FILE CLOSE\n\"M\" EOB\nFILE = \"noext\"\n\"F\" EOB FILE CLOSE"}})));
  EXPECT_TRUE(pp.RunMacro("N"));
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("escape.txt")), "E\n");
  EXPECT_EQ(ReadWholeFile(Path("noext.pun")), "F\n");
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "M\n");
  EXPECT_FALSE(std::filesystem::exists(CFolder::MakePathName(CFolder::GetParentFolder(m_folder.GetPath()),
                                                             "escape.txt").c_str()));
}

TEST_F(PostProcessorTest, MakeOutputPathCompletesFromTheOutput) {
  ASSERT_TRUE(Start(MakeDefinition({})));
  const CString folder = m_folder.GetPath();
  const struct {
    const char* name;
    const char* file;  // nullptr: cannot be completed
  } cases[] = {
      {"extra", "extra.pun"}, {"x.txt", "x.txt"}, {"/etc/passwd", "passwd.pun"},
      {"a\\b\\c.nc", "c.nc"}, {"", "prog.pun"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString path;
    ASSERT_TRUE(pp.MakeOutputPath(c.name, path));
    EXPECT_EQ(path, CFolder::MakePathName(folder, c.file));
  }
  PostRunSettings bare;
  bare.outputFile = Path("noextension");
  ASSERT_TRUE(pp.StartRun(MakeDefinition({}), bare));
  CString path;
  EXPECT_FALSE(pp.MakeOutputPath("name", path));
}

TEST_F(PostProcessorTest, FileFailuresAreReportedAndEndTheRun) {
  PostRunSettings settings;
  settings.outputFile = Path("missing/prog.pun");
  EXPECT_FALSE(pp.StartRun(MakeDefinition({{"T", kEmit}}), settings));
  EXPECT_EQ(MessageCount(), 1u);
  EXPECT_FALSE(pp.IsRunOpen());
  EXPECT_EQ(GetCurrentPostDefinition(), nullptr);

  // The second section cannot be created: a folder has its name.
  std::filesystem::create_directory(Path("prog_2.pun").c_str());
  ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}, {"START", "SET $MAXBLOCKS = 1"}})));
  pp.RunMacro("START");
  Emit("A1");
  EXPECT_EQ(MessageCount(), 2u);
  EXPECT_FALSE(pp.IsRunOpen());
  EXPECT_FALSE(pp.IsPostMacroDefined("T"));
  Emit("A2");  // runs nothing now
  EXPECT_EQ(ReadWholeFile(Path("prog_1.pun")), "A1\n");

  // A RENUMBER rule that writes while the failed run ends asks for no
  // further section.
  std::filesystem::remove(Path("prog_1.pun").c_str());
  ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}, {"START", "SET $MAXBLOCKS = 1"}, {"RENUMBER", "\"R\" EOB"}})));
  pp.RunMacro("START");
  Emit("A1");
  EXPECT_EQ(MessageCount(), 3u);
  EXPECT_FALSE(pp.IsRunOpen());
  EXPECT_EQ(ReadWholeFile(Path("prog_1.pun")), "A1\n");
  EXPECT_FALSE(std::filesystem::exists(Path("prog_3.pun").c_str()));
}

TEST_F(PostProcessorTest, LookaheadResolvesRequestsFromTargetsBelow) {
  using Lines = std::vector<std::string>;
  const struct {
    Lines before;
    Lines after;
  } cases[] = {
      {{"G0 <<7>> X1", "later", ">>7<<M08"}, {"G0 M08 X1", "later"}},
      {{"G0 <<7>> X1"}, {"G0  Lookahead failed to find target 7  X1"}},
      // A target above the request does not count.
      {{">>7<<M08", "G0 <<7>> X1"}, {"G0  Lookahead failed to find target 7  X1"}},
      // Two requests on one line, resolved in turn; the first target wins.
      {{"<<1>>-<<2>>", ">>2<<B", ">>1<<A", ">>1<<C"}, {"A-B"}},
      {{"plain << text >>"}, {"plain  Lookahead failed to find target 0 "}},
      {{"plain >> << text", "kept <<"}, {"kept <<"}},  // a target line is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveLookahead(c.before), c.after);
  // A target that asks for itself must not grow the line for ever.
  const Lines loop = ResolveLookahead({"<<1>>", ">>1<<x<<1>>"});
  ASSERT_FALSE(loop.empty());
  EXPECT_LT(loop[0].size(), 4096u);
}

TEST_F(PostProcessorTest, RenumberAndLookaheadPassesAtFinish) {
  ASSERT_TRUE(Start(MakeDefinition({{"RENUMBER", "SET $BLOCK = 10 SET $INCR = 5"}, {"LOOKFOR", "NULL"}})));
  WriteRaw("\\\"N\"ZDDDD\\G01");
  WriteRaw("\\\"N\"ZDDDD\\G01");
  WriteRaw("a\\b");
  WriteRaw("a\\b\\c\\d");
  WriteRaw("G0 <<3>> X1");
  WriteRaw(">>3<<M08");
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "N0010G01\nN0015G01\na\\b\na\\b\\c\\d\nG0 M08 X1\n");
  EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
}

// The passes read the output line by line: lines across the reader's
// blocks, a target far below its request, formats that change from line to
// line, carriage returns and a last line without its line feed.
TEST_F(PostProcessorTest, PassesOverALongOutput) {
  ASSERT_TRUE(Start(MakeDefinition({{"RENUMBER", "SET $BLOCK = 1 SET $INCR = 1"}, {"LOOKFOR", "NULL"}})));
  std::string expected;
  WriteRaw("T1 <<9>>");
  expected += "T1 M06\n";
  for (int i = 0; i < 9000; ++i) {
    const bool wide = i % 3 == 0;
    WriteRaw(wide ? "\\\"N\"ZDDDDD\\G01 X1.0\r" : "\\\"N\"DDDD\\G01 Y2.0");
    char number[16];
    std::snprintf(number, sizeof number, wide ? "N%05d" : "N%d", i + 1);
    expected += std::string(number) + (wide ? "G01 X1.0\n" : "G01 Y2.0\n");
  }
  WriteRaw(">>9<<M06");
  pp.GetInterpreter().GetOutput().Write(CString("END"));
  expected += "END\n";
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), expected);
  EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
}

// Renumbering alone copies blocks of lines with nothing to number as they
// stand: such blocks between blocks with numbered lines, carriage returns
// before line feeds (dropped) and inside a line (kept), and a last line
// without its line feed.
TEST_F(PostProcessorTest, RenumberingAloneOverALongOutput) {
  ASSERT_TRUE(Start(MakeDefinition({{"RENUMBER", "SET $BLOCK = 1 SET $INCR = 1"}})));
  std::string expected;
  int block = 1;
  for (int i = 0; i < 30000; ++i) {
    if (i % 4999 == 7) {
      WriteRaw("\\\"N\"DDDD\\G01 X1.0");
      expected += "N" + std::to_string(block++) + "G01 X1.0\n";
    } else if (i % 7001 == 3) {
      WriteRaw("G01 Y2.0\r");
      expected += "G01 Y2.0\n";
    } else if (i == 12345) {
      WriteRaw("G01\rY3.0");
      expected += "G01\rY3.0\n";
    } else {
      const std::string line = "G01 X" + std::to_string(i) + ".0 Y1.5";
      WriteRaw(line.c_str());
      expected += line + "\n";
    }
  }
  pp.GetInterpreter().GetOutput().Write(CString("END"));
  expected += "END\n";
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), expected);
  EXPECT_EQ(FilesIn(m_folder.GetPath()), std::set<std::string>{"prog.pun"});
}

TEST_F(PostProcessorTest, FinishIsIdempotent) {
  ASSERT_TRUE(Start(MakeDefinition({{"T", kEmit}, {"RENUMBER", "\"%\" EOB"}}, 3, 1)));
  Emit("M1");
  ASSERT_TRUE(pp.StartSubroutineFile("S", 1));
  Emit("S1");
  ASSERT_TRUE(pp.ResumeOutput());
  EXPECT_TRUE(pp.Finish());
  const std::string once = ReadWholeFile(Path("prog.pun"));
  EXPECT_EQ(once, "M1\n%\nS1\n");
  EXPECT_TRUE(pp.Finish());
  EXPECT_FALSE(pp.IsDefinitionLoaded());
  EXPECT_FALSE(pp.IsPostMacroDefined("T"));
  EXPECT_TRUE(pp.GetSubroutines().empty());
  Emit("late");
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), once);
  EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(PostProcessorTest, InchOutputThroughAMoveRecord) {
  auto definition = MakeDefinition({{"GOTO", "$X :X $Y :Y EOB"}});
  definition->m_Words.push_back(std::make_unique<CPPRword>("X", "\"X\"DDDD.ddd", "\"X\"DD.dddd"));
  definition->m_Words.push_back(std::make_unique<CPPRword>("Y", "\"Y\"DDDD.ddd", "\"Y\"DD.dddd"));
  ASSERT_TRUE(Start(std::move(definition)));
  CCL_Goto move(C3dPoint(0, 0, 0), C3dPoint(25.4, 12.7, 0), 0);
  move.PostProcess(pp);
  SetPostVariable(PPV_UCONVERT, 1.0 / 25.4);
  pp.SetFormatSelector(1);
  move.PostProcess(pp);
  EXPECT_TRUE(pp.Finish());
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "X25.4Y12.7\nX1.0Y0.5\n");
}
