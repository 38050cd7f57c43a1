// Tool files and set-up files: round trips (also from a document of an
// older program-file version), the set-up file's layout, damaged files at
// every length, and the four commands with their questions and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/CFile.h"
#include "model/RunFlags.h"
#include "ncops/NcOperation.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "tooling/DefinedTool.h"
#include "toolpath/Span.h"

namespace {

using apptest::FileBytes;
using apptest::WriteBytes;

using apptest::FileDialogShell;

// Each test drives a real COmbrixDoc against files in the fixture's folder, with shell standing in
// for the file dialogs and messageService giving queued answers to questions. Storing a set-up
// takes two process-wide values, g_dArcTolerance and g_ToolChangeOptions, and loading one
// overwrites them, so the fixture saves both and puts them back. Without that, one test's file
// contents would depend on which test ran before it.
class ToolFilesTest : public apptest::AppFixture {
 protected:
  // Members are initialised in the order they are declared, so shell is complete before its
  // address is handed to SetOmbrixShell. That call returns the shell it replaces, which the
  // destructor needs.
  ToolFilesTest()
      : previousShell(SetOmbrixShell(&shell)), savedTolerance(g_dArcTolerance), savedOptions(g_ToolChangeOptions) {
    RegisterNcOpsClasses();  // as the program does at start-up
  }
  // The body runs before the members are destroyed, so the program stops pointing at shell while
  // it still exists.
  ~ToolFilesTest() override {
    SetOmbrixShell(previousShell);
    g_dArcTolerance = savedTolerance;
    g_ToolChangeOptions = savedOptions;
  }

  // The new definition goes into the document's list as a raw pointer and is not deleted here; the
  // returned pointer is only for reaching into it while the list holds it. The third offset
  // follows the number, so tool 1 gets 1.5 and tool 2 gets 3.0.
  static CNC_DefineTool* AddMillingTool(COmbrixDoc& d, int number, double diameter, const char* name) {
    auto* define = new CNC_DefineTool;
    define->nToolNumber = number;
    define->m_Tool.m_nKind = 0;
    define->m_Tool.m_dDiameter = diameter;
    define->m_Tool.m_strName = name;
    define->dOffset[2] = number * 1.5;
    d.m_SetupList.AddTail(define);
    return define;
  }
  // Each list entry becomes one "number:name:diameter" text, in list order, so a single comparison
  // checks content, count and order. %g drops trailing zeros: a diameter of 12.0 prints as 12. An
  // entry that is not a tool definition turns into "?" rather than being skipped, so a stray
  // operation breaks the comparison.
  static std::vector<CString> ToolNames(const COmbrixDoc& d) {
    std::vector<CString> out;
    for (CNC_Data* op : d.m_SetupList) {
      const auto* define = dynamic_cast<const CNC_DefineTool*>(op);
      out.push_back(define ? CString::Formatted("%d:%s:%g", define->nToolNumber, define->m_Tool.m_strName.GetString(),
                                                define->m_Tool.m_dDiameter)
                           : CString("?"));
    }
    return out;
  }
  // A lathe set-up with values in every item.
  static void FillSetup(COmbrixDoc& d) {
    // Type 2 is the lathe: a document that loads this set-up later shows DISPLAY_LATHE.
    d.SetMachineType(2);
    d.m_strPostProcessor = "Fanuc-T.pst";
    d.m_nUnits = 0;
    d.m_dFeedPlane = 2.5;
    d.m_dClearPlane = 40.0;
    // The index is added to each coordinate so that swapped or shifted entries show up. Entry 2 of
    // the tool change positions has z = 202, and entry 1 of the safe positions has x = 51.
    for (int i = 0; i < 3; ++i) {
      d.m_ToolChangePos[i] = C3dPoint(100.0 + i, 0.0, 200.0 + i);
      d.m_SafePos[i] = C3dPoint(50.0 + i, 0.0, 150.0 + i);
    }
    d.m_MachineTool.dblMaxSpindleSpeed = 3200.0;
    d.m_Chuck.m_nState = 1;
    d.m_Chuck.m_dZPosition = -80.0;
    d.m_Tailstock.m_nAdvanced = 1;
    d.m_Tailstock.m_dZPosition = 310.0;
    AddMillingTool(d, 1, 12.0, "T1");
    AddMillingTool(d, 2, 6.0, "T2");
  }

