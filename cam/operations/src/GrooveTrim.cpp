/*
 * Finds where a profile meets a rectangle and cuts the profile down to it, editing the geometry's
 * span list in place. TrimGeometryToRect splits spans at the four sides, deletes those outside and
 * fills gaps with lines that follow the boundary clockwise. FindRectEntryExit works apart from
 * this and reports the first meeting from either end; LocateOnGeometry turns such a point into a
 * span number and a fraction. Side bits depend on the routine: GetRectSide counts from the top,
 * the first-hit searches from the bottom.
 */
#include "operations/GrooveTrim.h"

#include <cmath>
#include <new>
#include <vector>

#include "core/MessageService.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/GeomConst.h"
#include "toolpath/Geometry.h"

namespace {

// Marks a coordinate as unset. The test compares exactly, so an unset point may be copied but not
// calculated with.
constexpr double kUnset = 1e32;
// Any boundary point is reached from any other within this many pieces.
constexpr int kMaxBoundaryPieces = 5;

const char* const kBezierWarning =
    "The Groove Cycle uses one or more Bezier curves when finish machining the groove.\n"
    "This may not be machined correctly.\n"
    "Please check very carefully, if problems occur please contact Corvane Draftmill for more Information";

double Left(const C3dRect& r) { return r.low.x; }
double Right(const C3dRect& r) { return r.high.x; }
double Bottom(const C3dRect& r) { return r.low.y; }
double Top(const C3dRect& r) { return r.high.y; }

C3dPoint At(double x, double y) { return C3dPoint(x, y, 0.0); }

// The lines through the sides in the order the first-hit searches test
// them: bottom, right, top, left.
std::vector<C3dLine> HitSides(const C3dRect& r) {
  // The order matters twice: the index gives the bit in KeepNearest, so bottom is 1, right 2, top
  // 4 and left 8, and on a tie the earlier side wins.
  return {C3dLine(At(Left(r), Bottom(r)), At(Right(r), Bottom(r))),
          C3dLine(At(Right(r), Bottom(r)), At(Right(r), Top(r))),
          C3dLine(At(Right(r), Top(r)), At(Left(r), Top(r))),
          C3dLine(At(Left(r), Top(r)), At(Left(r), Bottom(r)))};
}

// Keeps the first candidate and any later one strictly nearer the start.
template <class Candidate, class Nearness>
int KeepNearest(const std::vector<C3dLine>& sides, C3dPoint& out, Candidate candidate, Nearness nearness) {
  // The result has a bit for each side with a candidate, while out gets just the nearest point. A
  // hit on the lower right corner can give 3 with one point kept. Without a hit out is not
  // touched.
  int result = 0;
  C3dPoint kept;
  double keptNearness = 0.0;
  for (size_t i = 0; i < sides.size(); ++i) {
    C3dPoint p;
    if (!candidate(sides[i], p)) continue;
    const double n = nearness(p);
    if (result == 0 || n < keptNearness) {
      kept = p;
      keptNearness = n;
    }
    result |= 1 << i;
  }
  if (result) out = kept;
  return result;
}

}  // namespace

C3dPoint UnsetTrimPoint() { return At(kUnset, kUnset); }
bool IsUnsetTrimPoint(const C3dPoint& p) { return p.x == kUnset && p.y == kUnset; }

// ---------------------------------------------------------------------------
// Meeting points

int IntersectLineLine(const C3dLine& line, const C3dLine& other, C3dPoint& p1, C3dPoint& p2) {
  // The Intersect routines return a mask: bit 1 for p1, bit 2 for p2. Two lines give one point at
  // most, so p2 stays unset.
  p1 = p2 = UnsetTrimPoint();
  return line.LntoLn(other, &p1) ? 1 : 0;
}

// Two meetings return 3, both bits set. Unused points are set to unset again after the call, so
// that nothing LntoCr wrote there passes for a result.
int IntersectLineArc(const C3dLine& line, const C3dArc& arc, C3dPoint& p1, C3dPoint& p2) {
  p1 = p2 = UnsetTrimPoint();
  const int n = line.LntoCr(arc, &p1, &p2);
  if (n <= 0) {
    p1 = p2 = UnsetTrimPoint();
    return 0;
  }
  if (n == 1) {
    p2 = UnsetTrimPoint();
    return 1;
  }
  return 3;
}

