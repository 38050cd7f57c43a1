// The angular dimension: an arc about the crossing of two line entities
// through the text point, arrows at its ends, extension lines from the arc
// back to the legs and the angle in degrees as text. The free variant also
// takes a text point outside the angle and joins it to the arc with a
// leader.
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "DimensionCommon.h"
#include "cadmodel/DimFormat.h"
#include "cadmodel/EntityIntersections.h"
#include "cadmodel/NumericHelpers.h"
#include "cadmodel/VelderDimension.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLine.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

using namespace velder;
using namespace velder::dim;

namespace {

// How far the legs are lengthened to find their crossing.
constexpr double kLegExtension = 100000.0;
// A text point this near the vertex has no radius.
constexpr double kSmallestRadius = 1e-9;

C3dPoint OnCircle(const C3dPoint& centre, double radius, double angle) {
  return C3dPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0);
}

}  // namespace

int CircleLinePick(const C3dLine* line, const C3dArc* circle, const C3dPoint* side, C3dPoint* out) {
  C3dPoint p1, p2;
  const int crossings = line->LntoCr(*circle, &p1, &p2);
  if (crossings == 0) return 0;
  const bool on1 = line->PointOnLine(p1);
  const bool on2 = crossings > 1 && line->PointOnLine(p2);
  if (on1 && on2) {
    C3dLine normal;
    normal.Normal(circle->centre, *line);
    *out = normal.WhichSide(p1) == normal.WhichSide(*side) ? p1 : p2;
  } else if (on1) {
    *out = p1;
  } else if (on2) {
    *out = p2;
  } else {
    return 0;
  }
  return crossings;
}

// The arc of an angular dimension as measured from the legs and the text
// point: vertex, radius, arc ends and their directions, sweep (never above
// a half turn), middle direction, direction of travel and the arrow
// directions at the two ends.
struct CVelderDimension::AngleSweep {
  C3dPoint vertex;
  C3dPoint e1, e2;
  double radius = 0;
  double a1 = 0, a2 = 0;
  double sweep = 0;
  double middle = 0;
  double textAngle = 0;
  int direction = quadrel::kArcCCW;
  double arrow1 = 0, arrow2 = 0;

  // false when the legs do not cross, the text point lies on the crossing
  // or an arc end is not found on a leg.
  bool Measure(const C3dLine& leg1, const C3dLine& leg2, bool extend, const C3dPoint& textPoint) {
    C3dLine l1 = leg1, l2 = leg2;
    if (l1.SpanLength() == 0.0 || l2.SpanLength() == 0.0) return false;
    if (extend) {
      l1.Extend(kLegExtension);
      l2.Extend(kLegExtension);
    }
    if (!l1.LntoLn(l2, &vertex)) return false;
    vertex.z = 0.0;
    radius = vertex.Distance(textPoint);
    if (!(radius > kSmallestRadius)) return false;
    const C3dArc circle(quadrel::kArcCCW, radius, vertex);
    if (!CircleLinePick(&l1, &circle, &textPoint, &e1) || !CircleLinePick(&l2, &circle, &textPoint, &e2))
      return false;
    a1 = vertex.Absang(e1);
    a2 = vertex.Absang(e2);
    sweep = std::fabs(a1 - a2);
    middle = (a1 + a2) / 2;
    if (sweep > kPi) {
      sweep = kTwoPi - sweep;
      middle += kPi;
      if (middle > kTwoPi) middle -= kTwoPi;
    }
    textAngle = middle < kPi ? middle - kHalfPi : middle + kHalfPi;
    direction = C3dArc::MinorArcDirection(e1, vertex, e2);
    if (direction == quadrel::kArcCCW) {
      arrow1 = a1 + kHalfPi;
      arrow2 = a2 - kHalfPi;
    } else {
      arrow1 = a1 - kHalfPi;
      arrow2 = a2 + kHalfPi;
    }
    return true;
  }

  C3dPoint Middle() const { return OnCircle(vertex, radius, middle); }
  // Inwards along the middle direction so that a text of this width in
  // line meets the arc with its chord.
  C3dPoint InlineText(double width) const {
    const double c = radius * radius - width * width / 4;
    C3dPoint p = Middle();
    return c > 0 ? Along(p, middle, -(radius - std::sqrt(c))) : p;
  }
  // Half the text height off the arc, so that the text stands on it as
  // read: outwards over the top half, inwards under it.
  C3dPoint TextOnArc(double height) const {
    return Along(Middle(), middle, middle < kPi ? height / 2 : -height / 2);
  }
};

