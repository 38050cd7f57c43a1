// The standard outlines of the tool kinds, built from the tool's data.
//
// Milling outlines are in tool coordinates: the first coordinate across
// the tool (-D/2 .. D/2), the second along the axis, 0 at the tip. Turning
// outlines are in the lathe plane: first coordinate along Z, second along
// X, the theoretical tip at the origin and the nose centre at (Z offset,
// X offset).
#include <cmath>
#include <initializer_list>

#include "model/NcData.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "tooling/Tool.h"
#include "toolpath/Affine.h"

namespace {

// Radians in one degree; the tool's angles are in degrees, while the maths functions and the
// rotation take radians.
constexpr double kDegree = 0.017453292519943;
const C3dPoint kOrigin(0.0, 0.0, 0.0);

// The displacement by distance d in direction angle (degrees).
C3dPoint Pol(double angle, double d) { return C3dPoint(d * std::cos(angle * kDegree), d * std::sin(angle * kDegree)); }

// Appends spans to one drawing in the order given.
class OutlineWriter {
 public:
  explicit OutlineWriter(CGeometry& drawing) : m_drawing(drawing) {}

  // The new span is left to the drawing; the writer keeps no pointer to it.
  void Line(const C3dPoint& from, const C3dPoint& to) { m_drawing.AddTail(new C3dLine(from, to)); }
  // Lines through the points in turn.
  void Lines(std::initializer_list<C3dPoint> points) {
    // Points into the caller's list, which lives until the call ends. Four points give three
    // lines; fewer than two give none.
    const C3dPoint* previous = nullptr;
    for (const C3dPoint& p : points) {
      if (previous) Line(*previous, p);
      previous = &p;
    }
  }
  void Arc(int direction, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end) {
    m_drawing.AddTail(new C3dArc(direction, start, centre, end));
  }

 private:
  CGeometry& m_drawing;
};

// What the turning-tool and threading-tool outlines share: the nose centre,
// the directions of the two edges (degrees), the tip radius, the direction
// of the nose arc with the quarter turn from an edge to the nose, and the
// edge length.
struct NoseFrame {
  C3dPoint nose;
  double a;
  double b;
  double t;
  int direction;
  double s;
  double edge;
};

// The builders place each edge a tip radius away from the nose centre, at a right angle to the
// edge. This makes the edge touch the nose circle, so edge and arc join smoothly.
NoseFrame MakeNoseFrame(const CTool& tool, int xSign, int zSign) {
  NoseFrame n;
  n.nose = C3dPoint(tool.m_dZOffset, tool.m_dXOffset);
  n.a = tool.m_dPrimaryAngle;
  // The included angle is signed and counts from the first edge: 90 with -90 puts the second edge
  // at 0.
  n.b = tool.m_dPrimaryAngle + tool.m_dIncludedAngle;
  n.t = tool.m_dTipRadius;
  // The quarter turn must follow the arc direction, or the touching points would lie on the wrong
  // sides of the nose. An unlisted approach has signs 0, 0 and so gets the anticlockwise case.
  n.direction = xSign * zSign <= 0 ? quadrel::kArcCCW : quadrel::kArcCW;
  n.s = n.direction == quadrel::kArcCW ? 90.0 : -90.0;
  // A cut depth of 4 gives edges of 12; without a cut depth, 15 keeps the outline visible.
  n.edge = tool.m_dCutDepth == 0.0 ? 15.0 : 3.0 * tool.m_dCutDepth;
  return n;
}

void ClearDrawing(CGeometry& drawing) {
  drawing.RemoveAllSpans();
  drawing.m_ptDatum = kOrigin;
  drawing.m_nType = CGeometry::kContour;
}

}  // namespace

// The builders only append, so both drawings have to be emptied first or the old outline would
// remain under the new one. A kind that has no builder ends with empty drawings. The approach
// matters for turning tools only.
void CTool::RebuildDrawing(int approach) {
  ClearDrawing(m_TipDrawing);
  ClearDrawing(m_HolderDrawing);
  m_nDrawingPresent = 0;
  if (IsTurning())
    BuildTurningDrawing(approach);
  else
    BuildMillingDrawing();
}