  FileDialogShell shell;
  COmbrixShell* previousShell;
  double savedTolerance;
  int savedOptions;
};

// One file is read into a version 10 and a version 15 document, and both must get the same tools.
// That holds only if the file's form follows neither the writer's version nor the reader's. The
// version number of each document must also come through the call unchanged.
TEST_F(ToolFilesTest, ToolFileRoundTripsInTheCurrentFormWhateverTheDocumentVersion) {
  const CString path = folder.Child("tools.tlf");
  COmbrixDoc source;
  source.m_nFileVersion = 10;  // opened from an older program file
  AddMillingTool(source, 1, 12.0, "Frez 12");
  AddMillingTool(source, 7, 3.0, "Frez 3");
  ASSERT_EQ(source.SerializeToolFile(TRUE, path.GetString()), 1);
  EXPECT_EQ(source.m_nFileVersion, 10);

  for (int version : {10, 15}) {
    COmbrixDoc target;
    target.m_nFileVersion = version;
    // A definition already in the list tells appending from replacing: it has to stay, and in
    // first place.
    AddMillingTool(target, 3, 8.0, "kept");
    ASSERT_EQ(target.SerializeToolFile(FALSE, path.GetString()), 1) << version;
    // Loading appends; the tools read are the ones written.
    EXPECT_EQ(ToolNames(target), (std::vector<CString>{"3:kept:8", "1:Frez 12:12", "7:Frez 3:3"})) << version;
    EXPECT_EQ(target.m_nFileVersion, version);
  }
  EXPECT_TRUE(messageService.Calls().empty());
}

TEST_F(ToolFilesTest, SetupFileLayoutAndRoundTrip) {
  const CString path = folder.Child("setup.mcn");
  COmbrixDoc source;
  FillSetup(source);
  g_dArcTolerance = 0.004;
  g_ToolChangeOptions = 16;
  source.m_nNcFileCount = 3;
  ASSERT_EQ(source.SerializeSetupFile(TRUE, path.GetString()), 1);

  // Items 1..8 and the blocks as prepared before storing.
  const std::vector<BYTE> bytes = FileBytes(path);
  // The text is stored as a length byte, 11, followed by the 11 characters of "Fanuc-T.pst". The
  // last four bytes hold 2, the machine type, with the low byte first. In all the array is 8 + 1 +
  // 11 + 8 = 28 bytes.
  const BYTE head[] = {0x00, 0x10, 0, 0, 0, 0, 0, 0, 11, 'F', 'a', 'n', 'u', 'c', '-', 'T', '.', 'p', 's', 't',
                       0,    0,    0, 0, 2, 0, 0, 0};
  // Guards the fixed offsets read below. The last read ends at 28 + 20 + 192 + 96 = 336 bytes, so
  // a shorter file has to stop the test here instead of letting memcpy run past the vector.
  ASSERT_GT(bytes.size(), sizeof head + 20 + 192 + 96);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + sizeof head), std::vector<BYTE>(std::begin(head), std::end(head)));
  double planes[2];
  // The planes start at byte 28, which is no multiple of 8, so they are copied out rather than
  // read through a double pointer.
  std::memcpy(planes, bytes.data() + sizeof head, sizeof planes);
  EXPECT_EQ(planes[0], 2.5);
  EXPECT_EQ(planes[1], 40.0);
  // The two planes take 16 bytes and 4 more follow, so the block starts at 28 + 16 + 4 = 48. The
  // tolerance is then at byte 56 and the 24 options fill bytes 240 to 335.
  const size_t block = sizeof head + 16 + 4;
  double tolerance = 0.0;
  std::memcpy(&tolerance, bytes.data() + block + 8, sizeof tolerance);
  EXPECT_EQ(tolerance, 0.004);
  int32_t options[24];
  std::memcpy(options, bytes.data() + block + 192, sizeof options);
  // Entries 11 and 12 carry the tool change options and the NC file count set before saving.
  EXPECT_EQ(options[11], 16);
  EXPECT_EQ(options[12], 3);

  // Both globals are moved away from the stored values, so finding 0.004 and 16 again after the
  // load proves that the load wrote them.
  g_dArcTolerance = 0.01;
  g_ToolChangeOptions = 0;
  COmbrixDoc target;
  // Differs from the 3 in the file, which makes it visible whether the stored count is taken over.
  target.m_nNcFileCount = 9;
  ASSERT_EQ(target.SerializeSetupFile(FALSE, path.GetString()), 1);
  EXPECT_EQ(target.m_strPostProcessor, "Fanuc-T.pst");
  EXPECT_EQ(target.m_nMachineType, 2);
  EXPECT_EQ(target.m_MachineTool.GetMachineType(), 2);
  EXPECT_EQ(target.m_dFeedPlane, 2.5);
  EXPECT_EQ(target.m_dClearPlane, 40.0);
  EXPECT_EQ(target.m_ToolChangePos[2].z, 202.0);
  EXPECT_EQ(target.m_SafePos[1].x, 51.0);
  EXPECT_EQ(target.m_MachineTool.dblMaxSpindleSpeed, 3200.0);
  EXPECT_EQ(target.m_Chuck.m_dZPosition, -80.0);
  EXPECT_EQ(target.m_Tailstock.m_dZPosition, 310.0);
  EXPECT_EQ(ToolNames(target), (std::vector<CString>{"1:T1:12", "2:T2:6"}));
  EXPECT_EQ(g_dArcTolerance, 0.004);
  EXPECT_EQ(g_ToolChangeOptions, 16);
  EXPECT_EQ(target.m_nNcFileCount, 9);  // not taken back

  // Written again, the file is the same byte for byte.
  const CString again = folder.Child("again.mcn");
  // Loading left the count at 9, and the count is part of the written block; without this line the
  // two files would differ there.
  target.m_nNcFileCount = 3;
  ASSERT_EQ(target.SerializeSetupFile(TRUE, again.GetString()), 1);
  EXPECT_EQ(FileBytes(again), bytes);
}

