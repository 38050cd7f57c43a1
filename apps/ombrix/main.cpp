// Ombrix: the CAM program. The batch contour offset runs first, before any
// window object exists, and ends the process:
//
//   Ombrix /OffsetPath=FILE.xml /Offset=D [/OffsetOptions=N]
//
// (exit status 0 written; 1 the file could not be read or written).
// Otherwise the Qt application and the program's shell are made and the
// start-up runs: "/register" writes the registrations and ends, a program
// named on the command line is opened (or a new one made). The main frame
// is still a stand-in that records what it is asked, so the program ends
// once the start-up is done, saving its settings as at every end.
#include <QApplication>

#include <string>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "camapp/OmbrixStartup.h"
#include "gui/QtMessageService.h"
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
  COmbrixWindowShell shell;
  SetOmbrixShell(&shell);
  SetLanguageNotifier(&Cv32_SetLanguageID);
  // A start that ends early (registration, a program that cannot be
  // opened) has said why; the end runs in every case.
  app.InitInstance(args);
  const int code = app.ExitInstance();
  SetLanguageNotifier(nullptr);
  SetOmbrixShell(nullptr);
  SetMessageService(nullptr);
  return code;
}
