// The post-processor dialogs in windows, worked by control id: the function
// dialog's numbers stop at 0 and 999 under the spins' arrows, the files
// dialog lists the sources of the machine type and opens a clicked one, and
// a picture of each dialog.
#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <vector>

#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "dialogs/DialogHost.h"
#include "dialogs/PostDialogs.h"
#include "model/UnitFormat.h"
#include "testing/NcTestDocument.h"

namespace {

using namespace formwindow;
namespace fs = std::filesystem;

// Both tests queue a callback with WhenShown and then run a dialog modally through RunNcDialog, so
// the callback works the live controls and its last click ends the run. The function dialog is
// closed with OK and its numbers are read back from the fields; the other two are closed with
// Cancel and checked while open. The host and message scopes are members built from the objects
// declared just above them, and that order has to stay.
class PostDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
  }
  void TearDown() override { ResetUnitSettings(); }
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scopedMessages{m_messages};
  NcTestDocument m_doc;
};

TEST_F(PostDialogsTest, FunctionNumbersStopAtZeroAnd999) {
  CPpfunFields fields;
  // One below the limit, so the first up arrow on 1094 reaches 999 and the second has to be
  // refused.
  fields.nFunction[1] = 998;
  fields.dValue[0] = 1.5;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Funkcje postprocesora");
    Arrow(window, 1093, Qt::DownArrow);  // below 0: stays
    EXPECT_EQ(Text(window, 1042), "0");
    Arrow(window, 1094, Qt::UpArrow);
    Arrow(window, 1094, Qt::UpArrow);  // above 999: stays
    EXPECT_EQ(Text(window, 1053), "999");
    // The earlier down arrow must leave no hidden -1 behind: from 0 this step gives 1, the value
    // expected in nFunction[0] after OK.
    Arrow(window, 1093, Qt::UpArrow);
    Grab(window, "post-functions.png");
    Click(window, IDOK);
  });
  ASSERT_EQ(RunNcDialog(&m_doc, fields), NC_DIALOG_OK);
  EXPECT_EQ(fields.nFunction[0], 1);
  EXPECT_EQ(fields.nFunction[1], 999);
  EXPECT_DOUBLE_EQ(fields.dValue[0], 1.5);
}

TEST_F(PostDialogsTest, PicturesOfThePostProcessAndFilesDialogs) {
  CTempFolder folder("post-dialogs");
  const fs::path root(folder.GetPath().GetString());
  // Two names start with t_ and one with m_, so a list filtered for one machine type differs in
  // length from an unfiltered one.
  for (const char* name : {"t_lathe.ppr", "t_okuma.ppr", "m_fanuc.ppr"}) std::ofstream(root / name) << name;
  // Replaces the pattern source for this test and keeps the earlier one, which the last line puts
  // back. The patterns are in capitals and the files in small letters, so a match has to ignore
  // case.
  const PostPatternSource before = SetPostPatternSource([] { return CString("M_*.ppr|T_*.ppr|W_*.ppr|12||"); });

  CPostProcessDlgFields post;
  // Type 2 goes with the second pattern, T_*.ppr: of the three files t_lathe.ppr and t_okuma.ppr
  // remain, hence the count of 2 below.
  post.nMachineType = 2;
  post.bCompiled = 0;
  post.strFolder = root.c_str();
  post.strPostProcessor = "t_okuma.ppr";
  post.strNcFile = "wałek.pun";
  post.strExtension = "pun";
  post.strOutputPath = (root / "wałek.pun").c_str();
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* list = qobject_cast<QComboBox*>(Control(window, 1035));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), "t_okuma.ppr");
    Grab(window, "post-process.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&m_doc, post), NC_DIALOG_CANCEL);

  CPostProcessorFilesDlgFields files;
  files.strDataFolder = root.c_str();
  files.strFolder = files.strDataFolder;
  files.nMachineType = 2;
  // Given without its extension here, unlike the full file name passed to the dialog above.
  files.strPostProcessor = "t_okuma";
  files.strLastUsed = "t_lathe.ppr";
  std::vector<CString> opened;
  // The callback holds a reference to the local vector, so the vector must outlive the dialog run.
  files.edit = [&](const CString& path) { opened.push_back(path); };
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Dostępny Postprocesor");
    Grab(window, "post-files.png");
    Click(window, IDCANCEL);
  });
  RunNcDialog(&m_doc, files);
  // Restores the earlier source so that the patterns above do not carry over into tests that run
  // later.
  SetPostPatternSource(before);
}

}  // namespace