int IntersectLineBezier(const C3dLine& line, const C3dBezier& bezier, C3dPoint& p1, C3dPoint& p2) {
  p1 = p2 = UnsetTrimPoint();
  C3dPoint p3 = UnsetTrimPoint();
  // The search keeps its points in the curve, so it runs on a copy with earlier points cleared.
  C3dBezier curve(bezier);
  curve.ResetPoints();
  const int found = curve.Intersect(line);
  if (found > 0) p1 = curve.GetPoint(0);
  if (found > 1) p2 = curve.GetPoint(1);
  if (found > 2) p3 = curve.GetPoint(2);
  int result = 0;
  if (!IsUnsetTrimPoint(p1)) result |= 1;
  if (!IsUnsetTrimPoint(p2)) result |= 2;
  // A third crossing has no output of its own: it shows as bit 4 and as a warning.
  if (!IsUnsetTrimPoint(p3)) {
    result |= 4;
    AfxMessageBox(kBezierWarning, MB_OK | MB_ICONEXCLAMATION);
  }
  return result;
}

// For a span type not listed p1 and p2 stay as they came, so callers must test the returned bits
// before using them.
int IntersectLineSpan(const C3dLine& line, const C3dBase& span, C3dPoint& p1, C3dPoint& p2) {
  switch (span.Identify()) {
    case quadrel::kSpanLine:
      return IntersectLineLine(line, static_cast<const C3dLine&>(span), p1, p2);
    case quadrel::kSpanArc:
      return IntersectLineArc(line, static_cast<const C3dArc&>(span), p1, p2);
    case quadrel::kSpanBezier:
      return IntersectLineBezier(line, static_cast<const C3dBezier&>(span), p1, p2);
    default:
      return 0;
  }
}

// The geometry takes over the line once it is inserted; a line that could not be inserted is
// deleted here. Null means that nothing was added.
POSITION InsertBoundaryLine(CGeometry& geometry, POSITION position, const C3dPoint& start, const C3dPoint& end) {
  C3dLine* line = new (std::nothrow) C3dLine(start, end);
  if (!line) return nullptr;
  POSITION inserted = geometry.InsertBefore(position, line);
  if (!inserted) delete line;
  return inserted;
}

// ---------------------------------------------------------------------------
// The rectangle's boundary

C3dLine GetRectSide(const C3dRect& r, int bit) {
  // Bits 1, 2, 4 and 8 are top, right, bottom and left. The sides run clockwise, so each one ends
  // where the next begins.
  switch (bit) {
    case 1: return C3dLine(At(Left(r), Top(r)), At(Right(r), Top(r)));
    case 2: return C3dLine(At(Right(r), Top(r)), At(Right(r), Bottom(r)));
    case 4: return C3dLine(At(Right(r), Bottom(r)), At(Left(r), Bottom(r)));
    case 8: return C3dLine(At(Left(r), Bottom(r)), At(Left(r), Top(r)));
    default: return C3dLine();
  }
}

// Gives the corner that a clockwise walk reaches next. A corner counts as the start of the
// following side: mask 3, the top right, leads to the bottom right. A point on no side, mask 0, is
// sent to the top right.
C3dPoint GetSideEndCorner(const C3dRect& r, int mask) {
  switch (mask) {
    case 0: case 1: case 9: return At(Right(r), Top(r));
    case 2: case 3: return At(Right(r), Bottom(r));
    case 4: case 6: return At(Left(r), Bottom(r));
    case 8: case 12: return At(Left(r), Top(r));
    default: return UnsetTrimPoint();
  }
}

// Corners come first because they lie on two sides, and the side loop would return just one: the
// top right gives 3, not 1.
int GetPointSides(const C3dRect& r, const C3dPoint& p) {
  const struct {
    int mask;
    C3dPoint corner;
  } corners[] = {{3, At(Right(r), Top(r))}, {6, At(Right(r), Bottom(r))}, {12, At(Left(r), Bottom(r))},
                 {9, At(Left(r), Top(r))}};
  for (const auto& c : corners)
    if (c.corner.Distance(p) <= kGrooveTrimTolerance) return c.mask;
  for (int bit : {1, 2, 4, 8})
    if (std::fabs(GetRectSide(r, bit).Distance(p)) <= kGrooveTrimTolerance) return bit;
  return 0;
}

// Takes one step of the clockwise walk. A return of 1 means that q was reached and the line ends
// there; 0 means that the line runs to the corner and the walk goes on from it.
int WalkRectBoundary(const C3dRect& r, const C3dPoint& p, const C3dPoint& q, C3dLine& line) {
  line = C3dLine(p, GetSideEndCorner(r, GetPointSides(r, p)));
  if (!line.PointOnLine(q)) return 0;
  line.SetEndPoint(q);
  return 1;
}

// ---------------------------------------------------------------------------
// Points on spans

