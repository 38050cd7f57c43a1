// The script tool bar and host: the list of the scripts folder, the
// current script, runs against a recording program, errors with their
// line and column, the size question and the document's run message.
#include <QComboBox>
#include <QDir>
#include <QToolBar>

#include "CamViewsFixture.h"
#include "camapp/ScriptDocumentHook.h"
#include "core/Automation.h"
#include "core/CodePage.h"
#include "gui/FrameWnd.h"
#include "views/MainFrame.h"

namespace {

// A program whose members a script can call: it notes what it was given.
class CRecordingProgram : public COmbrixDoc {
 public:
  void Note(const CString& text) { notes.push_back(text); }
  // Exposes Note to scripts by name, taking one string and returning nothing.
  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {DispMethod<&CRecordingProgram::Note>("Note", VT_EMPTY, VTS_BSTR)};
    return kMap;
  }
  std::vector<CString> notes;
};

// Gives each test a hidden main frame over its own scripts folder, and a recording program that a
// test either passes to a run directly or makes the active document.
class ScriptHostTest : public CamViewsTest {
 protected:
  ScriptHostTest() : CamViewsTest("scripthost") {
    app.m_nCmdShow = CWinApp::kShowHidden;
    scripts = std::string(folder.GetPath().GetString()) + "/scripts";
    QDir().mkpath(QString::fromStdString(scripts));
    // Set before the frame is loaded, so the frame never sees another scripts folder.
    app.SetScriptsFolder(scripts.c_str());
    program.SetTitle("Part1");
    frame = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame->LoadFrame());
    // Drops whatever loading the frame may have reported, so the tests count messages from zero.
    messageService.Clear();
  }
  ~ScriptHostTest() override {
    // The child goes before the frame that is its parent. It exists only in tests that called
    // MakeProgramActive, hence the check.
    if (child.IsWindow()) child.DestroyWindow();
    frame->DestroyWindow();
    // The hook outlives the test, and a test may have stored a lambda that refers to its own local
    // variables.
    ScriptDocumentHook() = CScriptDocumentHook{};
  }
  // Takes the text as UTF-8, stores it in the ANSI code page and returns the full path.
  std::string Script(const std::string& name, const std::string& utf8) {
    const std::string path = scripts + "/" + name;
    Write(path, codepage::ToAnsi(utf8));
    return path;
  }
  void MakeProgramActive() {
    ASSERT_TRUE(child.Create("Program", WS_CHILD | WS_VISIBLE, nullptr, frame.get()));
    child.SetActiveDocument(&program);
  }
  QComboBox* List() { return qobject_cast<QComboBox*>(frame->GetScriptToolBar().GetScriptList().GetSafeHwnd()); }
  // Asks through the frame's command routing whether a command is enabled, without running it.
  bool Enabled(UINT id) {
    CCmdUI ui(id);
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
    return ui.m_bEnabled;
  }

  std::string scripts;
  // Declared before the frame and the child so that it outlives both.
  CRecordingProgram program;
  std::unique_ptr<CMainFrame> frame;
  CMDIChildWnd child;
};

TEST_F(ScriptHostTest, ScriptCallsTheProgramWithItsWindows1250Text) {
  const std::string path = Script("note.vbs", "' a note\r\nNote \"Zażółć gęślą jaźń\"\r\nNote \"drugi\"\r\n");
  EXPECT_TRUE(frame->RunScriptFile(&program, path.c_str()));
  EXPECT_EQ(program.notes, (std::vector<CString>{"Zażółć gęślą jaźń", "drugi"}));
  EXPECT_TRUE(messageService.Calls().empty());
  // A document that is not a program is not given to the script.
  CDocument other;
  EXPECT_FALSE(frame->RunScriptFile(&other, path.c_str()));
  EXPECT_EQ(program.notes.size(), 2u);
}

