// wedm::COffsetEngine: the contour that lies a signed distance beside a
// wire-EDM contour -- the path of the wire centre once the wire radius, the
// spark gap and the operation's extra offset are allowed for. Positive
// distances go to the right of the direction of travel.
//
// One run (OffsetContour) offsets every span by itself, drops the offset
// corner arcs between neighbours that meet, trims or extends neighbours to
// each other, cuts off the loops where it folds back against the side of
// the offset, cuts the result wherever it crosses itself, keeps the pieces
// that neither cross the source nor come nearer to it than 0.975 of the
// distance, and chains them nearest start first into the result list.
// Progress goes to the core's progress sink.
//
// This is the wire program's engine; the milling engine of the same name in
// cam/offset has other passes and another interface.
#pragma once

#include "core/CObject.h"
#include "core/Types.h"
#include "wedm/geometry/LinkList.h"

class C3dPoint;
struct SpanBox;

namespace wedm {

// The XY box of a wire span (arcs with their axis extremes), for the span
// index.
SpanBox BoxOfSpan(const CSpan& span);

class COffsetEngine : public CObject {
 public:
  static constexpr double kPointTol = 1e-5;
  static constexpr double kChordLimit = 1e-4;
  static constexpr double kAngleTol = 1e-4;
  static constexpr double kExtension = 1000.0;
  static constexpr double kClearanceFactor = 0.975;
  // The widest gap between neighbouring pieces that the verification
  // closes: this, or this share of the distance where that is more.
  static constexpr double kWidestClosedGap = 0.01;
  static constexpr double kClosedGapShare = 0.025;
  static constexpr double kSampleFraction = 0.05;
  static constexpr double kFar = 1e30;
  // A line with this stop code is kept whole: no crossing search, no test.
  static constexpr int kKeepStop = 10;
  // Pairs of spans the crossing search tests at most, per span of the
  // trimmed contour (beyond a fixed allowance).
  static constexpr double kPairsPerSpan = 64.0;
  // Spans looked on from each span of the trimmed contour for a loop that
  // folds back against the side of the offset.
  static constexpr int kFoldReach = 64;

  COffsetEngine() = default;
  ~COffsetEngine() override = default;
  COffsetEngine(const COffsetEngine&) = delete;
  COffsetEngine& operator=(const COffsetEngine&) = delete;

  // Appends source offset by distance to result (a named list), reversed
  // when asked. An open source keeps the tangent extensions (state 0) added
  // at its ends. True when result holds a span afterwards.
  BOOL OffsetContour(double distance, BOOL reverse, CLinkList* source, CLinkList* result);
  // Closed flag off, named work lists emptied and unnamed. Call after each
  // OffsetContour.
  void ClearWorkLists();

  // The crossing search, the clearance test and the chaining look at every
  // pair when set, instead of only at the spans whose boxes are near, and
  // the fold search tests every crossing it meets: the same pieces, found
  // slowly. For comparing the two.
  void SetPlainSearch(bool plain) { m_bPlainSearch = plain; }

  BOOL IsClosed() const { return m_bClosed != 0; }
  // The last run's crossing search gave up: the offset folds over itself
  // too often to be cut apart.
  bool GaveUp() const { return m_bGaveUp; }

  // ---- The steps of a run --------------------------------------------------------
  void BuildOffsetPasses(double distance, CLinkList* source);
  BOOL PrepareEnds(CLinkNode* tail, CLinkNode* head);
  int JoinAcrossCorner(CSpan* prev, CSpan* next);
  void TrimAdjacent(CSpan* a, CSpan* b);
  int SplitAndVerify(double distance, CLinkList* source);
  int IsValidOffsetSpan(const CSpan* span, const CLinkList* source, double distance) const;
  static int CheckClearance(const CSpan* piece, const CSpan* other, double distance, double t);
  static void CloseGap(CSpan* a, CSpan* b);
  BOOL ChainPieces(CLinkList* result);
  CLinkNode* FindNearestStart(const C3dPoint& point) const;
  static BOOL IsSamePoint(const C3dPoint& p, const C3dPoint& q);
  static BOOL IsAtSpanEnd(const C3dPoint& point, const CSpan* span);

  // The work lists (raw offsets, trimmed contour, verified pieces).
  CLinkList m_lstOffset;
  CLinkList m_lstTrimmed;
  CLinkList m_lstPieces;
  unsigned char m_bClosed = 0;

 private:
  class CStartGrid;

  // Of two kept pieces that lie on each other the same way round, the
  // later is dropped.
  void DropDoubledPieces();
  // Closes the gap between two kept pieces when it is shorter than the
  // chord limit (a dropped speck between them), or than the limit for each
  // of the specks and once more when only specks (specks of them, -1 when
  // other pieces too) lie between.
  static void BridgeSpeck(CSpan* a, CSpan* b, int specks);
  // Drops the short runs of kept pieces that end or start loose at a
  // crossing of the offset with itself.
  void DropTails(double distance);
  // Cuts off the loops where the trimmed contour folds back on itself.
  void DropFolds(double distance, const CLinkList& source);
  // Cuts the trimmed contour at every point where it crosses itself.
  void SplitCrossings();
  // Tests the pair (a, b) and cuts both at their crossings; sourceA and
  // sourceB are the numbers of the trimmed spans they came from (-1 when
  // the search walks every pair).
  void CrossPair(CLinkNode* a, int sourceA, CLinkNode* b, int sourceB);
  // Cuts node's span at the points (ordered along it); the pieces that are
  // not points stay in its place, in order, the first in node. When every
  // piece is a point node keeps a span of kind 0, removed after the search.
  void SplitAt(CLinkNode* node, int source, const C3dPoint* points, int count);

  bool m_bPlainSearch = false;
  // The crossing search gave up (too many pairs to test).
  bool m_bGaveUp = false;
  // While the crossings are searched through the index: the nodes of each
  // trimmed span.
  struct CrossingIndex;
  CrossingIndex* m_pCrossings = nullptr;
  // While the pieces are chained through the grid.
  CStartGrid* m_pStarts = nullptr;
  // During OffsetContour: the source's spans and box tree.
  struct CSourceIndex;
  const CSourceIndex* m_pSource = nullptr;
};

}  // namespace wedm
