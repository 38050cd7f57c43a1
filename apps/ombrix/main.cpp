// Ombrix: the CAM program. The batch contour offset runs here before any
// window object exists:
//
//   Ombrix /OffsetPath=FILE.xml /Offset=D [/OffsetOptions=N]
//
// Every contour and profile of FILE.xml is offset by D and written back.
// Exit status: 0 written; 1 the file could not be read or written.
#include <cstdio>
#include <string>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixStartup.h"

int main(int argc, char** argv) {
  InstallOmbrixStartupHooks();
  COmbrixApp app;
  app.m_strProgramPath = argv[0];
  const std::vector<std::string> args(argv, argv + argc);
  if (app.ProcessBatchCommandLine(args)) return app.m_nBatchExitCode;
  std::fprintf(stderr, "Ombrix: this build has no window layer; only the batch offset runs "
                       "(/OffsetPath=FILE.xml /Offset=D)\n");
  return 2;
}