// A round trip cannot notice a change made alike in the writer and the reader. Comparing with a
// stored file can, because those bytes stay put when the code changes.
TEST_F(ToolFilesTest, SetupFileMatchesTheGoldenFile) {
  // The lathe set-up above, as the program has always written it.
  const CString golden = CString(TESSALY_TEST_DATA) + "/lathe-setup.mcn";
  const std::vector<BYTE> expected = FileBytes(golden);
  // Stops with the path of the golden file when no bytes came back, instead of failing later on a
  // byte comparison that says nothing about the cause.
  ASSERT_FALSE(expected.empty()) << golden.GetString();
  COmbrixDoc source;
  FillSetup(source);
  // These two values and the count go into the file as well, so they must be set before saving for
  // the bytes to match.
  g_dArcTolerance = 0.004;
  g_ToolChangeOptions = 16;
  source.m_nNcFileCount = 3;
  const CString path = folder.Child("setup.mcn");
  ASSERT_EQ(source.SerializeSetupFile(TRUE, path.GetString()), 1);
  EXPECT_EQ(FileBytes(path), expected);

  // The golden file read into a fresh document gives the same bytes again.
  g_dArcTolerance = 0.01;
  g_ToolChangeOptions = 0;
  COmbrixDoc target;
  ASSERT_EQ(target.SerializeSetupFile(FALSE, golden.GetString()), 1);
  target.m_nNcFileCount = 3;  // the count is written but never taken back
  const CString again = folder.Child("again.mcn");
  ASSERT_EQ(target.SerializeSetupFile(TRUE, again.GetString()), 1);
  EXPECT_EQ(FileBytes(again), expected);
}

