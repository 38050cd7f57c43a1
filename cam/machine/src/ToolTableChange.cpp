// The tool change of the machine tool: the milling and the lathe change
// with their moves, outlines and status display, the records of a tool
// selection, and the question whether a tool is the loaded one.
#include "machine/ToolTable.h"

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "display/C3dView.h"
#include "model/ClModal.h"
#include "model/ClProgram.h"
#include "model/ClTool.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "model/MachineToolStatus.h"
#include "model/NcData.h"
#include "tooling/DefinedTool.h"

namespace {

constexpr int kKeepXY = 16;  // g_ToolChangeOptions: only Z from the tool-change position

CString NumberText(int number) { return CString::Formatted("%d", number); }

// The definition of a number, or message 33504 and the abort flag.
CDefinedTool* DefinedOrAbort(const CToolTable& table, const CMachineTool& machine, int number) {
  CDefinedTool* defined = table.FindTool(machine, number);
  if (!defined) {
    ShowErrorMessage(IDS_TOOL_NOT_DEFINED, NumberText(number).GetString());
    g_AbortFlag = true;
  }
  return defined;
}

// A lathe tool must know its turret: message 33685 and the abort flag.
bool HasTurretOrAbort(const CDefinedTool& defined) {
  if (defined.m_nTurret != 0) return true;
  ShowErrorMessage(IDS_TOOL_NO_TURRET, NumberText(defined.m_nToolNumber).GetString());
  g_AbortFlag = true;
  return false;
}

}  // namespace

void CToolTable::SelectTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset,
                            BOOL force) const {
  CMachineTool& m = machine;
  if (m.nMachineType == MACHINE_MILL) {
    if (!ChangeTool(m, number, radiusOffset, lengthOffset, force)) return;
    if (GetToolDiameter(m) > m.dblMaxToolSize) m.dblMaxToolSize = GetToolDiameter(m);
  } else if (m.nMachineType == MACHINE_LATHE) {
    if (!ChangeLatheTool(m, number, radiusOffset, lengthOffset)) return;
    if (2.0 * GetToolTipRadius(m) > m.dblMaxToolSize) m.dblMaxToolSize = 2.0 * GetToolTipRadius(m);
  } else {
    return;
  }
  const CDefinedTool* defined = LoadedTool(m);
  if (!defined) return;
  const CTool& tool = defined->m_Tool;
  m.SetCutdepth(tool.m_dCutDepth);
  m.colTool = tool.m_crColour;

  if (m.IsOutputOn()) {
    Emit(m, new CCL_SetTool(defined->m_dSetX, defined->m_dSetY, defined->m_dSetZ, number, number,
                            defined->m_nApproach, defined->m_nTurret));
    Emit(m, new CCL_Describe(tool.GetDescription()));
    auto* record = new CCL_Tool(m.nMachineType, tool.m_nKind, tool.GetPostToolType(), tool.GetDescription());
    if (tool.m_nKind == TOOL_NONE) {
      AfxMessageBox("No tool type is defined");
    } else if (CTool::IsTurningType(tool.m_nKind)) {
      record->SetTurningData(m.nMachineType, tool.m_dTipRadius, tool.m_dZOffset, tool.m_dXOffset,
                             tool.m_dPrimaryAngle, tool.m_dIncludedAngle, tool.m_dWidth);
    } else if (tool.m_nKind >= 0 && tool.m_nKind <= TOOL_SinglePointThreadMill) {
      record->SetMillData(m.nMachineType, tool.m_dDiameter, tool.m_dLead, tool.m_dLength);
    }
    // The type names of the tool table ("EndMill", "Wiercenie", ...).
    record->SetTypeText(CTool::GetKindName(tool.m_nKind).GetString());
    record->SetCutDepth(tool.m_dCutDepth);
    Emit(m, record);
    Emit(m, new CCL_Cutdepth(tool.m_dCutDepth));
    Emit(m, new CCL_SelectTool(number, radiusOffset, lengthOffset, defined->m_nTurret,
                               m.ptToolChange[CMachineTool::TurretIndex(defined->m_nTurret)]));
  }
  m.nLastTool = number;
  m.nLastLengthOffset = lengthOffset;
  m.nLastRadiusOffset = radiusOffset;
}