// Changes the spans in place, in both drawings. Identify decides the cast, and a span that is
// neither line nor arc is left where it is.
void CTool::Transform(const CAffine& transform) {
  for (CGeometry* drawing : {&m_TipDrawing, &m_HolderDrawing}) {
    for (C3dBase* span : drawing->m_Spans) {
      if (span->Identify() == quadrel::kSpanLine)
        transform.TransformLine(static_cast<C3dLine&>(*span));
      else if (span->Identify() == quadrel::kSpanArc)
        transform.TransformArc(static_cast<C3dArc&>(*span));
    }
  }
}

C3dRect CTool::GetExtent() const {
  C3dRect extent;
  extent += m_TipDrawing.GetExtent();
  extent += m_HolderDrawing.GetExtent();
  return extent;
}

// ---- Milling --------------------------------------------------------------------------

void CTool::BuildMillingDrawing() {
  // Without a machine tool both drawings stay empty, since the outline's orientation depends on
  // the machine.
  if (!m_pMachineTool) return;
  // A named drawing has priority; if it cannot be loaded, the standard outline is built instead. A
  // loaded one also skips the quarter turn below.
  if (!m_strDrawingName.IsEmpty() && LoadNamedDrawing()) return;
  // Changes the tool itself, not just its picture: diameter 10 with radius 5 is a ball end mill
  // from here on. So is an end mill whose diameter and radius are both zero.
  if (m_nKind == TOOL_EndMill && m_dRadius >= m_dDiameter / 2.0) m_nKind = TOOL_BallEndMill;
  switch (m_nKind) {
    case TOOL_EndMill:
    case TOOL_BallEndMill:
    case TOOL_SlotDrill:
    case TOOL_Drill:
    case TOOL_Reamer:
    case TOOL_Tap:
    case TOOL_Chamfer:
      BuildEndMillFamily();
      break;
    case TOOL_ThreadMill:
      BuildThreadMill();
      break;
    case TOOL_CentreDrill:
      BuildCentreDrill();
      break;
    case TOOL_SinglePointThreadMill:
      BuildSinglePointThreadMill();
      break;
    default:
      return;
  }
  if (GetMachineKind() == MACHINE_LATHE) {
    // A milling tool on a lathe points along the machine's Z axis.
    CAffine quarterTurn;
    // The outline was built with its axis along the second coordinate; the turn brings it onto the
    // first, which is Z in the lathe plane.
    quarterTurn.Rotate(kOrigin, -90.0 * kDegree);
    Transform(quarterTurn);
  }
}