int IsOnKernelSpan(const C3dBase& span, const C3dPoint& p) {
  switch (span.Identify()) {
    case quadrel::kSpanLine: return static_cast<const C3dLine&>(span).PointOnLine(p) ? 1 : 0;
    case quadrel::kSpanArc: return static_cast<const C3dArc&>(span).PointOnArc(p) ? 1 : 0;
    case quadrel::kSpanBezier: return static_cast<const C3dBezier&>(span).PointOnBezier(p) ? 1 : 0;
    default: return 0;
  }
}

int IsKernelSpanEnd(const C3dBase& span, const C3dPoint& p) {
  return span.GetStartPoint().Distance(p) < kGrooveTrimTolerance ||
                 span.GetEndPoint().Distance(p) < kGrooveTrimTolerance
             ? 1
             : 0;
}

// Length up to p over the whole length: 20 along a line of 50 gives 0.4. Shares below 1e-5 become
// 0, and a span without length gives 0 instead of a division by zero.
double GetKernelSpanFraction(const C3dBase& span, const C3dPoint& p) {
  double upTo = 0.0;
  switch (span.Identify()) {
    case quadrel::kSpanLine: upTo = span.GetStartPoint().Distance(p); break;
    case quadrel::kSpanArc: upTo = static_cast<const C3dArc&>(span).LengthTo(p); break;
    case quadrel::kSpanBezier: upTo = static_cast<const C3dBezier&>(span).LengthTo(p); break;
    default: return 0.0;
  }
  const double whole = span.SpanLength();
  if (!(whole > 0.0)) return 0.0;
  const double fraction = upTo / whole;
  return fraction < 1e-5 ? 0.0 : fraction;
}

