// The NC program text window: the post-processor's file in the editor,
// user edits against the document's hints, the font dialog, Save As with
// numbered files and the tip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <string>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "CamViewsFixture.h"
#include "gui/FontDialog.h"
#include "gui/PrinterDC.h"
#include "views/OmbrixView.h"
#include "views/TextView.h"

namespace {

// Counts the tips the view asks for; text, position and flags are ignored.
struct TipFrame : IOmbrixViewFrame {
  int tips = 0;
  void ShowTip(const CString&, POINT, UINT) override { ++tips; }
};

// Stands in for the file dialog: ChooseFile hands back the preset path, and an empty one plays a
// cancelled dialog.
class TestTextView : public CTextView {
 public:
  CString chosen;

 protected:
  CString ChooseFile(BOOL) override { return chosen; }
};

class TextViewTest : public CamViewsTest {
 protected:
  // Only the path is set here. Each test that needs a program writes the file first and then calls
  // OnInitialUpdate, which loads it.
  TextViewTest() : CamViewsTest("cam-text-view") {
    path = std::string(folder.GetPath()) + "/prog.pun";
    doc.m_strNcFile = path.c_str();
    parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 360, 160, nullptr);
    view.Create(RECT{0, 0, 360, 160}, &parent, 1);
    view.SetDocument(&doc);
    view.SetFrame(&frame);
  }
  // The chooser is static and would outlive the fixture, so a test's lambda must not stay behind
  // for the next test.
  ~TextViewTest() override { CFontDialog::SetChooser(nullptr); }
  // Typing at the end of the text, as the user does.
  void Type(const char* text) {
    QPlainTextEdit* edit = view.GetEditWidget();
    // insertPlainText writes at the cursor, so the cursor has to go to the end first.
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QString::fromUtf8(text));
  }

  // Members are destroyed in reverse order, so the parent window and the frame outlive the view
  // that uses them.
  CWnd parent;
  TipFrame frame;
  TestTextView view;
  std::string path;
};

// A post-processor run replaces edited text without a question; saving
// the document asks first and Yes writes the edit back in Windows-1250.
TEST_F(TextViewTest, EditsGiveWayToThePostProcessorButNotToASave) {
  // Byte A3 is Ł in Windows-1250. The hex escape ends there because U is not a hex digit.
  Write(path, "N10 G0 X0\r\nN20 (\xA3UK)\r\n");  // "ŁUK"
  view.OnInitialUpdate();
  EXPECT_EQ(view.GetText(), CString("N10 G0 X0\r\nN20 (ŁUK)\r\n"));
  // Cleared so that the flag checked below can only come from the typing.
  doc.SetModifiedFlag(FALSE);
  Type("N30 M30");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(view.GetPane()->m_bModified);

  Write(path, "N10 G1 X5\r\n");
  // Hint 29 reloads the file: the typed N30 block is lost and no question is asked.
  doc.UpdateAllViews(nullptr, 29);
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_EQ(view.GetText().Find("N30"), -1);
  EXPECT_NE(view.GetText().Find("G1 X5"), -1);
  EXPECT_FALSE(view.GetPane()->m_bModified);

  Type("\nN20 (ŻÓŁW)");
  // Queued beforehand, because the question comes up inside the hint 90 call.
  messageService.QueueAnswer(IDYES);
  doc.UpdateAllViews(nullptr, 90);
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Calls().back().id, IDS_TEXT_SAVE_CHANGES);
  // The reloaded text already ends with a line break, so the typed newline leaves an empty line,
  // and it is written as CR LF. AF, D3 and A3 are Ż, Ó and Ł.
  EXPECT_EQ(Read(path), "N10 G1 X5\r\n\r\nN20 (\xAF\xD3\xA3W)");
  EXPECT_FALSE(view.GetPane()->m_bModified);

  // The post-processor about to write the file empties the pane at once.
  view.SendMessage(WM_TEXT_POSTPROCESS_START);
  EXPECT_TRUE(view.GetText().IsEmpty());
}

