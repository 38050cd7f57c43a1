// The script editor: scripts opened through the editor hook and the
// template, raw reads and writes, the file too big for the editor (never
// written over by the empty editor), edits marking the document, hint 152,
// the run's save question and the window itself.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPixmap>

#include "CamViewsFixture.h"
#include "camapp/ScriptDocumentHook.h"
#include "gui/FrameWnd.h"
#include "views/ScriptView.h"

namespace {

class ScriptViewTest : public CamViewsTest {
 protected:
  ScriptViewTest() : CamViewsTest("scriptview") {
    EXPECT_TRUE(main.Create("Ombrix"));
    main.MoveWindow(0, 0, 640, 420);
    scripts = CScriptDoc::MakeTemplate();
    scripts->SetMainFrame(&main, 0);
  }
  ~ScriptViewTest() override {
    scripts->CloseAllDocuments();
    scripts.reset();
    main.DestroyWindow();
    ScriptDocumentHook() = CScriptDocumentHook{};
  }
  std::string Path(const char* name) const { return std::string(folder.GetPath().GetString()) + "/" + name; }
  CScriptDoc* Open() { return CScriptDoc::FindOpen(*scripts); }
  CScriptView* View() { return Open() ? Open()->GetScriptView() : nullptr; }
  std::vector<CString> Texts() const {
    std::vector<CString> out;
    for (const MessageBoxRequest& r : messageService.Calls()) out.push_back(r.text);
    return out;
  }

  CMDIFrameWnd main;
  std::unique_ptr<CMultiDocTemplate> scripts;
};

TEST_F(ScriptViewTest, EditOpensTheScriptRawAndKeepsItOffTheRecentList) {
  const std::string first = Path("first.vbs");
  Write(first, "' first\r\nSelectMill\r\n");
  ScriptDocumentHook().edit(first.c_str());
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetText(), CString("' first\r\nSelectMill\r\n"));
  EXPECT_FALSE(Open()->IsModified());
  EXPECT_EQ(Open()->GetTitle(), CString("first.vbs"));
  EXPECT_TRUE(app.GetRecentFiles().empty());

  // A second script goes into the same, asked-to-save document.
  View()->GetEditWidget()->insertPlainText("x = 1\n");
  EXPECT_TRUE(Open()->IsModified());
  messageService.SetDefaultAnswer(IDNO);
  const std::string second = Path("second.vbs");
  Write(second, "' second\r\n");
  ScriptDocumentHook().edit(second.c_str());
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(scripts->GetDocuments().size(), 1u);
  EXPECT_EQ(View()->GetText(), CString("' second\r\n"));
  EXPECT_EQ(Read(first), "' first\r\nSelectMill\r\n");
  EXPECT_TRUE(app.GetRecentFiles().empty());

  // Hint 152 empties the editor even with changes.
  View()->GetEditWidget()->insertPlainText("y = 2\n");
  Open()->UpdateAllViews(nullptr, CScriptDoc::HINT_SCRIPT_EMPTY);
  EXPECT_EQ(View()->GetText(), CString());
}

TEST_F(ScriptViewTest, NewScriptIsSavedWithItsTextAndTheRunAsksToSave) {
  ASSERT_NE(scripts->OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(Open()->GetTitle(), CString("Script1"));
  View()->GetEditWidget()->insertPlainText("Units \"mm\"\nSelectTurn\n");
  ASSERT_TRUE(Open()->IsModified());
  // The run's question: Yes saves through the file dialog, which headless
  // has no answer, so the document stays changed.
  messageService.SetDefaultAnswer(IDNO);
  ScriptDocumentHook().saveModified();
  EXPECT_EQ(Texts().size(), 1u);

  const std::string saved = Path("typed.vbs");
  ASSERT_TRUE(Open()->DoSave(saved.c_str()));
  EXPECT_EQ(Read(saved), "Units \"mm\"\r\nSelectTurn\r\n");
  EXPECT_FALSE(Open()->IsModified());
  EXPECT_TRUE(app.GetRecentFiles().empty());

  // The manual sits beside the program; without it the user is told where.
  app.m_strProgramPath = Path("Ombrix").c_str();
  View()->OnCmdMsg(CScriptView::ID_SCRIPT_MANUAL, CN_COMMAND, nullptr);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1], CString(("Cannot find file\n\"" + Path("VBScript.chm") + "\"").c_str()));

  // The new-window command is never offered.
  CCmdUI ui(CScriptView::ID_WINDOW_NEW);
  EXPECT_TRUE(View()->OnCmdMsg(CScriptView::ID_WINDOW_NEW, CN_UPDATE_COMMAND_UI, &ui));
  EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(ScriptViewTest, TooBigFileIsNeverWrittenOverByTheEmptyEditor) {
  const std::string big = Path("big.vbs");
  const std::string bytes(40000, 'x');
  Write(big, bytes);
  ScriptDocumentHook().edit(big.c_str());
  ASSERT_NE(View(), nullptr);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], CString(CScriptView::kTooBigNotepad));
  EXPECT_EQ(View()->GetText(), CString());
  EXPECT_TRUE(View()->IsFileWithheld());

  // Saving over its file is refused and the file stays whole.
  View()->GetEditWidget()->insertPlainText("oops");
  EXPECT_FALSE(Open()->DoSave(big.c_str()));
  EXPECT_EQ(Read(big), bytes);
  // Under another name the editor's text is written.
  const std::string other = Path("other.vbs");
  EXPECT_TRUE(Open()->OnSaveDocument(other.c_str()));
  EXPECT_EQ(Read(other), "oops");

  // Read back through the document (hint 151), the editor says why it is empty.
  ASSERT_TRUE(Open()->OnOpenDocument(big.c_str()));
  EXPECT_EQ(View()->GetText(), CString("The file is too big for the editor\r\nUse Edit menu"));
  EXPECT_FALSE(Open()->OnSaveDocument(big.c_str()));
  EXPECT_EQ(Read(big), bytes);
}

TEST_F(ScriptViewTest, EditorWindowShowsTheScript) {
  const std::string path = Path("shown.vbs");
  Write(path, "' Tessaly CAM macro\r\nDim SpanData\r\nSet SpanData = CreateObject(\"Ombrix.SpanData\")\r\n"
              "SpanData.MoveToEx 0, 0\r\nSpanData.LineToEx 50, 0\r\nCreateContourEx 0, 0, SpanData, \"A\", 0, -5\r\n");
  ScriptDocumentHook().edit(path.c_str());
  ASSERT_NE(View(), nullptr);
  main.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  const QPixmap picture = main.GetSafeHwnd()->grab();
  EXPECT_FALSE(picture.isNull());
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  picture.save(QString(TESSALY_SCREENSHOTS) + "/cam_script_editor.png");
#endif
}

}  // namespace
