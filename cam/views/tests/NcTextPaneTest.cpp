// The NC program text pane: loading the post-processor's file, the hints
// that reload it or ask first, Save As with numbered files, and a save that
// fails without losing the file on disk.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "CamViewsFixture.h"
#include "views/NcTextPane.h"

namespace {

class NcTextPaneTest : public CamViewsTest {
 protected:
  NcTextPaneTest() : CamViewsTest("cam-text-pane") {
    pane.m_tellFrame = [this](WPARAM loaded) { told.push_back(static_cast<int>(loaded)); };
    path = std::string(folder.GetPath()) + "/prog.pun";
    doc.m_strNcFile = path.c_str();
  }
  CNcTextPane pane{doc};
  std::vector<int> told;
  std::string path;
};

TEST_F(NcTextPaneTest, APostProcessorRunReloadsWithoutAskingAndTheFileIsWindows1250) {
  Write(path, "N10 (\xB3\xF3\x9F)\r\n");  // "łóź" in Windows-1250
  pane.OnEdit("edited");
  ASSERT_TRUE(pane.OnUpdate(HINT_TEXT_POSTPROCESSED));
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_EQ(pane.m_strText, CString("N10 (łóź)\r\n"));
  EXPECT_FALSE(pane.m_bModified);
  EXPECT_EQ(told, std::vector<int>{1});

  // Saving writes the same bytes back.
  pane.OnEdit("N20 (żółć)");
  ASSERT_TRUE(pane.SaveFile());
  EXPECT_EQ(Read(path), "N20 (\xBF\xF3\xB3\xE6)");
  EXPECT_FALSE(pane.m_bModified);

  // A stray NUL byte does not cut the program short.
  Write(path, std::string("N10\0N20 M30\r\n", 13));
  ASSERT_TRUE(pane.LoadFile());
  EXPECT_EQ(pane.m_strText.str(), std::string("N10\0N20 M30\r\n", 13));
}

TEST_F(NcTextPaneTest, ClearingAndSavingTheDocumentAskFirst) {
  Write(path, "old");
  pane.SetPathFromDocument();
  ASSERT_TRUE(pane.LoadFile());
  pane.OnEdit("new");
  messageService.QueueAnswer(IDYES);
  pane.OnUpdate(HINT_TEXT_DOC_SAVED);
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Calls()[0].id, UINT{IDS_TEXT_SAVE_CHANGES});
  EXPECT_NE(messageService.Calls()[0].text.Find("prog.pun"), -1);
  EXPECT_EQ(Read(path), "new");

  // Unmodified text is not asked about; 11 empties the pane after asking.
  pane.OnUpdate(HINT_DOC_DELETE_CONTENTS);
  EXPECT_EQ(messageService.Calls().size(), 1u);
  EXPECT_TRUE(pane.m_strText.IsEmpty());
  pane.OnEdit("lost");
  messageService.QueueAnswer(IDNO);
  pane.OnUpdate(HINT_DOC_DELETE_CONTENTS);
  EXPECT_EQ(messageService.Calls().size(), 2u);
  EXPECT_EQ(Read(path), "new");
}

TEST_F(NcTextPaneTest, MissingEmptyAndTooBigFilesShowNothing) {
  pane.SetPathFromDocument();
  EXPECT_FALSE(pane.LoadFile());  // missing
  Write(path, "");
  EXPECT_FALSE(pane.LoadFile());
  Write(path, "0123456789");
  pane.m_nTextLimit = 4;
  EXPECT_FALSE(pane.LoadFile());
  EXPECT_EQ(pane.m_strText, CString(CNcTextPane::kTooBigText));
  EXPECT_EQ(told, (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(messageService.Calls().empty());

  // No path anywhere: the save does nothing and says nothing.
  doc.m_strNcFile.Empty();
  pane.m_strPath.Empty();
  EXPECT_FALSE(pane.SaveFile());
  EXPECT_TRUE(messageService.Calls().empty());
}

TEST_F(NcTextPaneTest, SaveAsWithNumberedFilesChangesOnlyTheViewsPath) {
  const std::string other = std::string(folder.GetPath()) + "/other.pun";
  doc.m_nNcFileCount = 2;
  doc.m_nNcFileIndex = 2;
  pane.SetPathFromDocument();
  EXPECT_EQ(pane.m_strPath, CString((std::string(folder.GetPath()) + "/prog_2.pun").c_str()));
  pane.OnEdit("x");
  ASSERT_TRUE(pane.SaveFileAs(other.c_str()));
  EXPECT_EQ(doc.m_strNcFile, CString(path.c_str()));
  EXPECT_EQ(Read(other), "x");

  doc.m_nNcFileCount = 0;
  ASSERT_TRUE(pane.SaveFileAs(path.c_str()));
  EXPECT_EQ(doc.m_strNcFile, CString(path.c_str()));
}

// A write that fails half-way (the file-size limit stands in for a full
// disk) reports the error and leaves the file as it was.
TEST_F(NcTextPaneTest, AFailedSaveKeepsTheOldFile) {
  Write(path, "N10 G0 X0\r\n");
  pane.SetPathFromDocument();
  ASSERT_TRUE(pane.LoadFile());
  pane.OnEdit(CString(std::string(64 * 1024, 'X').c_str()));

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const BOOL saved = pane.SaveFile();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(messageService.Calls().empty());
  EXPECT_TRUE(pane.m_bModified);
  EXPECT_EQ(Read(path), "N10 G0 X0\r\n");
}

}  // namespace
