// Shared fixture of the lathe operation tests: a lathe with one tool of a
// chosen kind in the operations' test document, profiles drawn in the
// lathe plane (x the Z, y the X as a radius) and the records of a run.
#pragma once

#include <utility>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "model/ClTurnCycle.h"

class LatheOpsTest : public CycleOpsTest {
 protected:
  // A lathe at Z 80 X 60 with a feed of 200 per minute at 1000 rpm and the
  // tool loaded, the set-up records dropped.
  void StartLathe(int kind = TOOL_Turning, double cutDepth = 3.0, double width = 0.0) {
    CTool tool = TurnTool("lathe tool");
    tool.m_nKind = kind;
    tool.m_dCutDepth = cutDepth;
    tool.m_dWidth = width;
    tool.m_dPrimaryAngle = 20;
    StartLathe(tool);
  }
  // The same with that tool.
  void StartLathe(const CTool& tool) {
    StartOutput();
    mt.SetMachineType(MACHINE_LATHE);
    mt.DefineTool(1, tool, 0, 0, 0, 0, 1);
    mt.SelectTool(1, 1, 1, FALSE);
    mt.SetSpindleAndFeed(1000.0, 0, 3000.0, 0, 200.0, 100.0, 1, 0.0);
    mt.ptCurrent = mt.ptTurret[0] = mt.ptTurret[1] = C3dPoint(80, 60, 0);
    DeleteClList(mt.clList);
    g_Running = 1;
  }

  // An open or closed profile through the points.
  CGeometry& AddProfile(const char* name, std::vector<C3dPoint> points) {
    CGeometry& g = doc.AddContour(name, std::move(points), 0.0, 0.0);
    g.m_nType = CGeometry::kProfile;
    return g;
  }
  // The stepped part: X 30 from Z 55 to 30, X 20 from Z 30 to 5.
  CGeometry& AddSteppedProfile(const char* name = "PART") {
    return AddProfile(name, {C3dPoint(55, 30, 0), C3dPoint(30, 30, 0), C3dPoint(30, 20, 0), C3dPoint(5, 20, 0)});
  }
  bool HasGeometry(const char* name) {
    for (auto& g : doc.geometries)
      if (g->m_strName.CompareNoCase(name) == 0) return true;
    return false;
  }
};
