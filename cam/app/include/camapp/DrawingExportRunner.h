// The program's runner for the tool drawings' export: the CAD program is
// started through CSpawn, its window hidden, and waited for.
#pragma once

#include "tooling/ToolXml.h"

class CSpawnDrawingExportRunner : public IDrawingExportRunner {
 public:
  bool RunHidden(const CString& program, const std::vector<CString>& arguments) override;
};

// Installs the program's one runner (done once at start-up).
void InstallDrawingExportRunner();
