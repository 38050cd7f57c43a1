// Internal to the offset engine: the deeper passes of a pocket made from the
// contour spans whose offsets make up the pass before.
//
// A point of the offset of a contour span at d lies on the span's normal,
// |d| from it; the point of the same normal at d1 (same side, |d1| < |d|)
// lies |d| - |d1| nearer. When some outline point comes nearer than |d1| to
// that point, it comes nearer than |d| to the farther one. So a span that
// keeps no piece of its offset at d1 keeps none at any greater distance on
// that side, and the pass at d needs only the offsets of the spans that
// kept pieces at d1. Those are made as the whole contour's are (the spans
// that follow one another joined the same way), then split and selected
// against the whole contour, so the pass is the one the whole contour gives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "OffsetSelect.h"
#include "offset/OffsetEngine.h"

namespace offsetpass {

// Whether every contour closes (each run of one number ends within gap
// of where it starts): then every chain of a pass made from it closes,
// unless the contours cross or touch themselves.
bool ContoursClose(const CLinkList& contour, double gap);

// Whether the offset at d of e's contour surely keeps no piece: the
// contour is closed chains, simple, that lead in nowhere, and none of the
// regions they bound on the side of d holds a disc of radius |d| less
// twice KeptDepth. Told from the contour alone, without an offset, while
// the pass list is empty (false once it holds pieces).
bool ContourLeavesNoRoom(const COffsetEngine& e, double d);

// The contour number and span number a piece carries from its span.
inline uint32_t KeyOf(const CSpan& s) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(s.m_nID)) << 16) | static_cast<uint16_t>(s.m_nLine);
}

// The pieces from first on, read in one walk: whether they are chains
// that close exactly (each piece ends where the next one starts, or where
// its chain began), how many there are, and a hash of every value of them.
struct PassRead {
  bool closed = true;
  int pieces = 0;
  uint64_t hash = 0;
};
PassRead ReadPass(const CLinkNode* first);

// What the offset, its splitting and its selection depend on besides the
// contour and the distance.
struct PassTuning {
  double gap = 0.0, minSpan = 0.0, point = 0.0, tolerance = 0.0;
  int roll = 0, fast = 0;
  static PassTuning Of(const COffsetEngine& e) {
    return PassTuning{e.m_dGapTolerance, e.m_dMinSpanLength, e.m_dPointCoincident, e.m_dOffsetTolerance,
                      e.m_bRollCorners, e.m_bFastCheck};
  }
  // Gives another engine the same.
  void ApplyTo(COffsetEngine& e) const {
    e.m_dGapTolerance = gap;
    e.m_dMinSpanLength = minSpan;
    e.m_dPointCoincident = point;
    e.m_dOffsetTolerance = tolerance;
    e.m_bRollCorners = roll;
    e.m_bFastCheck = fast;
  }
  bool operator==(const PassTuning&) const = default;
};

// How a raw offset, and the pass made of it, know their contour: the hold
// on the contour they were made within (0 when none), and whether the
// contour was walked for them (its hash then stands for it).
struct ContourSeen {
  uint64_t hold = 0;
  bool bWalked = false;
};

