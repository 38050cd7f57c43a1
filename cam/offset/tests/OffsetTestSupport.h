// Shared fixtures of the offset engine tests: a stand-in machine, an engine
// fixture with a recording message service and default tuning, builders of
// contours and geometries, the geometric invariants every offset must hold
// and an SVG picture of a case that fails them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/MessageService.h"
#include "core/UiSeams.h"
#include "offset/OffsetEngine.h"
#include "offset/OffsetTuning.h"
#include "quadrel/Quadrel.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Geometry.h"

namespace offsettest {

inline constexpr double kPi = 3.14159265358979323846;
// How exactly constructed points must come out.
inline constexpr double kExact = 1e-9;
// How far a pass may come nearer the contour than the offset distance.
inline constexpr double kClearance = 2e-4;
// Ends of consecutive pieces that count as joined.
inline constexpr double kJoined = 1e-4;

class CFakeMachine : public IOffsetMachine {
 public:
  int machineType = 1;
  int turret = 1;
  int toolType = 1;
  int toolSide = 1;
  double ballRadius = 0.0;
  std::vector<int> cutcoms;
  int fincuts = 0;
  int arctols = 0;
  bool running = true;

  int GetMachineType() const override { return machineType; }
  int GetActiveTurret() const override { return turret; }
  int GetToolType() const override { return toolType; }
  int GetToolSide() const override { return toolSide; }
  double GetToolBallRadius() const override { return ballRadius; }
  void Cutcom(int side) override { cutcoms.push_back(side); }
  void SetFincut(double, double) override { ++fincuts; }
  void SetArctol(double) override { ++arctols; }
  int CheckCancel() override { return running ? 0 : 1; }
};

class OffsetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOffsetMessages();
    SetOffsetTuning(COffsetTuning());
    g_TextFill = 0;
    ResetAffineTransforms();
    messages.SetDefaultAnswer(IDYES);
  }
  void TearDown() override {
    SetOffsetTuning(COffsetTuning());
    g_TextFill = 0;
    ResetAffineTransforms();
  }

  CHeadlessMessageService messages;
  CScopedMessageService scopedMessages{messages};
  CHeadlessProgressSink progress;
  CScopedProgressSink scopedProgress{progress};
};

// Line spans through the points, appended to list with contour number id.
inline void AddPolygon(CLinkList& list, std::initializer_list<C3dPoint> points, int id, bool bClose = true) {
  std::vector<C3dPoint> pts(points);
  const size_t n = bClose ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    CLinkNode* node = list.AddTail(CSpan(pts[i], pts[(i + 1) % pts.size()]));
    node->pSpan->m_nID = static_cast<int16_t>(id);
  }
}

// An axis-parallel square, anticlockwise unless bClockwise.
inline void AddSquare(CLinkList& list, double x0, double y0, double side, int id, bool bClockwise = false) {
  const C3dPoint a(x0, y0), b(x0 + side, y0), c(x0 + side, y0 + side), d(x0, y0 + side);
  if (bClockwise) {
    AddPolygon(list, {a, d, c, b}, id);
  } else {
    AddPolygon(list, {a, b, c, d}, id);
  }
}

inline void AddPolyline(CGeometry& g, std::initializer_list<C3dPoint> points) {
  const C3dPoint* prev = nullptr;
  for (const C3dPoint& p : points) {
    if (prev) g.AddTail(new C3dLine(*prev, p));
    prev = &p;
  }
}

inline std::vector<const CSpan*> Spans(const CLinkList& list) {
  std::vector<const CSpan*> out;
  for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) out.push_back(n->pSpan);
  return out;
}

// The span moved by (dx, dy): its ends and centre, and a line's equation.
inline CSpan Moved(const CSpan& s, double dx, double dy) {
  CSpan out(s);
  for (C3dPoint* p : {&out.m_ptStart, &out.m_ptCentre, &out.m_ptEnd}) {
    p->x += dx;
    p->y += dy;
  }
  if (out.IsLine()) out.CalcLineEquation();
  return out;
}