BOOL CToolTable::ChangeTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset,
                            BOOL force) const {
  CMachineTool& m = machine;
  CDefinedTool* defined = DefinedOrAbort(*this, m, number);
  if (!defined) return FALSE;
  const int turret = defined->m_nTurret;
  const int t = CMachineTool::TurretIndex(turret);
  if (m.pCurrentTool[t] == defined && m.nTurret == turret && !force) return FALSE;

  m.nTurret = turret;
  CMachineStatus& status = GetMachineStatus();
  status.SetTurret(turret);
  status.SetTool(defined->m_Tool.GetDescription().GetString(), number);

  C3dPoint p = m.ptToolChange[t];
  if (g_ToolChangeOptions & kKeepXY) {
    p.x = m.ptTurret[t].x;
    p.y = m.ptTurret[t].y;
  }
  if (!m.bTurretEmpty[t]) {
    if (m.dblClearPlane > m.ptTurret[t].z) m.GotoZ(m.dblClearPlane, FALSE);
    // The move to the change position is drawn and timed; it has no record.
    m.bOutput = 0;
    m.Goto(p, 1, FALSE);
    m.bOutput = 1;
    m.DrawTool(p, R2_XORPEN, FALSE, FALSE);
  }

  m.pCurrentTool[t] = defined;
  m.bTurretEmpty[t] = 0;
  m.DrawTool(p, IsPrinting(m) ? R2_COPYPEN : R2_XORPEN, FALSE, FALSE);
  status.SetTool(defined->m_Tool.GetDescription().GetString(), number);
  m.ShowPosition(p.x, p.y, p.z);
  m.ptTurret[t] = m.ptCurrent = p;
  m.rcExtents += p;
  return TRUE;
}

BOOL CToolTable::ChangeLatheTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const {
  CMachineTool& m = machine;
  CDefinedTool* defined = DefinedOrAbort(*this, m, number);
  if (!defined || !HasTurretOrAbort(*defined)) return FALSE;
  const int turret = defined->m_nTurret;
  const int t = CMachineTool::TurretIndex(turret);
  if (m.pCurrentTool[t] == defined) {
    if (m.nTurret == turret) return FALSE;
    m.nTurret = turret;
    m.ptCurrent = m.ptTurret[t];
    m.rcExtents += m.ptCurrent;
    return TRUE;
  }

  m.nTurret = turret;
  const double sign = turret == 2 ? -1.0 : 1.0;
  CMachineStatus& status = GetMachineStatus();
  status.SetTurret(turret);
  const C3dPoint p = m.ptToolChange[t];
  // Where the display shows a tool at p: mirrored for the front turret and
  // shifted by the tool's offsets, which DrawTool takes off again.
  auto shown = [&]() {
    C3dPoint offset;
    m.GetToolOffsetPoint(offset);
    return C3dPoint(p.x + offset.x, p.y * sign + offset.y, p.z);
  };
  if (!m.bTurretEmpty[t]) {
    m.ptCurrent = m.ptTurret[t];
    m.bOutput = 0;
    m.Goto(p, 1, FALSE);
    m.bOutput = 1;
    m.DrawTool(shown(), R2_XORPEN, FALSE, FALSE);
  }

  m.pCurrentTool[t] = defined;
  m.bTurretEmpty[t] = 0;
  m.DrawTool(shown(), IsPrinting(m) ? R2_COPYPEN : R2_XORPEN, FALSE, FALSE);
  status.SetTool(defined->m_Tool.GetDescription().GetString(), number);
  m.ShowPosition(p.x, p.y * sign, p.z);
  status.SetSpindleSpeed(m.dblSpindleSpeed);
  m.ptTurret[t] = m.ptCurrent = p;
  m.rcExtents += p;
  return TRUE;
}

BOOL CToolTable::IsMillToolLoaded(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const {
  const CDefinedTool* defined = DefinedOrAbort(*this, machine, number);
  if (!defined) return FALSE;
  return machine.pCurrentTool[CMachineTool::TurretIndex(defined->m_nTurret)] == defined &&
         machine.nTurret == defined->m_nTurret;
}

BOOL CToolTable::IsLatheToolLoaded(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const {
  const CDefinedTool* defined = DefinedOrAbort(*this, machine, number);
  if (!defined || !HasTurretOrAbort(*defined)) return FALSE;
  return machine.pCurrentTool[CMachineTool::TurretIndex(defined->m_nTurret)] == defined &&
         machine.nTurret == defined->m_nTurret;
}