void CVelderDimension::AddArcPieces(const AngleSweep& s, const CVelderLine* leg1, const CVelderLine* leg2,
                                    int flags, bool cut, double textWidth, double arrow) {
  if (flags & DIM_EXT_LINES) {
    const double leader = m_fLeader;
    for (const auto& [leg, end] : {std::pair{leg1, s.e1}, std::pair{leg2, s.e2}}) {
      const C3dLine& line = leg->GetLine();
      if (line.PointOnLine(end)) continue;
      C3dPoint from = line.start.Distance(end) < line.end.Distance(end) ? line.start : line.end;
      C3dPoint to = end;
      if (flags & DIM_EXT_OVERSHOOT) {
        const double along = from.Absang(to);
        from = Along(from, along, leader);
        to = Along(to, along, leader);
      }
      AddLine(from, to);
    }
  }
  if (flags & DIM_ARROWS_OUTSIDE) {
    AddLine(s.e1, m_fAngle, 2 * arrow);
    AddLine(s.e2, m_fScale, 2 * arrow);
    return;
  }
  if (cut) {
    // Each piece keeps the sweep the text leaves free at its end. A text
    // wider than the circle, or than the arc's chord, leaves none: then the
    // arc runs whole under it.
    const double ratio = textWidth / 2 / s.radius;
    double keep = ratio <= 1.0 ? s.sweep / 2 - std::asin(ratio) : 0.0;
    if (keep > 0) {
      if (s.direction == quadrel::kArcCW) keep = -keep;
      AddArc(C3dArc(s.direction, s.e1, s.vertex, OnCircle(s.vertex, s.radius, s.a1 + keep)));
      AddArc(C3dArc(s.direction, OnCircle(s.vertex, s.radius, s.a2 - keep), s.vertex, s.e2));
      return;
    }
  }
  AddArc(C3dArc(s.direction, s.e1, s.vertex, s.e2));
}

void CVelderDimension::AddArc(const C3dArc& arc) {
  auto piece = std::make_unique<C3dArc>(arc);
  m_geometry.AddTail(piece.get());
  piece.release();
}

