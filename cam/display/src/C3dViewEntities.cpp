// Drawing of the geometry library's entities: plain, at a given Z, as spans
// of a machining geometry with their Z levels and labels, and direction
// arrows.
#include <cmath>
#include <memory>

#include "display/C3dView.h"
#include "display/CArrow.h"
#include "display/ScreenStyle.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/GeomConst.h"

namespace {

// The point comes in by value, so the caller's entity keeps its own Z. MirrorY and Mapped work on
// copies in the same way.
C3dPoint AtZ(C3dPoint p, double z) {
  p.z = z;
  return p;
}

C3dPoint MirrorY(C3dPoint p) {
  p.y = -p.y;
  return p;
}

C3dPoint Mapped(C3dPoint p, int plane) {
  p.Map(plane);
  return p;
}

int OtherDirection(int dir) { return dir == quadrel::kArcCW ? quadrel::kArcCCW : quadrel::kArcCW; }

// The point that a span's labels are drawn at.
C3dPoint LabelPoint(const C3dBase& entity) {
  if (entity.Identify() == quadrel::kSpanBezier) {
    C3dPoint p;
    double tangent = 0;
    static_cast<const C3dBezier&>(entity).GetMidPointTangent(p, tangent);
    return p;
  }
  if (entity.Identify() == quadrel::kSpanPoint) return static_cast<const C3dPoint&>(entity);
  return entity.MidPoint();
}

}  // namespace

// Draws the entity or, with DRAW_ARROWS, its direction arrow in place of it, so showing both takes
// two calls. A point has no arrow, and kinds not listed draw nothing.
void C3dView::DrawEntity(const C3dBase& entity, int flags) {
  const bool arrows = (flags & DRAW_ARROWS) != 0;
  const bool mirror = (flags & DRAW_MIRROR_Y) != 0;
  const bool reverse = (flags & DRAW_REVERSE_ARROW) != 0;
  switch (entity.Identify()) {
    case quadrel::kSpanPoint: {
      if (arrows) return;
      const auto& p = static_cast<const C3dPoint&>(entity);
      // Each arm is 6 pixels turned into world units, so the cross stays 12 pixels across at any
      // zoom.
      const double h = PixelsToWorld(6);
      DrawLine(p - C3dPoint(h, 0, 0), p + C3dPoint(h, 0, 0));
      DrawLine(p - C3dPoint(0, h, 0), p + C3dPoint(0, h, 0));
      return;
    }
    case quadrel::kSpanLine: {
      const auto& line = static_cast<const C3dLine&>(entity);
      if (arrows) {
        // The arrow sits on the entity's own points, not the mirrored ones.
        const double angle = line.GetStartAngle() + (reverse ? 0.0 : quadrel::kPi);
        // CArrow lays its barbs from the tip in the direction of the angle, so the angle has to
        // point backwards. A line along +x has angle 0; adding pi puts the barbs on the -x side
        // and the arrow points along +x. Reversed, the pi is left out.
        DrawArrowAt(line.MidPoint(), angle, line.SpanLength(), flags);
        return;
      }
      DrawLine(mirror ? MirrorY(line.start) : line.start, mirror ? MirrorY(line.end) : line.end);
      return;
    }
    case quadrel::kSpanArc: {
      const auto& arc = static_cast<const C3dArc&>(entity);
      // A reflection in Y turns the sense of rotation round. With the old direction the mirrored
      // end points would bound the other part of the circle.
      int dir = mirror ? OtherDirection(arc.dir) : arc.dir;
      if (arrows) {
        if (reverse) dir = OtherDirection(dir);
        const C3dPoint mid = arc.MidPoint();
        // The radius through the midpoint, turned by a quarter, gives the tangent against the
        // travel. With the midpoint to the right of the centre the radius is at 0 and
        // counter-clockwise travel goes up, so -pi/2 sends the barbs down, behind the tip.
        const double angle =
            arc.centre.Absang(mid) + (dir == quadrel::kArcCCW ? -quadrel::kHalfPi : quadrel::kHalfPi);
        DrawArrowAt(mid, angle, arc.SpanLength(), flags);
        return;
      }
      const C3dPoint s = mirror ? MirrorY(arc.start) : arc.start;
      const C3dPoint c = mirror ? MirrorY(arc.centre) : arc.centre;
      const C3dPoint e = mirror ? MirrorY(arc.end) : arc.end;
      if (flags & DRAW_HELIX) {
        DrawHelixArc(s, c, e, dir);
      } else {
        DrawArc(s, c, e, dir);
      }
      return;
    }
    case quadrel::kSpanBezier: {
      const auto& bez = static_cast<const C3dBezier&>(entity);
      if (arrows) {
        C3dPoint p;
        double tangent = 0;
        bez.GetMidPointTangent(p, tangent);
        DrawArrowAt(p, tangent + (reverse ? 0.0 : quadrel::kPi), bez.SpanLength(), flags);
        return;
      }
      DrawBezier(bez.start, bez.ctrl1, bez.ctrl2, bez.end);
      return;
    }
    default: return;
  }
}

