// The windowed program's shell with its main frame: what the document and
// the engines send to the main window (status text, progress, positions,
// the variables panel) reaches the frame while it exists, and nothing
// once it is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/UiSeams.h"
#include "core/Folders.h"
#include "dialogs/StartDialog.h"
#include "gui/Wnd.h"
#include "model/MachineToolStatus.h"
#include "model/UnitFormat.h"
#include "ombrix/OmbrixWindowShell.h"
#include "gui/DocTemplateWnd.h"
#include "views/AttributeFormView.h"
#include "views/ChildFrame.h"
#include "views/MainFrame.h"
#include "views/StartCommands.h"
#include "views/StatusView.h"

namespace {

// Runs each test with its own hidden program and shell, a headless message service and a temporary
// settings folder. The constructor installs the shell and the folder globally and the destructor
// withdraws both. Tests create the main frame themselves and destroy it before they end.
class WindowShellTest : public ::testing::Test {
 protected:
  // The checks here are EXPECT because Google Test's ASSERT macros cannot be used in a
  // constructor. The members, app and shell among them, are already built when this body runs.
  WindowShellTest() : messages(messageService) {
    EXPECT_TRUE(EnsureWidgetApplication());
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    app.m_nCmdShow = CWinApp::kShowHidden;
    app.SetVariablesMenu(1);
    previous = SetOmbrixShell(&shell);
  }
  // This body runs before the members are destroyed, so neither global setting still refers to
  // shell or folder when they go.
  ~WindowShellTest() override {
    SetOmbrixShell(previous);
    SetSettingsFolder(nullptr);
  }
  // Members are destroyed in reverse order: shell goes before app, messages before the service it
  // was given, and folder last.
  CTempFolder folder;
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  COmbrixApp app;
  COmbrixWindowShell shell;
  COmbrixShell* previous = nullptr;
};

TEST_F(WindowShellTest, TheProgramsCallsReachTheFrameWhileItExists) {
  // Kept from before the frame exists, so the end of the test can check by address that destroying
  // the window puts the same sink back.
  CProgressSink* sinkBefore = &GetProgressSink();
  ASSERT_TRUE(shell.CreateMainFrame(FALSE));
  CMainFrame* frame = shell.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(AfxGetMainWnd(), frame);
  EXPECT_TRUE(shell.HasMainWindow());

  app.SetStatusText("status");
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "status");
  GetProgressSink().BeginProgress(10, "Reading");
  EXPECT_TRUE(frame->HasProgressPane());
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(2), "Reading");
  GetStatusSink().SetStatusText("engine");
  // Pane 2 is shared: the engine's text replaces the progress title "Reading" there, while the
  // program's own status text goes to pane 1.
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(2), "engine");
  GetMachineStatus().ShowFramePosition(1, 2, 3);
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(5), FormatLength(1));
  // The machine tool's status half reaches the status panel.
  auto* panel = dynamic_cast<CStatusView*>(frame->GetStatusView());
  ASSERT_NE(panel, nullptr);
  panel->SetMachineType(1);
  GetMachineStatus().SetPosition(4, 5, 6);
  GetMachineStatus().SetTool("Frez", 12);
  GetMachineStatus().SetCycleTime("00:01:00");
  // The third coordinate, 6, lands in this field, formatted as a length; the tool number 12 is
  // shown with a leading blank.
  EXPECT_EQ(panel->GetItemText(CStatusView::IDC_VALUE_C), FormatLength(6));
  EXPECT_EQ(panel->GetItemText(CStatusView::IDC_TOOL_NUMBER), " 12");
  EXPECT_EQ(panel->GetItemText(CStatusView::IDC_CYCLE_TIME), "00:01:00");

  COmbrixDoc doc;
  doc.SetVariable("a", 1.0);
  shell.RefillAttributePanel(doc);
  ASSERT_NE(frame->GetVariablesView(), nullptr);
  EXPECT_EQ(frame->GetVariablesView()->GetList().GetItemCount(), 1);
  shell.ClearAttributePanel();
  EXPECT_EQ(frame->GetVariablesView()->GetList().GetItemCount(), 0);
  // The document is changed directly here, with no call on the shell, and the toolbar must still
  // follow.
  doc.SetMachineType(2);
  EXPECT_EQ(frame->GetToolBarMachineKind(), 2);

  shell.DestroyMainWindow();
  EXPECT_FALSE(shell.HasMainWindow());
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(&GetProgressSink(), sinkBefore);
  app.SetStatusText("nobody");  // no window, nothing happens
}