// Every proper prefix of a good set-up file and a good tool file must be refused. One target takes
// all the attempts, so anything a failed load leaves behind is still there when its state is
// compared at the end.
TEST_F(ToolFilesTest, DamagedFilesOfEveryLengthChangeNothing) {
  const CString good = folder.Child("good.mcn");
  const CString tools = folder.Child("good.tlf");
  COmbrixDoc source;
  FillSetup(source);
  ASSERT_EQ(source.SerializeSetupFile(TRUE, good.GetString()), 1);
  ASSERT_EQ(source.SerializeToolFile(TRUE, tools.GetString()), 1);

  // Machine type, post-processor and tools all differ from those in the damaged files, so even a
  // partly applied load would change what is saved afterwards.
  COmbrixDoc target;  // a milling set-up of its own
  target.SetMachineType(1);
  target.m_strPostProcessor = "Mill.pst";
  AddMillingTool(target, 5, 20.0, "own");
  // The target's state is captured by saving it; the same save after the loop must give equal
  // bytes.
  const CString before = folder.Child("before.mcn");
  ASSERT_EQ(target.SerializeSetupFile(TRUE, before.GetString()), 1);
  const std::vector<BYTE> beforeBytes = FileBytes(before);

  const CString cut = folder.Child("cut");
  for (const CString& whole : {good, tools}) {
    const std::vector<BYTE> bytes = FileBytes(whole);
    // Starts with an empty file and stops one byte short of the whole, since the complete file
    // would load.
    for (size_t length = 0; length < bytes.size(); ++length) {
      WriteBytes(cut, bytes, length);
      // The two paths differ, so comparing the text is enough to pick the loader that belongs to
      // the file.
      const int result = whole == good ? target.SerializeSetupFile(FALSE, cut.GetString())
                                       : target.SerializeToolFile(FALSE, cut.GetString());
      ASSERT_EQ(result, 0) << whole.GetString() << " cut at " << length;
    }
  }
  EXPECT_FALSE(messageService.Calls().empty());  // each failure was reported
  const CString after = folder.Child("after.mcn");
  ASSERT_EQ(target.SerializeSetupFile(TRUE, after.GetString()), 1);
  EXPECT_EQ(FileBytes(after), beforeBytes);
  EXPECT_EQ(target.m_nMachineType, 1);
}

TEST_F(ToolFilesTest, FailedSaveKeepsTheOldFile) {
  const CString path = folder.Child("kept.tlf");
  WriteBytes(path, {'o', 'l', 'd'}, 3);
  COmbrixDoc doc;
  AddMillingTool(doc, 1, 10.0, "T");
  // The folders in between were never created, so the file cannot be opened for writing and the
  // save has to return 0.
  const CString missingFolder = folder.Child("no/such/folder.tlf");
  EXPECT_EQ(doc.SerializeToolFile(TRUE, missingFolder.GetString()), 0);
  EXPECT_EQ(FileBytes(path), (std::vector<BYTE>{'o', 'l', 'd'}));
}

// The check for definitions has to come before the file dialog: the user gets the message and is
// never asked for a name.
TEST_F(ToolFilesTest, SaveToolsWithoutDefinitionsShowsTheMessageOnly) {
  COmbrixDoc doc;
  // An answer is ready all the same, so a dialog opened by mistake would be recorded in requests
  // and could leave a file behind.
  shell.answer = folder.Child("empty.tlf");
  doc.SaveToolFile();
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33619});
  EXPECT_TRUE(shell.requests.empty());
  EXPECT_FALSE(CFolder::Exists(shell.answer.GetString()) == CFolder::IsFile);
}

