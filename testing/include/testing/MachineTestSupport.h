// Shared fixture of the tool-table, tool-change and tool-drawing tests: the
// machine-tool fixture of the model's tests with the tool texts and the
// machine messages registered, and tools built from a few values.
#pragma once

#include "machine/MachineTools.h"
#include "testing/MachineToolTestSupport.h"
#include "tooling/DefinedTool.h"
#include "tooling/Tool.h"

class MachineTest : public MachineToolTest {
 protected:
  MachineTest() {
    static const bool registered = [] {
      RegisterToolingClasses();
      RegisterMachineToolClasses();
      return true;
    }();
    (void)registered;
  }
  ~MachineTest() override { g_ToolChangeOptions = 16; }

  static CTool MillTool(int kind, double diameter, const char* description) {
    CTool tool;
    tool.m_nKind = kind;
    tool.m_dDiameter = diameter;
    tool.m_dLead = 2;
    tool.m_dLength = 60;
    tool.m_dCutDepth = 12;
    tool.m_strDescription = description;
    return tool;
  }
  static CTool TurnTool(const char* description) {
    CTool tool;
    tool.m_nKind = TOOL_Turning;
    tool.m_dTipRadius = 0.4;
    tool.m_dZOffset = 0.4;
    tool.m_dXOffset = -0.4;
    tool.m_dPrimaryAngle = 275;
    tool.m_dIncludedAngle = 55;
    tool.m_dCutDepth = 3;
    tool.m_strDescription = description;
    return tool;
  }
};
