// The Qt services behind the engines' seams: message boxes with the
// styles' buttons, default button and answers; the event pump with and
// without user input; the progress bar, status bar and desktop clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "GuiTestSupport.h"
#include "gui/QtEventPump.h"
#include "gui/QtMessageService.h"
#include "gui/Wnd.h"

namespace {

// Runs action on the message box once it is up.
void OnMessageBox(std::function<void(QMessageBox&)> action) {
  // Has to be queued before the box opens, because showing it blocks; the timer then fires in the
  // box's own event loop. The lambda keeps a copy of action, as the parameter is gone by then.
  QTimer::singleShot(0, [action] {
    // The box is made inside the service, so the test finds it as the active modal widget; the
    // cast gives null if that is some other window.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    action(*box);
  });
}

TEST(QtMessageServiceTest, StylesGiveTheirButtons) {
  struct Case {
    UINT style;
    std::vector<int> buttons;
  };
  // Icon and default button bits share the style word with the button set and must not change it:
  // MB_YESNOCANCEL with MB_DEFBUTTON3 still gives three buttons. The order counts too, as vectors
  // are compared.
  const Case cases[] = {
      {MB_OK, {IDOK}},
      {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO | MB_ICONWARNING, {IDYES, IDNO}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxButtons(c.style), c.buttons) << c.style;
}

TEST(QtMessageServiceTest, BoxShowsTextIconAndDefaultAndAnswersWithThePressedButton) {
  CQtMessageService service;
  MessageBoxRequest request;
  request.text = "Zapisać zmiany w \"detal.cam\"?";
  request.style = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
  OnMessageBox([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QApplication::applicationDisplayName());  // no caption: the program's name
    EXPECT_EQ(box.text().toStdString(), "Zapisać zmiany w \"detal.cam\"?");
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    EXPECT_EQ(box.buttons().size(), 3);
    // MB_DEFBUTTON2 counts along Yes, No, Cancel, so the second is No.
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
    box.button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(service.ShowMessageBox(request), IDYES);

  // Escape answers Cancel where the box has it; a caption titles the box.
  request.style = MB_OKCANCEL | MB_ICONERROR;
  request.caption = "Narzędzia zdefiniowane";
  OnMessageBox([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle().toStdString(), "Narzędzia zdefiniowane");
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    // No button is clicked here, so IDCANCEL has to come from the way the service reads a
    // dismissed box.
    box.reject();
  });
  EXPECT_EQ(service.ShowMessageBox(request), IDCANCEL);

  // Installed as the process's service, the framework's boxes use it.
  CScopedMessageService scope(service);
  OnMessageBox([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
  // No service is passed, so the queued click finds a box only if the installed service shows it.
  EXPECT_EQ(AfxMessageBox("Gotowe."), IDOK);
}

// Counted from WM_USER, where window classes may define messages of their own.
constexpr UINT WM_PROBE = WM_USER + 7;

class CCountingWnd : public CWnd {
 public:
  CCountingWnd() {
    // The handler captures this, so the window object must stay in place while messages can reach
    // it.
    MapMessage(WM_PROBE, [this](WPARAM, LPARAM) {
      ++count;
      return 0;
    });
  }
  int count = 0;
};

TEST(QtEventPumpTest, PumpsPostedMessagesAndWaitsAtMostTheTimeout) {
  CQtEventPump pump;
  CCountingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "", WS_POPUP, 0, 0, 10, 10, nullptr));
  wnd.PostMessage(WM_PROBE);
  // Posting only queues the message; the count moves when the pump runs. A posted message is not
  // user input, so this pump must deliver it as well.
  pump.PumpWithoutInput();
  EXPECT_EQ(wnd.count, 1);
  wnd.PostMessage(WM_PROBE);
  pump.Pump();
  EXPECT_EQ(wnd.count, 2);
  EXPECT_TRUE(pump.WaitForEvents(20));  // returns although nothing comes
}

TEST(QtEventPumpTest, AWatchedDescriptorRunsItsCallbackUntilUnwatched) {
  CQtEventPump pump;
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  int calls = 0;
  ASSERT_TRUE(pump.WatchDescriptor(fds[0], [&] {
    char c;
    // Reading takes the byte off the socket; left there, it would keep the descriptor readable.
    if (read(fds[0], &c, 1) == 1) ++calls;
  }));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  // Waits in short turns, at most 50, and stops at the first call, so a slow machine gets time
  // without delaying a fast one.
  for (int i = 0; i < 50 && calls == 0; ++i) pump.WaitForEvents(10);
  EXPECT_EQ(calls, 1);
  pump.UnwatchDescriptor(fds[0]);
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  // Nothing is expected to happen now, so the loop always runs all five turns to give a wrong call
  // the chance to show.
  for (int i = 0; i < 5; ++i) pump.WaitForEvents(10);
  EXPECT_EQ(calls, 1);
  close(fds[0]);
  close(fds[1]);
}

TEST(QtSinksTest, ProgressAndStatusShowOnTheirBars) {
  QProgressBar bar;
  CQtProgressSink progress(&bar);
  progress.BeginProgress(3, "Obliczanie");
  EXPECT_EQ(bar.maximum(), 3);
  for (int i = 0; i < 5; ++i) progress.StepProgress();
  // Five steps were made against a count of 3.
  EXPECT_EQ(bar.value(), 3);  // steps past the count stop at the end
  progress.BeginProgress(0, "");
  EXPECT_TRUE(bar.isHidden());

  QStatusBar status;
  CQtStatusSink sink(&status);
  sink.SetStatusText("Wskaż punkt");
  EXPECT_EQ(status.currentMessage().toStdString(), "Wskaż punkt");
  sink.SetStatusText("");
  EXPECT_TRUE(status.currentMessage().isEmpty());
}

TEST(QtSinksTest, ClipboardTextGoesThroughTheDesktop) {
  CQtClipboardTextHook hook;
  // The text holds a letter outside ASCII, so the comparison below also covers the conversion both
  // ways.
  EXPECT_TRUE(hook.SetText("G01 X10 Y-5.5 ; łuk"));
  EXPECT_TRUE(hook.HasText());
  CString text;
  EXPECT_TRUE(hook.GetText(text));
  EXPECT_EQ(text, "G01 X10 Y-5.5 ; łuk");
  hook.Clear();
  EXPECT_FALSE(hook.GetText(text));
}

}  // namespace
