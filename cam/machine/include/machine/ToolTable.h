// CToolTable: the machine tool's table of defined tools, its answers about
// the loaded tool of the current turret and its tool change, for the
// machine tool (model/MachineTool.h) whose methods of the same names hand
// their calls on to it. It keeps no state of its own: it works on the
// fields of the machine tool it is given (toolList, nToolMap, pCurrentTool,
// bTurretEmpty). RegisterMachineToolClasses installs the one table.
#pragma once

#include "model/ToolLibrarySeams.h"

class CToolTable final : public IToolTable {
 public:
  // ---- The table: definition with its slot rules, redefinition, removal,
  // look-ups and the tool labels (ToolTable.cpp).
  void DefineTool(CMachineTool& machine, int number, const CTool& tool, double xs, double ys, double zs,
                  int approach, int turret) const override;
  void RedefineTool(CMachineTool& machine, int number, const CTool& tool, double xs, double ys, double zs,
                    int approach, int turret) const override;
  void RemoveTool(CMachineTool& machine, int number) const override;
  CDefinedTool* FindTool(const CMachineTool& machine, int number) const override;
  int GetFirstToolNumber(const CMachineTool& machine) const override;
  int GetLastToolNumber(const CMachineTool& machine) const override;
  int FillToolCombo(const CMachineTool& machine, CStringArray& lines) const override;
  BOOL GetToolLabel(const CMachineTool& machine, int number, CString& text) const override;

  // ---- The loaded tool (ToolTableQueries.cpp).
  BOOL IsTurningTool(const CMachineTool& machine) const override;
  double GetToolDiameter(const CMachineTool& machine) const override;
  int GetToolType(const CMachineTool& machine) const override;
  double GetMillToolRadius(const CMachineTool& machine) const override;
  double GetToolBallRadius(const CMachineTool& machine) const override;
  double GetThreadMillCutDepth(const CMachineTool& machine) const override;
  double GetToolLead(const CMachineTool& machine) const override;
  double GetToolCutDepth(const CMachineTool& machine) const override;
  double GetToolTipRadius(const CMachineTool& machine) const override;
  double GetToolWidth(const CMachineTool& machine) const override;
  BOOL GetToolApproach(const CMachineTool& machine, int& first, int& second) const override;
  BOOL GetToolAngles(const CMachineTool& machine, double& primary, double& included) const override;
  BOOL GetToolOffsets(const CMachineTool& machine, double& z, double& x) const override;
  BOOL IsToolApproachFront(const CMachineTool& machine) const override;
  BOOL GetToolApproachFlag(const CMachineTool& machine) const override;

  // ---- Tool change: the milling and the lathe change with their moves,
  // outlines and status display, the records of a tool selection, and
  // whether a tool is the loaded one (ToolTableChange.cpp).
  void SelectTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset, BOOL force) const override;
  BOOL ChangeTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset, BOOL force) const override;
  BOOL ChangeLatheTool(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const override;
  BOOL IsMillToolLoaded(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const override;
  BOOL IsLatheToolLoaded(CMachineTool& machine, int number, int radiusOffset, int lengthOffset) const override;
};
