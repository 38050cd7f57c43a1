// wedm::CArrow: a small marker at a point -- a triangle, a circle, a cross
// or a single stroke -- made of up to three lines and two half circles of
// the geometry library. The triangle is centred on the point: its base, b
// wide, lies a/2 ahead along the direction and its apex ½√(a² + b²) behind,
// so callers pass the direction of travel plus π for an arrow that points
// along it. The arrow draws with the caller's pen and brush.
#pragma once

#include <memory>

#include "core/CObject.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"

namespace wedm {

class IWireDevice;

class CArrow : public CObject {
 public:
  enum Kind : int {
    kNone = 0,
    kTriangle = 1,
    kFilledTriangle = 2,
    kCircle = 3,
    kFilledCircle = 4,
    kCross = 5,
    kStroke = 6,
  };

  // length a, width b, direction in radians anticlockwise from +X. A kind
  // outside 1..6 builds nothing. When memory runs out the memory message is
  // shown and the arrow is empty (kind 0).
  CArrow(const C3dPoint& position, double length, double width, double direction, int kind);
  ~CArrow() override;
  CArrow(const CArrow&) = delete;
  CArrow& operator=(const CArrow&) = delete;

  int GetKind() const { return m_nKind; }
  const C3dLine* GetLine(int i) const;  // 1..3, or null
  const C3dArc* GetArc(int i) const;    // 1..2, or null
  // The union of the parts' boxes; the zero rectangle at the origin for an
  // empty arrow.
  C3dRect GetExtent() const;
  void Draw(IWireDevice& device) const;

 private:
  void Build(const C3dPoint& position, double a, double b, double direction);

  std::unique_ptr<C3dLine> m_pLine1, m_pLine2, m_pLine3;
  std::unique_ptr<C3dArc> m_pArc1, m_pArc2;
  int m_nKind = kNone;
};

}  // namespace wedm
