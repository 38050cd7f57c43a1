// The drawing of the design through the drawing device: the views, the
// printer and the metafile all draw through here.
#include <cmath>
#include <memory>
#include <vector>

#include "display/C3dView.h"
#include "display/CLineType.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/C3dArc.h"
#include "quadrel/GeomConst.h"

namespace zovor {

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so 0xFF0000 is blue and 0x0000FF is
// red.
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kBlack = 0;
constexpr int kCopyPen = 13;

// The kind from Identify() is what makes the cast to C3dArc valid; a span of another kind draws
// nothing.
void DrawSpan(C3dView& view, const C3dBase& span) {
  if (span.Identify() == quadrel::kSpanLine) {
    view.DrawLine(span.GetStartPoint(), span.GetEndPoint());
  } else if (span.Identify() == quadrel::kSpanArc) {
    const auto& arc = static_cast<const C3dArc&>(span);
    view.DrawArc(arc.start, arc.centre, arc.end, arc.dir);
  }
}

// The spans in path order: from the first, each next one the unused span
// that starts where the path ends; where none does, the next unused one in
// the list.
std::vector<const C3dBase*> ChainOrder(const std::vector<std::unique_ptr<C3dBase>>& spans) {
  // Turning or shifting a copy rounds its coordinates, so joined ends are compared by distance and
  // not for equality.
  constexpr double kJoin = 1e-6;
  std::vector<const C3dBase*> order;
  std::vector<bool> used(spans.size(), false);
  for (size_t taken = 0; taken < spans.size(); ++taken) {
    // spans.size() means nothing picked yet, and it also keeps both searches running until one
    // succeeds. Listed as A 0 to 1, C 2 to 3, B 1 to 2, the spans come out A, B, C.
    size_t pick = spans.size();
    if (!order.empty()) {
      const C3dPoint end = order.back()->GetEndPoint();
      for (size_t i = 0; i < spans.size() && pick == spans.size(); ++i)
        if (!used[i] && spans[i]->GetStartPoint().Distance(end) < kJoin) pick = i;
    }
    // Serves the first span and each gap in the path. Fewer than spans.size() entries are used at
    // this point, so an unused one is found and used[pick] stays in range.
    for (size_t i = 0; i < spans.size() && pick == spans.size(); ++i)
      if (!used[i]) pick = i;
    used[pick] = true;
    order.push_back(spans[pick].get());
  }
  return order;
}

}  // namespace

// fn receives temporary copies, so the stored list stays unturned. A reference or pointer to a
// span must not be kept after fn returns, because the next tooth clears them.
void CGearsDoc::ForEachToothSpan(const CSpanObList& list, const std::function<void(const C3dBase&)>& fn,
                                 bool pathOrder) const {
  const bool gear = m_Designer.m_GearType == kGearWheel;
  const int teeth = m_Designer.m_Teeth;
  const int copies = m_SingleTooth || teeth < 1 ? 1 : teeth;
  std::vector<std::unique_ptr<C3dBase>> tooth;
  for (int i = 0; i < copies; ++i) {
    tooth.clear();
    for (const C3dBase* span : list) {
      std::unique_ptr<C3dBase> copy(span->CreateCopy());
      // Copy 0 stays in place. For 12 teeth, copy 3 turns by 3 * 2 pi / 12, a quarter turn about
      // the gear's centre.
      if (gear) copy->Rotate(i * kTwoPi / teeth, C3dPoint(0, 0));
      else copy->Translate(i * RackPitch(), 0.0);
      tooth.push_back(std::move(copy));
    }
    // Chaining works within one tooth; the teeth themselves follow in the order of i either way.
    if (pathOrder) {
      for (const C3dBase* span : ChainOrder(tooth)) fn(*span);
    } else {
      for (const auto& span : tooth) fn(*span);
    }
  }
}

// Calls come in table order, one for each bit set in m_DisplayFlags. DrawGear takes the number as
// a diameter, DrawRack as a height.
void CGearsDoc::ForEachShownCircle(const std::function<void(int bit, double diameter)>& fn) const {
  const CGearDesigner& g = m_Designer;
  const struct {
    int bit;
    double diameter;
  } circles[] = {{kShowTipCircle, g.m_TipDiameter},
                 {kShowPitchCircle, g.m_PitchDiameter},
                 {kShowBaseCircle, g.m_BaseDiameter},
                 {kShowRootCircle, g.m_RootDiameter}};
  for (const auto& c : circles)
    if (m_DisplayFlags & c.bit) fn(c.bit, c.diameter);
}

void CGearsDoc::Draw(C3dView& view) {
  // The dash lengths come from the extents, so the types are made anew for each drawing and
  // deleted at its end.
  CreateLineTypes();
  if (m_Designer.m_GearType == kGearWheel) DrawGear(view);
  else DrawRack(view);
  // The line types go with this drawing: the device must not keep one.
  view.SelectPen(view.SetLinePen(nullptr, 0.0, kBlack));
  ClearLineTypes();
}

