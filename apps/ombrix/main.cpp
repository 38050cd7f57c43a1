// Ombrix: the CAM program. The batch contour offset runs first, before any
// window object exists, and ends the process:
//
//   Ombrix /OffsetPath=FILE.xml /Offset=D [/OffsetOptions=N]
//
// (exit status 0 written; 1 the file could not be read or written).
// Otherwise the Qt application and the program's shell are made and the
// start-up runs: "/register" writes the registrations and ends, a program
// named on the command line is opened (or a new one made) in the main
// frame. An interactive start then runs until the main window is closed;
// the program saves its settings as at every end. Started with
// "/Automation" or "/Embedding" the program stays hidden and serves
// "Ombrix.Program" and its creatable objects to other programs until the
// last object they hold is released.
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "camapp/OmbrixStartup.h"
#include "gui/QtEventPump.h"
#include "gui/QtMessageService.h"
#include "gui/Wnd.h"
#include "ombrix/OmbrixWindowShell.h"
#include "services/Cv32Exports.h"

int main(int argc, char** argv) {
  InstallOmbrixStartupHooks();
  COmbrixApp app;
  app.m_strProgramPath = argv[0];
  const std::vector<std::string> args(argv, argv + argc);
  if (app.ProcessBatchCommandLine(args)) return app.m_nBatchExitCode;

  QApplication application(argc, argv);
  CQtMessageService messages;
  SetMessageService(&messages);
  CQtEventPump pump;
  CScopedEventPump pumpScope(pump);
  COmbrixWindowShell shell;
  SetOmbrixShell(&shell);
  SetLanguageNotifier(&Cv32_SetLanguageID);
  // A start that ends early (registration, a program that cannot be
  // opened) has said why; the end runs in every case.
  const BOOL started = app.InitInstance(args);
  if (started && app.m_bRunAutomated) {
    // Hidden, serving other programs until their last object is released.
    shell.RunAutomationServer();
  } else if (started && shell.HasMainWindow()) {
    QWidget* window = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    if (window && window->isVisible()) {
      QObject::connect(window, &QObject::destroyed, &application, &QApplication::quit);
      application.setQuitOnLastWindowClosed(false);
      QApplication::exec();
    }
  }
  const int code = app.ExitInstance();
  SetLanguageNotifier(nullptr);
  SetOmbrixShell(nullptr);
  SetMessageService(nullptr);
  return code;
}
