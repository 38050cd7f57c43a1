// Fixtures of the turning tests: a lathe stand-in that records its moves and
// answers the loaded tool's data, a document that finds geometries by name,
// and builders of turning profiles.
#pragma once

#include <map>
#include <string>

#include "OffsetEmitSupport.h"

namespace offsettest {

class CLatheMachine : public CMovingMachine, public COffsetEngine::ITurningMachine {
 public:
  int approachX = 1, approachY = 1;
  double primary = 95.0, included = -80.0;
  double zOffset = 1.0, xOffset = 1.0;
  double width = 0.0, tipRadius = 0.0;
  bool radialNegative = false, code2378 = true;

  CLatheMachine() {
    machineType = 2;
    toolType = 6;
    position = C3dPoint(50.0, 30.0, 0.0);
  }
  void GetToolApproach(int& first, int& second) const override {
    first = approachX;
    second = approachY;
  }
  void GetToolAngles(double& a, double& b) const override {
    a = primary;
    b = included;
  }
  void GetToolOffsets(double& z, double& x) const override {
    z = zOffset;
    x = xOffset;
  }
  double GetToolWidth() const override { return width; }
  double GetToolTipRadius() const override { return tipRadius; }
  bool IsToolApproachFront() const override { return radialNegative; }
  bool GetToolApproachFlag() const override { return code2378; }
};

class CFinderDocument : public IOffsetDocument, public COffsetEngine::IGeometryFinder {
 public:
  std::map<std::string, const CGeometry*> geometries;
  int GetWorkGroupCount() const override { return 0; }
  const CGeometry* FindGeometry(const char* name, int kindMask) override {
    const auto it = geometries.find(name);
    return it != geometries.end() && (it->second->m_nType & kindMask) ? it->second : nullptr;
  }
};

// A closed polygon geometry through the points.
inline void ClosedProfile(CGeometry& g, const char* name, std::initializer_list<C3dPoint> points) {
  g.m_strName = name;
  g.m_nType = CGeometry::kProfile;
  const std::vector<C3dPoint> pts(points);
  for (size_t i = 0; i < pts.size(); ++i) g.AddTail(new C3dLine(pts[i], pts[(i + 1) % pts.size()]));
}

// Line spans through the points with state 1, appended to list.
inline void AddPath(CLinkList& list, std::initializer_list<C3dPoint> points, int id = 1) {
  AddPolygon(list, points, id, false);
}

inline void ExpectPoint(const C3dPoint& p, double x, double y, double tol = 1e-6) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

}  // namespace offsettest