// With showTooth at 1 the angle lies on one side of the first tooth's direction, otherwise it is
// mirrored about the vertical. For 12 teeth and a first angle of 90 degrees, q is 7.5, so the
// pitch axis stands at 82.5 or at 97.5 degrees.
void CGearsDoc::DrawAxis(C3dView& view, int flag, int showTooth) {
  const CGearDesigner& g = m_Designer;
  const int z = g.m_Teeth;
  // Must come before the divisions by z and before GetHead(), which needs a filled list.
  if (z < 1 || m_LineTypes.IsEmpty()) return;
  const double ro = g.m_TipDiameter / 2.0;
  const double thetaP = InvolutePolarAngle(g.m_Module, g.m_PressureAngle, z, z * g.m_Module / 2.0);
  const double thetaO = InvolutePolarAngle(g.m_Module, g.m_PressureAngle, z, ro);
  const double pitch = kTwoPi / z;
  const double q = pitch / 4.0;
  const double fa = g.m_FirstAngle;
  const bool tooth = showTooth == 1;
  double theta = 0.0;
  COLORREF colour = kMagenta;
  switch (flag) {
    case kShowTipAxis:
      theta = tooth ? thetaO - q - thetaP + fa : kPi - (thetaP - thetaO - q + fa);
      break;
    case kShowPitchAxis:
      theta = tooth ? -q + fa : kPi - (-q + fa);
      colour = kBlue;
      break;
    case kShowBaseAxis:
      theta = tooth ? -thetaP - q + fa : kPi - (thetaP - q + fa);
      break;
    case kShowRootAxis:
      theta = tooth ? -pitch / 2.0 + fa : kPi - (-pitch / 2.0 + fa);
      break;
    default:
      return;
  }
  // The line runs inwards along this direction, from 5 % outside the tip circle to half the tip
  // radius: for ro = 7, from 7.35 to 3.5.
  const C3dPoint direction(std::cos(theta), std::sin(theta));
  CPen* previous = view.SetLinePen(m_LineTypes.GetHead(), 0.0, colour);
  view.DrawLine(C3dPoint(1.05 * ro * direction.x, 1.05 * ro * direction.y),
                C3dPoint(0.5 * ro * direction.x, 0.5 * ro * direction.y));
  view.SelectPen(previous);
}

// Later layers cover earlier ones: axes, circles, previous profile, current profile. Where both
// profiles coincide, the black one hides the green.
void CGearsDoc::DrawGear(C3dView& view) {
  if (m_LineTypes.IsEmpty()) return;
  const CGearDesigner& g = m_Designer;
  view.SetROP2(kCopyPen);
  for (int flag : {kShowTipAxis, kShowPitchAxis, kShowBaseAxis, kShowRootAxis})
    if (m_DisplayFlags & flag) DrawAxis(view, flag, g.m_ShowTooth);
  ForEachShownCircle([&](int bit, double diameter) {
    const COLORREF colour = bit == kShowTipCircle ? kGreen : bit == kShowBaseCircle ? kRed : kBlue;
    CPen* previous = view.SetLinePen(m_LineTypes.GetHead(), 0.0, colour);
    const C3dPoint top(0, diameter / 2.0);
    // Start and end are the same point, which stands for the full circle.
    view.DrawArc(top, C3dPoint(0, 0), top, quadrel::kArcCCW);
    view.SelectPen(previous);
  });
  // CreateLineTypes adds the dashed type first and the solid one last; head and tail here depend
  // on that order.
  const CLineType* solid = m_LineTypes.GetTail();
  if (!m_PreviousProfile.IsEmpty()) {
    // The pen takes its width in world units, so one pixel is converted at the current scale and
    // looks the same at each zoom.
    CPen* previous = view.SetLinePen(solid, view.PixelsToWorld(1), kGreen);
    ForEachToothSpan(m_PreviousProfile, [&](const C3dBase& span) { DrawSpan(view, span); });
    view.SelectPen(previous);
  }
  if (!m_ProfileList.IsEmpty()) {
    CPen* previous = view.SetLinePen(solid, view.PixelsToWorld(GearsShell().GeometryThickness()), kBlack);
    ForEachToothSpan(m_ProfileList, [&](const C3dBase& span) { DrawSpan(view, span); });
    view.SelectPen(previous);
  }
}

void CGearsDoc::DrawRack(C3dView& view) {
  if (m_LineTypes.IsEmpty()) return;
  // These extents include the margin, so the height lines reach a little past the profile at both
  // ends.
  const C3dRect extents = GetExtents(m_SingleTooth != 0);
  view.SetROP2(kCopyPen);
  CPen* previous = view.SetLinePen(m_LineTypes.GetHead(), 0.0, kBlue);
  ForEachShownCircle([&](int, double height) {
    view.DrawLine(C3dPoint(extents.low.x, height), C3dPoint(extents.high.x, height));
  });
  view.SelectPen(previous);
  previous = view.SetLinePen(m_LineTypes.GetTail(), view.PixelsToWorld(GearsShell().GeometryThickness()), kBlack);
  ForEachToothSpan(m_ProfileList, [&](const C3dBase& span) { DrawSpan(view, span); });
  view.SelectPen(previous);
}

}  // namespace zovor