int CVelderDimension::LayoutAngular(int kind, const CVelderLine* leg1, const CVelderLine* leg2, C3dPoint* def1,
                                    C3dPoint* def2, C3dPoint* textPoint, double arrow, double leader,
                                    double standoff, double textOffset, int flags, int tolerance, C3dView* view,
                                    IVelderDocument* doc) {
  if (flags & DIM_ANGLE_OUTSIDE)
    return LayoutAngularFree(kind, leg1, leg2, def1, def2, textPoint, arrow, leader, standoff, textOffset, flags,
                             tolerance, view, doc);
  ClearGeometry();
  if (!leg1 || !leg2 || !textPoint) return 0;
  AngleSweep s;
  if (!s.Measure(leg1->GetLine(), leg2->GetLine(), true, *textPoint)) return 0;

  TextSetup setup;
  PrepareText(setup, kind, flags, tolerance, s.sweep / kRadians, view, doc);
  if ((flags & DIM_TEXT_INLINE) && 3 * arrow + setup.width >= s.sweep * s.radius) {
    flags |= DIM_ARROWS_OUTSIDE;
    s.arrow1 += kPi;
    s.arrow2 += kPi;
  }

  m_nKind = kind;
  m_nFlags = static_cast<uint32_t>(flags);
  m_ptArrow1 = m_ptDef1 = s.e1;
  m_ptArrow2 = m_ptDef2 = s.e2;
  m_ptText = s.Middle();
  m_fAngle = static_cast<float>(s.arrow1);
  m_fScale = static_cast<float>(s.arrow2);
  StoreSizes(arrow, leader, standoff, textOffset);

  const bool inlineText = (flags & DIM_TEXT_INLINE) != 0;
  const C3dPoint position = inlineText ? s.InlineText(setup.width) : s.TextOnArc(setup.height);
  PlaceTexts(setup, position, Tenths(s.textAngle), 5, true, s.textAngle, view, doc);

  try {
    AddArcPieces(s, leg1, leg2, flags, inlineText, setup.width, arrow);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
  return 1;
}

int CVelderDimension::LayoutAngularFree(int kind, const CVelderLine* leg1, const CVelderLine* leg2,
                                        C3dPoint* /*def1*/, C3dPoint* /*def2*/, C3dPoint* textPoint, double arrow,
                                        double leader, double standoff, double textOffset, int flags,
                                        int tolerance, C3dView* view, IVelderDocument* doc) {
  ClearGeometry();
  if (!leg1 || !leg2 || !textPoint) return 0;
  const C3dPoint tp = *textPoint;
  AngleSweep s;
  if (!s.Measure(leg1->GetLine(), leg2->GetLine(), false, tp)) return 0;

  CDimFormat format(doc ? doc->GetDimensionText(1).c_str() : "");
  const int units = doc && doc->GetUnits() == 1 ? 1 : 0;
  format.FormatValue(doc, kind, static_cast<unsigned>(flags), static_cast<unsigned>(tolerance), units,
                     s.sweep / kRadians);
  TextSetup setup;
  FinishText(setup, format, false, view, doc);

  m_nKind = kind;
  m_ptArrow1 = m_ptDef1 = s.e1;
  m_ptArrow2 = m_ptDef2 = s.e2;
  m_ptText = s.Middle();
  StoreSizes(arrow, leader, standoff, textOffset);

  // The text point lies outside the angle when both legs turn the same way
  // from it.
  const double toText = s.vertex.Absang(tp);
  const bool outside = AngleTurnSense(toText, s.a1) == AngleTurnSense(toText, s.a2);
  const bool inlineText = (flags & DIM_TEXT_INLINE) != 0;
  int alignment = 5;
  double textAngle = s.textAngle;
  C3dPoint position;
  C3dPoint leaderEnd;
  if (outside) {
    flags |= DIM_TEXT_OUTSIDE;
    alignment = inlineText ? 5 : 8;
    position = tp;
    // The arc moves to the nearest point of the nearer leg; the other end
    // follows at the same radius.
    const bool first = tp.Distance(s.e1) < tp.Distance(s.e2);
    C3dPoint nearest;
    if (!NearestPointOnEntity(tp, first ? leg1 : leg2, tp, nearest)) return 0;
    nearest.z = 0.0;
    s.radius = s.vertex.Distance(nearest);
    if (first) {
      s.e1 = nearest;
      s.e2 = OnCircle(s.vertex, s.radius, s.a2);
    } else {
      s.e2 = nearest;
      s.e1 = OnCircle(s.vertex, s.radius, s.a1);
    }
    leaderEnd = nearest;
    textAngle = position.Absang(leaderEnd);
    m_ptArrow1 = s.e1;
    m_ptArrow2 = s.e2;
    // Kept where the user put it, so that a new layout finds the text
    // outside again.
    m_ptText = tp;
  } else if (inlineText) {
    position = s.InlineText(setup.width);
    if (3 * arrow + setup.width >= s.radius * s.sweep) {
      flags |= DIM_ARROWS_OUTSIDE;
      s.arrow1 += kPi;
      s.arrow2 += kPi;
    }
  } else {
    position = s.TextOnArc(setup.height);
  }
  m_nFlags = static_cast<uint32_t>(flags);
  m_fAngle = static_cast<float>(s.arrow1);
  m_fScale = static_cast<float>(s.arrow2);

  if (textAngle > kHalfPi && textAngle <= 3 * kHalfPi) textAngle -= kPi;
  PlaceTexts(setup, position, Tenths(textAngle), alignment, false, 0.0, view, doc);

  try {
    AddArcPieces(s, leg1, leg2, flags, inlineText && !outside, setup.width, arrow);
    if (outside) {
      const double along = position.Absang(leaderEnd);
      const C3dPoint from = Along(position, along, inlineText ? setup.width / 2 : -setup.width / 2);
      const C3dPoint to = (flags & DIM_EXT_OVERSHOOT) ? Along(leaderEnd, along, -static_cast<double>(m_fLeader))
                                                       : leaderEnd;
      AddLine(from, to);
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
  return 1;
}
