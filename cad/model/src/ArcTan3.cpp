/*
 * Finds the circles that touch three elements, each a line, a circle or arc, or a picked point,
 * and writes the one nearest the picks into an arc or circle entity. Solve loads the elements into
 * slots 1 to 3 of m_elements, and the number of circles and points selects the solver. The solvers
 * turn tangency into linear relations, using slots 4 and 5 for derived ones, and add candidates
 * freely, false ones included. Solve then keeps those that TouchPoint accepts, so raw candidates
 * mean nothing before that test.
 */
#include "cadmodel/ArcTan3.h"

#include <cmath>
#include <utility>

#include "cadmodel/NumericHelpers.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderData.h"
#include "quadrel/C3dArc.h"

using namespace velder;

namespace {

// Coefficients and determinants at or below this count as zero; it is also
// the radius of a point element.
constexpr double kZero = 0.00005;
// Coefficient of the radius in a derived relation.
constexpr double kRadiusCoefficient = 0.00005;
// Smallest radius of a candidate.
constexpr double kSmallestRadius = 0.00001;
// A candidate farther than this from touching a circle or point misses it.
constexpr double kMiss = 0.5;
constexpr double kBestStart = 1e64;

// The four sign pairs, in the order they are tried.
constexpr int kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

}  // namespace

CArcSoln::~CArcSoln() = default;

CArcTan3::CArcTan3() { m_solutions.reserve(8); }

CArcTan3::~CArcTan3() { m_solutions.clear(); }

// Gives the line as a·x + b·y + c = 0 with (a, b) of length 1, so the left side at a point is its
// signed distance from the line; the solvers rely on this. From (0,5) to (10,5) the result is (0,
// -1, 5), and the point (3,2) then gives 3.
void CArcTan3::LineFromPoints(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double l2 = dx * dx + dy * dy;
  // The limit is on the squared length, so points closer than about 0.003 get the horizontal line
  // through y1 instead of a division by nearly zero.
  if (l2 < 0.00001) {
    a = 0.0;
    b = -1.0;
    c = y1;
    return;
  }
  const double l = std::sqrt(l2);
  a = dy / l;
  b = -dx / l;
  c = -(a * x1 + b * y1);
}

int CArcTan3::GetSolution(int index, double& x, double& y, double& radius) const {
  if (index < 0 || index >= GetSolutionCount()) return 0;
  const CArcSoln& s = m_solutions[static_cast<size_t>(index)];
  x = s.m_x;
  y = s.m_y;
  radius = s.m_dRadius;
  return 1;
}

// Solvers pass signed radii, such as a signed distance or d - rS; the sign only tells the side, so
// the size alone is stored.
void CArcTan3::AddSolution(double x, double y, double radius) { m_solutions.emplace_back(x, y, std::fabs(radius)); }

// Sorts the slot numbers into m_lines and m_circles. A null entity stands for its pick, held as a
// tiny circle, and an arc counts as its whole circle. An entity of another kind enters neither
// list, so the sum stays below 3 and the result is false.
bool CArcTan3::SetElements(const CVelderData* const entities[3], const C3dPoint* const picks[3]) {
  m_lines.clear();
  m_circles.clear();
  for (int i = 1; i <= 3; ++i) {
    const CVelderData* e = entities[i - 1];
    double* entry = m_elements[i];
    m_kinds[i] = 0;
    if (!e) {
      entry[0] = picks[i - 1]->x;
      entry[1] = picks[i - 1]->y;
      entry[2] = kZero;
      m_kinds[i] = kPoint;
      m_circles.push_back(i);
    } else if (e->Identify() == kTypeLine) {
      const C3dPoint s = e->GetStartPoint(), t = e->GetEndPoint();
      LineFromPoints(s.x, s.y, t.x, t.y, entry[0], entry[1], entry[2]);
      m_kinds[i] = kLine;
      m_lines.push_back(i);
    } else if (const auto* circle = dynamic_cast<const CVelderCircle*>(e)) {
      entry[0] = circle->GetCentre().x;
      entry[1] = circle->GetCentre().y;
      entry[2] = circle->GetRadius();
      m_kinds[i] = kCircle;
      m_circles.push_back(i);
    } else if (const auto* arc = dynamic_cast<const CVelderArc*>(e)) {
      entry[0] = arc->GetArc().centre.x;
      entry[1] = arc->GetArc().centre.y;
      entry[2] = arc->GetArc().radius;
      m_kinds[i] = kCircle;
      m_circles.push_back(i);
    }
  }
  return m_lines.size() + m_circles.size() == 3;
}

