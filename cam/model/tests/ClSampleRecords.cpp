// Sample records shared by the archive, listing and XML tests.
#include "ClTestSupport.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"

// Builds a fixed list of motion and modal records with new objects on each call, owned by the
// returned vector, so a test that changes a record leaves the next caller's list alone. The
// numbers are whole or sums of powers of two, such as 0.0625 = 1/16, and so come back unchanged
// from a float; 0.1 would not.
std::vector<std::unique_ptr<CCLdata>> MakeSampleRecords() {
  std::vector<std::unique_ptr<CCLdata>> r;
  r.emplace_back(new CCL_Point(C3dPoint(5, 6, 0)));
  r.emplace_back(new CCL_Line(C3dLine(C3dPoint(1, 2, 0), C3dPoint(3, 4, 0))));
  r.emplace_back(new CCL_Circle(C3dArc(1, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -10, 0))));
  r.emplace_back(new CCL_Goto(C3dPoint(0, 0, 0), C3dPoint(1, 2, 3), 1));
  // Starts at the point where the previous move ends, with the last argument 0 instead of 1, so
  // both values are covered.
  r.emplace_back(new CCL_Goto(C3dPoint(1, 2, 3), C3dPoint(1.5, 2.5, -0.25), 0));
  r.emplace_back(new CCL_Screwcut(C3dPoint(0, 10, 0), C3dPoint(-40, 10, 0)));
  r.emplace_back(new CCL_Gocirc(C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, -1), 1));
  r.emplace_back(new CCL_Gohome(C3dPoint(100, 200, 50), 2));
  r.emplace_back(new CCL_Clearp(5.0));
  r.emplace_back(new CCL_Cldist(2.5));
  r.emplace_back(new CCL_Zsurf(-1.5));
  r.emplace_back(new CCL_Depth(-12.0));
  r.emplace_back(new CCL_Cutdepth(0.75));
  r.emplace_back(new CCL_Arctol(0.0625));
  r.emplace_back(new CCL_Fincut(0.5, 0.25));
  r.emplace_back(new CCL_Vector(1));
  r.emplace_back(new CCL_Partsurf(0));
  r.emplace_back(new CCL_Cutcom(-1));
  r.emplace_back(new CCL_Tlccom(1, 12.5));
  r.emplace_back(new CCL_Rotaxis('B', 10.0, 20.0));
  r.emplace_back(new CCL_Safpos(C3dPoint(1, 2, 3), 2));
  r.emplace_back(new CCL_Origin(C3dPoint(1, 2, 3), 54));
  r.emplace_back(new CCL_Workshift(C3dPoint(-4, 0.5, 8), 1));
  return r;
}