TEST_F(ScriptHostTest, ErrorsShowLineAndColumnAndTheEngineStartsAfresh) {
  // The first line would leave a note if the engine ran lines as it read them, so it shows whether
  // the broken third line stops the script before it starts.
  const std::string bad = Script("bad.vbs", "Note \"one\"\r\nDim x\r\nx = (1 + \r\n");
  EXPECT_FALSE(frame->RunScriptFile(&program, bad.c_str()));
  ASSERT_EQ(messageService.Calls().size(), 1u);
  const MessageBoxRequest& box = messageService.Calls()[0];
  EXPECT_EQ(box.style, UINT(MB_OK));
  // Position 0 means the text must begin with this. The two checks below accept their parts
  // anywhere, and the column's number is left open.
  EXPECT_EQ(box.text.Find("Error : "), 0) << box.text;
  EXPECT_GE(box.text.Find("\nSource : VBScript compilation error\n"), 0) << box.text;
  EXPECT_GE(box.text.Find("\nText : x = (1 + \nLine : 3\nCol :"), 0) << box.text;
  EXPECT_TRUE(program.notes.empty());  // a syntax error runs nothing
  // The error was cleared.
  messageService.Clear();
  frame->ReportScriptError();
  EXPECT_TRUE(messageService.Calls().empty());
  // What one run defined is gone for the next.
  const std::string defines = Script("defines.vbs", "Sub Hello\r\n  Note \"hello\"\r\nEnd Sub\r\nHello\r\n");
  EXPECT_TRUE(frame->RunScriptFile(&program, defines.c_str()));
  EXPECT_EQ(program.notes, std::vector<CString>{"hello"});
  // This script only calls Hello without defining it, so it can succeed only if the earlier run's
  // Sub is still known.
  const std::string calls = Script("calls.vbs", "Hello\r\n");
  EXPECT_FALSE(frame->RunScriptFile(&program, calls.c_str()));
  EXPECT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(program.notes.size(), 1u);
  // A file that cannot be read is reported and not run.
  messageService.Clear();
  EXPECT_FALSE(frame->RunScriptFile(&program, (scripts + "/missing.vbs").c_str()));
  EXPECT_EQ(messageService.Calls().size(), 1u);
}

TEST_F(ScriptHostTest, LargeScriptsRunOnlyWhenTheUserAgrees) {
  // The run command is given no document, so the program has to be the active one.
  MakeProgramActive();
  const std::string code = "Note \"ran\"\r\n";
  const auto sized = [&](const char* name, size_t size) {
    std::string text = code + "'";
    // Pads with a trailing comment, so the script still makes exactly one note at any size. The
    // code is 12 characters and the quote 1: for 131072 that leaves 131057 x's before the 2 of the
    // line end. The text is plain ASCII, so characters and bytes agree.
    text.append(size - text.size() - 2, 'x');
    text += "\r\n";
    EXPECT_EQ(text.size(), size);
    Script(name, text);
    // Makes the file the current script, which is the one command 33061 runs.
    frame->SelectScript(name);
  };
  // 131072 bytes (128 * 1024) still runs without a question; one byte more, below, asks.
  sized("exact.vbs", 131072);
  frame->SendMessage(WM_COMMAND, 33061, 0);
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_EQ(program.notes.size(), 1u);

  sized("over.vbs", 131073);
  frame->SendMessage(WM_COMMAND, 33061, 0);  // the box's default: No
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{34469});
  EXPECT_EQ(messageService.Calls()[0].style & (MB_YESNO | MB_DEFBUTTON2), UINT(MB_YESNO | MB_DEFBUTTON2));
  EXPECT_EQ(program.notes.size(), 1u);
  // The queued answer serves the next box, so the same command now runs the script and the notes
  // go from 1 to 2.
  messageService.QueueAnswer(IDYES);
  frame->SendMessage(WM_COMMAND, 33061, 0);
  EXPECT_EQ(program.notes.size(), 2u);
}