void CArcTan3::SolveThreeLines() {
  const double* l1 = m_elements[m_lines[0]];
  const double* l2 = m_elements[m_lines[1]];
  const double* l3 = m_elements[m_lines[2]];
  for (const auto& s : kSigns) {
    const double a1 = l1[0] + s[0] * l2[0], b1 = l1[1] + s[0] * l2[1], c1 = l1[2] + s[0] * l2[2];
    const double a2 = l1[0] + s[1] * l3[0], b2 = l1[1] + s[1] * l3[1], c2 = l1[2] + s[1] * l3[2];
    const double det = a1 * b2 - a2 * b1;
    if (!(std::fabs(det) > kZero)) continue;
    const double x = (b1 * c2 - b2 * c1) / det;
    const double y = (c1 * a2 - c2 * a1) / det;
    AddSolution(x, y, l1[0] * x + l1[1] * y + l1[2]);
  }
}

// The two lines may be real or derived relations, as long as their value at the centre is plus or
// minus the radius. Together they fix a line of centres, and tangency to the circle then picks
// points on it.
void CArcTan3::SolveLinesCircle(int line1, int line2, int circle) {
  const double* l1 = m_elements[line1];
  const double* l2 = m_elements[line2];
  const double* c = m_elements[circle];
  for (const auto& s : kSigns) {
    const int d = s[0], e = s[1];
    // The centre's line.
    const double a = l1[0] - d * l2[0], b = l1[1] - d * l2[1], cc = l1[2] - d * l2[2];
    // Centre = (x0 + xq·t, y0 + yq·t).
    double x0, xq, y0, yq;
    if (std::fabs(a) > kZero) {
      x0 = -cc / a;
      xq = -b / a;
      y0 = 0.0;
      yq = 1.0;
    } else if (std::fabs(b) > kZero) {
      x0 = 0.0;
      xq = 1.0;
      y0 = -cc / b;
      yq = -a / b;
    } else {
      // Lines with the same normal cancel for d = 1 and leave no line of centres; d = -1 gives
      // their midline.
      continue;
    }
    // r = e·(l1 at the centre) = r0 + rq·t.
    const double r0 = e * (l1[0] * x0 + l1[1] * y0 + l1[2]);
    const double rq = e * (l1[0] * xq + l1[1] * yq);
    const double dx = x0 - c[0], dy = y0 - c[1];
    for (const double sign : {1.0, -1.0}) {  // outside, then inside
      const double dr = r0 + sign * c[2];
      double t1 = 0.0, t2 = 0.0;
      // Solves |centre - c|² = (r ± R)² for t, where r is linear in t and dr holds the constant
      // part r0 ± R.
      const int roots = SolveQuadratic(xq * xq + yq * yq - rq * rq, 2 * (dx * xq + dy * yq - dr * rq),
                                       dx * dx + dy * dy - dr * dr, t1, t2);
      for (int k = 0; k < roots; ++k) {
        const double t = k == 0 ? t1 : t2;
        const double x = x0 + xq * t, y = y0 + yq * t;
        AddSolution(x, y, l1[0] * x + l1[1] * y + l1[2]);
      }
    }
  }
}

