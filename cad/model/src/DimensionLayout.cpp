// The layouts of the linear, radius and diameter dimensions and the steps
// every layout shares: the value text formatted and measured, the texts
// placed, the generated pieces appended.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "DimensionCommon.h"
#include "cadmodel/DimFormat.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderDimension.h"
#include "cadmodel/VelderDocument.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

using namespace velder;
using namespace velder::dim;

namespace {

// Turns definition points, a text point and sizes into stored arrow tips, lines and placed texts.
// Each layout clears the old pieces, puts its points in order and finds the dimension line before
// PrepareText formats and measures the value, because the text width decides whether the arrows
// fit inside. It then stores the fields, places the texts and adds the lines last, since the
// choice of lines asks the placed text for its alignment. Arrows are not made here: their tips and
// the outside flag are only stored. A return of 0 means the layout was not completed.
constexpr int kValueToleranceTextScale = 61;
// The style asked for when the value text has none of its own, and the one given to the second
// text whenever there is a document.
constexpr int kDimensionStyleKind = 8;

// The result lies at z 0 whatever the heights of the two points.
C3dPoint Midpoint(const C3dPoint& a, const C3dPoint& b) { return C3dPoint((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0); }

// The smallest difference of two directions, 0 to π.
double AngleBetween(double a, double b) {
  // Whole turns come off first, then the shorter way round is taken: 350° and 10° differ by 340°,
  // which becomes 20°.
  const double d = std::fmod(std::fabs(a - b), kTwoPi);
  return d > kPi ? kTwoPi - d : d;
}

// Which side of the line through p at angle q lies on: +1, -1, or 0 when
// on it.
int SideOf(const C3dPoint& p, double angle, const C3dPoint& q) {
  // This is how far q lies ahead of p along the angle, so the dividing line is the normal at p.
  // With angle 0, p at the origin and q at (3, 7) it is 3, giving +1.
  const double s = (q.x - p.x) * std::cos(angle) + (q.y - p.y) * std::sin(angle);
  return s > 1e-9 ? 1 : (s < -1e-9 ? -1 : 0);
}

// Both points strictly on one side of the normal at p to the direction.
bool SameSide(const C3dPoint& p, double angle, const C3dPoint& a, const C3dPoint& b) {
  // A point on the normal itself gives 0 and fails the test, so a text exactly level with one end
  // counts as lying between the ends.
  const int sa = SideOf(p, angle, a);
  return sa != 0 && sa == SideOf(p, angle, b);
}

}  // namespace

// ---- Common steps ------------------------------------------------------------------

void CVelderDimension::PrepareText(TextSetup& setup, int kind, int flags, int tolerance, double value,
                                   C3dView* view, IVelderDocument* doc) {
  // Without a document both texts start out empty.
  CDimFormat format(doc ? doc->GetDimensionText(1).c_str() : "", doc ? doc->GetDimensionText(2).c_str() : "");
  const int units = doc && doc->GetUnits() == 1 ? 1 : 0;
  format.FormatValue(doc, kind, static_cast<unsigned>(flags), static_cast<unsigned>(tolerance), units, value);
  FinishText(setup, format, true, view, doc);
}

void CVelderDimension::FinishText(TextSetup& setup, const CDimFormat& format, bool second, C3dView* view,
                                  IVelderDocument* doc) {
  setup.text = format.m_text;
  setup.text2 = format.m_text2;
  setup.useSecond = second ? format.m_bTolerance : 0;
  // PlaceTexts replaces m_valueText, so its style is saved in the setup here. It must also be
  // known before the measuring below, which uses it.
  setup.style = m_valueText.GetStyle();
  if (!setup.style && doc) setup.style = doc->GetTextStyle(kDimensionStyleKind);
  setup.layer = GetLayer();
  if (!setup.layer && doc) setup.layer = doc->GetCurrentLayer();
  format.MeasureText(doc, setup.layer, setup.style, view, &setup.width, &setup.height);
  if (doc) {
    doc->SetDimensionText(1, format.m_text.c_str());
    doc->SetDimensionText(2, format.m_text2.c_str());
  }
  // A layout made without a view is marked for rebuilding; PlaceTexts then also skips its
  // measuring draw.
  if (!view) m_bRebuild = 1;
}

void CVelderDimension::PlaceTexts(const TextSetup& setup, const C3dPoint& position, int angleTenths, int alignment,
                                  bool turnOffset, double offsetAngle, C3dView* view, IVelderDocument* doc) {
  m_valueText = CVelderText(position, setup.text.c_str(), angleTenths, alignment);
  m_valueText.SetTextStyle(setup.style, setup.layer);
  if (setup.useSecond) {
    // The second text starts at the right end of the value text, at its top. These are the steps
    // there from the value's insertion point: with width 20 and height 4, a left bottom alignment
    // gives (20, 4) and a centred middle one (10, 2).
    double x = m_valueText.IsLeft() ? setup.width : (m_valueText.IsCentre() ? setup.width / 2 : 0.0);
    double y = m_valueText.IsBottom() ? setup.height : (m_valueText.IsMiddle() ? setup.height / 2 : 0.0);
    if (turnOffset) {
      // For slanted text the step is turned by the text's direction, so that it still runs along
      // the text and across it.
      const double c = std::cos(offsetAngle), s = std::sin(offsetAngle);
      const double tx = x * c - y * s;
      y = x * s + y * c;
      x = tx;
    }
    CVelderText second(C3dPoint(position.x + x, position.y + y, position.z), setup.text2.c_str(), angleTenths, 4);
    second.SetTextStyle(doc ? doc->GetTextStyle(kDimensionStyleKind) : nullptr,
                        doc ? doc->GetCurrentLayer() : nullptr);
    // Done after the style is set, because the factor applies to the height the text has at that
    // moment.
    second.SetTextHeight(second.GetHeight() * (doc ? doc->GetValue(kValueToleranceTextScale) : 1.0));
    m_extraText = second;
  }
  if (view) {
    m_valueText.Draw(view, nullptr, kDrawMeasure, 0, -1);
    if (m_extraText.GetLength() != 0) m_extraText.Draw(view, nullptr, kDrawMeasure, 0, -1);
  }
}

void CVelderDimension::AddLine(const C3dPoint& from, const C3dPoint& to) {
  // The pointer owns the line until the list has taken it, so a throw from AddTail does not leak
  // it; after release the list holds it.
  auto line = std::make_unique<C3dLine>(from, to);
  m_geometry.AddTail(line.get());
  line.release();
}

void CVelderDimension::AddLine(const C3dPoint& from, double angle, double length) {
  auto line = std::make_unique<C3dLine>(from, angle, length, 0);
  m_geometry.AddTail(line.get());
  line.release();
}

void CVelderDimension::StoreSizes(double arrow, double leader, double standoff, double textOffset) {
  m_fArrowSize = static_cast<float>(arrow);
  m_fLeader = static_cast<float>(leader);
  m_fStandoff = static_cast<float>(standoff);
  m_fTextOffset = static_cast<float>(textOffset);
}

// ---- Horizontal, vertical, parallel and aligned --------------------------------------

int CVelderDimension::LayoutLinear(int kind, C3dPoint* def1, C3dPoint* def2, C3dPoint* textPoint, double angle,
                                   double valueScale, double arrow, double leader, double standoff,
                                   double textOffset, int flags, int tolerance, C3dView* view,
                                   IVelderDocument* doc) {
  ClearGeometry();
  // These refer to the caller's own points, so the swaps below also reorder the points the caller
  // passed in.
  C3dPoint& d1 = *def1;
  C3dPoint& d2 = *def2;
  C3dPoint& tp = *textPoint;

  // The aligned kind is laid out as a horizontal one in a frame turned so
  // that its direction lies in (-π/2, π/2]: its text never reads upside down.
  if (kind == kDimParallel) {
    // A direction of 200° is swapped to run at 20°, which keeps text along the line readable.
    const double direction = d1.Absang(d2);
    if (direction > kHalfPi && direction <= 3 * kHalfPi) std::swap(d1, d2);
  } else if (kind == kDimHorizontal) {
    if (d2.x < d1.x) std::swap(d1, d2);
  } else if (kind == kDimVertical) {
    // The lower point comes first, so the dimension line runs upward.
    if (d2.y < d1.y) std::swap(d1, d2);
  } else if (kind == kDimAligned) {
    // A stored angle may be the "not set" 1e32 or worse; whole turns of
    // such a value are taken off at once instead of one by one.
    if (!std::isfinite(angle)) angle = 0.0;
    if (std::fabs(angle) > 100 * kTwoPi) angle = std::fmod(angle, kTwoPi);
    while (angle < 0) angle += kTwoPi;
    while (angle > kTwoPi) angle -= kTwoPi;
    // Opposite directions describe the same dimension: 200° becomes 20° and 300° becomes -60°.
    if (angle > kHalfPi && angle <= 3 * kHalfPi) angle -= kPi;
    else if (angle > 3 * kHalfPi) angle -= kTwoPi;
    const C3dPoint origin(0, 0, 0);
    // In the turned frame the horizontal rules below serve unchanged. Every point used after them
    // must be turned back by the same angle.
    for (C3dPoint* p : {&d1, &d2, &tp}) p->RotatePoint(-angle, origin);
    if (d2.x < d1.x) std::swap(d1, d2);
  }

  C3dPoint b = d1, c = d2;
  if (kind == kDimHorizontal || kind == kDimAligned) {
    b.y = c.y = tp.y;
  } else if (kind == kDimVertical) {
    b.x = c.x = tp.x;
  } else {
    // The line through the definition points is shifted by the text point's distance from it, so
    // that it passes through the text point.
    C3dLine line(d1, d2);
    line.OffsetLine(line.Distance(tp));
    b = line.start;
    c = line.end;
  }
  double theta = b.Absang(c);
  const double length = b.Distance(c);

  // Extension lengths, measured from the dimension line toward the
  // definition points and kept a standoff short of them.
  const double ux = std::sin(theta), uy = -std::cos(theta);
  auto extension = [&](const C3dPoint& end, const C3dPoint& def) {
    const double raw = (def.x - end.x) * ux + (def.y - end.y) * uy;
    // The sign tells on which side the definition point lies, and the clamp stops the standoff
    // from reversing it. With standoff 2, a raw 20 gives 18, -20 gives -18 and 1 gives 0.
    return raw > 0 ? std::max(0.0, raw - standoff) : std::min(0.0, raw + standoff);
  };
  const double e1 = extension(b, d1), e2 = extension(c, d2);

  TextSetup setup;
  PrepareText(setup, kind, flags, tolerance, length * valueScale, view, doc);
  const bool upright = kind == kDimVertical && (flags & DIM_TEXT_HORZ_IN_VERT);
  double textWidth = setup.width;
  // Horizontal text on a vertical line takes up its height, not its width, along that line.
  if (upright) textWidth = setup.height;

  int alignment = 0;
  C3dPoint position;
  double room = 0;
  // Both definition points on one side of the text point mean the text lies beyond an end of the
  // dimension line.
  if (SameSide(tp, theta, d1, d2)) {
    flags |= DIM_TEXT_OUTSIDE;
    const bool beyondC = SideOf(c, theta, tp) > 0;
    if (upright) {
      alignment = d2.y < tp.y ? 8 : 2;
      flags |= DIM_TEXT_INLINE;
    } else if (flags & DIM_TEXT_INLINE) {
      alignment = beyondC ? 4 : 6;
    } else {
      // The text is aligned to grow away from the line. The line-making below reads this choice
      // back through IsLeft to learn at which end the text stands.
      alignment = beyondC ? 7 : 9;
    }
    position = tp;
    room = 3 * arrow;
  } else {
    if (upright) flags |= DIM_TEXT_INLINE;
    alignment = (flags & DIM_TEXT_INLINE) ? 5 : 8;
    position = Midpoint(b, c);
    room = 3 * arrow + textWidth;
  }
  // Arrows go outside when the room needed reaches the length. With arrow 3 and text width 14
  // between the ends, 23 is needed: a length of 20 turns them out, 30 keeps them in.
  if (room >= length) flags |= DIM_ARROWS_OUTSIDE;

  if (kind == kDimAligned) {
    const C3dPoint origin(0, 0, 0);
    // The text point is turned back too, since the line lengths below are measured to it in
    // drawing co-ordinates.
    for (C3dPoint* p : {&b, &c, &d1, &d2, &tp, &position}) p->RotatePoint(angle, origin);
    theta += angle;
  }

  m_nKind = kind;
  m_nFlags = static_cast<uint32_t>(flags);
  m_ptArrow1 = b;
  m_ptArrow2 = c;
  m_ptDef1 = d1;
  m_ptDef2 = d2;
  // Stored before the text offset is added, so a layout started again from this point applies the
  // offset once.
  m_ptText = position;
  m_fAngle = static_cast<float>(angle);
  if (doc) SetScale(doc->GetValue(kValueDimScale));
  StoreSizes(arrow, leader, standoff, textOffset);

  if (!(flags & DIM_TEXT_INLINE)) position = Along(position, theta + kHalfPi, textOffset);
  const int tenths = upright ? 0 : Tenths(theta);
  PlaceTexts(setup, position, tenths, alignment, kind != kDimHorizontal && !upright, theta, view, doc);

  try {
    const bool inlineText = (flags & DIM_TEXT_INLINE) != 0;
    const bool textOutside = (flags & DIM_TEXT_OUTSIDE) != 0;
    const bool arrowsOutside = (flags & DIM_ARROWS_OUTSIDE) != 0;
    // Valid only after PlaceTexts, which gives m_valueText its new alignment.
    const bool left = m_valueText.IsLeft() != 0;
    if (textOutside || arrowsOutside) {
      const double x = inlineText ? 0.0 : textWidth;
      // A line to outside text ends at the text when inline, and otherwise runs on beneath it: 10
      // to the text point and a width of 14 give 24. With the text inside, only a stub of two
      // arrow lengths is needed.
      auto reach = [&](const C3dPoint& p) { return textOutside ? p.Distance(tp) + x : 2 * arrow; };
      if (inlineText) {
        if (left || (upright && m_valueText.IsBottom())) AddLine(c, theta, reach(c));
        else AddLine(b, theta + kPi, reach(b));
      } else {
        if (left) AddLine(b, theta, reach(b));
        else AddLine(c, theta + kPi, reach(c));
        AddLine(b, c);
      }
      if (arrowsOutside) {
        // Left-aligned text stands beyond c, where the line already runs out, so the stub for the
        // other arrow goes out at b.
        if (left) AddLine(b, theta + kPi, 2 * arrow);
        else AddLine(c, theta, 2 * arrow);
      }
    } else if (inlineText) {
      // Two pieces leave a gap for the text, each reaching 0.25 into its measured width: length 60
      // and width 20 give pieces of 20.25. The arrows fit inside here, so the length exceeds the
      // width.
      const double piece = (length - textWidth + 0.5) / 2;
      AddLine(b, theta, piece);
      AddLine(c, theta + kPi, piece);
    }
    // With the arrows outside, text above the line has had this line added already, and inline
    // text goes without it.
    if (!arrowsOutside && (!inlineText || textOutside)) AddLine(b, c);
    if (flags & DIM_EXT_LINES) {
      // The same direction as (ux, uy) above, so a negative extension length runs to the other
      // side by its sign alone.
      const double down = theta - kHalfPi;
      for (const auto& [end, e] : {std::pair<C3dPoint, double>{b, e1}, std::pair<C3dPoint, double>{c, e2}}) {
        // Written as a negation so that a length that is not a number is skipped as well.
        if (!(std::fabs(e) > kShortestExtension)) continue;
        const C3dPoint far = Along(end, down, e);
        // The overshoot passes the dimension line on the side away from the definition point: a
        // length of 18 and a leader of 2 make a line of 20.
        const C3dPoint to = (flags & DIM_EXT_OVERSHOOT) ? Along(end, down, e > 0 ? -leader : leader) : end;
        AddLine(far, to);
      }
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    // The fields and the pieces added before the failure stay in place.
    return 0;
  }
  return 1;
}

// ---- Radius and diameter ----------------------------------------------------------------

int CVelderDimension::LayoutRadial(int kind, const CVelderData* curve, C3dPoint* centre, C3dPoint* pick,
                                   C3dPoint* textPoint, double valueScale, double arrow, double leader,
                                   double standoff, double textOffset, int flags, int tolerance, C3dView* view,
                                   IVelderDocument* doc) {
  ClearGeometry();
  double radius = 0.0;
  // A null curve fails both casts and gives 0, as does a curve that is neither arc nor circle; by
  // then the old pieces are already cleared.
  if (const auto* arc = dynamic_cast<const CVelderArc*>(curve)) radius = arc->GetArc().radius;
  else if (const auto* circle = dynamic_cast<const CVelderCircle*>(curve)) radius = circle->GetRadius();
  else return 0;
  const double measured = kind == kDimRadius ? radius : 2 * radius;
  const C3dPoint& tp = *textPoint;

  const C3dLine radial(*centre, *pick);
  const C3dLine horizontal(tp, 0.0);
  C3dPoint d, h;
  const int crossings = radial.LntoCr(C3dArc(1, radius, *centre), &d, &h);
  if (crossings == 0) return 0;
  // A single crossing stands for both, so the choices below always have two points to compare.
  if (crossings == 1) h = d;
  if (kind == kDimRadius) {
    // A radius takes the crossing nearer to the pick. When that lies off the arc's span the
    // opposite one is tried, and if neither is on it there is no layout.
    if (h.Distance(*pick) < d.Distance(*pick)) std::swap(d, h);
    if (!curve->PointOnSpan(d)) {
      if (!curve->PointOnSpan(h)) return 0;
      d = h;
    }
    // From here on h is the centre for a radius and the far crossing for a diameter; d is the
    // point on the circle that the text belongs to.
    h = *centre;
  } else if (h.Distance(tp) < d.Distance(tp)) {
    std::swap(d, h);
  }

  C3dPoint b;
  // The leader bends at b, where the level of the text meets the radial line. When the two do not
  // meet, the text point itself serves.
  if (!horizontal.LntoLn(radial, &b)) b = tp;
  const double theta = h.Absang(d);

  TextSetup setup;
  PrepareText(setup, kind, flags, tolerance, measured * valueScale, view, doc);
  const double textWidth = setup.width;

  const bool noCentreLine = kind == kDimRadius && (flags & DIM_NO_CENTRE_LINE);
  auto sideAlignment = [&]() {
    // Text left of the bend is right-aligned and text right of it left-aligned, so it grows away
    // from the bend.
    const bool right = tp.x < b.x;
    if (flags & DIM_TEXT_INLINE) return right ? 6 : 4;
    return right ? 9 : 7;
  };
  double textAngle = 0.0;
  int alignment = 0;
  C3dPoint position;
  if (noCentreLine) {
    flags |= DIM_TEXT_OUTSIDE;
    alignment = sideAlignment();
    position = C3dPoint(tp.x, b.y, tp.z);
    // On the radial line, the direction from b to d either agrees with theta or is half a turn
    // off, so 1 radian separates the two. Half a turn means the bend lies beyond d, outside the
    // circle.
    if (AngleBetween(b.Absang(d), theta) > 1.0) flags |= DIM_ARROWS_OUTSIDE;
  } else {
    double room = 0;
    if (SameSide(b, theta, d, h)) {
      flags |= DIM_TEXT_OUTSIDE;
      alignment = sideAlignment();
      position = C3dPoint(tp.x, b.y, tp.z);
      room = 3 * arrow;
    } else {
      textAngle = d.Absang(h);
      // Text along the line is turned round when it would read upside down: 200° becomes 20°.
      if (textAngle > kHalfPi && textAngle <= 3 * kHalfPi) textAngle -= kPi;
      position = Midpoint(d, h);
      alignment = (flags & DIM_TEXT_INLINE) ? 5 : 8;
      room = 3 * arrow + textWidth;
    }
    // The room is compared with the measured length before valueScale, since arrows and text are
    // drawn sizes too.
    if (room >= measured) flags |= DIM_ARROWS_OUTSIDE;
  }

  m_nKind = kind;
  m_nFlags = static_cast<uint32_t>(flags);
  m_ptArrow1 = d;
  m_ptArrow2 = h;
  // The centre goes in the first definition point and the point on the circle in the second;
  // ExportXML relies on this order.
  m_ptDef1 = *centre;
  m_ptDef2 = d;
  m_ptText = position;
  m_fAngle = 0.0f;
  if (doc) SetScale(doc->GetValue(kValueDimScale));
  StoreSizes(arrow, leader, standoff, textOffset);

  if (!(flags & DIM_TEXT_INLINE)) position = Along(position, textAngle + kHalfPi, textOffset);
  PlaceTexts(setup, position, Tenths(textAngle), alignment, true, textAngle, view, doc);

  try {
    const bool inlineText = (flags & DIM_TEXT_INLINE) != 0;
    const bool textOutside = (flags & DIM_TEXT_OUTSIDE) != 0;
    const bool arrowsOutside = (flags & DIM_ARROWS_OUTSIDE) != 0;
    auto shoulder = [&]() {
      // The shoulder runs level from the bend to the text and, unless the text is inline, on
      // beneath it: 12 to the text and a width of 20 give 32.
      const double reach = (inlineText ? 0.0 : textWidth) + std::fabs(b.x - tp.x);
      AddLine(b, m_valueText.IsLeft() ? 0.0 : kPi, reach);
    };
    if (noCentreLine) {
      shoulder();
      AddLine(b, d);
      // The text sits on the shoulder itself.
      const C3dPoint at(tp.x, b.y, tp.z);
      // Read before the value text moves, because the second text must shift by the same amount to
      // keep its place beside it.
      const C3dPoint was = m_valueText.GetInsertionPoint();
      m_valueText.SetInsertionPoint(at);
      m_valueText.SetAngleTenths(0);
      if (setup.useSecond) {
        m_extraText.SetAngleTenths(0);
        m_extraText.SetInsertionPoint(m_extraText.GetInsertionPoint() + (at - was));
      }
      return 1;
    }
    if (textOutside || arrowsOutside) {
      if (textOutside) shoulder();
      // When the centre lies between d and the bend, the text is on the far side, so the line
      // starts at the centre; otherwise it runs outward from d.
      if (kind == kDimRadius && textOutside && C3dRect(d, b).Contains(h)) AddLine(h, h.Absang(b), h.Distance(b));
      else AddLine(d, theta, textOutside ? d.Distance(b) : 2 * arrow);
      // A diameter has a second arrow at h, which needs its own stub pointing away from d.
      if (kind == kDimDiameter && arrowsOutside) AddLine(h, theta + kPi, 2 * arrow);
    } else if (inlineText) {
      // Both pieces run inward and leave the text width open: 60 between the ends and a width of
      // 20 give 20 each.
      const double piece = (d.Distance(h) - textWidth) / 2;
      AddLine(d, theta + kPi, piece);
      AddLine(h, theta, piece);
    }
    if (!arrowsOutside && (!inlineText || textOutside)) AddLine(d, h);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
  return 1;
}
