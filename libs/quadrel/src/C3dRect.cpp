/*
 * Keeps an axis-aligned box as its low and high corners, with crossed corners marking an empty
 * one. Adding a point or box to an empty box adopts it, and the edits leave an empty box alone, so
 * a box can be invalidated and then grown over a set of spans. Containment, overlap and
 * nearest-point tests work in XY, while the merges also cover Z. GetLine numbers the sides
 * anticlockwise from the bottom, the order PointAt follows round the border.
 */
#include "quadrel/C3dRect.h"

#include <algorithm>
#include <cmath>

using namespace quadrel;

static C3dPoint MinPoint(const C3dPoint& p, const C3dPoint& q) {
  return C3dPoint(std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z));
}

static C3dPoint MaxPoint(const C3dPoint& p, const C3dPoint& q) {
  return C3dPoint(std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z));
}

C3dRect::C3dRect(const C3dPoint& p1, const C3dPoint& p2) : low(MinPoint(p1, p2)), high(MaxPoint(p1, p2)) {}

void C3dRect::Invalidate() {
  // Low above high cannot come from the two-point constructor with ordinary coordinates, so it can
  // stand for empty.
  low.SetXYZ(1.0, 1.0, 1.0);
  high.SetXYZ(-1.0, -1.0, -1.0);
}

C3dRect& C3dRect::operator+=(const C3dRect& r) {
  if (r.IsInvalid()) return *this;
  // Merging with the crossed corners would drag their 1 and -1 into the result, so the other box
  // is taken whole.
  if (IsInvalid()) return *this = r;
  low = MinPoint(low, r.low);
  high = MaxPoint(high, r.high);
  return *this;
}

C3dRect& C3dRect::operator+=(const C3dPoint& p) {
  if (IsInvalid()) {
    low = p;
    high = p;
    return *this;
  }
  low = MinPoint(low, p);
  high = MaxPoint(high, p);
  return *this;
}

// Points on the border count as inside, and Z is ignored.
bool C3dRect::Contains(const C3dPoint& p) const {
  return !IsInvalid() && p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

bool C3dRect::Contains(const C3dRect& r) const {
  return !IsInvalid() && !r.IsInvalid() && Contains(r.low) && Contains(r.high);
}

bool C3dRect::Intersects(const C3dRect& r) const {
  // Boxes that merely touch along an edge or at a corner count as intersecting.
  return !IsInvalid() && !r.IsInvalid() && r.low.x <= high.x && r.high.x >= low.x && r.low.y <= high.y &&
         r.high.y >= low.y;
}

C3dPoint C3dRect::Centroid() const { return C3dPoint::MidPointXYZ(low, high); }

void C3dRect::InflateRect(double d) {
  InflateWidth(d);
  InflateHeight(d);
}

void C3dRect::InflateWidth(double d) {
  if (IsInvalid()) return;
  low.x -= d;
  high.x += d;
}

void C3dRect::InflateHeight(double d) {
  if (IsInvalid()) return;
  low.y -= d;
  high.y += d;
}

double C3dRect::min4(double a, double b, double c, double d) { return std::min(std::min(a, b), std::min(c, d)); }

double C3dRect::max4(double a, double b, double c, double d) { return std::max(std::max(a, b), std::max(c, d)); }

void C3dRect::RotateRect(double angleRad, const C3dPoint& centre) {
  if (IsInvalid()) return;
  // The corners are copied before low and high change. The result is the upright box round the
  // turned one, so it can grow: a square of side 2 turned by 45 degrees becomes about 2.83 wide.
  C3dPoint p[4] = {BottomLeft(), BottomRight(), TopRight(), TopLeft()};
  for (C3dPoint& q : p) q.Rotate(angleRad, centre);
  low.x = min4(p[0].x, p[1].x, p[2].x, p[3].x);
  low.y = min4(p[0].y, p[1].y, p[2].y, p[3].y);
  high.x = max4(p[0].x, p[1].x, p[2].x, p[3].x);
  high.y = max4(p[0].y, p[1].y, p[2].y, p[3].y);
}

// Pulls an outside point to the border and returns 1; with a box from (0, 0) to (10, 5), (12, 3)
// becomes (10, 3). Points inside or on the border stay put and give 0.
int C3dRect::Edge(C3dPoint& p) const {
  if (IsInvalid() || Contains(p)) return 0;
  p.x = std::clamp(p.x, low.x, high.x);
  p.y = std::clamp(p.y, low.y, high.y);
  return 1;
}

C3dLine C3dRect::GetLine(int side) const {
  // Adding 4 after the first remainder brings negative sides into range: -1 becomes 3, the left
  // side.
  switch (((side % 4) + 4) % 4) {
    case 0:
      return C3dLine(BottomLeft(), BottomRight());
    case 1:
      return C3dLine(BottomRight(), TopRight());
    case 2:
      return C3dLine(TopRight(), TopLeft());
    default:
      return C3dLine(TopLeft(), BottomLeft());
  }
}

void C3dRect::Scale(double fx, double fy) {
  if (IsInvalid()) return;
  // The scaled corners go back through the constructor because a negative factor reverses their
  // order.
  C3dPoint a = low, b = high;
  a.Scale(fx, fy);
  b.Scale(fx, fy);
  *this = C3dRect(a, b);
}

C3dPoint C3dRect::ClosestPoint(const C3dPoint& p) const {
  if (IsInvalid()) return low;
  C3dPoint q(p.x, p.y, low.z);
  if (Edge(q)) return q;
  // Inside: straight out to the nearest side.
  const double toSide[4] = {p.y - low.y, high.x - p.x, high.y - p.y, p.x - low.x};
  int side = 0;
  for (int i = 1; i < 4; ++i)
    if (toSide[i] < toSide[side]) side = i;
  switch (side) {
    case 0:
      q.y = low.y;
      break;
    case 1:
      q.x = high.x;
      break;
    case 2:
      q.y = high.y;
      break;
    default:
      q.x = low.x;
      break;
  }
  return q;
}

double C3dRect::Distance(const C3dPoint& p) const { return ClosestPoint(p).Distance(p); }

C3dPoint C3dRect::PointAt(double t) const {
  if (IsInvalid()) return low;
  // Along the border, anticlockwise from the bottom-left corner.
  double along = std::clamp(t, 0.0, 1.0) * SpanLength();
  for (int side = 0; side < 4; ++side) {
    const C3dLine line = GetLine(side);
    const double len = line.SpanLength();
    // The last side takes whatever remains, so rounding cannot run past the loop. On a 10 by 5 box
    // t = 0.5 means 15 along: 10 for the bottom, then 5 up to the top-right corner.
    if (along <= len || side == 3) return line.PointAt(len > 0.0 ? along / len : 0.0);
    along -= len;
  }
  return low;
}

double C3dRect::SpanLength() const { return IsInvalid() ? 0.0 : 2.0 * (Width() + Height()); }

void C3dRect::Translate(double dx, double dy, double dz) {
  if (IsInvalid()) return;
  low.Translate(dx, dy, dz);
  high.Translate(dx, dy, dz);
}

void C3dRect::MirrorX() {
  // Negating X swaps which corner is lower, so the constructor sorts them again.
  if (IsInvalid()) return;
  *this = C3dRect(C3dPoint(-low.x, low.y, low.z), C3dPoint(-high.x, high.y, high.z));
}

void C3dRect::MirrorY() {
  if (IsInvalid()) return;
  *this = C3dRect(C3dPoint(low.x, -low.y, low.z), C3dPoint(high.x, -high.y, high.z));
}
