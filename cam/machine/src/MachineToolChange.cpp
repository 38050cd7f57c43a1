// The tool change of the machine tool: the milling and the lathe change
// with their moves, outlines and status display, the records of a tool
// selection, and the question whether a tool is the loaded one.
#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "display/C3dView.h"
#include "model/ClProgram.h"
#include "model/ClModal.h"
#include "model/ClTool.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "model/MachineToolStatus.h"
#include "model/NcData.h"
#include "tooling/DefinedTool.h"

namespace {

constexpr int kKeepXY = 16;  // g_ToolChangeOptions: only Z from the tool-change position

CString NumberText(int number) { return CString::Formatted("%d", number); }

}  // namespace

// The definition of a number, or message 33504 and the abort flag.
static CDefinedTool* DefinedOrAbort(const CMachineTool& machine, int number) {
  CDefinedTool* defined = machine.FindTool(number);
  if (!defined) {
    ShowErrorMessage(IDS_TOOL_NOT_DEFINED, NumberText(number).GetString());
    g_AbortFlag = true;
  }
  return defined;
}

// A lathe tool must know its turret: message 33685 and the abort flag.
static bool HasTurretOrAbort(const CDefinedTool& defined) {
  if (defined.m_nTurret != 0) return true;
  ShowErrorMessage(IDS_TOOL_NO_TURRET, NumberText(defined.m_nToolNumber).GetString());
  g_AbortFlag = true;
  return false;
}

void CMachineTool::SelectTool(int number, int radiusOffset, int lengthOffset, BOOL force) {
  if (nMachineType == MACHINE_MILL) {
    if (!ChangeTool(number, radiusOffset, lengthOffset, force)) return;
    if (GetToolDiameter() > dblMaxToolSize) dblMaxToolSize = GetToolDiameter();
  } else if (nMachineType == MACHINE_LATHE) {
    if (!ChangeLatheTool(number, radiusOffset, lengthOffset)) return;
    if (2.0 * GetToolTipRadius() > dblMaxToolSize) dblMaxToolSize = 2.0 * GetToolTipRadius();
  } else {
    return;
  }
  const CDefinedTool* defined = LoadedTool();
  if (!defined) return;
  const CTool& tool = defined->m_Tool;
  SetCutdepth(tool.m_dCutDepth);
  colTool = tool.m_crColour;

  if (IsOutputOn()) {
    Emit(new CCL_SetTool(defined->m_dSetX, defined->m_dSetY, defined->m_dSetZ, number, number,
                         defined->m_nApproach, defined->m_nTurret));
    Emit(new CCL_Describe(tool.GetDescription()));
    auto* record = new CCL_Tool(nMachineType, tool.m_nKind, tool.GetPostToolType(), tool.GetDescription());
    if (tool.m_nKind == TOOL_NONE) {
      AfxMessageBox("No tool type is defined");
    } else if (CTool::IsTurningType(tool.m_nKind)) {
      record->SetTurningData(nMachineType, tool.m_dTipRadius, tool.m_dZOffset, tool.m_dXOffset,
                             tool.m_dPrimaryAngle, tool.m_dIncludedAngle, tool.m_dWidth);
    } else if (tool.m_nKind >= 0 && tool.m_nKind <= TOOL_SinglePointThreadMill) {
      record->SetMillData(nMachineType, tool.m_dDiameter, tool.m_dLead, tool.m_dLength);
    }
    // The type names of the tool table ("EndMill", "Wiercenie", ...).
    record->SetTypeText(CTool::GetKindName(tool.m_nKind).GetString());
    record->SetCutDepth(tool.m_dCutDepth);
    Emit(record);
    Emit(new CCL_Cutdepth(tool.m_dCutDepth));
    Emit(new CCL_SelectTool(number, radiusOffset, lengthOffset, defined->m_nTurret,
                            ptToolChange[TurretIndex(defined->m_nTurret)]));
  }
  nLastTool = number;
  nLastLengthOffset = lengthOffset;
  nLastRadiusOffset = radiusOffset;
}

