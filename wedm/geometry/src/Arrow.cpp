// Direction arrows of the wire-EDM views.
#include "wedm/geometry/Arrow.h"

#include <cmath>

#include "core/OutOfMemory.h"
#include "wedm/geometry/WireDevice.h"

namespace wedm {

// Builds a small marker of lines or arcs in the constructor and keeps the parts; GetExtent and
// Draw then work from those parts without repeating the trigonometry. A kind outside kTriangle to
// kStroke becomes kNone, which has no parts, draws nothing and measures as a zero box. Build fills
// the parts one at a time, so when memory runs out part way all five are dropped and the kind
// falls back to kNone, leaving no half-made marker.
CArrow::CArrow(const C3dPoint& position, double length, double width, double direction, int kind) {
  m_nKind = kind >= kTriangle && kind <= kStroke ? kind : kNone;
  if (m_nKind == kNone) return;
  if (!CatchOutOfMemory([&] { Build(position, length, width, direction); })) {
    m_pLine1.reset();
    m_pLine2.reset();
    m_pLine3.reset();
    m_pArc1.reset();
    m_pArc2.reset();
    m_nKind = kNone;
    ShowOutOfMemoryMessage();
  }
}

CArrow::~CArrow() = default;

void CArrow::Build(const C3dPoint& p, double a, double b, double direction) {
  const auto at = [&](double angle, double d) {
    return C3dPoint(p.x + d * std::cos(angle), p.y + d * std::sin(angle), p.z);
  };
  // Half the diagonal of the length by width box, used as the distance from the position to each
  // line end. With a = 4 and b = 3 it is 2.5.
  const double half = 0.5 * std::sqrt(a * a + b * b);
  switch (m_nKind) {
    case kTriangle:
    case kFilledTriangle: {
      const double phi = std::atan2(b, a);
      // A negative distance puts the apex on the far side of the position from the direction. With
      // a = 4, b = 3 and direction 0 the corners, relative to the position, are (-2.5, 0), (2,
      // 1.5) and (2, -1.5).
      const C3dPoint apex = at(direction, -half);
      const C3dPoint base1 = at(direction + phi, half);
      const C3dPoint base2 = at(direction - phi, half);
      m_pLine1 = std::make_unique<C3dLine>(apex, base1);
      m_pLine2 = std::make_unique<C3dLine>(base1, base2);
      m_pLine3 = std::make_unique<C3dLine>(base2, apex);
      break;
    }
    case kCircle:
    case kFilledCircle: {
      // The width plays no part in a circle. Two clockwise halves are kept, the upper then the
      // lower, so that GetExtent covers the whole circle.
      const double r = a / 2.0;
      const C3dPoint left(p.x - r, p.y, p.z);
      const C3dPoint right(p.x + r, p.y, p.z);
      m_pArc1 = std::make_unique<C3dArc>(quadrel::kArcCW, left, p, right);
      m_pArc2 = std::make_unique<C3dArc>(quadrel::kArcCW, right, p, left);
      break;
    }
    default: {
      // The angle comes from half the width, so a stroke is tilted off the direction by phi and a
      // cross adds its mirror image. Each line passes through the position and is 2 * half long.
      const double phi = std::atan2(b / 2.0, a);
      m_pLine1 = std::make_unique<C3dLine>(at(direction + phi, half), at(direction + phi, -half));
      if (m_nKind == kCross) {
        m_pLine2 = std::make_unique<C3dLine>(at(direction - phi, half), at(direction - phi, -half));
      }
      break;
    }
  }
}

const C3dLine* CArrow::GetLine(int i) const {
  // Numbers start at 1. A part this kind does not have gives null, and the arrow keeps ownership
  // of what is returned.
  switch (i) {
    case 1: return m_pLine1.get();
    case 2: return m_pLine2.get();
    case 3: return m_pLine3.get();
    default: return nullptr;
  }
}

const C3dArc* CArrow::GetArc(int i) const {
  switch (i) {
    case 1: return m_pArc1.get();
    case 2: return m_pArc2.get();
    default: return nullptr;
  }
}

C3dRect CArrow::GetExtent() const {
  const C3dBase* parts[] = {m_pLine1.get(), m_pLine2.get(), m_pLine3.get(), m_pArc1.get(), m_pArc2.get()};
  bool any = false;
  C3dRect box;
  for (const C3dBase* part : parts) {
    if (!part) continue;
    // The first part's box replaces the initial rectangle instead of being added to it, so the
    // initial value cannot widen the result.
    if (any) {
      box += part->BoxSpan();
    } else {
      box = part->BoxSpan();
      any = true;
    }
  }
  if (!any) return C3dRect(C3dPoint(0.0, 0.0, 0.0), C3dPoint(0.0, 0.0, 0.0));
  return box;
}

void CArrow::Draw(IWireDevice& device) const {
  const auto line = [&](const std::unique_ptr<C3dLine>& part) {
    if (part) device.DrawLine(part->start, part->end);
  };
  const auto circle = [&] {
    // The first arc carries the centre and radius of the full circle, so the second is not needed
    // for drawing.
    if (m_pArc1) device.DrawCircle(m_pArc1->centre, m_pArc1->radius);
  };
  switch (m_nKind) {
    case kTriangle:
      line(m_pLine1), line(m_pLine2), line(m_pLine3);
      break;
    case kFilledTriangle:
      device.BeginFill();
      line(m_pLine1), line(m_pLine2), line(m_pLine3);
      device.EndFill();
      device.FillPath(false);
      break;
    case kCircle:
      circle();
      break;
    case kFilledCircle:
      device.BeginFill();
      circle();
      device.EndFill();
      device.FillPath(false);
      break;
    case kCross:
      line(m_pLine1), line(m_pLine2);
      break;
    case kStroke:
      line(m_pLine1);
      break;
    default:
      break;
  }
}

}  // namespace wedm