// XY distance from p to the span (lines and arcs).
inline double DistanceTo(const CSpan& s, const C3dPoint& p) {
  if (s.IsLine()) {
    const double dx = s.m_ptEnd.x - s.m_ptStart.x, dy = s.m_ptEnd.y - s.m_ptStart.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - s.m_ptStart.x) * dx + (p.y - s.m_ptStart.y) * dy) / len2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (s.m_ptStart.x + t * dx), p.y - (s.m_ptStart.y + t * dy));
  }
  if (s.IsArc()) {
    const double toEnds = std::fmin(p.Distance(s.m_ptStart), p.Distance(s.m_ptEnd));
    if (s.m_dRadius <= 0.0) return toEnds;
    const double r = s.m_ptCentre.Distance(p);
    if (r > 0.0) {
      C3dPoint foot(s.m_ptCentre.x + (p.x - s.m_ptCentre.x) * s.m_dRadius / r,
                    s.m_ptCentre.y + (p.y - s.m_ptCentre.y) * s.m_dRadius / r);
      if (s.IsOnSpan(foot)) return std::fabs(r - s.m_dRadius);
    }
    return toEnds;
  }
  return s.m_ptStart.Distance(p);
}

// Signed area of the chained pieces (positive anticlockwise), from chords.
inline double SignedArea(const std::vector<const CSpan*>& pieces) {
  double area = 0.0;
  for (const CSpan* s : pieces) {
    const int steps = s->IsArc() ? 16 : 1;
    C3dPoint prev = s->m_ptStart;
    for (int i = 1; i <= steps; ++i) {
      const C3dPoint p = i == steps ? s->m_ptEnd : s->PointAt(static_cast<double>(i) / steps);
      area += prev.x * p.y - p.x * prev.y;
      prev = p;
    }
  }
  return area / 2.0;
}

inline void WriteSvg(const std::string& name, const CLinkList& contour, const CLinkList& passes) {
  const std::string path = ::testing::TempDir() + "offset_" + name + ".svg";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-60 -60 120 120'>\n");
  const auto draw = [&](const CLinkList& list, const char* colour) {
    for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
      const CSpan& s = *n->pSpan;
      C3dPoint prev = s.m_ptStart;
      const int steps = s.IsArc() ? 16 : 1;
      for (int i = 1; i <= steps; ++i) {
        const C3dPoint p = i == steps ? s.m_ptEnd : s.PointAt(static_cast<double>(i) / steps);
        std::fprintf(f, "<line x1='%g' y1='%g' x2='%g' y2='%g' stroke='%s' stroke-width='0.1'/>\n", prev.x,
                     -prev.y, p.x, -p.y, colour);
        prev = p;
      }
    }
  };
  draw(contour, "black");
  draw(passes, "red");
  std::fprintf(f, "</svg>\n");
  std::fclose(f);
  std::printf("offset case %s drawn in %s\n", name.c_str(), path.c_str());
}

// The invariants of every offset: each piece keeps at least |d| − tolerance
// from every contour span of state other than 0, no two pieces cross, and
// (bClosed) the pieces chain into closed loops. Draws the case on failure.
inline void ExpectOffsetInvariants(const std::string& name, const CLinkList& contour, const CLinkList& passes,
                                   double d, bool bClosed) {
  bool ok = true;
  const auto pieces = Spans(passes);
  for (const CSpan* piece : pieces) {
    for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
      const CSpan& k = *n->pSpan;
      if (k.m_nState == 0 || k.IsPoint() || k.m_nType == CSpan::kOffset) continue;
      for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double dist = DistanceTo(k, piece->PointAt(t));
        if (dist < std::fabs(d) - kClearance) {
          ADD_FAILURE() << name << ": piece point at " << t << " lies " << dist << " from the contour";
          ok = false;
        }
      }
    }
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      C3dPoint p1, p2;
      bool f1 = false, f2 = false;
      const int n = CSpan::IntersectOnSpans(*pieces[i], *pieces[j], p1, p2, f1, f2);
      const auto atEnds = [&](const C3dPoint& p) {
        return (p.Distance(pieces[i]->m_ptStart) < kJoined || p.Distance(pieces[i]->m_ptEnd) < kJoined) &&
               (p.Distance(pieces[j]->m_ptStart) < kJoined || p.Distance(pieces[j]->m_ptEnd) < kJoined);
      };
      if ((n >= 1 && f1 && !atEnds(p1)) || (n == 2 && f2 && !atEnds(p2))) {
        ADD_FAILURE() << name << ": pieces " << i << " and " << j << " cross";
        ok = false;
      }
    }
  }
  if (bClosed) {
    for (const CSpan* piece : pieces) {
      int starts = 0;
      for (const CSpan* other : pieces) {
        if (other->m_ptStart.Distance(piece->m_ptEnd) < kJoined) ++starts;
      }
      if (starts != 1) {
        ADD_FAILURE() << name << ": a piece end is followed by " << starts << " pieces";
        ok = false;
      }
    }
  }
  if (!ok) WriteSvg(name, contour, passes);
}

}  // namespace offsettest