BOOL CMachineTool::ChangeTool(int number, int radiusOffset, int lengthOffset, BOOL force) {
  CDefinedTool* defined = DefinedOrAbort(*this, number);
  if (!defined) return FALSE;
  const int turret = defined->m_nTurret;
  const int t = TurretIndex(turret);
  if (pCurrentTool[t] == defined && nTurret == turret && !force) return FALSE;

  nTurret = turret;
  CMachineStatus& status = GetMachineStatus();
  status.SetTurret(turret);
  status.SetTool(defined->m_Tool.GetDescription().GetString(), number);

  C3dPoint p = ptToolChange[t];
  if (g_ToolChangeOptions & kKeepXY) {
    p.x = ptTurret[t].x;
    p.y = ptTurret[t].y;
  }
  if (!bTurretEmpty[t]) {
    if (dblClearPlane > ptTurret[t].z) GotoZ(dblClearPlane, FALSE);
    // The move to the change position is drawn and timed; it has no record.
    bOutput = 0;
    Goto(p, 1, FALSE);
    bOutput = 1;
    DrawTool(p, R2_XORPEN, FALSE, FALSE);
  }

  pCurrentTool[t] = defined;
  bTurretEmpty[t] = 0;
  DrawTool(p, IsPrinting() ? R2_COPYPEN : R2_XORPEN, FALSE, FALSE);
  status.SetTool(defined->m_Tool.GetDescription().GetString(), number);
  ShowPosition(p.x, p.y, p.z);
  ptTurret[t] = ptCurrent = p;
  rcExtents += p;
  return TRUE;
}

BOOL CMachineTool::ChangeLatheTool(int number, int radiusOffset, int lengthOffset) {
  CDefinedTool* defined = DefinedOrAbort(*this, number);
  if (!defined || !HasTurretOrAbort(*defined)) return FALSE;
  const int turret = defined->m_nTurret;
  const int t = TurretIndex(turret);
  if (pCurrentTool[t] == defined) {
    if (nTurret == turret) return FALSE;
    nTurret = turret;
    ptCurrent = ptTurret[t];
    rcExtents += ptCurrent;
    return TRUE;
  }

  nTurret = turret;
  const double sign = turret == 2 ? -1.0 : 1.0;
  CMachineStatus& status = GetMachineStatus();
  status.SetTurret(turret);
  const C3dPoint p = ptToolChange[t];
  // Where the display shows a tool at p: mirrored for the front turret and
  // shifted by the tool's offsets, which DrawTool takes off again.
  auto shown = [&]() {
    C3dPoint offset;
    GetToolOffsetPoint(offset);
    return C3dPoint(p.x + offset.x, p.y * sign + offset.y, p.z);
  };
  if (!bTurretEmpty[t]) {
    ptCurrent = ptTurret[t];
    bOutput = 0;
    Goto(p, 1, FALSE);
    bOutput = 1;
    DrawTool(shown(), R2_XORPEN, FALSE, FALSE);
  }

  pCurrentTool[t] = defined;
  bTurretEmpty[t] = 0;
  DrawTool(shown(), IsPrinting() ? R2_COPYPEN : R2_XORPEN, FALSE, FALSE);
  status.SetTool(defined->m_Tool.GetDescription().GetString(), number);
  ShowPosition(p.x, p.y * sign, p.z);
  status.SetSpindleSpeed(dblSpindleSpeed);
  ptTurret[t] = ptCurrent = p;
  rcExtents += p;
  return TRUE;
}

BOOL CMachineTool::IsToolLoaded(int number, int radiusOffset, int lengthOffset) {
  if (nMachineType == MACHINE_MILL) return IsMillToolLoaded(number, radiusOffset, lengthOffset);
  if (nMachineType == MACHINE_LATHE) return IsLatheToolLoaded(number, radiusOffset, lengthOffset);
  return FALSE;
}

BOOL CMachineTool::IsMillToolLoaded(int number, int radiusOffset, int lengthOffset) {
  const CDefinedTool* defined = DefinedOrAbort(*this, number);
  if (!defined) return FALSE;
  return pCurrentTool[TurretIndex(defined->m_nTurret)] == defined && nTurret == defined->m_nTurret;
}

BOOL CMachineTool::IsLatheToolLoaded(int number, int radiusOffset, int lengthOffset) {
  const CDefinedTool* defined = DefinedOrAbort(*this, number);
  if (!defined || !HasTurretOrAbort(*defined)) return FALSE;
  return pCurrentTool[TurretIndex(defined->m_nTurret)] == defined && nTurret == defined->m_nTurret;
}