// Walks one document through the answer No, a damaged file answered Yes, and a good file answered
// Yes. The old list may go only once the new one has been read completely.
TEST_F(ToolFilesTest, LoadToolsAsksBeforeReplacingAndKeepsTheListOnDamage) {
  const CString path = folder.Child("lib.tlf");
  COmbrixDoc source;
  AddMillingTool(source, 4, 16.0, "new4");
  AddMillingTool(source, 6, 2.0, "new6");
  shell.answer = path;
  source.SaveToolFile();
  ASSERT_TRUE(CFolder::Exists(path.GetString()) == CFolder::IsFile);
  EXPECT_EQ(source.m_strToolFileName, path);  // the full path after saving
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_FALSE(shell.requests[0].open);
  EXPECT_EQ(shell.requests[0].filter, "Pliki narzędzia Ombrix (*.tlf)|*.tlf||");
  EXPECT_EQ(shell.requests[0].defaultExtension, "*.tlf");

  COmbrixDoc doc;
  doc.SetMachineType(1);
  AddMillingTool(doc, 1, 10.0, "old");

  messageService.QueueAnswer(IDNO);
  doc.LoadToolFile(nullptr);
  EXPECT_EQ(ToolNames(doc), std::vector<CString>{"1:old:10"});

  // A damaged file answered Yes: the old definitions stay.
  const CString damaged = folder.Child("damaged.tlf");
  // Seven bytes are a cut-off tool file, so the read fails after the user has already agreed to
  // the replacement.
  WriteBytes(damaged, FileBytes(path), 7);
  shell.answer = damaged;
  messageService.QueueAnswer(IDYES);
  doc.LoadToolFile(nullptr);
  EXPECT_EQ(ToolNames(doc), std::vector<CString>{"1:old:10"});
  // A failed load must not leave the name of a file whose tools were not taken.
  EXPECT_TRUE(doc.m_strToolFileName.IsEmpty());

  shell.answer = path;
  messageService.QueueAnswer(IDYES);
  doc.LoadToolFile(nullptr);
  EXPECT_EQ(ToolNames(doc), (std::vector<CString>{"4:new4:16", "6:new6:2"}));
  // Loading keeps the bare name without folder and extension, while saving kept the full path. The
  // application stores the same bare name under the machine type, here 1.
  EXPECT_EQ(doc.m_strToolFileName, "lib");
  EXPECT_EQ(app.GetToolFile(1), "lib");
  // The machine tool knows exactly the loaded tools.
  EXPECT_NE(doc.m_MachineTool.FindTool(4), nullptr);
  EXPECT_NE(doc.m_MachineTool.FindTool(6), nullptr);
  // Tool 1 belonged to the replaced list, so it must be gone from the machine tool as well as from
  // the set-up list.
  EXPECT_EQ(doc.m_MachineTool.FindTool(1), nullptr);
  ASSERT_EQ(messageService.Calls().front().id, 34458u);
}

TEST_F(ToolFilesTest, LoadSetupTakesTheMachineTypeAndRemembersTheName) {
  const CString path = folder.Child("Lathe-A.mcn");
  COmbrixDoc source;
  FillSetup(source);
  shell.answer = path;
  // Saving a set-up keeps only the bare name, unlike SaveToolFile, which keeps the full path.
  source.SaveSetupFile();
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].filter, "Pliki informacyjne obrabiarki Ombrix (*.mcn)|*.mcn||");
  EXPECT_EQ(source.m_strSetupFileName, "Lathe-A");

  COmbrixDoc doc;
  doc.SetMachineType(1);
  // The pending target points straight at a definition in the list. Once the load replaces that
  // list the pointer would refer to a removed definition, so it has to be null afterwards.
  doc.m_pPendingTarget = AddMillingTool(doc, 9, 4.0, "edited");  // an edit aimed at a replaced definition
  doc.LoadSetupFile(nullptr);
  EXPECT_EQ(doc.m_pPendingTarget, nullptr);
  EXPECT_EQ(doc.m_nMachineType, 2);
  EXPECT_EQ(doc.m_nDisplayOptions & DISPLAY_MACHINE_BITS, static_cast<UINT>(DISPLAY_LATHE));
  EXPECT_EQ(doc.m_strSetupFileName, "Lathe-A");
  // The name is filed under type 2, which came from the file, not under the type 1 the document
  // had before.
  EXPECT_EQ(app.GetSetupFile(2), "Lathe-A");
  EXPECT_NE(doc.m_MachineTool.FindTool(2), nullptr);
  EXPECT_EQ(shell.requests.back().defaultExtension, "*.mcn");
}

