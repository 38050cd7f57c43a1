// The questions operations ask about the loaded tool of the current turret.
#include <cmath>

#include "model/MachineTool.h"
#include "tooling/DefinedTool.h"

BOOL CMachineTool::IsTurningTool() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->m_Tool.IsTurningTool() : FALSE;
}

double CMachineTool::GetToolDiameter() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->m_Tool.m_dDiameter : 0.0;
}

int CMachineTool::GetToolType() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->m_Tool.m_nKind : TOOL_NONE;
}

double CMachineTool::GetMillToolRadius() const {
  const CDefinedTool* d = LoadedTool();
  if (!d) return 0.0;
  const CTool& tool = d->m_Tool;
  switch (tool.m_nKind) {
    case TOOL_EndMill: return tool.m_dRadius;
    case TOOL_BallEndMill: return tool.m_dDiameter * 0.5;
    case TOOL_Chamfer: return (tool.m_dDiameter - tool.m_dRadius) * 0.5;
    default: return 0.0;
  }
}

double CMachineTool::GetToolBallRadius() const {
  const CDefinedTool* d = LoadedTool();
  if (!d || d->m_Tool.m_nKind != TOOL_Chamfer) return 0.0;
  return std::fabs(d->m_Tool.m_dRadius) <= 1e-5 ? 0.0 : d->m_Tool.m_dRadius;
}

double CMachineTool::GetThreadMillCutDepth() const {
  const CDefinedTool* d = LoadedTool();
  if (!d) return 0.0;
  const int kind = d->m_Tool.m_nKind;
  return kind == TOOL_ThreadMill || kind == TOOL_SinglePointThreadMill ? d->m_Tool.m_dCutDepth : 0.0;
}

double CMachineTool::GetToolLead() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->m_Tool.m_dLead : 0.0;
}

double CMachineTool::GetToolCutDepth() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->m_Tool.m_dCutDepth : 0.0;
}

double CMachineTool::GetToolTipRadius() const {
  const CDefinedTool* d = LoadedTool();
  if (!d) return 0.0;
  return d->m_Tool.IsTurningTool() ? d->m_Tool.m_dTipRadius : GetMillToolRadius();
}

double CMachineTool::GetToolWidth() const {
  const CDefinedTool* d = LoadedTool();
  if (!d) return 0.0;
  return d->m_Tool.IsTurningTool() ? d->m_Tool.m_dWidth : d->m_Tool.m_dDiameter;
}

BOOL CMachineTool::GetToolApproach(int& first, int& second) const {
  first = second = 0;
  const CDefinedTool* d = LoadedTool();
  if (!d) return FALSE;
  d->GetApproachSigns(first, second);
  return TRUE;
}

BOOL CMachineTool::GetToolAngles(double& primary, double& included) const {
  primary = included = 0.0;
  const CDefinedTool* d = LoadedTool();
  if (!d) return FALSE;
  d->m_Tool.GetAngles(primary, included);
  return TRUE;
}

BOOL CMachineTool::GetToolOffsets(double& z, double& x) const {
  z = x = 0.0;
  const CDefinedTool* d = LoadedTool();
  if (!d) return FALSE;
  d->m_Tool.GetOffsets(z, x);
  return TRUE;
}

BOOL CMachineTool::GetToolOffsetPoint(C3dPoint& point) const {
  double z = 0.0, x = 0.0;
  const BOOL loaded = GetToolOffsets(z, x);
  point.x = z;
  point.y = x;
  return loaded;
}

BOOL CMachineTool::IsToolApproachFront() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->IsApproachFront() : FALSE;
}

BOOL CMachineTool::GetToolApproachFlag() const {
  const CDefinedTool* d = LoadedTool();
  return d ? d->GetApproachFlag() : TRUE;
}

int CMachineTool::GetToolSide() const {
  // The front turret works from the other side of the axis.
  if (nTurret == 2) return IsToolApproachFront() ? 1 : 0;
  return IsToolApproachFront() ? 0 : 1;
}