// Flattens a private copy to z and hands it to DrawEntity with the same flags, so the caller's
// entity is untouched. The copy is freed on return. If there is no copy, or the kind is not
// listed, nothing is drawn.
void C3dView::DrawEntityAtZ(const C3dBase& entity, int flags, double z) {
  std::unique_ptr<C3dBase> copy(entity.CreateCopy());
  if (!copy) return;
  switch (copy->Identify()) {
    case quadrel::kSpanPoint: static_cast<C3dPoint&>(*copy).z = z; break;
    case quadrel::kSpanLine: {
      auto& line = static_cast<C3dLine&>(*copy);
      line.start.z = line.end.z = z;
      break;
    }
    case quadrel::kSpanArc: {
      auto& arc = static_cast<C3dArc&>(*copy);
      // The centre moves with the ends so that the arc lies flat in its level. With DRAW_HELIX
      // there is then no rise from start to end.
      arc.start.z = arc.centre.z = arc.end.z = z;
      break;
    }
    case quadrel::kSpanBezier: {
      auto& bez = static_cast<C3dBezier&>(*copy);
      bez.start.z = bez.ctrl1.z = bez.ctrl2.z = bez.end.z = z;
      break;
    }
    default: return;
  }
  DrawEntity(*copy, flags);
}

void C3dView::DrawArrowAt(const C3dPoint& tip, double angle, double length, int flags) {
  // Spans shorter than 40 pixels on the screen get no arrow. Both this limit and the head size are
  // in pixels, so zooming in brings out more arrows without making them bigger.
  if (WorldToDevicePixels(length) < 40) return;
  const double L = PixelsToWorld(12);
  const CArrow arrow(tip, L, L / 2, angle, CArrow::ARROW_TRIANGLE);
  arrow.Draw(*this, (flags & DRAW_IN_PLANE) ? m_nViewPlane : 0);
}

// ---------------------------------------------------------------------------
// Spans

void C3dView::DrawSpan(const C3dBase& entity, int flags, double topZ, double bottomZ, int segment,
                       const CString& name) {
  // DRAW_MILLING wins if both machining flags are set. With neither, nothing is drawn, labels
  // included.
  const bool milling = (flags & DRAW_MILLING) != 0;
  if (!milling && !(flags & DRAW_TURNING)) return;
  const int kind = entity.Identify();
  // The in-plane branch below casts whatever is not a point, line or Bézier to an arc, so other
  // kinds have to be turned away here.
  if (kind != quadrel::kSpanPoint && kind != quadrel::kSpanLine && kind != quadrel::kSpanArc && kind != quadrel::kSpanBezier) return;
  double zLabel = (flags & DRAW_TOP) ? topZ : bottomZ;
  int labelPlane = 0;
  if (milling) {
    if ((flags & DRAW_IN_PLANE) && kind != quadrel::kSpanPoint) {
      // Lines and Béziers set into the view plane carry no labels.
      if (kind == quadrel::kSpanLine) {
        const auto& line = static_cast<const C3dLine&>(entity);
        DrawLine(Mapped(line.start, m_nViewPlane), Mapped(line.end, m_nViewPlane));
        return;
      }
      if (kind == quadrel::kSpanBezier) {
        const auto& bez = static_cast<const C3dBezier&>(entity);
        DrawBezier(Mapped(bez.start, m_nViewPlane), Mapped(bez.ctrl1, m_nViewPlane),
                   Mapped(bez.ctrl2, m_nViewPlane), Mapped(bez.end, m_nViewPlane));
        return;
      }
      const auto& arc = static_cast<const C3dArc&>(entity);
      DrawArc(Mapped(arc.start, m_nViewPlane), Mapped(arc.centre, m_nViewPlane),
              Mapped(arc.end, m_nViewPlane), arc.dir);
      labelPlane = m_nViewPlane;
    } else {
      DrawSpanMilling(entity, flags, topZ, bottomZ);
    }
  } else {
    if (flags & DRAW_IN_PLANE) zLabel = 0;
    DrawSpanTurning(entity, flags, topZ, bottomZ);
  }
  DrawSpanLabels(entity, flags, zLabel, segment, name, labelPlane);
}