TEST_F(TextViewTest, TheChosenFontIsStoredAndUsed) {
  CFontDialog::SetChooser([](LOGFONT& lf) {
    // The dialog starts from the view's current font, which is bold until another is chosen.
    EXPECT_EQ(lf.lfWeight, 700);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Liberation Mono");
    // A negative height is the character height without leading, so -20 becomes a pixel size of 20
    // below.
    lf.lfHeight = -20;
    lf.lfWeight = 400;
    return true;
  });
  view.SendMessage(WM_COMMAND, CTextView::ID_CHOOSE_FONT);
  LOGFONT stored;
  // Read back from the application, not the view, to show that the choice was stored.
  app.GetEditViewFont(stored);
  EXPECT_STREQ(stored.lfFaceName, "Liberation Mono");
  EXPECT_EQ(stored.lfHeight, -20);
  EXPECT_EQ(view.GetEditWidget()->font().pixelSize(), 20);
  EXPECT_FALSE(view.GetEditWidget()->font().bold());
  // A cancelled dialog changes nothing.
  CFontDialog::SetChooser([](LOGFONT& lf) {
    // The height is altered before the refusal, so a view that took the structure regardless of
    // the result would fail here.
    lf.lfHeight = -40;
    return false;
  });
  view.OnChooseFont();
  EXPECT_EQ(view.GetLogFont().lfHeight, -20);
}

TEST_F(TextViewTest, SaveAsWithNumberedFilesChangesOnlyTheViewsPath) {
  Write(path, "N10\r\n");
  view.OnInitialUpdate();
  // With a file count above one, the new name goes to the pane only and the document keeps its
  // own.
  doc.m_nNcFileCount = 3;
  view.chosen = (std::string(folder.GetPath()) + "/other.pun").c_str();
  ASSERT_TRUE(view.SaveFileAs());
  EXPECT_EQ(doc.m_strNcFile, CString(path.c_str()));
  EXPECT_EQ(view.GetPane()->m_strPath, view.chosen);
  EXPECT_EQ(Read(view.chosen.GetString()), "N10\r\n");
  // A cancelled dialog saves nothing.
  view.chosen.Empty();
  EXPECT_FALSE(view.SaveFileAs());
}

// The text prints in as many pages as its lines need.
TEST_F(TextViewTest, TheProgramPrintsOverAsManyPagesAsItNeeds) {
  std::string program;
  // 300 blocks, from N10 G1 X1 to N3000 G1 X300, enough for at least three pages.
  for (int n = 1; n <= 300; ++n) program += "N" + std::to_string(n * 10) + " G1 X" + std::to_string(n) + "\r\n";
  Write(path, program);
  view.OnInitialUpdate();
  const std::string pdf = std::string(folder.GetPath()) + "/program.pdf";
  CPrinterDC dc;
  ASSERT_TRUE(dc.CreatePdf(pdf.c_str()));
  CPrintInfo info;
  info.m_bPreview = TRUE;
  ASSERT_TRUE(view.PrintPages(dc, info, "prog"));
  EXPECT_GE(info.GetMaxPage(), 3u);
  // The page range worked out for printing must match the pages really put into the PDF.
  EXPECT_EQ(dc.GetPageCount(), static_cast<int>(info.GetMaxPage()));
  EXPECT_FALSE(Read(pdf).empty());
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  // QFile::copy does not overwrite, so the picture of an earlier run has to go first.
  QFile::remove(QString(TESSALY_SCREENSHOTS) + "/cam_text_print.pdf");
  QFile::copy(QString::fromStdString(pdf), QString(TESSALY_SCREENSHOTS) + "/cam_text_print.pdf");
#endif
}

TEST_F(TextViewTest, TheTipShowsOnlyWhenTipsAreExactlyOne) {
  // 2 is non-zero yet shows no tip, so a plain test for non-zero would fail here.
  app.SetShowTips(2);
  view.ShowTip();
  EXPECT_EQ(frame.tips, 0);
  app.SetShowTips(1);
  view.ShowTip();
  EXPECT_EQ(frame.tips, 1);

  // A short complete program, with a Windows-1250 letter, as content for the picture.
  Write(path, "%\r\nO1000 (PLATE)\r\nN10 G90 G54 G0 X0 Y0\r\nN20 T1 M6 (\xA3UK)\r\nN30 S2400 M3\r\nN40 M30\r\n%\r\n");
  view.OnInitialUpdate();
  parent.ShowWindow(SW_SHOW);
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  // Grabbing the parent also renders the view inside it.
  parent.GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_text_view.png");
#endif
}

}  // namespace
