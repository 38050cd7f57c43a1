/*
 * Runs a drawing export program hidden through CSpawn and waits for it to end; true means only
 * that it was started.
 */
#include "camapp/DrawingExportRunner.h"

#include "camapp/Spawn.h"

bool CSpawnDrawingExportRunner::RunHidden(const CString& program, const std::vector<CString>& arguments) {
  CSpawn spawn;
  for (const CString& argument : arguments) spawn.AddArgument(argument.GetString());
  return spawn.Run(0, program.GetString(), TRUE) != FALSE;
}

void InstallDrawingExportRunner() {
  // Static because the runner is registered by its address and must outlive this call.
  static CSpawnDrawingExportRunner runner;
  SetDrawingExportRunner(&runner);
}
