// CArrow: a direction mark drawn on an element -- a triangle, a circle, a
// cross or a slash at a tip point -- built from up to five spans of the
// geometry library.
#pragma once

#include <array>
#include <memory>

#include "core/CObject.h"
#include "quadrel/C3dPoint.h"

class C3dView;

class CArrow : public CObject {
  DECLARE_DYNAMIC(CArrow)

 public:
  enum : int {
    ARROW_NONE = 0,
    ARROW_TRIANGLE = 1,
    ARROW_FILLED_TRIANGLE = 2,
    ARROW_CIRCLE = 3,
    ARROW_FILLED_CIRCLE = 4,
    ARROW_CROSS = 5,
    ARROW_SLASH = 6,
  };

  // angle: direction in which the barbs leave the tip. A kind outside 1..6
  // gives an arrow that draws nothing.
  CArrow(const C3dPoint& tip, double length, double width, double angle, int kind);
  ~CArrow() override;

  int GetKind() const { return m_nKind; }
  // Span i (0..4), or null.
  const C3dBase* GetSpan(int i) const { return m_spans[static_cast<size_t>(i)].get(); }

  // In the arrow colour; plane is passed to the point Map of every line.
  void Draw(C3dView& view, int plane) const;

 private:
  std::array<std::unique_ptr<C3dBase>, 5> m_spans;
  int m_nKind = ARROW_NONE;
};
