// Drawing of the machine tool's moves in the document's view: rapid moves
// dashed, feed moves in the tool colour, the solid band of the cut, the
// animation with the tool outline travelling along the move, and the tool
// outline left at the end point.
#include <algorithm>
#include <climits>
#include <cmath>

#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "model/MachineTool.h"
#include "model/NcData.h"
#include "model/ToolLibrarySeams.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace {

constexpr double kHelixTolerance = 1e-5;
constexpr double kZMargin = 0.0001;
constexpr double kPrintPenWidth = 0.25;
constexpr COLORREF kToolBrush = 65535;           // yellow
constexpr COLORREF kAboveRangeColour = 14474460;  // light grey
constexpr int kMirrorFlag = C3dView::DRAW_MIRROR_Y;
// A step count beyond this cannot be shown in any useful time; it also
// keeps the count inside an int.
constexpr double kMaxSteps = 1e6;

// Gives at least one step. The negated test also catches a step that is NaN, and the limit is
// applied before the cast because converting too large a double to int is undefined. Length 10
// with step 3 gives 4 steps.
int StepCount(double length, double step) {
  if (!(step > 0.0) || !std::isfinite(length / step)) return 1;
  return static_cast<int>(std::min(length / step, kMaxSteps)) + 1;
}

C3dPoint Along(const C3dPoint& a, const C3dPoint& b, double t) {
  return C3dPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// Mirroring swaps the two senses of rotation; 0, which marks a straight line, stays 0.
int OtherDirection(int direction) { return direction == 1 ? 2 : direction == 2 ? 1 : direction; }

// Restores the view's pen, brush and raster mode when a drawing step ends.
class CPenScope {
 public:
  explicit CPenScope(C3dView& view) : m_view(view) {}
  ~CPenScope() {
    if (m_bRop) m_view.SetROP2(m_nRop);
    if (m_pPen) m_view.SelectPen(m_pPen);
    if (m_pBrush) m_view.SelectBrush(m_pBrush);
  }
  CPenScope(const CPenScope&) = delete;
  CPenScope& operator=(const CPenScope&) = delete;

  void LinePen(const CLineType* lineType, double width, COLORREF colour) {
    CPen* previous = m_view.SetLinePen(lineType, width, colour);
    // Only the pen found at the first change is remembered, so several changes within one scope
    // still end with the view's original pen. Brush and raster mode follow the same rule.
    if (!m_pPen) m_pPen = previous;
  }
  void Brush(COLORREF colour) {
    CBrush* previous = m_view.SetBrush(colour);
    if (!m_pBrush) m_pBrush = previous;
  }
  void Rop(int mode) {
    const int previous = m_view.SetROP2(mode);
    if (!m_bRop) {
      m_nRop = previous;
      m_bRop = true;
    }
  }

 private:
  C3dView& m_view;
  CPen* m_pPen = nullptr;
  CBrush* m_pBrush = nullptr;
  int m_nRop = 0;
  // Tells whether a mode was saved, as no value of m_nRop itself is set aside to mean none.
  bool m_bRop = false;
};

void DrawLineOrArc(C3dView& view, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction) {
  // Direction 0 means a straight line, and centre is then ignored.
  if (direction == 0) {
    view.DrawEntity(C3dLine(start, end), 0);
    return;
  }
  const bool helical = std::fabs(start.z - end.z) > kHelixTolerance;
  view.DrawEntity(C3dArc(direction, start, centre, end), helical ? C3dView::DRAW_HELIX : 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Moves

int CMachineTool::ToDisplay(C3dPoint& start, C3dPoint& centre, C3dPoint& end, int direction) const {
  // The front turret works below the axis: its moves are drawn mirrored.
  if (nTurret == 2) {
    start.y = -start.y;
    centre.y = -centre.y;
    end.y = -end.y;
    direction = OtherDirection(direction);
  }
  if (nMachineType == MACHINE_LATHE) {
    // Added after the mirroring, so the offset itself is not mirrored. DrawTool takes the same
    // offset off again before it draws the outline.
    const C3dPoint offset = LoadedToolOffset();
    start += offset;
    centre += offset;
    end += offset;
  }
  return direction;
}

void CMachineTool::DrawMove(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction,
                            int rapid, BOOL thread) {
  if (!pView) return;
  // A hidden or viewless move is still timed and still advances the position, because TrackMove
  // does that whatever happens here.
  if (rapid && !g_DrawRapidMoves) return;
  if (IsPrinting()) {
    DrawMoveSimple(start, centre, end, direction, rapid);
    return;
  }

  C3dPoint s = start, c = centre, e = end;
  const int dir = ToDisplay(s, c, e, direction);
  // ShowPosition gets y times this sign during the animation, so a point drawn at -20 is reported
  // as 20. Each way out below has to set the sign back to 1.
  if (nTurret == 2) nDisplaySign = -1;

  const int mode = (nDisplayOptions & DISPLAY_ANIMATE) ? R2_XORPEN : R2_COPYPEN;
  if (nDisplayOptions & DISPLAY_ANIMATE) {
    const int done = dir == 0 ? AnimateLine(s, e, rapid) : AnimateArc(s, c, e, dir);
    // The user cancelled: the finished path and the outline are left out.
    if (!done) {
      nDisplaySign = 1;
      return;
    }
  }

  if (!(nDisplayOptions & DISPLAY_SOLID_CUT))
    DrawPath(s, c, e, dir, rapid);
  else if (nMachineType == MACHINE_MILL)
    DrawMillSweep(s, c, e, dir, rapid);
  else
    DrawLatheSweep(s, c, e, dir, rapid, thread);

  // The animation has left the outline at the end point in XOR, where the
  // next move's first step erases it; drawing it once more here would
  // erase it now and leave a ghost outline behind after that first step.
  if (!(nDisplayOptions & (DISPLAY_NO_TOOL_OUTLINE | DISPLAY_ANIMATE))) {
    if (nDisplayOptions & DISPLAY_SOLID_CUT) {
      // First wipes the area under the tool in the background colour, then puts the outline on top
      // in XOR so that the next move can remove it.
      DrawTool(e, R2_COPYPEN, TRUE, FALSE);
      DrawTool(e, R2_XORPEN, FALSE, FALSE);
    } else {
      DrawTool(e, mode, FALSE, FALSE);
    }
  }
  nDisplaySign = 1;
}

void CMachineTool::DrawPath(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction,
                            int rapid) {
  CPenScope pens(*pView);
  if (rapid)
    pens.LinePen(&ltRapid, 0.0, colRapid);
  else
    pens.LinePen(nullptr, 0.0, colTool);
  pens.Rop(R2_COPYPEN);
  DrawLineOrArc(*pView, start, centre, end, direction);
}

void CMachineTool::DrawMoveSimple(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                                  int direction, int rapid) {
  if (!pView) return;
  C3dPoint s = start, c = centre, e = end;
  const int dir = ToDisplay(s, c, e, direction);
  CPenScope pens(*pView);
  // Colour is dropped for paper, so the line type alone tells a rapid move from a feed move.
  pens.LinePen(rapid ? &ltRapid : nullptr, kPrintPenWidth, RGB(0, 0, 0));
  pens.Rop(R2_COPYPEN);
  DrawLineOrArc(*pView, s, c, e, dir);
}

// ---------------------------------------------------------------------------
// The tool outline

void CMachineTool::DrawTool(const C3dPoint& point, int mode, BOOL erase, BOOL mirror) {
  if (!pView) return;
  const bool printing = IsPrinting();
  // XOR serves to take an outline away again, which has no use on paper.
  if (printing && mode == R2_XORPEN) return;
  const CDefinedTool* tool = LoadedTool();
  const CToolDisplaySeam* seam = GetToolDisplaySeam();
  if (!tool || !seam) return;
  // bSolidCut is set by DrawMillSweep when the view looks along plane 1; there the outline would
  // lie on top of the cut band.
  if (bSolidCut && (nDisplayOptions & DISPLAY_SOLID_CUT)) return;

  const COLORREF background = CScreenStyle::GetColor(SCREEN_BACKGROUND);
  COLORREF pen = erase ? background : CScreenStyle::GetColor(SCREEN_TOOLS);
  COLORREF brush = erase ? background : kToolBrush;
  if (mode == R2_XORPEN) {
    // Mixing in the background makes the outline appear in its own colour and vanish when drawn
    // twice. On white 0xFFFFFF a pen of 0x0000FF becomes 0xFFFF00; the first pass shows 0x0000FF
    // and the second gives white again.
    pen ^= background;
    brush ^= background;
  }

  C3dPoint p = point;
  if (nMachineType == MACHINE_LATHE) {
    const C3dPoint offset = LoadedToolOffset();
    p -= offset;
  }
  int flags = nDisplayOptions;
  if (mirror) {
    p.y = -p.y;
    flags += kMirrorFlag;
  }

  CPenScope pens(*pView);
  pens.LinePen(nullptr, printing ? kPrintPenWidth : 0.0, pen);
  pens.Brush(brush);
  pens.Rop(mode);
  seam->Draw(*tool, *pView, p, flags);
}

// ---------------------------------------------------------------------------
// Animation

double CMachineTool::AnimationStep(int rapid) const {
  C3dPoint low, high;
  // Uses pView without a test, so callers check it first.
  pView->GetWorldExtents(low, high);
  const double diagonal = low.DistanceXYZ(high) * pView->GetScale() * g_AnimationFeedScale;
  // A rapid move normally goes in a single step.
  return rapid ? diagonal * 10.0 : diagonal * 0.001 * (g_AnimationSpeed + 4);
}

// Expects an XOR outline already standing at start and leaves one at the last point reached.
// pointAt is asked for steps 1 to n and has to return the end of the move for n. The result is 0
// after a cancel and 1 otherwise.
template <class PointAt, class DrawPiece>
int CMachineTool::AnimateSteps(int n, const C3dPoint& start, PointAt pointAt, DrawPiece drawPiece) {
  C3dPoint previous = start;
  for (int i = 1; i <= n; ++i) {
    // Drawing the same outline a second time in XOR removes it, so this must use exactly the point
    // and mode of the previous step.
    DrawTool(previous, R2_XORPEN, FALSE, FALSE);
    const C3dPoint current = pointAt(i);
    if (nDisplayOptions & DISPLAY_ANIMATE) {
      DrawTool(current, R2_XORPEN, FALSE, FALSE);
      drawPiece(previous, current);
    } else {
      // The passing tool wipes the drawn stock on both sides of the axis.
      DrawTool(current, R2_COPYPEN, TRUE, FALSE);
      DrawTool(current, R2_COPYPEN, TRUE, TRUE);
      DrawTool(current, R2_XORPEN, FALSE, FALSE);
    }
    ShowPosition(current.x, current.y * nDisplaySign, current.z);
    AnimationWait(g_AnimationTicks);
    if (CheckCancel()) return 0;
    previous = current;
  }
  return 1;
}

int CMachineTool::AnimateLine(const C3dPoint& start, const C3dPoint& end, int rapid) {
  if (!pView) return 1;
  const double length = start.DistanceXYZ(end);
  const int n = StepCount(length, AnimationStep(rapid));
  return AnimateSteps(
      n, start,
      [&](int i) { return length == 0.0 ? end : Along(start, end, static_cast<double>(i) / n); },
      [&](const C3dPoint& from, const C3dPoint& to) { DrawPath(from, to, to, 0, rapid); });
}

int CMachineTool::AnimateArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction) {
  if (!pView) return 1;
  const C3dArc arc(direction, start, centre, end);
  const double length = arc.SpanLength();
  const int n = StepCount(length, AnimationStep(0));
  return AnimateSteps(
      n, start,
      [&](int i) {
        // The last step takes the given end point itself, so rounding in PointAt cannot leave the
        // tool slightly beside it.
        if (length == 0.0 || i == n) return end;
        const double t = static_cast<double>(i) / n;
        C3dPoint p = arc.PointAt(t);
        // Height changes evenly along the arc: from 0 down to -4, a quarter of the way is at -1.
        p.z = start.z + (end.z - start.z) * t;
        return p;
      },
      [&](const C3dPoint& from, const C3dPoint& to) { DrawPath(from, centre, to, direction, 0); });
}

int CMachineTool::AnimateThread(const C3dPoint& start, const C3dPoint& end) {
  // A negative pitch would never reach the end of the move.
  const double pitch = std::fabs(dblFeedPerRev);
  if (pitch == 0.0) return AnimateLine(start, end, 0);
  const double dx = std::fabs(end.x - start.x);
  // Counts along X alone. When dx is 0 the count is 0 and the loop, which divides by dx, does not
  // run.
  const double pitches = std::min(dx / pitch, kMaxSteps);

  C3dPoint previous = start;
  C3dPoint current = start;
  for (int i = 0; i < pitches; ++i) {
    DrawTool(previous, R2_XORPEN, FALSE, FALSE);
    // With dx 10 and pitch 4 the count is 2.5, so the tool stops at 0, 0.4 and 0.8 of the move.
    // The mirrored wipe on the far side comes half a pitch later, at 0.2 and 0.6; the third would
    // be at 1.0 and is skipped.
    current = Along(start, end, i * pitch / dx);
    current.z = 0.0;
    DrawTool(current, R2_COPYPEN, TRUE, FALSE);
    DrawTool(current, R2_XORPEN, FALSE, FALSE);
    const double half = (i + 0.5) * pitch / dx;
    if (half < 1.0) {
      C3dPoint other = Along(start, end, half);
      other.z = 0.0;
      DrawTool(other, R2_COPYPEN, TRUE, TRUE);
    }
    ShowPosition(current.x, current.y * nDisplaySign, current.z);
    AnimationWait(2 * g_AnimationTicks);
    if (CheckCancel()) return 0;
    previous = current;
  }
  // Removes the outline of the last stop, or the one at start if the loop did not run, before the
  // tool is put at the end point.
  DrawTool(current, R2_XORPEN, FALSE, FALSE);
  if (!(nDisplayOptions & DISPLAY_ANIMATE)) DrawTool(end, R2_COPYPEN, TRUE, FALSE);
  DrawTool(end, R2_XORPEN, FALSE, FALSE);
  return 1;
}

// ---------------------------------------------------------------------------
// Solid rendering

void CMachineTool::DrawLatheSweep(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction,
                                  int rapid, BOOL thread) {
  if (direction != 0)
    AnimateArc(start, centre, end, direction);
  else if (thread)
    AnimateThread(start, end);
  else
    AnimateLine(start, end, rapid);
}

// Returns 0 when there is nothing to draw, 1 when the whole move is below the surface, 2 when
// start was moved to the surface and 3 when end was. The points are changed in place.
int CMachineTool::ClipToZLevel(int options, int toolType, int viewPlane, int rapid, double zsurf, double lead,
                               C3dPoint& start, const C3dPoint& centre, C3dPoint& end, int direction) const {
  if (rapid || !(options & DISPLAY_SOLID_CUT)) return 0;
  if (viewPlane == 2 || viewPlane == 3) return 0;
  if (bSolidCut && viewPlane != 1) return 0;
  // The margin lets a move that runs exactly at zsurf count as cutting.
  const double level = zsurf + kZMargin;
  const bool startAbove = start.z >= level;
  const bool endAbove = end.z >= level;
  if (startAbove && endAbove) return 0;
  // Also keeps equal heights away from the division below.
  if (start.z == end.z || (!startAbove && !endAbove)) return 1;

  // With the surface at 0, a start at 5 and an end at -5, t is 0.5, and the cut begins halfway
  // along the move.
  const double t = (zsurf - start.z) / (end.z - start.z);
  const C3dPoint crossing(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, zsurf);
  if (startAbove) {
    start = crossing;
    return 2;
  }
  end = crossing;
  return 3;
}

// start and end are taken by value because the clipping moves them.
void CMachineTool::DrawMillSweep(C3dPoint start, const C3dPoint& centre, C3dPoint end, int direction, int rapid) {
  if (!pView || !LoadedTool()) return;
  const int plane = pView->GetViewPlane();
  // Has to be set before ClipToZLevel, which reads it, and it stays set for later calls of
  // DrawTool.
  bSolidCut = plane == 1 ? 1 : 0;
  const CToolShape tool = LoadedToolShape();
  // The sweep clips rapid and feed moves alike.
  const int code = ClipToZLevel(nDisplayOptions, tool.type, plane, 0, dblZsurf, tool.lead, start, centre, end,
                                direction);
  if (code == 0) return;

  CPenScope pens(*pView);
  pens.Rop(R2_COPYPEN);
  if (plane == 1) {
    const COLORREF colour = DepthColour(std::min(start.z, end.z));
    if (colour == kHiddenDepth) return;
    // Seen along the tool, one stroke as wide as the cut stands for the swept band.
    pens.LinePen(nullptr, CutWidthAtHeight(dblZsurf, end.z, tool), colour);
    DrawLineOrArc(*pView, start, centre, end, direction);
    return;
  }

  pens.LinePen(nullptr, 0.0, colTool);
  const double half = tool.diameter * 0.5;
  // The circle marks the place where the tool enters or leaves the material.
  if (code == 2) pView->DrawCircle(start, half);
  if (code == 3) pView->DrawCircle(end, half);
  if (direction == 0) {
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    // A straight plunge has no sideways direction to build the edges from; a circle drawn above is
    // all that shows it.
    if (length == 0.0) return;
    // At right angles to the move and as long as the tool radius: going from (0, 0) to (10, 0)
    // with diameter 6 it is (0, 3), which gives edges at y = 3 and y = -3.
    const C3dPoint side(-(end.y - start.y) / length * half, (end.x - start.x) / length * half, 0.0);
    pView->DrawLine(start + side, end + side);
    pView->DrawLine(start - side, end - side);
    return;
  }
  const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
  if (radius == 0.0) return;
  auto scaled = [&](const C3dPoint& p, double r) {
    // Moves a point along its ray from the centre to radius r. A path of radius 20 and a tool
    // radius of 3 give edges at 23 and 17.
    const double f = r / radius;
    return C3dPoint(centre.x + (p.x - centre.x) * f, centre.y + (p.y - centre.y) * f, p.z);
  };
  const bool helical = std::fabs(start.z - end.z) > kHelixTolerance;
  const int flags = helical ? C3dView::DRAW_HELIX : 0;
  pView->DrawEntity(C3dArc(direction, scaled(start, radius + half), centre, scaled(end, radius + half)), flags);
  // A tool that reaches the centre leaves no inner edge.
  if (half < radius)
    pView->DrawEntity(C3dArc(direction, scaled(start, radius - half), centre, scaled(end, radius - half)), flags);
}

double CMachineTool::CutWidthAtHeight(double top, double bottom, const CToolShape& tool) {
  if (bottom > top) return 0.0;
  const double d = top - bottom;
  switch (tool.type) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
      // The width grows evenly over the tip: diameter 10 and lead 4 give 5 at depth 2. Testing d
      // >= lead first also means that a lead of 0 never gets to the division.
      return d >= tool.lead ? tool.diameter : tool.diameter * d / tool.lead;
    case 1: {
      // The chord of the ball at depth d: twice its half-width, so that the
      // band grows without a jump to the full diameter at d = r.
      const double r = tool.diameter * 0.5;
      // For diameter 10 at depth 2 this is 2 * sqrt(25 - 9) = 8.
      return d < r ? 2.0 * std::sqrt(r * r - (r - d) * (r - d)) : tool.diameter;
    }
    default:
      return tool.diameter;
  }
}

COLORREF CMachineTool::DepthColour(double z) const {
  if (dblZmax < dblZmin) return colTool;
  if (z > dblZsurf + 0.001) return kHiddenDepth;
  if (z > dblZmax) return kAboveRangeColour;
  const double range = (dblZmax - dblZmin) * 1.1;
  // Deeper cuts come nearer to the full tool colour. With a recorded range of -10 to 0 and the
  // surface at 0, the range widens to 11: a depth of 4.5 gives f = 0.5 and a depth of 10 gives f =
  // 1.
  double f = range == 0.0 ? 0.1 : 1.0 - (dblZsurf - dblDepth - dblZmin) / range;
  // A level outside the recorded range would carry into the next channel.
  f = std::clamp(f, 0.0, 1.0);
  // Blends from white at f = 0 to the tool colour at f = 1; a channel of 0 at f = 0.5 becomes 128.
  auto channel = [f](int c) { return 255 - static_cast<int>((255 - c) * f); };
  return RGB(channel(GetRValue(colTool)), channel(GetGValue(colTool)), channel(GetBValue(colTool)));
}

void CMachineTool::DrawRect(const C3dRect& rect, COLORREF colour, int side, BOOL flag) {
  if (!pView || IsPrinting()) return;
  C3dRect r = rect;
  if (side == 1 || side == -1) {
    const double cy = r.Centroid().y;
    // Without flag, side 1 puts the rectangle below the axis and side -1 above it; flag swaps the
    // two. A rectangle already on the wanted side, or centred on the axis, is not moved.
    const bool mirror = ((flag && side == -1) || (!flag && side == 1)) ? cy > 0.0 : cy < 0.0;
    if (mirror) {
      // Negating swaps the ends, so low is saved first: 10 to 20 becomes -20 to -10, and low stays
      // the smaller one.
      const double low = r.low.y;
      r.low.y = -r.high.y;
      r.high.y = -low;
    }
  }
  CPenScope pens(*pView);
  pens.LinePen(nullptr, 0.0, colour);
  pens.Rop(R2_COPYPEN);
  for (int i = 0; i < 4; ++i) {
    const C3dLine line = r.GetLine(i);
    pView->DrawLine(line.start, line.end);
  }
}