// Subtracting the tangency equations of the two circles removes the squares of the centre and
// leaves (S - P)·centre + K = ±k·r. Divided by k, the entry is worth plus or minus the radius at
// the centre, so it can stand in for a line. k is rS - rP when both circles are touched from the
// same side and rS + rP otherwise.
bool CArcTan3::CircleRelation(int s, int p, double k, int out) {
  const double* S = m_elements[s];
  const double* P = m_elements[p];
  const double K = (P[0] * P[0] + P[1] * P[1] + S[2] * S[2] - S[0] * S[0] - S[1] * S[1] - P[2] * P[2]) / 2;
  double* entry = m_elements[out];
  if (std::fabs(k) > kRadiusCoefficient) {
    entry[0] = (S[0] - P[0]) / k;
    entry[1] = (S[1] - P[1]) / k;
    entry[2] = K / k;
    return true;
  }
  // Equal radii: the perpendicular bisector of the centres.
  entry[0] = S[0] - P[0];
  entry[1] = S[1] - P[1];
  entry[2] = K;
  return false;
}

void CArcTan3::SolveLineTwoCircles() {
  int s = m_circles[0], p = m_circles[1];
  if (m_elements[p][2] > m_elements[s][2]) std::swap(s, p);
  const int line = m_lines[0];
  const double rS = m_elements[s][2], rP = m_elements[p][2];
  for (const double k : {rS - rP, rS + rP}) {
    // A bisector is zero at the centre and carries no radius; adding the line makes it equal to
    // the line's value there, as SolveLinesCircle needs.
    if (!CircleRelation(s, p, k, 4))
      for (int j = 0; j < 3; ++j) m_elements[4][j] += m_elements[line][j];
    SolveLinesCircle(line, 4, s);
  }
}

// The largest circle is the partner in both relations, so the differences of radii are never
// negative; the loops try the same and the opposite side for each other circle.
void CArcTan3::SolveThreeCircles() {
  int s = m_circles[0];
  for (int i : m_circles)
    if (m_elements[i][2] > m_elements[s][2]) s = i;
  int others[2], n = 0;
  for (int i : m_circles)
    if (i != s) others[n++] = i;
  const int p = others[0], q = others[1];
  const double rS = m_elements[s][2], rP = m_elements[p][2], rQ = m_elements[q][2];
  for (const double kP : {rS + rP, rS - rP}) {
    for (const double kQ : {rS + rQ, rS - rQ}) {
      const bool withP = CircleRelation(s, p, kP, 4);
      const bool withQ = CircleRelation(s, q, kQ, 5);
      if (withP && withQ) {
        SolveLinesCircle(4, 5, s);
      } else if (withP || withQ) {
        const int radial = withP ? 4 : 5, bisector = withP ? 5 : 4;
        for (int j = 0; j < 3; ++j) m_elements[bisector][j] += m_elements[radial][j];
        SolveLinesCircle(bisector, radial, s);
      } else {
        // Two bisectors cross at the centre, and the radii follow from its distance to s: with rS
        // = 2 and d = 5 they are 7, enclosing the circles, and 3, outside them.
        const double* b1 = m_elements[4];
        const double* b2 = m_elements[5];
        const double det = b1[0] * b2[1] - b2[0] * b1[1];
        if (!(std::fabs(det) > kZero)) continue;
        const double x = (b1[1] * b2[2] - b2[1] * b1[2]) / det;
        const double y = (b1[2] * b2[0] - b2[2] * b1[0]) / det;
        const double d = std::hypot(x - m_elements[s][0], y - m_elements[s][1]);
        AddSolution(x, y, d + rS);
        AddSolution(x, y, d - rS);
      }
    }
  }
}

// Sets touch only when it returns true. A line counts as endless and so accepts every candidate; a
// circle or point must be met from outside or inside within kMiss.
bool CArcTan3::TouchPoint(const CArcSoln& candidate, int i, C3dPoint& touch) const {
  const double* entry = m_elements[i];
  const double x = candidate.m_x, y = candidate.m_y, r = candidate.m_dRadius;
  if (m_kinds[i] == kLine) {
    const double d = entry[0] * x + entry[1] * y + entry[2];
    touch = C3dPoint(x - entry[0] * d, y - entry[1] * d, 0);
    return true;
  }
  const double R = entry[2];
  const double E = std::hypot(x - entry[0], y - entry[1]);
  if (std::fabs(E - r - R) > kMiss && std::fabs(E - std::fabs(r - R)) > kMiss) return false;
  // Centres that meet give no touching direction.
  if (!(E > kZero)) return false;
  if (m_kinds[i] == kPoint) {
    touch = C3dPoint(entry[0], entry[1], 0);
    return true;
  }
  // The touching point lies towards the candidate's centre unless the candidate surrounds the
  // element: with R = 2 at the origin and r = 5 at (3,0), e is 3 and the point is (-2,0).
  const double e = r < R || E > r ? -E : E;
  touch = C3dPoint(entry[0] + R * (entry[0] - x) / e, entry[1] + R * (entry[1] - y) / e, 0);
  return true;
}

