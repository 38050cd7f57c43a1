// The parts of the machine tool's tool table that need no tool class: the
// number map, the settings of the tool change and the seam through which
// the move display asks the tool library about the loaded tool.
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "model/ToolLibrarySeams.h"

namespace {

const CToolDisplaySeam* g_pToolDisplay = nullptr;

}  // namespace

void SetToolDisplaySeam(const CToolDisplaySeam* seam) { g_pToolDisplay = seam; }
const CToolDisplaySeam* GetToolDisplaySeam() { return g_pToolDisplay; }

int CMachineTool::GetFreeToolSlot() const {
  for (int n = 1; n <= kMaxToolNumber; ++n)
    if (!(nToolMap[(n - 1) / 32] & (1u << ((n - 1) % 32)))) return n;
  return -1;
}

BOOL CMachineTool::HasTools() const {
  for (DWORD word : nToolMap)
    if (word) return TRUE;
  return FALSE;
}

CToolShape CMachineTool::LoadedToolShape() const {
  const CDefinedTool* tool = LoadedTool();
  if (!tool || !g_pToolDisplay) return CToolShape();
  return g_pToolDisplay->GetShape(*tool);
}

C3dPoint CMachineTool::LoadedToolOffset() const {
  const CToolShape shape = LoadedToolShape();
  return C3dPoint(shape.zOffset, shape.xOffset, 0.0);
}

void RegisterMachineToolMessages() {
  static const char kResource[] =
      "33502 \"The tool number is outside the range of tool numbers, 1 to 1024.\"\n"
      "33503 \"Tool position no. %1 is already in use\\n(by %2)\"\n"
      "33504 \"Tool no. %1 has not been defined\"\n"
      "33507 \"Nie można ponownie uruchomić Wrzeciona, ponieważ obroty Wrzeciona nie są znane.\"\n"
      "33685 \"I do not know which turret tool no %1 is mounted on.\"\n"
      "33718 \"Tool %d has already been defined. You cannot redfine it with new / different parameters.\"\n"
      "34033 \"(Brak dostępnego opisu)\"\n";
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(kResource);
}