// The first span that holds p wins, so the joint of spans 2 and 3 is reported on span 2. The
// outputs are written only on success.
int LocateOnGeometry(const CGeometry& geometry, const C3dPoint& p, int& spanNumber, double& fraction) {
  int number = 0;
  for (POSITION pos = geometry.m_Spans.GetHeadPosition(); pos;) {
    const C3dBase* span = geometry.m_Spans.GetNext(pos);
    ++number;
    if (!IsOnKernelSpan(*span, p)) continue;
    spanNumber = number;
    fraction = GetKernelSpanFraction(*span, p);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// First meeting with the boundary

int FirstLineRectHit(const C3dLine& line, const C3dRect& rect, C3dPoint& out) {
  const C3dPoint start = line.GetStartPoint();
  // A crossing counts only where it lies on both the span and the side: a
  // crossing with a side's extension lies outside the rectangle.
  return KeepNearest(
      HitSides(rect), out,
      [&](const C3dLine& side, C3dPoint& p) {
        return line.LntoLn(side, &p) != 0 && line.PointOnLine(p) && side.PointOnLine(p);
      },
      [&](const C3dPoint& p) { return start.Distance(p); });
}

// When both crossings lie on the side, the one reached first along the arc is taken. p2 is looked
// at only if a second crossing was found.
int ArcSideHit(const C3dArc& arc, const C3dLine& side, C3dPoint& out) {
  C3dPoint p1, p2;
  const int n = side.LntoCr(arc, &p1, &p2);
  if (n <= 0) return 0;
  const bool on1 = side.PointOnLine(p1);
  const bool on2 = n > 1 && side.PointOnLine(p2);
  if (on1 && on2) {
    out = arc.LengthTo(p2) < arc.LengthTo(p1) ? p2 : p1;
    return 1;
  }
  if (!on1 && !on2) return 0;
  out = on1 ? p1 : p2;
  return 1;
}

// Nearness is length along the arc, because on a long arc a later point can be closer to the start
// in a straight line.
int FirstArcRectHit(const C3dArc& arc, const C3dRect& rect, C3dPoint& out) {
  return KeepNearest(
      HitSides(rect), out, [&](const C3dLine& side, C3dPoint& p) { return ArcSideHit(arc, side, p) != 0; },
      [&](const C3dPoint& p) { return arc.LengthTo(p); });
}

// The box test saves the exact search for spans away from the rectangle. Types other than lines
// and arcs, Beziers among them, report no hit, and the caller goes on to the next span.
int FirstSpanRectHit(const C3dBase& span, const C3dRect& rect, C3dPoint& out) {
  if (!span.BoxSpan().Intersects(rect)) return 0;
  switch (span.Identify()) {
    case quadrel::kSpanLine: return FirstLineRectHit(static_cast<const C3dLine&>(span), rect, out);
    case quadrel::kSpanArc: return FirstArcRectHit(static_cast<const C3dArc&>(span), rect, out);
    default: return 0;
  }
}

// Searching the reversed geometry makes b the last meeting in the original direction; the second
// Reverse restores the order. Both points keep their incoming values when nothing is hit, so
// callers set them beforehand.
void FindRectEntryExit(CGeometry& geometry, const C3dRect& rect, C3dPoint& a, C3dPoint& b) {
  const auto firstHit = [&](C3dPoint& out) {
    for (POSITION pos = geometry.m_Spans.GetHeadPosition(); pos;)
      if (FirstSpanRectHit(*geometry.m_Spans.GetNext(pos), rect, out)) return;
  };
  firstHit(a);
  geometry.Reverse();
  firstHit(b);
  geometry.Reverse();
}

// ---------------------------------------------------------------------------
// Trimming

namespace {

// Splits the first span that the side crosses away from its ends; false
// when none does.
bool SplitAtSide(CGeometry& geometry, const C3dLine& side) {
  for (POSITION pos = geometry.m_Spans.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    C3dBase* span = geometry.m_Spans.GetNext(pos);
    C3dPoint p1, p2;
    const int found = IntersectLineSpan(side, *span, p1, p2);
    const auto splits = [&](const C3dPoint& p) {
      // The point must lie on the side, on the span and away from the span's ends. Without the
      // last test the halves would be cut again at their joint and the caller's loop would not
      // end.
      return IsOnKernelSpan(side, p) && IsOnKernelSpan(*span, p) && !IsKernelSpanEnd(*span, p);
    };
    C3dPoint cut;
    if ((found & 1) && splits(p1)) {
      cut = p1;
    } else if ((found & 2) && splits(p2)) {
      cut = p2;
    } else {
      continue;
    }
    C3dBase* first = span->CreateCopy();
    C3dBase* second = span->CreateCopy();
    if (!first || !second) {
      delete first;
      delete second;
      return false;
    }
    first->SetEndPoint(cut);
    second->SetStartPoint(cut);
    try {
      geometry.m_Spans.InsertBefore(at, first);
    } catch (const std::bad_alloc&) {
      delete first;
      delete second;
      return false;
    }
    try {
      geometry.m_Spans.InsertBefore(at, second);
    } catch (const std::bad_alloc&) {
      delete second;
      return false;  // the first copy and the span overlap; stop cutting
    }
    // The original goes only after both halves stand before it in the list, which keeps the order
    // of travel.
    geometry.m_Spans.RemoveAt(at);
    delete span;
    return true;
  }
  return false;
}

// The boundary pieces from p to q, clockwise; empty when q is not reached
// within the bound.
std::vector<C3dLine> BoundaryPath(const C3dRect& rect, C3dPoint p, const C3dPoint& q) {
  // On a rectangle from 0 to 10 both ways, the way from (10, 4) to (3, 0) is two pieces, joined at
  // (10, 0). A q just behind p takes the most, five: four corners and then q.
  std::vector<C3dLine> path;
  while (p.Distance(q) > kGrooveTrimTolerance) {
    if (static_cast<int>(path.size()) == kMaxBoundaryPieces) return {};
    C3dLine piece;
    WalkRectBoundary(rect, p, q, piece);
    path.push_back(piece);
    p = piece.GetEndPoint();
  }
  return path;
}

}  // namespace

// The order of the phases matters: once the cuts are made, a line or arc no longer crosses a side,
// so whole spans can be kept or deleted.
void TrimGeometryToRect(CGeometry& geometry, const C3dRect& rect) {
  for (int bit : {1, 2, 4, 8}) {
    const C3dLine side = GetRectSide(rect, bit);
    while (SplitAtSide(geometry, side)) {
    }
  }

  C3dRect widened(rect);
  // The margin keeps spans that lie on the boundary or pass it slightly through rounding at a cut.
  widened.InflateRect(kGrooveTrimMargin);
  for (POSITION pos = geometry.m_Spans.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    // GetNext moves pos on before the entry is removed, so the loop never steps from a deleted
    // one.
    C3dBase* span = geometry.m_Spans.GetNext(pos);
    if (widened.Contains(span->BoxSpan())) continue;
    geometry.m_Spans.RemoveAt(at);
    delete span;
  }
  if (geometry.m_Spans.IsEmpty()) return;

  // Starting at the head's own start means that nothing is inserted before the first span. Spans
  // that already touch give an empty path, and the gap from the last span back to the first is
  // left open.
  C3dPoint prev = geometry.m_Spans.GetHead()->GetStartPoint();
  for (POSITION pos = geometry.m_Spans.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    C3dBase* span = geometry.m_Spans.GetNext(pos);
    for (const C3dLine& piece : BoundaryPath(rect, prev, span->GetStartPoint()))
      InsertBoundaryLine(geometry, at, piece.GetStartPoint(), piece.GetEndPoint());
    prev = span->GetEndPoint();
  }
}