// The program's template gives every new or opened program a document
// window in the main frame; the windows and their documents close before
// the frame goes.
TEST_F(WindowShellTest, EachProgramOpensInADocumentWindowOfTheMainFrame) {
  // The template is made before any main frame exists. The lambda is its document factory, so each
  // opened program gets a fresh COmbrixDoc.
  CDocTemplate* made = shell.MakeProgramTemplate(CChildFrame::IDR_OMBRIXTYPE, "\nOmbrix\n", [] {
    return std::unique_ptr<CDocument>(std::make_unique<COmbrixDoc>());
  });
  app.AddDocTemplate(made);
  auto* programs = dynamic_cast<CMultiDocTemplate*>(made);
  ASSERT_NE(programs, nullptr);
  ASSERT_TRUE(shell.CreateMainFrame(FALSE));
  CMainFrame* frame = shell.GetMainFrame();
  ASSERT_NE(frame, nullptr);

  // A null path asks for a new, empty document instead of reading a file.
  CDocument* first = made->OpenDocumentFile(nullptr);
  CDocument* second = made->OpenDocumentFile(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(programs->GetFrameCount(), 2u);
  auto* window = dynamic_cast<CChildFrame*>(programs->GetFrameOf(second));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetFrameDocument(), second);
  EXPECT_EQ(frame->GetActiveDocument(), second);

  // After this the template lists no documents, so first and second must not be used any more.
  shell.DestroyMainWindow();
  EXPECT_EQ(programs->GetFrameCount(), 0u);
  EXPECT_TRUE(made->GetDocuments().empty());
  // Without a main frame the template makes plain documents again.
  CDocument* plain = made->OpenDocumentFile(nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(programs->GetFrameOf(plain), nullptr);
}

// The frame's start command shows the dialog library's start dialog with
// the button file that ships beside the program, installed for the user.
TEST_F(WindowShellTest, StartCommandShowsTheShippedStartDialog) {
  const std::filesystem::path data = std::filesystem::path(folder.GetPath().str()) / "data";
  ::setenv("TESSALY_DATA_DIR", data.c_str(), 1);
  ASSERT_TRUE(shell.CreateMainFrame(FALSE));
  // Stays -1 when no start dialog was found, which tells that case apart from a dialog showing no
  // buttons (0).
  int shown = -1;
  // Queued before the command is sent, because the dialog holds up SendMessage until it is ended;
  // the timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&shown] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = dynamic_cast<CStartDialog*>(CWnd::FromWidget(w));
      if (!dlg || !w->isVisible()) continue;
      shown = 0;
      for (int n = 1; n <= kStartDialogButtons; ++n) shown += dlg->GetButtonControl(n)->IsWindowVisible() ? 1 : 0;
#ifdef TESSALY_SCREENSHOTS
      QDir().mkpath(TESSALY_SCREENSHOTS);
      w->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_start_dialog.png");
#endif
      // Ends the dialog so that SendMessage below can return.
      dlg->EndDialog(IDCANCEL);
      return;
    }
  });
  app.m_bShowStartDialog = TRUE;
  shell.GetMainFrame()->SendMessage(WM_COMMAND, CMainFrame::ID_START_DIALOG, 0);
  app.m_bShowStartDialog = FALSE;
  EXPECT_EQ(shown, 9);
  // Reads in binary so the files compare byte for byte. A file that cannot be opened reads as an
  // empty string, so the search for the command text also keeps two failed reads from passing as
  // equal.
  const auto read = [](const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
  };
  const std::string installed = read(data / "Autorun" / kStartupFileName);
  EXPECT_NE(installed.find("Cmnd=$OMBRIX:NEWMILL"), std::string::npos);
  EXPECT_EQ(installed, read(std::filesystem::path(ShippedStartupFile().str())));
  shell.DestroyMainWindow();
  ::unsetenv("TESSALY_DATA_DIR");
}

}  // namespace