// Besides drawing, this corrects the data of end mills and ball end mills, so later readers of
// radius, lead and length see the adjusted values. Other kinds keep theirs.
void CTool::BuildEndMillFamily() {
  const double half = m_dDiameter / 2.0;
  double length = m_dLength;
  // The body must reach beyond the cutting part: length 10 with cut depth 20 is drawn as 30.
  if (length <= m_dCutDepth) length = 1.5 * m_dCutDepth;
  if (m_nKind == TOOL_BallEndMill) {
    m_dRadius = m_dLead = half;
    m_dLength = length;
  } else if (m_nKind == TOOL_EndMill) {
    if (m_dRadius < 0.0) m_dRadius = 0.0;
    if (m_dRadius > half) m_dRadius = half;
    // The sides start at the lead, so it has to equal the corner radius for them to meet the
    // corner arcs.
    m_dLead = m_dRadius;
    m_dLength = length;
  }
  const double r = m_dRadius;
  const double lead = m_dLead;
  const double flute = lead + m_dCutDepth;
  OutlineWriter tip(m_TipDrawing);
  // Goes up the right side, across the top and down the left, with a break where the cutting part
  // ends. The tip shapes below run from the left end back to the right one and close the outline.
  tip.Lines({{half, lead}, {half, flute}, {half, length}, {-half, length}, {-half, flute}, {-half, lead}});
  switch (m_nKind) {
    case TOOL_EndMill:
      if (r > 0.0) {
        // With diameter 10 and radius 1 the corner runs from (-5, 1) to (-4, 0), the flat goes on
        // to (4, 0), and the second corner ends at (5, 1).
        tip.Arc(quadrel::kArcCCW, {-half, r}, {r - half, r}, {r - half, 0.0});
        tip.Line({r - half, 0.0}, {half - r, 0.0});
        tip.Arc(quadrel::kArcCCW, {half - r, 0.0}, {half - r, r}, {half, r});
      } else {
        tip.Line({-half, lead}, {half, lead});
      }
      break;
    case TOOL_BallEndMill:
      tip.Arc(quadrel::kArcCCW, {-half, half}, {0.0, half}, {half, half});
      break;
    case TOOL_Chamfer:
      // For a chamfer tool the radius field is the width of the flat at the tip. At zero there is
      // no flat, and the two slopes meet in one point.
      tip.Line({-half, lead}, {-r / 2.0, 0.0});
      if (r > 0.0) tip.Line({-r / 2.0, 0.0}, {r / 2.0, 0.0});
      tip.Line({r > 0.0 ? r / 2.0 : -r / 2.0, 0.0}, {half, lead});
      break;
    default:  // slot drill, drill, reamer, tap
      // A lead gives a point at the origin; without one the end is flat.
      if (lead > 0.0)
        tip.Lines({{-half, lead}, {0.0, 0.0}, {half, lead}});
      else
        tip.Line({-half, lead}, {half, lead});
      break;
  }
}

void CTool::BuildThreadMill() {
  const double half = m_dDiameter / 2.0;
  const double lead = m_dLead;
  const double cut = m_dCutDepth;
  // The radius field is an angle here, narrowing the thread part towards the tip: diameter 20, cut
  // depth 10 and 45 degrees give d = (20 - 10) / 2 = 5.
  const double d = (m_dDiameter - std::tan(m_dRadius * kDegree) * cut) / 2.0;
  OutlineWriter tip(m_TipDrawing);
  tip.Lines({{d, lead}, {half, lead + cut}, {half, m_dLength}, {-half, m_dLength}, {-half, lead + cut}, {-d, lead}});
  if (lead > 0.0)
    tip.Lines({{-d, lead}, {0.0, 0.0}, {d, lead}});
  else
    tip.Line({-d, lead}, {d, lead});
  tip.Line({half, cut}, {-half, cut});
}

void CTool::BuildCentreDrill() {
  const double half = m_dDiameter / 2.0;
  // The radius field holds the full width of the thin point, hence the halving.
  const double point = m_dRadius / 2.0;
  const double cut = m_dCutDepth;
  const double lead = m_dLead;
  // Height of the cone between body and point, whose sides lean 30 degrees from the axis: widths
  // 10 and 4 give 6 / 1.155, about 5.2. The point keeps straight sides only while the cut depth
  // exceeds this height plus the lead.
  const double h = (m_dDiameter - m_dRadius) / (2.0 * std::tan(30.0 * kDegree));
  const double length = m_dLength <= cut ? 1.5 * cut : m_dLength;
  OutlineWriter tip(m_TipDrawing);
  tip.Lines({{half, cut},
             {half, length},
             {-half, length},
             {-half, cut},
             {-point, cut - h},
             {-point, lead},
             {0.0, 0.0},
             {point, lead},
             {point, cut - h},
             {half, cut}});
}

