// The mathematics of the spline entity: building it through picked points,
// flattening it into lines, turning it into a fitted curve, cutting it at a
// point and moving its control points.
#include <cmath>
#include <new>

#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/VelderSpline.h"
#include "quadrel/C3dArc.h"

using namespace velder;

namespace {

constexpr double kRadToDeg = 57.295779513082;

long g_flattenCount = 0;

double Distance(const C3dPoint& a, const C3dPoint& b) { return a.Distance(b); }

C3dPoint Along(const C3dPoint& a, const C3dPoint& b, double f) {
  return C3dPoint(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

// The point of the circle about k through h on the line through k in the
// direction, nearer to h's position.
C3dPoint OnTangent(const C3dPoint& k, const C3dPoint& h, double direction) {
  // The handle keeps its distance from the knot and its height, only its bearing changes. On a tie
  // the first candidate is taken.
  const double r = Distance(k, h);
  const double cx = std::cos(direction) * r, cy = std::sin(direction) * r;
  const C3dPoint a(k.x + cx, k.y + cy, h.z), b(k.x - cx, k.y - cy, h.z);
  return Distance(a, h) <= Distance(b, h) ? a : b;
}

}  // namespace

long CVelderSpline::GetFlattenCount() { return g_flattenCount; }

// ---- Building through picked points --------------------------------------------

int CVelderSpline::AddFitPoint(const C3dPoint& p, int close, int provisional) {
  if (!m_points.empty()) {
    // A provisional segment is replaced, not extended. With it there are at least four points, so
    // a knot is left for back() after the removal.
    if (m_bProvisional) RemoveLastSegment();
    // Copied, since push_back can move the vector's storage.
    const C3dPoint last = m_points.back();
    if (Distance(p, last) > 0) {
      // With a bulge of 0.25, a chord from (0,0) to (8,0) gets handles at (2,0) and (6,0).
      m_points.push_back(Along(last, p, m_dBulge));
      m_points.push_back(Along(last, p, 1.0 - m_dBulge));
    } else {
      m_points.push_back(p);
      m_points.push_back(p);
    }
    m_bProvisional = provisional ? TRUE : FALSE;
  }
  m_points.push_back(p);
  const int n = GetPointCount();
  auto at = [&](int i) -> C3dPoint& { return m_points[static_cast<size_t>(i)]; };
  // Seven points make two segments with an inner knot between them. For n = 7 this passes knot 0,
  // handle 2, knot 3, handle 4 and knot 6.
  if (n - 1 >= 6) SmoothJoin(at(n - 7), at(n - 5), at(n - 4), at(n - 3), at(n - 1));
  // When the new point meets the first, the join across the closure is smoothed too. A single
  // segment is left alone, as its chord then has no length.
  if (close && n >= 4 && Distance(p, at(0)) == 0) SmoothJoin(at(n - 4), at(n - 2), at(0), at(1), at(3));
  Changed();
  return 1;
}

int CVelderSpline::RemoveLastSegment() {
  const int n = GetPointCount();
  // Fewer than four points hold no whole segment, so nothing is kept. With four, the start knot
  // stays and building can go on from it.
  if (n < 4) {
    m_points.clear();
  } else {
    m_points.resize(static_cast<size_t>(n) - 3);
    // SmoothJoin may have turned this handle towards the removed segment. With 7 points cut to 4,
    // handle 2 is set again from knots 0 and 3.
    if (n - 3 > 3) {
      // The second handle of the new last segment goes back onto its chord.
      const int m = n - 3;
      m_points[static_cast<size_t>(m) - 2] =
          Along(m_points[static_cast<size_t>(m) - 4], m_points[static_cast<size_t>(m) - 1], 1.0 - m_dBulge);
    }
  }
  m_bProvisional = FALSE;
  Changed();
  return 1;
}

int CVelderSpline::SmoothJoin(const C3dPoint& a, C3dPoint& h1, const C3dPoint& k, C3dPoint& h2,
                              const C3dPoint& e) {
  // A chord of no length has no bearing; both handles then stay as they are.
  if (Distance(a, k) == 0 || Distance(k, e) == 0) return 0;
  const double alpha = a.Absang(k), beta = k.Absang(e);
  // A plain mean can point backwards: bearings of 350 and 10 degrees give 180, not 0. OnTangent
  // makes up for this by trying both directions along the line.
  const double direction = (alpha + beta) / 2;
  h1 = OnTangent(k, h1, direction);
  h2 = OnTangent(k, h2, direction);
  return 1;
}

// ---- Flattening ------------------------------------------------------------------

int CVelderSpline::FlattenAll() const {
  // The valid flag is raised last, so a failure midway leaves an empty flattening marked invalid
  // and not a partial one.
  m_flat.clear();
  m_bFlatValid = false;
  const double tolerance = GetTolerance();
  for (int i = 0; i < GetSegmentCount(); ++i) {
    const C3dPoint* p = &m_points[static_cast<size_t>(3 * i)];
    if (!FlattenBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, tolerance)) {
      m_flat.clear();
      return 0;
    }
  }
  m_dFlatTolerance = tolerance;
  m_bFlatValid = true;
  return 1;
}

int CVelderSpline::FlattenBezier(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                 double y3, double tolerance) const {
  ++g_flattenCount;
  try {
    // The lines of a spline run on from one another: a segment adds its
    // start only where the chain does not already end.
    if (m_flat.empty() || m_flat.back().x != x0 || m_flat.back().y != y0) m_flat.push_back({x0, y0});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return FlattenPiece(x0, y0, x1, y1, x2, y2, x3, y3, tolerance, 0);
}

int CVelderSpline::FlattenPiece(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                double y3, double tolerance, int depth) const {
  // Line equation of the chord: at a handle it gives the distance from the chord times the chord's
  // length. For a chord (0,0) to (10,0) and a handle (3,0.1), e1 is -1 and its square 1 is held
  // against the tolerance, so long chords need closer handles.
  const double a = y3 - y0, b = x0 - x3, c = y0 * (x3 - x0) - (y3 - y0) * x0;
  const double e1 = a * x1 + b * y1 + c, e2 = a * x2 + b * y2 + c;
  // A tolerance that is not positive would never be met, and values that
  // are not finite never become flat: the chord stands for such a piece,
  // as for one subdivided as deep as allowed.
  const bool flat = (e1 * e1 < tolerance && e2 * e2 < tolerance) || (a == 0 && b == 0) || !(tolerance > 0) ||
                    !std::isfinite(e1) || !std::isfinite(e2) || depth >= kMaxFlattenDepth;
  if (flat) {
    try {
      // Only the end is added; the start is already the last point of the chain.
      m_flat.push_back({x3, y3});
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return 1;
  }
  // Halves the piece by de Casteljau. For (0,0), (0,4), (4,4), (4,0) the middle is (2,3) and the
  // first half has the handles (0,2) and (1,3). The first half must run before the second to keep
  // the lines in order.
  const double mx = (x0 + 3 * x1 + 3 * x2 + x3) / 8, my = (y0 + 3 * y1 + 3 * y2 + y3) / 8;
  return FlattenPiece(x0, y0, (x0 + x1) / 2, (y0 + y1) / 2, (x0 + 2 * x1 + x2) / 4, (y0 + 2 * y1 + y2) / 4, mx, my,
                      tolerance, depth + 1) &&
         FlattenPiece(mx, my, (x1 + 2 * x2 + x3) / 4, (y1 + 2 * y2 + y3) / 4, (x2 + x3) / 2, (y2 + y3) / 2, x3, y3,
                      tolerance, depth + 1);
}

// ---- Conversion to a fitted curve ------------------------------------------------

BOOL CVelderSpline::ToCurve(CVelderCurve* curve) const {
  if (!curve) return FALSE;
  curve->SetAttributes(m_fWidth, m_pLineType, GetLayer(), GetColour());
  const int segments = GetSegmentCount();
  if (segments == 0) return FALSE;
  for (int i = 0; i < segments; ++i) {
    C3dBezier bez;
    GetBezier(i, &bez);
    const int chords = bez.Vector();
    const bool last = i == segments - 1;
    bool tangentNext = false;
    if (!last) {
      C3dBezier next;
      GetBezier(i + 1, &next);
      tangentNext = bez.IsTangent(next);
    }
    for (int j = 0; j < chords; ++j) {
      const C3dLine chord = bez.GetVector(j);
      if (i == 0 && j == 0) {
        C3dPoint s = chord.start;
        // The z of a point given to the curve carries a tangent angle in degrees, not a height;
        // kFree stands where no angle is given.
        s.z = bez.GetStartAngle() * kRadToDeg;
        curve->AddPoint(s);
      }
      C3dPoint e = chord.end;
      e.z = CVelderCurve::kFree;
      if (chords == 1) {
        curve->AddPoint(e);
        // A straight segment's end goes in twice where the spline stops or the next segment does
        // not carry on tangentially.
        if (last || !tangentNext) curve->AddPoint(e);
      } else {
        if (last && j == chords - 1) e.z = bez.GetEndAngle() * kRadToDeg;
        curve->AddPoint(e);
      }
    }
  }
  curve->FitCurve();
  return TRUE;
}

// ---- Cutting ---------------------------------------------------------------------

int CVelderSpline::TrimAt(C3dPoint* cut, C3dPoint* side, int keep) {
  const int segments = GetSegmentCount();
  if (segments == 0 || !cut || !side) return 0;
  C3dPoint k = *side;
  AdjustPoint(k);
  // The keep point lies on the flattening, which may stand off the curve
  // by the spline tolerance: its segment is the one nearest to it.
  double total = 0, lx = 0, lk = 0, u = 0, nearest = 1e32;
  int i = -1, j = -1;
  for (int s = 0; s < segments; ++s) {
    C3dBezier bez;
    GetBezier(s, &bez);
    const double len = bez.SpanLength();
    if (i < 0 && bez.PointOnBezier(*cut)) {
      i = s;
      const double in = bez.LengthTo(*cut);
      lx = total + in;
      u = len > 0 ? in / len : 0.0;
    }
    const double off = std::fabs(bez.Distance(k));
    if (off < nearest) {
      nearest = off;
      j = s;
      lk = total + bez.LengthTo(k);
    }
    total += len;
  }
  if (i < 0 || j < 0 || total <= 0) return 0;
  const double d = lx / total;
  // A cut at either end removes nothing and counts as done. Written as a negation, the test also
  // catches a NaN.
  if (!(d > 0 && d < 1)) return 1;
  const double f = j < i ? 0.0 : j > i ? 1.0 : lk / total;
  // A nonzero keep retains the side with the keep point, zero retains the other one. With the cut
  // at 0.4 and the point at 0.7, nonzero keeps the tail and zero the head.
  const bool keepEnd = (keep == 0 && d > f) || (keep != 0 && d < f);
  C3dBezier split;
  GetBezier(i, &split);
  std::vector<C3dPoint> kept;
  const C3dPoint x = *cut;
  if (!keepEnd) {
    const C3dBezier head(split, u);
    for (int s = 0; s < 3 * i + 1; ++s) kept.push_back(m_points[static_cast<size_t>(s)]);
    kept.push_back(head.ctrl1);
    kept.push_back(head.ctrl2);
    kept.push_back(x);
  } else {
    const C3dBezier tail(split, -u);
    kept.push_back(x);
    kept.push_back(tail.ctrl1);
    kept.push_back(tail.ctrl2);
    for (size_t s = static_cast<size_t>(3 * i + 3); s < m_points.size(); ++s) kept.push_back(m_points[s]);
    // Points beyond the last whole segment are not part of the curve.
    kept.resize(static_cast<size_t>(3 * ((kept.size() - 1) / 3) + 1));
  }
  m_points = std::move(kept);
  Changed();
  return 1;
}

// ---- Moving control points -------------------------------------------------------

bool CVelderSpline::IsPicked(const C3dPoint& q) const {
  if (m_nPickMode == 2) return Distance(q, m_ptPick) < m_dPickDistance;
  if (m_nPickMode == 1) return m_rcPick.Contains(q);
  return false;
}

void CVelderSpline::Stretch(const C3dPoint& p, int mode) {
  const bool whole = (mode & kStretchWhole) != 0;
  if (whole) SetPick(static_cast<WORD>(GetPick() | kPickAll));
  if ((GetPick() & 0xFF) == 0 || GetSegmentCount() == 0) return;
  auto moved = [&](const C3dPoint& q) {
    if (mode & kStretchToPoint) return C3dPoint(p.x, p.y, p.z);
    return C3dPoint(q.x + p.x, q.y + p.y, q.z + p.z);
  };
  Changed();
  if (whole) {
    for (C3dPoint& q : m_points) q = moved(q);
    return;
  }
  const int n = GetPointCount();
  const int editMode = GetEditMode();
  // Decided before any point moves, since moving an end knot would open the loop part way through.
  const bool closed = m_points.front() == m_points.back();
  for (int k = 0; k < n; ++k) {
    C3dPoint& q = m_points[static_cast<size_t>(k)];
    if (!IsPicked(q)) continue;
    if (k % 3 == 0) {
      const C3dPoint before = q;
      q = moved(q);
      // In the other modes the handles go with their knot by the same shift, which keeps the
      // tangent there.
      if (editMode != 0) {
        const C3dPoint shift(q.x - before.x, q.y - before.y, q.z - before.z);
        auto carry = [&](int h) {
          if (h < 0 || h >= n) return;
          C3dPoint& hp = m_points[static_cast<size_t>(h)];
          hp = C3dPoint(hp.x + shift.x, hp.y + shift.y, hp.z + shift.z);
        };
        if (k != n - 1) carry(k + 1);
        if (k != 0) carry(k - 1);
      }
      continue;
    }
    if (editMode == 4) continue;
    // Handles 2 and 4 both belong to knot 3 and face each other. At the ends a closed spline wraps
    // round: with 7 points handle 1 faces handle 5. On an open one they face nothing.
    const int knot = k % 3 == 1 ? k - 1 : k + 1;
    int opposite = k % 3 == 1 ? k - 2 : k + 2;
    if (opposite < 0) opposite = closed ? n - 2 : -1;
    else if (opposite >= n) opposite = closed ? 1 : -1;
    const C3dPoint K = m_points[static_cast<size_t>(knot)];
    const C3dPoint old = q;
    const C3dPoint now = moved(q);
    if (editMode == 0 || opposite < 0) {
      q = now;
      continue;
    }
    C3dPoint& O = m_points[static_cast<size_t>(opposite)];
    double r0 = Distance(old, K);
    // Avoids a division by zero for a handle that lay on its knot; the ratio is then r1 itself.
    if (r0 == 0) r0 = 1;
    const double r1 = Distance(now, K);
    const double phi0 = K.Absang(old), phi1 = K.Absang(now);
    const double psi = K.Absang(O), rO = Distance(O, K) * r1 / r0;
    // Mode 1 changes lengths and keeps bearings. A handle drawn out from 2 to 3 takes a facing one
    // of length 4 to 6.
    if (editMode == 1) {
      q = C3dPoint(K.x + r1 * std::cos(phi0), K.y + r1 * std::sin(phi0), now.z);
      O = C3dPoint(K.x + rO * std::cos(psi), K.y + rO * std::sin(psi), O.z);
    } else if (editMode == 2) {
      q = now;
      // Mode 2 turns the facing handle by the same angle, so a straight join stays straight: a
      // turn from 0.2 to 0.5 takes 3.3 to 3.6.
      const double turned = psi + phi1 - phi0;
      O = C3dPoint(K.x + rO * std::cos(turned), K.y + rO * std::sin(turned), O.z);
    } else {
      q = now;
    }
  }
}