// Distance from p to the span's points (a corner's arc of no radius: to its
// corner).
[[gnu::always_inline]] inline double DistanceTo(const CSpan& s, double px, double py) {
  const auto toPoint = [&](const C3dPoint& q) { return quadrel::PlanarLength(px - q.x, py - q.y); };
  if (s.IsArc()) {
    if (!(s.m_dRadius > 0.0)) return toPoint(s.m_ptCentre);
    // Where the arc turns less than half a turn and p lies surely within
    // its sweep (by more than the roundings of the angles below), the
    // distance is the one from its circle, told without the angles.
    const double ux = s.m_ptStart.x - s.m_ptCentre.x, uy = s.m_ptStart.y - s.m_ptCentre.y;
    const double vx = s.m_ptEnd.x - s.m_ptCentre.x, vy = s.m_ptEnd.y - s.m_ptCentre.y;
    const double wx = px - s.m_ptCentre.x, wy = py - s.m_ptCentre.y;
    const double turn = s.m_nDir == quadrel::kArcCW ? -1.0 : 1.0;
    const double uv = turn * (ux * vy - uy * vx), uw = turn * (ux * wy - uy * wx), wv = turn * (wx * vy - wy * vx);
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy, w2 = wx * wx + wy * wy;
    constexpr double kSure2 = 1e-18;  // (1e-9 of a radian)²
    if (uv > 0.0 && uw > 0.0 && wv > 0.0 && uv * uv > kSure2 * u2 * v2 && uw * uw > kSure2 * u2 * w2 &&
        wv * wv > kSure2 * w2 * v2) {
      return std::fabs(toPoint(s.m_ptCentre) - s.m_dRadius);
    }
    const double sweep = s.GetSweepAngle();
    const double a0 = std::atan2(s.m_ptStart.y - s.m_ptCentre.y, s.m_ptStart.x - s.m_ptCentre.x);
    double along = std::atan2(py - s.m_ptCentre.y, px - s.m_ptCentre.x) - a0;
    if (sweep < 0.0) along = -along;
    along = std::fmod(along, 2.0 * quadrel::kPi);
    if (along < 0.0) along += 2.0 * quadrel::kPi;
    if (along <= std::fabs(sweep)) return std::fabs(toPoint(s.m_ptCentre) - s.m_dRadius);
    return std::min(toPoint(s.m_ptStart), toPoint(s.m_ptEnd));
  }
  const double dx = s.m_ptEnd.x - s.m_ptStart.x, dy = s.m_ptEnd.y - s.m_ptStart.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((px - s.m_ptStart.x) * dx + (py - s.m_ptStart.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return quadrel::PlanarLength(px - (s.m_ptStart.x + t * dx), py - (s.m_ptStart.y + t * dy));
}

// Whether DistanceTo(s, px, py) surely exceeds limit: for a line from the
// square of that distance, for an arc from the distances of p from its
// centre, its circle and its ends' circles about that centre (DistanceTo's
// measures are no nearer); false for other spans.
[[gnu::always_inline]] inline bool SurelyFartherThan(const CSpan& s, double px, double py, double limit) {
  const double sx = s.m_ptStart.x, sy = s.m_ptStart.y, ex = s.m_ptEnd.x, ey = s.m_ptEnd.y;
  if (s.IsLine()) {
    // Beyond the roundings of either way of working it out.
    const double size = std::fabs(ex - sx) + std::fabs(ey - sy) + std::fabs(px - sx) + std::fabs(py - sy);
    const double reach = limit + 1e-9 * (1.0 + limit + size);
    return offsetsel::SegmentDist2(sx, sy, ex, ey, px, py) > reach * reach;
  }
  if (!s.IsArc() || !(s.m_dRadius > 0.0)) return false;
  const double cx = s.m_ptCentre.x, cy = s.m_ptCentre.y;
  const double at = std::sqrt(offsetsel::Dist2(px, py, cx, cy));
  const double rs = std::sqrt(offsetsel::Dist2(sx, sy, cx, cy));
  const double re = std::sqrt(offsetsel::Dist2(ex, ey, cx, cy));
  const double least = std::min({std::fabs(at - s.m_dRadius), std::fabs(at - rs), std::fabs(at - re)});
  // Well beyond the roundings of the roots either way.
  return least > limit + 1e-9 * (1.0 + limit + at + s.m_dRadius);
}

// Made as OffsetContour(d) begins. When the last pass the engine kept may
// stand for its contour (the same contour and tuning, closed contours of
// lines and arcs, every chain of the pass closed, d beyond its distance on
// the same side, nothing in m_lstOffset), Made() is true and m_lstOffset
// holds the raw offset at d of the spans that pass was made of. Otherwise
// the whole contour is offset as before; on leaving, the raw offset made
// is noted so that the selection that follows may note its pass.
class CRawOffsetStep {
 public:
  CRawOffsetStep(COffsetEngine& e, double d);
  ~CRawOffsetStep();
  CRawOffsetStep(const CRawOffsetStep&) = delete;
  CRawOffsetStep& operator=(const CRawOffsetStep&) = delete;
  bool Made() const { return m_bMade; }
  // What the making of the raw offset found of ContoursClose, for the
  // selection that follows.
  void NoteContoursClose(bool bClose) { m_nClose = bClose ? 1 : 0; }

 private:
  COffsetEngine& m_e;
  double m_d;
  bool m_bNote = false;
  bool m_bMade = false;
  int m_nClose = -1;  // unknown
  ContourSeen m_seen;
};

// Within its life, every raw offset that OffsetContour makes on this
// thread is split and selected at once, its list untouched in between (as
// a pocket's passes are made): the selection knows it for the one made
// without hashing the list as it was made and again as it is split. A raw
// offset made within it and not split there is not known again once it
// ends.
class CRawOffsetUntouched {
 public:
  CRawOffsetUntouched();
  ~CRawOffsetUntouched();
  CRawOffsetUntouched(const CRawOffsetUntouched&) = delete;
  CRawOffsetUntouched& operator=(const CRawOffsetUntouched&) = delete;
};

// Made as SplitAndSelect(d) begins; on leaving, when the raw offset split
// was the one OffsetContour(d) made, the pieces it kept are noted as the
// engine's last pass.
class CPassStepNote {
 public:
  CPassStepNote(COffsetEngine& e, double d);
  ~CPassStepNote();
  CPassStepNote(const CPassStepNote&) = delete;
  CPassStepNote& operator=(const CPassStepNote&) = delete;
  // The selection's count of pieces kept. A pass whose chains do not all
  // close is made again where it was made from the last one, or with
  // bMustClose of contours that neither cross nor touch themselves: its
  // pieces leave the pass list, the whole contour is offset again, and the
  // pass is made from it (where it was made from the last one) or by
  // again(). The pieces that pass keeps are counted instead.
  int Checked(int kept, bool bMustClose, const std::function<int()>& again);
  // Whether the raw offset split is the one OffsetContour(d) made, of the
  // whole contour or of the spans of the pass before.
  bool Noted() const { return m_bNote; }
  // Whether that raw offset is of the spans of the pass before.
  bool Stepped() const { return m_bNote && m_bStepped; }
  // Whether every chain of the pass must close (ContoursClose), as the
  // making of its raw offset found where it was made just before.
  bool MustClose() const;
  // Where the cuts are many, whether a pass made from the pass before may
  // have its runs of pieces asked (false once such a pass left fewer
  // pieces unasked than half those it kept), and what this one's asking
  // came to.
  bool RunsMayPay() const;
  void RunsPaid(bool bPaid);

 private:
  COffsetEngine& m_e;
  double m_d;
  bool m_bNote = false;
  bool m_bStepped = false;
  int m_nClose = -1;  // as the raw offset's making found, -1 unknown
  CLinkNode* m_before = nullptr;
  // The pass as Checked read it, closed: its pieces and their hash.
  bool m_bRead = false;
  int m_nPieces = 0;
  uint64_t m_passHash = 0;
  ContourSeen m_seen;  // the raw offset's
};

}  // namespace offsetpass