void C3dView::DrawSpanMilling(const C3dBase& entity, int flags, double topZ, double bottomZ) {
  const bool top = (flags & DRAW_TOP) != 0;
  const bool bottom = (flags & DRAW_BOTTOM) != 0;
  // The verticals run the full height even if one level alone is drawn. With topZ 0, bottomZ -10
  // and DRAW_TOP, a line gives one stroke at 0 and two verticals down to -10. With neither flag
  // nothing appears.
  auto connect = [&](const C3dPoint& p) {
    if (top || bottom) DrawLine(AtZ(p, bottomZ), AtZ(p, topZ));
  };
  switch (entity.Identify()) {
    case quadrel::kSpanPoint: {
      const auto& p = static_cast<const C3dPoint&>(entity);
      if (top) DrawCross(AtZ(p, topZ));
      if (bottom) DrawCross(AtZ(p, bottomZ));
      connect(p);
      break;
    }
    case quadrel::kSpanLine: {
      const auto& line = static_cast<const C3dLine&>(entity);
      if (top) DrawLine(AtZ(line.start, topZ), AtZ(line.end, topZ));
      if (bottom) DrawLine(AtZ(line.start, bottomZ), AtZ(line.end, bottomZ));
      connect(line.start);
      connect(line.end);
      break;
    }
    case quadrel::kSpanArc: {
      const auto& arc = static_cast<const C3dArc&>(entity);
      if (top) DrawArc(AtZ(arc.start, topZ), AtZ(arc.centre, topZ), AtZ(arc.end, topZ), arc.dir);
      if (bottom) {
        DrawArc(AtZ(arc.start, bottomZ), AtZ(arc.centre, bottomZ), AtZ(arc.end, bottomZ), arc.dir);
      }
      connect(arc.start);
      connect(arc.end);
      break;
    }
    case quadrel::kSpanBezier: {
      const auto& bez = static_cast<const C3dBezier&>(entity);
      auto curve = [&](double z) {
        DrawBezier(AtZ(bez.start, z), AtZ(bez.ctrl1, z), AtZ(bez.ctrl2, z), AtZ(bez.end, z));
      };
      if (top) curve(topZ);
      if (bottom) curve(bottomZ);
      connect(bez.start);
      connect(bez.end);
      break;
    }
    default: break;
  }
}

