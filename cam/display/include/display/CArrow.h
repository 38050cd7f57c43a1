// CArrow: a direction mark drawn on an element -- a triangle, a circle, a
// cross or a slash at a tip point -- built from up to five spans of the
// geometry library.
#pragma once

#include <array>
#include <memory>

#include "core/CObject.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"

class C3dRect;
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
  // An arrowhead whose outline is lineWidth wide (0 or less: none) has its
  // corners moved half of it outwards and a flat tip, four lines; colour
  // is the colour of normal drawing.
  CArrow(const C3dPoint& tip, double length, double width, double angle, double lineWidth,
         unsigned kind, COLORREF colour);
  ~CArrow() override;

  int GetKind() const { return m_nKind; }
  // Span i (0..4), or null: the outline lines 0..2 (and 3, the flat tip of
  // a widened arrowhead), the half circles 3 and 4.
  const C3dBase* GetSpan(int i) const { return m_spans[static_cast<size_t>(i)].get(); }

  // In the arrow colour; plane is passed to the point Map of every line.
  void Draw(C3dView& view, int plane) const;
  // Mode 1 XOR in the view's XOR colour, 2 magenta, else the arrow's
  // colour. Returns the raster operation in force before (0 for no arrow).
  int Draw(C3dView* pView, int mode) const;
  // The box of the parts; the zero rectangle for no arrow.
  void GetExtent(C3dRect& rect) const;
  void InvalidateExtent(C3dView* pView) const;

 private:
  void Build(const C3dPoint& tip, double length, double width, double angle, double lineWidth);
  // Lines and circles of the kind in the selected pen and brush.
  void DrawParts(C3dView& view, int plane) const;

  std::array<std::unique_ptr<C3dBase>, 5> m_spans;
  int m_nKind = ARROW_NONE;
  COLORREF m_color = 0;
};
