// The questions operations ask about the loaded tool of the current turret.
#include "machine/ToolTable.h"

#include <cmath>

#include "model/MachineTool.h"
#include "tooling/DefinedTool.h"

// LoadedTool yields null when no tool is loaded, and each query here turns that into a fixed
// answer instead of passing it on. FALSE therefore means either a milling tool or no tool.
BOOL CToolTable::IsTurningTool(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->m_Tool.IsTurningTool() : FALSE;
}

double CToolTable::GetToolDiameter(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->m_Tool.m_dDiameter : 0.0;
}

int CToolTable::GetToolType(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->m_Tool.m_nKind : TOOL_NONE;
}

// The field that holds the radius depends on the kind. With diameter 10 a ball end mill gives 5,
// and a chamfer tool with m_dRadius 4 gives (10 - 4) * 0.5 = 3. Kinds not listed give 0 even if
// their m_dRadius is set.
double CToolTable::GetMillToolRadius(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return 0.0;
  const CTool& tool = d->m_Tool;
  switch (tool.m_nKind) {
    case TOOL_EndMill: return tool.m_dRadius;
    case TOOL_BallEndMill: return tool.m_dDiameter * 0.5;
    case TOOL_Chamfer: return (tool.m_dDiameter - tool.m_dRadius) * 0.5;
    default: return 0.0;
  }
}

// Only a chamfer tool answers with its stored radius; a size within 1e-5 of zero becomes exactly
// 0, so callers can compare with 0. A radius of 1e-6 gives 0, one of 4 gives 4.
double CToolTable::GetToolBallRadius(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  if (!d || d->m_Tool.m_nKind != TOOL_Chamfer) return 0.0;
  return std::fabs(d->m_Tool.m_dRadius) <= 1e-5 ? 0.0 : d->m_Tool.m_dRadius;
}

double CToolTable::GetThreadMillCutDepth(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return 0.0;
  const int kind = d->m_Tool.m_nKind;
  return kind == TOOL_ThreadMill || kind == TOOL_SinglePointThreadMill ? d->m_Tool.m_dCutDepth : 0.0;
}

double CToolTable::GetToolLead(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->m_Tool.m_dLead : 0.0;
}

double CToolTable::GetToolCutDepth(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->m_Tool.m_dCutDepth : 0.0;
}

// A turning tool has its own tip radius field; any other tool falls back to GetMillToolRadius, so
// a drill gives 0.
double CToolTable::GetToolTipRadius(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return 0.0;
  return d->m_Tool.IsTurningTool() ? d->m_Tool.m_dTipRadius : GetMillToolRadius(machine);
}

double CToolTable::GetToolWidth(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return 0.0;
  return d->m_Tool.IsTurningTool() ? d->m_Tool.m_dWidth : d->m_Tool.m_dDiameter;
}

BOOL CToolTable::GetToolApproach(const CMachineTool& machine, int& first, int& second) const {
  // The outputs are zeroed before the lookup, so a caller that ignores FALSE reads zeros and not
  // its old values. GetToolAngles and GetToolOffsets keep the same rule.
  first = second = 0;
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return FALSE;
  d->GetApproachSigns(first, second);
  return TRUE;
}

BOOL CToolTable::GetToolAngles(const CMachineTool& machine, double& primary, double& included) const {
  primary = included = 0.0;
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return FALSE;
  d->m_Tool.GetAngles(primary, included);
  return TRUE;
}

BOOL CToolTable::GetToolOffsets(const CMachineTool& machine, double& z, double& x) const {
  z = x = 0.0;
  const CDefinedTool* d = LoadedTool(machine);
  if (!d) return FALSE;
  d->m_Tool.GetOffsets(z, x);
  return TRUE;
}

BOOL CToolTable::IsToolApproachFront(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->IsApproachFront() : FALSE;
}

// Without a tool this answers TRUE, unlike the other BOOL queries here, so TRUE does not prove
// that a tool is loaded.
BOOL CToolTable::GetToolApproachFlag(const CMachineTool& machine) const {
  const CDefinedTool* d = LoadedTool(machine);
  return d ? d->GetApproachFlag() : TRUE;
}
