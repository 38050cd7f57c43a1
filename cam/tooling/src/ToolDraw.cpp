// The outline of a tool in a view: a turning tool's holder and filled tip,
// a milling tool as its circle in the plan view and as its drawings or its
// symbolic form in the other views, and a milling tool driven on a lathe.
// Points of the drawings are tool coordinates placed at the position by
// the view; the tool's drawings are never changed.
#include "tooling/Tool.h"

#include "display/C3dView.h"
#include "model/MachineCodes.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"

namespace {

constexpr int kCW = 1;
constexpr int kCCW = 2;
// Spans that rise less than this along the tool axis are its flat faces.
constexpr double kMinRise = 0.01;

void DrawSpans(C3dView& view, const CGeometry& drawing, int flags) {
  for (POSITION pos = drawing.GetHeadPosition(); pos;) view.DrawEntity(*drawing.GetNext(pos), flags);
}

// The tip as a filled path; fillOnly leaves the outline to the caller.
void FillSpans(C3dView& view, const CGeometry& drawing, int flags, bool fillOnly) {
  view.BeginFill();
  DrawSpans(view, drawing, flags);
  view.EndFill();
  view.FillPath(fillOnly);
}

// A full circle seen as the cross section of the rotating tool.
void SectionCircle(C3dView& view, const C3dPoint& start, const C3dPoint& centre) {
  view.SetVerticalArcs(true);
  view.DrawArc(start, centre, start, kCW);
  view.SetVerticalArcs(false);
}

// The drawing's side spans and, through the end of every span, the half
// circle the rotating tool sweeps.
void DrawRevolved(C3dView& view, const CGeometry& drawing) {
  for (POSITION pos = drawing.GetHeadPosition(); pos;) {
    const C3dBase& span = *drawing.GetNext(pos);
    const C3dRect box = span.BoxSpan();
    if (box.high.y - box.low.y > kMinRise) view.DrawEntity(span, 0);
    const C3dPoint end = span.GetEndPoint();
    view.SetVerticalArcs(true);
    view.DrawArc(C3dPoint(end.x, end.y), C3dPoint(0, end.y), C3dPoint(-end.x, end.y), kCCW);
    view.SetVerticalArcs(false);
  }
}

void DrawSymbolicSide(const CTool& tool, C3dView& view) {
  const double d = tool.m_dDiameter * 0.5;
  const double r = tool.m_dRadius;
  const double h = tool.m_nKind == TOOL_EndMill ? r : tool.m_dLead;
  const C3dPoint a(d, h), b(0, h), e(-d, h), o(0, 0);
  if (tool.m_nKind == TOOL_EndMill && r == 0.0) {
    view.DrawLine(a, e);
  } else if (tool.m_nKind == TOOL_EndMill) {
    view.DrawArc(a, C3dPoint(d - r, r), C3dPoint(d - r, 0), kCW);
    view.DrawLine(C3dPoint(d - r, 0), C3dPoint(r - d, 0));
    view.DrawArc(C3dPoint(r - d, 0), C3dPoint(r - d, r), e, kCW);
  } else if (tool.m_nKind == TOOL_BallEndMill) {
    view.DrawArc(a, b, e, kCW);
  } else {
    view.DrawLine(a, o);
    view.DrawLine(o, e);
  }
  view.DrawLine(e, a);
  SectionCircle(view, a, b);
}

}  // namespace

void CTool::Draw(C3dView& view, const C3dPoint& position, int flags) const {
  if (IsTurningTool())
    DrawTurningTool(view, position, flags);
  else
    DrawMillingTool(view, position, flags);
}

void CTool::DrawTurningTool(C3dView& view, const C3dPoint& position, int flags) const {
  const CTool& tool = *this;
  view.SetPlacement(position);
  if (flags & TOOLDRAW_MIRROR) {
    // Only the tip, on the other side of the axis.
    FillSpans(view, tool.m_TipDrawing, C3dView::DRAW_MIRROR_Y, true);
    DrawSpans(view, tool.m_TipDrawing, C3dView::DRAW_MIRROR_Y);
  } else {
    DrawSpans(view, tool.m_HolderDrawing, 0);
    FillSpans(view, tool.m_TipDrawing, 0, true);
    DrawSpans(view, tool.m_TipDrawing, 0);
  }
  view.ClearPlacement();
}

void CTool::DrawMillingTool(C3dView& view, const C3dPoint& position, int flags) const {
  const CTool& tool = *this;
  const int machine = tool.GetMachineKind();
  const bool plan = view.GetViewPlane() == 1;
  const double d = tool.m_dDiameter * 0.5;
  if (machine == MACHINE_MILL) {
    const bool symbolic = (flags & (TOOLDRAW_SYMBOLIC_A | TOOLDRAW_SYMBOLIC_B)) != 0;
    if (!symbolic && !tool.m_TipDrawing.IsEmpty() && plan) {
      const C3dPoint start(position.x + d, position.y, position.z);
      view.DrawEntity(C3dArc(kCCW, start, position, start), 0);
      return;
    }
    view.SetPlacement(position);
    if (!symbolic && !tool.m_TipDrawing.IsEmpty()) {
      DrawRevolved(view, tool.m_HolderDrawing);
      DrawRevolved(view, tool.m_TipDrawing);
    } else if (plan) {
      view.DrawArc(C3dPoint(d, 0), C3dPoint(0, 0), C3dPoint(d, 0), kCCW);
    } else {
      DrawSymbolicSide(tool, view);
    }
    view.ClearPlacement();
    return;
  }
  if (machine != MACHINE_LATHE) return;

  view.SetPlacement(position);
  if (tool.m_TipDrawing.IsEmpty()) {
    const double lead = tool.m_dLead;
    const C3dPoint p1(lead, -d), p2(lead, 0), p3(lead, d), o(0, 0);
    if (tool.m_nKind == TOOL_BallEndMill) {
      view.DrawArc(p1, p2, p3, kCW);
    } else {
      view.DrawLine(p1, o);
      view.DrawLine(o, p3);
    }
    SectionCircle(view, p1, p2);
  } else {
    DrawSpans(view, tool.m_HolderDrawing, 0);
    FillSpans(view, tool.m_TipDrawing, 0, false);
  }
  view.ClearPlacement();
}
