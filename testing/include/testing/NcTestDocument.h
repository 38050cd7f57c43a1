// A small CAM document for operation and machine-tool tests: named
// variables, fixture offsets, the cycle-time records of a run, the file
// version of an archive it reads and its own machine tool.
#pragma once

#include <vector>

#include "ExprTestDocument.h"
#include "core/CObject.h"
#include "model/EstimateData.h"
#include "model/MachineTool.h"
#include "model/NcData.h"

class NcTestDocument : public CObject, public CNcDocument {
 public:
  CMachineTool machine;
  TestExprDocument variables;  // named variables and units
  std::vector<CNcWorkGroup> workGroups;
  CEstimateList estimates;
  int fileVersion = 12;
  BOOL exprError = FALSE;
  int currentOffset = 0;

  bool IsInchUnits() const override { return variables.IsInchUnits(); }
  BOOL GetVariable(const char* name, double& value) override { return variables.GetVariable(name, value); }
  BOOL SetVariable(const char* name, double value) override { return variables.SetVariable(name, value); }
  void AddEstimateData(CNC_Data* op) override { estimates.Start(op, machine); }
  void SetExpressionError(BOOL error) override { exprError = error; }
  int GetFileVersion() const override { return fileVersion; }
  int GetWorkGroupCount() const override { return static_cast<int>(workGroups.size()); }
  const CNcWorkGroup* FindWorkGroup(int number) override {
    for (const CNcWorkGroup& g : workGroups)
      if (g.nNumber == number) return &g;
    return nullptr;
  }
  void GetWorkOffset(C3dPoint& point, int& number) const override {
    const CNcWorkGroup* g = nullptr;
    for (const CNcWorkGroup& w : workGroups)
      if (w.nNumber == currentOffset) g = &w;
    point = g ? g->ptOrigin : C3dPoint();
    number = currentOffset;
  }
};
