// Starting programs with exact arguments, the messages of a failed start
// or wait, the spawn-data archive, and the text-editor launch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "camapp/DrawingExportRunner.h"
#include "camapp/OmbrixShell.h"
#include "camapp/Spawn.h"
#include "core/CFile.h"
#include "core/Process.h"
#include "norvat/Folder.h"

using namespace apptest;

namespace {

class SpawnTest : public AppFixture {
 protected:
  // A program that writes each argument in brackets, one a line, into
  // argv.txt and then does what tail says.
  CString MakeStub(const char* tail) {
    // Quoting "$@" keeps each argument whole, blanks included. The redirection covers the whole
    // loop and empties argv.txt at each start, so a run without arguments leaves an empty file and
    // not the lines of the run before.
    const CString path = folder.Child("stub");
    std::ofstream out(path.GetString());
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << folder.Child("argv.txt").GetString()
        << "'\n"
        << tail << "\n";
    // Closed before the program is started: text still in the buffer would be missing, and the
    // system can refuse to run a file that is open for writing.
    out.close();
    ::chmod(path.GetString(), 0755);
    return path;
  }
  std::string Written() const {
    std::ifstream in(folder.Child("argv.txt").GetString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SpawnTest, ArgumentsReachTheProgramByteForByte) {
  const CString stub = MakeStub("exit 1");
  CHeadlessOmbrixShell shell;
  COmbrixShell* previous = SetOmbrixShell(&shell);
  CSpawn spawn;
  spawn.AddArgument("drawing one.dxf");
  // A null pointer adds no argument, while the empty text below adds an empty one. Five calls
  // therefore give four arguments.
  spawn.AddArgument(nullptr);
  spawn.AddArgument("");
  spawn.AddArgument("a \"quoted\" $HOME; rm -rf x\\");
  spawn.AddArgument("/Data");
  // Inside the quotes a quote gets a backslash, and the final backslash is doubled so that it does
  // not swallow the closing quote.
  EXPECT_EQ(spawn.GetArgumentLine(), CString("\"drawing one.dxf\" \"\" \"a \\\"quoted\\\" $HOME; rm -rf x\\\\\" \"/Data\""));
  EXPECT_TRUE(spawn.Run(CWinApp::kShowHidden, stub, TRUE));  // exits 1: still started
  EXPECT_EQ(Written(), "[drawing one.dxf]\n[]\n[a \"quoted\" $HOME; rm -rf x\\]\n[/Data]\n");
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_EQ(shell.m_calls, (std::vector<CString>{"BeginWaitCursor", "EndWaitCursor"}));
  // The shell is a local object, so the previous one goes back before this one is destroyed.
  SetOmbrixShell(previous);

  // No arguments: none at all.
  CSpawn bare;
  EXPECT_TRUE(bare.Run(CWinApp::kShowNormal, stub, TRUE));
  EXPECT_EQ(Written(), "");
}

TEST_F(SpawnTest, FailuresAreShown) {
  CSpawn spawn;
  EXPECT_FALSE(spawn.Run(CWinApp::kShowNormal, folder.Child("missing"), TRUE));
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Calls()[0].text, process::ErrorText(ENOENT));
  EXPECT_NE(messageService.Calls()[0].style & MB_ICONINFORMATION, 0u);
  messageService.Clear();

  // The stub kills itself with signal 9. The start still counts as a success, but the abnormal end
  // is shown with the program's path, whereas the plain exit code 1 of the test above shows no
  // message.
  const CString stub = MakeStub("kill -9 $$");
  EXPECT_TRUE(spawn.Run(CWinApp::kShowNormal, stub, TRUE));
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{33753});
  EXPECT_NE(messageService.Calls()[0].text.Find(stub), -1);
}

TEST_F(SpawnTest, SpawnDataDefaultBytesAndRoundTrip) {
  const CString path = folder.Child("spawn.tmp");
  CSpawnData data;
  ASSERT_TRUE(data.ReadWrite(FALSE, path));
  std::ifstream in(path.GetString(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Eleven integers of four bytes make the 44 zeros. The double follows, low byte first, and then
  // one zero length byte for each of the four empty strings: 56 bytes in all.
  std::string expected(44, '\0');
  expected += std::string("\xFC\xA9\xF1\xD2\x4D\x62\x50\x3F", 8);  // 0.001
  expected += std::string(4, '\0');
  EXPECT_EQ(bytes, expected);

  CSpawnData full;
  int* ints[] = {&full.m_bTurningPlane, &full.m_bExpandPolylines, &full.m_bExpandBlocks, &full.m_bInchInput,
                 &full.m_nPrevPolylines, &full.m_nPrevExpandBlocks, &full.m_bLayerFilter, &full.m_bOption16,
                 &full.m_nReserved,      &full.m_nUnits,           &full.m_nImportKind};
  // Each integer gets its own value, 1 to 11, so two fields read or written in the wrong order
  // show.
  for (int i = 0; i < 11; ++i) *ints[i] = i + 1;
  full.m_dGapTolerance = 0.0125;
  full.m_strLayer = "KONTUR żółty";
  full.m_strDataFile = path;
  full.m_strDocument = "/jobs/plate.omb";
  // 300 characters do not fit a length held in one byte, so this takes the longer form of the
  // string's length.
  full.m_strExportFile = std::string(300, 'e').c_str();
  ASSERT_TRUE(full.ReadWrite(FALSE, path));
  CSpawnData back;
  // Not part of the archive: the 7 must still be there after the read.
  back.m_nWork1 = 7;
  ASSERT_TRUE(back.ReadWrite(TRUE, path));
  const int* backInts[] = {&back.m_bTurningPlane, &back.m_bExpandPolylines, &back.m_bExpandBlocks,
                           &back.m_bInchInput,    &back.m_nPrevPolylines,   &back.m_nPrevExpandBlocks,
                           &back.m_bLayerFilter,  &back.m_bOption16,        &back.m_nReserved,
                           &back.m_nUnits,        &back.m_nImportKind};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(*backInts[i], i + 1) << i;
  EXPECT_EQ(back.m_dGapTolerance, 0.0125);
  EXPECT_EQ(back.m_strLayer, full.m_strLayer);
  EXPECT_EQ(back.m_strDataFile, path);
  EXPECT_EQ(back.m_strDocument, full.m_strDocument);
  EXPECT_EQ(back.m_strExportFile, full.m_strExportFile);
  EXPECT_EQ(back.m_nWork1, 7);
  EXPECT_TRUE(messageService.Calls().empty());
}

TEST_F(SpawnTest, DamagedSpawnDataLeavesTheObjectAlone) {
  const CString path = folder.Child("short.tmp");
  {
    std::ofstream out(path.GetString(), std::ios::binary);
    // 30 bytes end inside the integers, which take 44. Had values been stored while reading,
    // m_bTurningPlane would be 0x01010101 and not 0.
    out << std::string(30, '\1');
  }
  CSpawnData data;
  data.m_strLayer = "keep";
  EXPECT_FALSE(data.ReadWrite(TRUE, path));
  EXPECT_EQ(data.m_strLayer, CString("keep"));
  EXPECT_EQ(data.m_bTurningPlane, 0);
  EXPECT_EQ(messageService.Calls().size(), 1u);
  messageService.Clear();
  EXPECT_FALSE(data.ReadWrite(TRUE, folder.Child("none.tmp")));
  EXPECT_EQ(messageService.Calls().size(), 1u);
}

TEST_F(SpawnTest, NotePadStartsTheTableEditorOrSaysItIsMissing) {
  const CString stub = MakeStub("exit 0");
  const CString table = "Software\\Corvane Tessaly\\Common\\Programs";
  // The stored path is in quotes and must be started without them. The file name with a blank must
  // still arrive as one argument.
  store.SetString(table.GetString(), "Notepad", CFolder::Quote(stub).GetString());
  CNotePad pad;
  EXPECT_TRUE(pad.Edit("/jobs/a b.nc", FALSE, TRUE));
  EXPECT_EQ(Written(), "[/jobs/a b.nc]\n");
  EXPECT_TRUE(messageService.Calls().empty());

  // No editor anywhere.
  store.SetString(table.GetString(), "Notepad", folder.Child("gone").GetString());
  const char* path = std::getenv("PATH");
  // Copied, because the setenv below may invalidate the pointer that getenv returned.
  const CString savedPath = path ? path : "";
  ::setenv("PATH", folder.Child("empty").GetString(), 1);
  EXPECT_FALSE(pad.Edit("/jobs/a.nc", FALSE, TRUE));
  ::setenv("PATH", savedPath.GetString(), 1);
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Calls()[0].text, CString("Cannot find Notepad"));
}

}  // namespace

TEST_F(SpawnTest, DrawingExportRunsTheProgramHiddenAndWaits) {
  // The last line is written only after a pause, so finding "done" below shows that RunHidden
  // returned after the program had ended.
  const CString stub = MakeStub("sleep 0.2; echo done >> '" + folder.Child("argv.txt") + "'");
  CSpawnDrawingExportRunner runner;
  EXPECT_TRUE(runner.RunHidden(stub, {"/data/Drawings/EM 10.dra", "/exportxmltool"}));
  EXPECT_EQ(Written(), "[/data/Drawings/EM 10.dra]\n[/exportxmltool]\ndone\n");
  EXPECT_FALSE(runner.RunHidden(folder.Child("missing"), {}));
}