void CTool::BuildSinglePointThreadMill() {
  const double half = m_dDiameter / 2.0;
  const double lead = m_dLead;
  const double cut = m_dCutDepth;
  const double t = std::tan(30.0 * kDegree);
  const double e = half - t * lead;
  // The factor 1.2 sets the neck slightly inside the tooth's edge: with diameter 20 and lead 3, e
  // is about 8.27 and f about 7.92.
  const double f = half - 1.2 * t * lead;
  const double shank = 0.6 * m_dDiameter;
  OutlineWriter tip(m_TipDrawing);
  // The tooth lies evenly about height 0, so it reaches half a lead below the tool's zero point.
  tip.Lines({{half, 0.0}, {e, lead / 2.0}, {-e, lead / 2.0}, {-half, 0.0}, {-e, -lead / 2.0}, {e, -lead / 2.0}, {half, 0.0}});
  tip.Lines({{shank, cut}, {shank, m_dLength}, {-shank, m_dLength}, {-shank, cut}, {shank, cut}});
  tip.Line({f, cut}, {f, lead / 2.0});
  tip.Line({-f, cut}, {-f, lead / 2.0});
}

// ---- Turning --------------------------------------------------------------------------

void CTool::BuildTurningDrawing(int approach) {
  // A named drawing is used as loaded, so the approach then has no influence on it.
  if (!m_strDrawingName.IsEmpty() && LoadNamedDrawing()) return;
  int xSign = 0;
  int zSign = 0;
  GetApproachSigns(approach, xSign, zSign);
  switch (m_nKind) {
    case TOOL_Button:
      BuildButton();
      break;
    case TOOL_Turning:
    case TOOL_BoringBar:
      BuildTurningTool(xSign, zSign);
      break;
    case TOOL_Threading:
      BuildThreadingTool(xSign, zSign);
      break;
    case TOOL_Grooving:
    case TOOL_FaceGrooving:
      BuildGroovingTool(xSign, zSign);
      break;
    default:
      break;
  }
}

void CTool::BuildButton() {
  const C3dPoint nose(m_dZOffset, m_dXOffset);
  const double a = m_dPrimaryAngle;
  const double t = m_dTipRadius;
  // The holder's sides leave the insert circle 45 degrees either side of the primary direction and
  // run for one diameter. With radius 4 they are 8 long and about 5.7 apart.
  const C3dPoint p1 = nose + Pol(a + 45.0, t);
  const C3dPoint p2 = p1 + Pol(a, 2.0 * t);
  const C3dPoint p3 = nose + Pol(a - 45.0, t);
  const C3dPoint p4 = p3 + Pol(a, 2.0 * t);
  OutlineWriter(m_HolderDrawing).Lines({p1, p2, p4, p3});
  OutlineWriter(m_TipDrawing).Arc(quadrel::kArcCW, p1, nose, p1);
}

void CTool::BuildTurningTool(int xSign, int zSign) {
  const NoseFrame n = MakeNoseFrame(*this, xSign, zSign);
  const C3dPoint pa = n.nose + Pol(n.a + n.s, n.t);
  const C3dPoint pb = pa + Pol(n.a, n.edge);
  const C3dPoint pe = n.nose + Pol(n.b - n.s, n.t);
  const C3dPoint pf = pe + Pol(n.b, n.edge);
  // Completes the insert with a corner parallel to the axes. For nose (1, 1), radius 1, edges at
  // 90 and 0, length 15 and a clockwise nose, pb is (0, 16), pf is (16, 0) and pk is (16, 16).
  const C3dPoint pk(pf.x, pb.y);
  OutlineWriter tip(m_TipDrawing);
  tip.Lines({pa, pb, pk, pf, pe});
  tip.Arc(n.direction, pe, n.nose, pa);
}