// In the view plane the profile is drawn at its own Z together with its mirror image in Y. The two
// Z levels matter just for what goes on to DrawSpanMilling: points, and spans without
// DRAW_IN_PLANE.
void C3dView::DrawSpanTurning(const C3dBase& entity, int flags, double topZ, double bottomZ) {
  const int kind = entity.Identify();
  if (!(flags & DRAW_IN_PLANE) || kind == quadrel::kSpanPoint) {
    DrawSpanMilling(entity, flags, topZ, bottomZ);
    return;
  }
  const bool closing = (flags & DRAW_CLOSING_LINES) != 0;
  switch (kind) {
    case quadrel::kSpanLine: {
      const auto& line = static_cast<const C3dLine&>(entity);
      const C3dPoint ms = MirrorY(line.start);
      const C3dPoint me = MirrorY(line.end);
      DrawLine(line.start, line.end);
      DrawLine(ms, me);
      // If start and end share the same x, the closing lines would lie along the line itself: for
      // (5,2) to (5,8) they would run on x = 5 from -2 to 2 and from -8 to 8. Up to one pixel of
      // difference they are left out.
      if (closing && WorldToDevicePixels(std::abs(line.end.x - line.start.x)) > 1) {
        const COLORREF color = GetPenColor();
        CPen* previous = SetPen(PS_SOLID, 0, color ^ 0xFFA0A0);
        DrawLine(ms, line.start);
        DrawLine(me, line.end);
        // The contour is drawn again so that its own colour stays on top where the closing lines
        // meet it. SelectPen below needs the pen from the first SetPen, which is the caller's, not
        // the one this call returns.
        SetPen(PS_SOLID, 0, color);
        DrawLine(line.start, line.end);
        DrawLine(ms, me);
        SelectPen(previous);
      }
      break;
    }
    case quadrel::kSpanArc: {
      const auto& arc = static_cast<const C3dArc&>(entity);
      const C3dPoint ms = MirrorY(arc.start);
      const C3dPoint me = MirrorY(arc.end);
      DrawArc(arc.start, arc.centre, arc.end, arc.dir);
      DrawArc(ms, MirrorY(arc.centre), me, OtherDirection(arc.dir));
      if (closing) {
        CPen* previous = SetPen(PS_SOLID, 0, GetPenColor() ^ 0xFFA0A0);
        DrawLine(ms, arc.start);
        DrawLine(arc.end, me);
        SelectPen(previous);
      }
      break;
    }
    case quadrel::kSpanBezier: {
      const auto& bez = static_cast<const C3dBezier&>(entity);
      const C3dPoint ms = MirrorY(bez.start);
      const C3dPoint me = MirrorY(bez.end);
      DrawBezier(bez.start, bez.ctrl1, bez.ctrl2, bez.end);
      // Reflecting the four defining points reflects the whole curve, so unlike the arc there is
      // no direction to change.
      DrawBezier(ms, MirrorY(bez.ctrl1), MirrorY(bez.ctrl2), me);
      if (closing) {
        CPen* previous = SetPen(PS_SOLID, 0, GetPenColor() ^ 0xC8C8C8);
        DrawLine(ms, bez.start);
        DrawLine(bez.end, me);
        SelectPen(previous);
      }
      break;
    }
    default: break;
  }
}

void C3dView::DrawSpanLabels(const C3dBase& entity, int flags, double zLabel, int segment,
                             const CString& name, int plane) {
  const bool numbers = (flags & DRAW_NUMBERS) != 0;
  const bool showName = (flags & DRAW_NAME) && segment == 1;
  if (!numbers && !showName) return;
  const int kind = entity.Identify();
  // A point keeps its own Z; the others are labelled at the Z level.
  C3dPoint at = LabelPoint(entity);
  if (kind != quadrel::kSpanPoint) at.z = zLabel;
  if (plane) at.Map(plane);
  const LOGFONT& font = CScreenStyle::GetFont();
  if (numbers) {
    // The number is left-aligned and the name right-aligned at the same point, so they stand on
    // either side of it. RestoreFont must come between the two selections, because the view holds
    // one set of saved text settings.
    CFont* previous = SelectPointFont(font, CScreenStyle::GetColor(SCREEN_SEGMENT_NUMBERS), TA_LEFT);
    DrawText(at, CString::Formatted("%d", segment), true);
    RestoreFont(previous);
    if (kind != quadrel::kSpanPoint) {
      const COLORREF marker = CScreenStyle::GetColor(SCREEN_MARKERS);
      auto place = [&](const C3dPoint& p) {
        C3dPoint q = AtZ(p, zLabel);
        if (plane) q.Map(plane);
        return q;
      };
      // A numbered span boxes its end, and the first one its start as well. Three joined segments
      // thus get four boxes, with the inner joints boxed once.
      if (segment == 1) DrawPointBox(place(entity.GetStartPoint()), marker, 4);
      DrawPointBox(place(entity.GetEndPoint()), marker, 4);
    }
  }
  if (showName) {
    CFont* previous = SelectPointFont(font, CScreenStyle::GetColor(SCREEN_SEGMENT_NAMES), TA_RIGHT);
    DrawText(at, name, true);
    RestoreFont(previous);
  }
}
