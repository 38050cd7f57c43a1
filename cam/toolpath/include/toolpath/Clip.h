// CClip: cuts spans to an axis-parallel rectangle, the clip window. A line
// keeps its part inside the window and its direction; an arc is cut into
// the pieces that lie inside. Only X and Y take part: each end of a clipped
// line keeps its own Z. Points on the window's border count as inside.
//
// Use: construct on the stack, SetWindow, then ClipSpan one span after
// another. For an arc that crosses the window, the span comes back holding
// the first inside piece; GetNextPiece then hands out the further pieces in
// order along the arc until it returns false. Every ClipSpan starts afresh.
#pragma once

#include <cstddef>
#include <vector>

#include "quadrel/C3dRect.h"
#include "toolpath/Span.h"

class C3dBase;

class CClip {
 public:
  // Outcode bits of a point against the window.
  enum Outcode : int { kLeft = 1, kAbove = 2, kRight = 4, kBelow = 8 };

  CClip() = default;
  virtual ~CClip() = default;

  void SetWindow(const C3dRect& rect) { m_Window = rect; }
  const C3dRect& GetWindow() const { return m_Window; }

  // Keeps the inside part of a line or the first inside piece of an arc;
  // false when nothing lies inside. Other kinds are kept unchanged.
  bool ClipSpan(CSpan& span);
  // The same for a geometry value line or arc, written back in place.
  bool ClipBaseSpan(C3dBase& span);
  // The next further piece of the last clipped arc; false when none is left.
  bool GetNextPiece(CSpan& span);

  int ComputeOutcode(double x, double y) const;
  // Cohen-Sutherland; the ends may come back exchanged.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
  // Crossings of a window edge with an arc, other than the arc's own ends,
  // that lie on both: 0, 1 or 2, the kept one first.
  int IntersectEdge(const CSpan& edge, const CSpan& arc, C3dPoint& p1, C3dPoint& p2) const;
  void AddPiece(const CSpan& piece) { m_Pieces.push_back(piece); }
  bool ClipArc(CSpan& arc);

 private:
  C3dRect m_Window;
  // Pieces of the last clipped arc. An arc can leave more than four (one
  // crossing every edge twice leaves five), so the store grows.
  std::vector<CSpan> m_Pieces;
  std::size_t m_nRead = 0;
};
