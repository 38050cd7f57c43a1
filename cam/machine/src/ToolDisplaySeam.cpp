// The tool library's answers to the move display of the machine tool, and
// the library's start-up registration, which installs them and the tool
// table.
#include "machine/MachineTools.h"

#include "machine/LatheRecords.h"
#include "machine/ToolTable.h"
#include "model/MachineToolMessages.h"
#include "model/ToolLibrarySeams.h"
#include "tooling/DefinedTool.h"

namespace {

class CToolLibraryDisplay : public CToolDisplaySeam {
 public:
  CToolShape GetShape(const CDefinedTool& defined) const override {
    const CTool& tool = defined.m_Tool;
    CToolShape shape;
    shape.type = tool.m_nKind;
    shape.diameter = tool.m_dDiameter;
    shape.lead = tool.m_dLead;
    tool.GetOffsets(shape.zOffset, shape.xOffset);
    return shape;
  }
  void Draw(const CDefinedTool& defined, C3dView& view, const C3dPoint& point, int flags) const override {
    defined.m_Tool.Draw(view, point, flags);
  }
};

const CToolLibraryDisplay g_toolLibraryDisplay;
const CToolTable g_toolTable;

}  // namespace

void InstallToolLibraryDisplay() {
  if (!GetToolDisplaySeam()) SetToolDisplaySeam(&g_toolLibraryDisplay);
}

void RegisterMachineToolClasses() {
  static const bool registered = [] {
    RegisterMachineToolMessages();
    RegisterLatheRecordClasses();
    return true;
  }();
  (void)registered;
  if (!GetToolTable()) SetToolTable(&g_toolTable);
  InstallToolLibraryDisplay();
}
