// What the machine tool asks of the tool library. The tool classes live in
// a library above the machine tool, so it reaches them through these
// seams; the library installs its answers at start-up
// (RegisterMachineToolClasses, machine/MachineTools.h).
#pragma once

#include "core/Collections.h"
#include "core/CString.h"
#include "core/Types.h"

class C3dPoint;
class C3dView;
class CCLdata;
class CDefinedTool;
class CMachineTool;
class CTool;

// What the move display needs to know of a tool: its type code (-1 none),
// diameter, lead and the Z and X offsets of a turning tool.
struct CToolShape {
  int type = -1;
  double diameter = 0.0;
  double lead = 0.0;
  double zOffset = 0.0;
  double xOffset = 0.0;
};

// The move display's questions. Without an installed seam no tool outline
// is drawn and the loaded tool has no shape.
class CToolDisplaySeam {
 public:
  virtual ~CToolDisplaySeam() = default;
  virtual CToolShape GetShape(const CDefinedTool& tool) const = 0;
  // Draws the tool's outline at the point with the view's current pen and
  // brush; flags: the display options, 0x10000 mirrored.
  virtual void Draw(const CDefinedTool& tool, C3dView& view, const C3dPoint& point, int flags) const = 0;
};
void SetToolDisplaySeam(const CToolDisplaySeam* seam);
const CToolDisplaySeam* GetToolDisplaySeam();

// The machine tool's table of defined tools, its answers about the loaded
// tool and its tool change: the part of the machine tool that needs the
// tool classes. The machine tool's methods of the same names hand their
// calls on to the installed table (CToolTable, machine/ToolTable.h), which
// works on the machine tool's fields (toolList, nToolMap, pCurrentTool,
// bTurretEmpty). The bodies here answer for a program without a tool
// library: nothing is defined or found and no tool is loaded.
class IToolTable {
 public:
  virtual ~IToolTable() = default;

  // ---- The table ----------------------------------------------------------------
  virtual void DefineTool(CMachineTool& machine, int number, const CTool& tool, double xs, double ys, double zs,
                          int approach, int turret) const {}
  virtual void RedefineTool(CMachineTool& machine, int number, const CTool& tool, double xs, double ys, double zs,
                            int approach, int turret) const {}
  virtual void RemoveTool(CMachineTool& machine, int number) const {}
  virtual CDefinedTool* FindTool(const CMachineTool& machine, int number) const { return nullptr; }
  virtual int GetFirstToolNumber(const CMachineTool& machine) const { return -1; }
  virtual int GetLastToolNumber(const CMachineTool& machine) const { return -1; }
  virtual int FillToolCombo(const CMachineTool& machine, CStringArray& lines) const { return 0; }
  // "Tool %d : %s"; without a definition of the number the text of message
  // 34033 stands for the description and the answer is 0.
  virtual BOOL GetToolLabel(const CMachineTool& machine, int number, CString& text) const;

  // ---- The loaded tool of the current turret --------------------------------------
  virtual BOOL IsTurningTool(const CMachineTool& machine) const { return FALSE; }
  virtual double GetToolDiameter(const CMachineTool& machine) const { return 0.0; }
  virtual int GetToolType(const CMachineTool& machine) const { return -1; }
  virtual double GetMillToolRadius(const CMachineTool& machine) const { return 0.0; }
  virtual double GetToolBallRadius(const CMachineTool& machine) const { return 0.0; }
  virtual double GetThreadMillCutDepth(const CMachineTool& machine) const { return 0.0; }
  virtual double GetToolLead(const CMachineTool& machine) const { return 0.0; }
  virtual double GetToolCutDepth(const CMachineTool& machine) const { return 0.0; }
  virtual double GetToolTipRadius(const CMachineTool& machine) const { return 0.0; }
  virtual double GetToolWidth(const CMachineTool& machine) const { return 0.0; }
  // Without a tool: 0 and 0, answer 0.
  virtual BOOL GetToolApproach(const CMachineTool& machine, int& first, int& second) const;
  virtual BOOL GetToolAngles(const CMachineTool& machine, double& primary, double& included) const;
  virtual BOOL GetToolOffsets(const CMachineTool& machine, double& z, double& x) const;
  virtual BOOL IsToolApproachFront(const CMachineTool& machine) const { return FALSE; }
  virtual BOOL GetToolApproachFlag(const CMachineTool& machine) const { return TRUE; }

  // ---- Tool change ---------------------------------------------------------------------
  virtual void SelectTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset,
                          BOOL force) const {}
  virtual BOOL ChangeTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset,
                          BOOL force) const {
    return FALSE;
  }
  virtual BOOL ChangeLatheTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const {
    return FALSE;
  }
  virtual BOOL IsMillToolLoaded(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const {
    return FALSE;
  }
  virtual BOOL IsLatheToolLoaded(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const {
    return FALSE;
  }

 protected:
  // The machine tool's own steps the table takes: the append of a new
  // record to the current list, the loaded tool of the current turret (or
  // null) and whether its view prints.
  static void Emit(CMachineTool& machine, CCLdata* record);
  static CDefinedTool* LoadedTool(const CMachineTool& machine);
  static BOOL IsPrinting(const CMachineTool& machine);
  // "Tool %d : %s" of a number and a description.
  static CString LabelOf(int number, const CString& description);
};
// The installed table, or null; the machine tool then asks the bodies
// above.
void SetToolTable(const IToolTable* table);
const IToolTable* GetToolTable();