TEST_F(ScriptHostTest, DocumentsRunMessageNeedsTheDocumentAndTheFile) {
  const std::string path = Script("start.vbs", "Note \"start\"\r\n");
  const std::string missing = scripts + "/none.vbs";
  // The document goes in wParam and the path in lParam. SendMessage returns only after the message
  // is handled, so the string behind the pointer lives long enough.
  EXPECT_EQ(frame->SendMessage(WM_DOC_RUN_SCRIPT, reinterpret_cast<WPARAM>(&program),
                               reinterpret_cast<LPARAM>(missing.c_str())),
            0);
  EXPECT_EQ(frame->SendMessage(WM_DOC_RUN_SCRIPT, 0, reinterpret_cast<LPARAM>(path.c_str())), 0);
  EXPECT_TRUE(program.notes.empty());
  EXPECT_EQ(frame->SendMessage(WM_DOC_RUN_SCRIPT, reinterpret_cast<WPARAM>(&program),
                               reinterpret_cast<LPARAM>(path.c_str())),
            1);
  EXPECT_EQ(program.notes, std::vector<CString>{"start"});
}

TEST_F(ScriptHostTest, ListOfTheScriptsFolderAndTheCurrentScript) {
  // An empty folder: an empty list, Edit and Run disabled.
  frame->FillScriptList();
  EXPECT_EQ(List()->count(), 0);
  EXPECT_FALSE(Enabled(33060));
  EXPECT_FALSE(Enabled(33061));
  EXPECT_FALSE(Enabled(33062));
  EXPECT_TRUE(Enabled(33057));
  // Run reached anyway says so.
  frame->RunCurrentScript();
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{34470});

  // The names are out of order and in mixed case on purpose, with one file that is not a script.
  for (const char* name : {"milling.vbs", "Boring.vbs", "notes.txt", "airflow.VBS"}) Script(name, "' x\r\n");
  frame->FillScriptList();
  std::vector<std::string> names;
  for (int i = 0; i < List()->count(); ++i) names.push_back(List()->itemText(i).toStdString());
  // The extension matches in either case and the order ignores case; a plain byte comparison would
  // put "Boring.vbs" first.
  EXPECT_EQ(names, (std::vector<std::string>{"airflow.VBS", "Boring.vbs", "milling.vbs"}));
  // Filling chooses nothing; the user's choice sets the script.
  EXPECT_TRUE(frame->GetCurrentScript().IsEmpty());
  // Index 2 in the sorted list is milling.vbs.
  List()->setCurrentIndex(2);
  EXPECT_EQ(frame->GetCurrentScript(), CString((scripts + "/milling.vbs").c_str()));
  EXPECT_TRUE(Enabled(33060));
  EXPECT_TRUE(Enabled(33061));
  // A run in progress blocks Edit but not Run. The flag is global, so it is put back to 0 for the
  // checks and tests that follow.
  g_Running = 1;
  EXPECT_FALSE(Enabled(33060));
  EXPECT_TRUE(Enabled(33061));
  g_Running = 0;
  // Edit goes to the script editor when there is one.
  std::vector<CString> edited;
  // Sent while no editor is hooked up, and must simply pass. The single path expected below comes
  // from the second command.
  frame->SendMessage(WM_COMMAND, 33060, 0);
  ScriptDocumentHook().edit = [&](const char* path) { edited.push_back(path); };
  frame->SendMessage(WM_COMMAND, 33060, 0);
  EXPECT_EQ(edited, std::vector<CString>{frame->GetCurrentScript()});
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  frame->GetScriptToolBar().GetSafeHwnd()->show();
  frame->GetScriptToolBar().GetSafeHwnd()->adjustSize();
  frame->GetScriptToolBar().GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_script_bar.png");
#endif
  // Closing the frame empties the list.
  frame->EmptyScriptList();
  EXPECT_EQ(List()->count(), 0);
}

}  // namespace