TEST_F(ToolFilesTest, CopiedToolDrawingTakesLowerCaseExtensionAndAsksBeforeReplacing) {
  // The text behind getenv may change or vanish when the environment is modified, so it is copied
  // into a CString before setenv runs.
  const char* savedRoot = std::getenv("TESSALY_DATA_DIR");
  const CString previousRoot = savedRoot ? savedRoot : "";
  const CString root = folder.Child("data");
  // Points the program's data folder into the test folder, so the copy lands in data/Drawings
  // there and not in a real installation.
  ASSERT_EQ(::setenv("TESSALY_DATA_DIR", root.GetString(), 1), 0);
  const CString drawings = folder.Child("data/Drawings");
  ASSERT_EQ(CFolder::Create(drawings.GetString()), CFolder::Created);

  const CString source = folder.Child("EM10.DRA");
  WriteBytes(source, {'n', 'e', 'w'}, 3);
  // The source ends in .DRA but the copy is expected as .dra, so the existing file to ask about is
  // the lower-case one.
  const CString target = drawings + "/EM10.dra";
  WriteBytes(target, {'o', 'l', 'd'}, 3);
  COmbrixDoc doc;
  shell.answer = source;

  messageService.QueueAnswer(IDNO);
  doc.CopyToolDrawing();
  EXPECT_EQ(FileBytes(target), (std::vector<BYTE>{'o', 'l', 'd'}));
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_NE(messageService.Calls()[0].style & MB_DEFBUTTON2, 0u);  // No preselected

  messageService.QueueAnswer(IDYES);
  doc.CopyToolDrawing();
  EXPECT_EQ(FileBytes(target), (std::vector<BYTE>{'n', 'e', 'w'}));
  std::vector<std::string> names;  // by exact name: the folder helpers ignore case
  for (const auto& entry : std::filesystem::directory_iterator(drawings.GetString()))
    names.push_back(entry.path().filename().string());
  // Exactly one entry: the copy replaced EM10.dra and put no EM10.DRA beside it.
  EXPECT_EQ(names, std::vector<std::string>{"EM10.dra"});
  EXPECT_EQ(messageService.Calls().back().text, "The file has copied to \"" + target + "\"");
  EXPECT_EQ(shell.requests.back().filter, "Rysunek Tessaly (*.dra)|*.dra||");

  // A variable that was not set is removed again rather than left behind as an empty one.
  if (previousRoot.IsEmpty())
    ::unsetenv("TESSALY_DATA_DIR");
  else
    ::setenv("TESSALY_DATA_DIR", previousRoot.GetString(), 1);
}

// The set-up list keeps both definitions with number 3, but the machine tool can hold just one of
// them. The diameters 10 and 12 tell which one it took.
TEST_F(ToolFilesTest, LoadedDuplicateToolNumberKeepsTheFirstAndReportsTheSecond) {
  const CString path = folder.Child("twice.tlf");
  COmbrixDoc source;
  AddMillingTool(source, 3, 10.0, "first");
  AddMillingTool(source, 3, 12.0, "second");
  ASSERT_EQ(source.SerializeToolFile(TRUE, path.GetString()), 1);

  COmbrixDoc doc;
  doc.SetMachineType(1);
  shell.answer = path;
  doc.LoadToolFile(nullptr);  // nothing to replace: no question
  EXPECT_EQ(ToolNames(doc), (std::vector<CString>{"3:first:10", "3:second:12"}));
  const CDefinedTool* defined = doc.m_MachineTool.FindTool(3);
  ASSERT_NE(defined, nullptr);
  EXPECT_EQ(defined->m_Tool.m_dDiameter, 10.0);
  EXPECT_EQ(defined->m_nTurret, 0);
  EXPECT_EQ(defined->m_nApproach, 0);
  // One message, for the second definition; the first is accepted silently.
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33503});
  EXPECT_FALSE(g_AbortFlag);  // the next run is not stopped by it
}

}  // namespace
