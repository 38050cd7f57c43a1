// Zovor: the gear designer. The Qt application and the program's shell are
// made, then the start-up runs: a .gear named on the command line is
// opened (a new gear made otherwise) in the main frame, and the program
// runs until the main window is closed. Started with "/Automation" or
// "/Embedding" it stays hidden.
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "core/MessageService.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsShell.h"
#include "gearsui/GearsWindowShell.h"
#include "gui/QtEventPump.h"
#include "gui/QtMessageService.h"
#include "gui/Wnd.h"

int main(int argc, char** argv) {
  zovor::CGearsApp app;
  const std::vector<std::string> args(argv, argv + argc);
  QApplication application(argc, argv);
  CQtMessageService messages;
  SetMessageService(&messages);
  CQtEventPump pump;
  CScopedEventPump pumpScope(pump);
  zovor::CGearsWindowShell shell;
  zovor::SetGearsShell(&shell);
  if (app.InitInstance(args)) {
    application.setQuitOnLastWindowClosed(false);
    if (app.m_bRunAutomated) {
      // Hidden: the program serves its clients until the last object goes.
      if (app.IsServing()) {
        app.SetServerExitHandler([] { QApplication::quit(); });
        QApplication::exec();
      }
    } else if (QWidget* window = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr; window && window->isVisible()) {
      QObject::connect(window, &QObject::destroyed, &application, &QApplication::quit);
      QApplication::exec();
    }
  }
  const int code = app.ExitInstance();
  shell.DestroyMainWindow();
  zovor::SetGearsShell(nullptr);
  SetMessageService(nullptr);
  return code;
}