int CArcTan3::Solve(const CVelderData* entity1, const CVelderData* entity2, const CVelderData* entity3,
                    const C3dPoint& pick1, const C3dPoint& pick2, const C3dPoint& pick3, CVelderData* output) {
  m_solutions.clear();
  auto* outArc = dynamic_cast<CVelderArc*>(output);
  auto* outCircle = dynamic_cast<CVelderCircle*>(output);
  if (!outArc && !outCircle) return kNoTangentCircle;

  if (!entity1 && !entity2 && !entity3) {
    const C3dArc arc(pick1, pick2, pick3);
    if (!(arc.radius > kSmallestRadius)) return kCoincidentPoints;
    if (outArc) outArc->SetArc(arc);
    else outCircle->SetCircle(arc.centre, arc.radius);
    return 0;
  }

  const CVelderData* const entities[3] = {entity1, entity2, entity3};
  const C3dPoint* const picks[3] = {&pick1, &pick2, &pick3};
  if (!SetElements(entities, picks)) return kNoTangentCircle;
  switch (m_circles.size()) {
    case 0: SolveThreeLines(); break;
    case 1: SolveLinesCircle(m_lines[0], m_lines[1], m_circles[0]); break;
    case 2: SolveLineTwoCircles(); break;
    default: SolveThreeCircles(); break;
  }

  // Keep the candidates that touch all three elements; the one whose
  // touching points lie nearest the picks wins.
  double best = kBestStart;
  CArcSoln chosen;
  C3dPoint chosenTouch[3];
  bool found = false;
  std::vector<CArcSoln> touching;
  for (const CArcSoln& candidate : m_solutions) {
    // The negated comparison also drops a radius that is not a number.
    if (!(candidate.m_dRadius >= kSmallestRadius)) continue;
    C3dPoint touch[3];
    bool touches = true;
    for (int i = 0; i < 3 && touches; ++i) touches = TouchPoint(candidate, i + 1, touch[i]);
    if (!touches) continue;
    touching.push_back(candidate);
    // Each pick is measured against the element of the same position, so picks and entities must
    // come in the same order. On equal totals the earlier candidate stays.
    const double total = pick1.Distance(touch[0]) + pick2.Distance(touch[1]) + pick3.Distance(touch[2]);
    if (!(total < best)) continue;
    best = total;
    const C3dPoint centre(candidate.m_x, candidate.m_y, 0);
    // The radius becomes the mean of the three touching distances, since kMiss lets a candidate
    // touch only roughly.
    chosen = CArcSoln(candidate.m_x, candidate.m_y,
                      (centre.Distance(touch[0]) + centre.Distance(touch[1]) + centre.Distance(touch[2])) / 3);
    for (int i = 0; i < 3; ++i) chosenTouch[i] = touch[i];
    found = true;
  }
  m_solutions = std::move(touching);
  if (!found) return kNoTangentCircle;

  const C3dPoint centre(chosen.m_x, chosen.m_y, 0);
  if (outCircle) {
    outCircle->SetCircle(centre, chosen.m_dRadius);
    return 0;
  }
  const int direction = pick1.Absang(pick2) < pick2.Absang(pick3) ? 2 : 1;
  C3dArc arc(direction, chosenTouch[0], centre, chosenTouch[2]);
  arc.radius = chosen.m_dRadius;
  outArc->SetArc(arc);
  return 0;
}
