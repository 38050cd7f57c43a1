// The machine tool's table of defined tools: definition with its slot
// rules, redefinition, removal, look-ups and the tool labels.
#include "machine/ToolTable.h"

#include <memory>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "machine/MachineTools.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "tooling/DefinedTool.h"

namespace {

bool InRange(int number) { return number >= 1 && number <= CMachineTool::kMaxToolNumber; }

DWORD Bit(int number) { return 1u << ((number - 1) % 32); }

CString NumberText(int number) { return CString::Formatted("%d", number); }

// Message 33718 carries a "%d" of its own; the number is put in as text so
// that a translated message cannot make the formatting read what is not
// there.
void ShowRedefinedMessage(int number) {
  CString text = LoadResString(IDS_TOOL_REDEFINED);
  const std::string pattern = text.str();
  const size_t at = pattern.find("%d");
  if (at != std::string::npos)
    text = CString((pattern.substr(0, at) + NumberText(number).str() + pattern.substr(at + 2)).c_str());
  ShowMessageBox({IDS_TOOL_REDEFINED, text, MB_ICONERROR, 0, {}});
}

}  // namespace

void CToolTable::DefineTool(CMachineTool& machine, int number, const CTool& tool, double xs, double ys, double zs,
                            int approach, int turret) const {
  if (!InRange(number)) {
    ShowErrorMessage(IDS_TOOL_NUMBER_RANGE);
    g_AbortFlag = true;
    return;
  }
  InstallToolLibraryDisplay();
  CDefinedTool* defined = (machine.nToolMap[(number - 1) / 32] & Bit(number)) ? FindTool(machine, number) : nullptr;
  if (!defined) {
    auto entry = std::make_unique<CDefinedTool>(number, tool, xs, ys, zs, approach, turret);
    machine.toolList.AddTail(entry.get());
    entry.release();
    machine.nToolMap[(number - 1) / 32] |= Bit(number);
    return;
  }
  if (!defined->m_Tool.IsSame(tool)) {
    ShowErrorMessage(IDS_TOOL_POSITION_IN_USE, NumberText(number).GetString(),
                     defined->m_Tool.GetDescription().GetString());
    g_AbortFlag = true;
    return;
  }
  if (defined->m_dSetX == xs && defined->m_dSetY == ys && defined->m_dSetZ == zs &&
      defined->m_nApproach == approach && defined->m_nTurret == turret)
    return;
  ShowRedefinedMessage(number);
  g_AbortFlag = true;
}

void CToolTable::RedefineTool(CMachineTool& machine, int number, const CTool& tool, double xs, double ys, double zs,
                              int approach, int turret) const {
  if (!InRange(number)) {
    ShowErrorMessage(IDS_TOOL_NUMBER_RANGE);
    g_AbortFlag = true;
    return;
  }
  CDefinedTool* defined = FindTool(machine, number);
  if (!defined) return;
  defined->m_Tool = tool;
  defined->m_dSetX = xs;
  defined->m_dSetY = ys;
  defined->m_dSetZ = zs;
  defined->m_nApproach = approach;
  defined->m_nTurret = turret;
}

void CToolTable::RemoveTool(CMachineTool& machine, int number) const {
  if (!InRange(number)) return;
  machine.nToolMap[(number - 1) / 32] &= ~Bit(number);
  CObList& tools = machine.toolList;
  for (POSITION pos = tools.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    auto* defined = static_cast<CDefinedTool*>(tools.GetNext(pos));
    if (defined->m_nToolNumber != number) continue;
    tools.RemoveAt(at);
    for (int t = 0; t < CMachineTool::kTurrets; ++t) {
      if (machine.pCurrentTool[t] != defined) continue;
      machine.pCurrentTool[t] = nullptr;
      machine.bTurretEmpty[t] = 1;
    }
    delete defined;
    return;
  }
}

CDefinedTool* CToolTable::FindTool(const CMachineTool& machine, int number) const {
  for (CDefinedTool* defined : machine.toolList)
    if (defined->m_nToolNumber == number) return defined;
  return nullptr;
}

int CToolTable::GetFirstToolNumber(const CMachineTool& machine) const {
  return machine.toolList.IsEmpty() ? -1 : machine.toolList.GetHead()->m_nToolNumber;
}

int CToolTable::GetLastToolNumber(const CMachineTool& machine) const {
  return machine.toolList.IsEmpty() ? -1 : machine.toolList.GetTail()->m_nToolNumber;
}

int CToolTable::FillToolCombo(const CMachineTool& machine, CStringArray& lines) const {
  int count = 0;
  for (const CDefinedTool* defined : machine.toolList) {
    const int number = defined->m_nToolNumber;
    if (!InRange(number) || !(machine.nToolMap[(number - 1) / 32] & Bit(number))) continue;
    lines.Add(LabelOf(number, defined->m_Tool.GetDescription()));
    ++count;
  }
  return count;
}

BOOL CToolTable::GetToolLabel(const CMachineTool& machine, int number, CString& text) const {
  const CDefinedTool* defined = FindTool(machine, number);
  text = LabelOf(number, defined ? defined->m_Tool.GetDescription() : LoadResString(IDS_NO_TOOL_DESCRIPTION));
  return defined ? TRUE : FALSE;
}
