// CArcTan3: the circle or arc tangent to three picked elements. Each pick
// is a line, a circle or an arc (taken as its full circle) under the
// cursor, or a bare point. The construction finds every circle that
// touches the three elements, drops those that miss a circle or point by
// more than 0.5, and chooses the one whose touching points lie nearest the
// three picks. Each candidate is a CArcSoln.
#pragma once

#include <vector>

#include "core/Types.h"

class C3dPoint;
class CVelderData;

class CArcSoln {
 public:
  CArcSoln() = default;
  CArcSoln(double x, double y, double radius) : m_x(x), m_y(y), m_dRadius(radius) {}
  virtual ~CArcSoln();
  CArcSoln(const CArcSoln&) = default;
  CArcSoln& operator=(const CArcSoln&) = default;

  double m_x = 0.0;
  double m_y = 0.0;
  double m_dRadius = 0.0;
};

class CArcTan3 {
 public:
  // Message ids of the failures.
  static constexpr UINT kCoincidentPoints = 34259;
  static constexpr UINT kNoTangentCircle = 34261;

  CArcTan3();
  virtual ~CArcTan3();
  CArcTan3(const CArcTan3&) = delete;
  CArcTan3& operator=(const CArcTan3&) = delete;

  // A null entity stands for its pick as a bare point. The output is an arc
  // entity (from the touching point on the first element to the one on the
  // third) or a circle entity. 0 when the output was set, else the message
  // id: kCoincidentPoints for three bare points without a circle through
  // them, kNoTangentCircle when no candidate touches the three elements.
  int Solve(const CVelderData* entity1, const CVelderData* entity2, const CVelderData* entity3,
            const C3dPoint& pick1, const C3dPoint& pick2, const C3dPoint& pick3, CVelderData* output);

  // The candidates that passed the touching test of the last Solve.
  int GetSolutionCount() const { return static_cast<int>(m_solutions.size()); }
  // 1 with the candidate, 0 for an index out of range.
  int GetSolution(int index, double& x, double& y, double& radius) const;

  // The line through the two points as a·x + b·y + c = 0 with (a, b) its
  // unit normal; for points closer than that (squared length below
  // 0.00001), the horizontal line through the first.
  static void LineFromPoints(double x1, double y1, double x2, double y2, double& a, double& b, double& c);

 private:
  enum ElementKind : int { kPoint = 1, kLine = 2, kCircle = 3 };

  // Fills entries 1-3 of the element table; false unless all three picks
  // made an element.
  bool SetElements(const CVelderData* const entities[3], const C3dPoint* const picks[3]);
  // Candidates from two relations (lines or derived ones, each standing for
  // ±r) and one circle entry.
  void SolveLinesCircle(int line1, int line2, int circle);
  void AddSolution(double x, double y, double radius);
  void SolveThreeLines();
  void SolveLineTwoCircles();
  void SolveThreeCircles();
  // The relation of circle entries s and p with k (r's coefficient): into
  // entry out; false when k is too small and out holds the radical line of
  // the two centres instead, which has no r.
  bool CircleRelation(int s, int p, double k, int out);
  // The touching point of the candidate on element i; false when the
  // candidate misses it or its centre meets the element's.
  bool TouchPoint(const CArcSoln& candidate, int i, C3dPoint& touch) const;

  double m_elements[6][3] = {};  // entries 1-5 used
  int m_kinds[4] = {};           // elements 1-3
  std::vector<int> m_lines;      // line elements, in pick order
  std::vector<int> m_circles;    // circle and point elements, in pick order
  std::vector<CArcSoln> m_solutions;
};