void CTool::BuildThreadingTool(int xSign, int zSign) {
  const NoseFrame n = MakeNoseFrame(*this, xSign, zSign);
  // The holder follows the line midway between the two flanks; flanks at 120 and 60 send it along
  // 90.
  const double m = (n.a + n.b) / 2.0;
  const double cut = m_dCutDepth;
  const C3dPoint pa = n.nose + Pol(n.a + n.s, n.t);
  const C3dPoint pb = pa + Pol(n.a, cut);
  const C3dPoint pg = pb + Pol(m, n.edge);
  const C3dPoint pe = n.nose + Pol(n.b - n.s, n.t);
  const C3dPoint pf = pe + Pol(n.b, cut);
  // The step to the side makes the holder wider than the insert on this flank only.
  const C3dPoint ph = pf + Pol(m - n.s, n.edge);
  const C3dPoint pj = ph + Pol(m, n.edge);
  OutlineWriter tip(m_TipDrawing);
  tip.Line(pa, pb);
  // Left open between pf and pb, where the tip's own line closes it.
  OutlineWriter(m_HolderDrawing).Lines({pb, pg, pj, ph, pf});
  tip.Lines({pb, pf, pe});
  tip.Arc(n.direction, pe, n.nose, pa);
}

// The blade starts at the origin, the theoretical tip, and only the rounded corners use the nose
// centre. The approach settles on which side of that point the width is laid off.
void CTool::BuildGroovingTool(int xSign, int zSign) {
  const bool face = m_nKind == TOOL_FaceGrooving;
  const C3dPoint nose(m_dZOffset, m_dXOffset);
  const double a = m_dPrimaryAngle;
  const double t = m_dTipRadius;
  const double w = m_dWidth;
  double length = 0.0;
  int direction = 0;
  double g = 0.0;
  if (face) {
    length = 1.1 * m_dCutDepth;
    // A blade without a cut depth still needs a length: 15 for face grooving, four widths
    // otherwise.
    if (length == 0.0) length = 15.0;
    direction = xSign * zSign > 0 ? quadrel::kArcCCW : quadrel::kArcCW;
    // The quarter turn from the blade's direction to its width. An unlisted approach takes the
    // last value, -90 here and 90 in the other branch.
    g = (xSign > 0 && zSign > 0) || (xSign <= 0 && zSign < 0) ? 90.0 : -90.0;
  } else {
    length = m_dCutDepth == 0.0 ? 4.0 * w : m_dCutDepth;
    direction = xSign * zSign <= 0 ? quadrel::kArcCCW : quadrel::kArcCW;
    g = (zSign > 0 && xSign > 0) || (zSign <= 0 && xSign < 0) ? -90.0 : 90.0;
  }
  // With direction 90, turn -90, length 10 and width 3 the corners are (0, 10), (3, 10) and (3,
  // 0).
  const C3dPoint p1 = kOrigin + Pol(a, length);
  const C3dPoint p2 = p1 + Pol(a + g, w);
  const C3dPoint p3 = p2 + Pol(a, -length);
  const C3dPoint h1 = p1 + Pol(a, 3.0 * length);
  const C3dPoint h2 = p2 + Pol(a, 3.0 * length);
  OutlineWriter tip(m_TipDrawing);
  if (t == 0.0) {
    tip.Lines({kOrigin, p1, p2, p3, kOrigin});
  } else {
    // The second corner's centre lies one width less two radii from the first. With width 3,
    // radius 0.5 and the nose at (0.5, 0.5) it is (2.5, 0.5), and q1 to q4 are (0, 0.5), (0.5, 0),
    // (2.5, 0) and (3, 0.5).
    const C3dPoint corner = nose + Pol(a + g, w - 2.0 * t);
    const C3dPoint q1 = nose + Pol(a + g, -t);
    const C3dPoint q2 = nose + Pol(a, -t);
    const C3dPoint q3 = corner + Pol(a, -t);
    const C3dPoint q4 = corner + Pol(a + g, t);
    tip.Lines({q1, p1, p2, q4});
    tip.Arc(direction, q4, corner, q3);
    tip.Line(q3, q2);
    tip.Arc(direction, q2, nose, q1);
  }
  // The holder shares the blade's rear edge and goes on for three blade lengths, from 10 to 40 in
  // the example above.
  OutlineWriter(m_HolderDrawing).Lines({p1, h1, h2, p2, p1});
}
