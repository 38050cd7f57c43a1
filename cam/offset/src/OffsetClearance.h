// Internal to the offset engine: the verdicts of the piece selection through
// an index of the contour's outline. The outline is gathered once into a
// tree of its spans and kept while the contour's spans keep their values,
// so that the passes of a pocket share it; every piece then meets only the
// contour spans that could fail one of the exact tests of
// COffsetEngine::ValidatePiece, and those tests are made unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "offset/OffsetEngine.h"

namespace offsetsel {

// While one lives on a thread, the contours that the outline is asked for
// are taken as unchanged: each contour's outline is made or checked once
// (a walk of every span) however often the selection asks for it. One
// lives through each split and selection of a pass, which do not touch
// the contour; scopes nest. A contour held (COffsetEngine::CContourHold)
// is taken as unchanged from one scope to the next too.
class COutlineScope {
 public:
  COutlineScope();
  ~COutlineScope();
  COutlineScope(const COutlineScope&) = delete;
  COutlineScope& operator=(const COutlineScope&) = delete;
};

// The mark of the hold on contour (COffsetEngine::CContourHold) that this
// thread is within: a new one for each outermost hold and after each
// ContourChanged; 0 when contour is not held.
uint64_t ContourHoldMark(const CLinkList& contour);

// The engine changed its contour (extended its open ends): what was read
// of it is read again, held or within an outline scope.
void ContourChanged();

// Whether the outline spans of e's contour make closed contours that meet
// nowhere but where each span meets the next: none touches, crosses or
// runs back over another, told within the span tolerance. Worked out once
// for an outline.
bool ContoursAreSimple(const COffsetEngine& e);

class CPieceClearance {
 public:
  // Pieces offset by d from contour, for engine e; the contour and the
  // engine's tolerances must not change while this lives.
  CPieceClearance(const COffsetEngine& e, const CLinkList& contour, double d);
  ~CPieceClearance();
  CPieceClearance(const CPieceClearance&) = delete;
  CPieceClearance& operator=(const CPieceClearance&) = delete;

  // The verdict of e.ValidatePiece(piece, contour, d, false).
  int Validate(const CSpan& piece);
  // How far the piece's middle lies nearer than |d| to the curves of the
  // outline's spans (0 when not nearer): about 0 on the offset's own
  // curves, more on parts kept within the selection's tolerance.
  double Depth(const CSpan& piece);
  // How far p lies farther than |d| from the outline's curves, looked for
  // within reach beyond it (0 when not farther, reach when farther still).
  double Beyond(const C3dPoint& p, double reach);
  // The outline's tree nodes and spans the verdicts met so far.
  long Steps() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// Cuts away from the spans of raw, the raw offset at d of contour, the
// parts that lie nearer to the contour's outline than |d| by more than a
// small margin: no piece of them could be kept, and the crossings within
// them would only cut them into more such pieces. Only spans several
// times longer than the common span (of the raw offset or of the outline,
// the lesser) are looked at: offsets of small arcs and corners that sweep
// far round beyond their neighbours. Such a span is walked from each end
// while a disc about an outline point, of radius |d| less the margin,
// holds the point reached, on to the disc's rim; a span buried whole
// leaves the list, else it keeps the stretch between the two walks,
// reaching twice the point tolerance beyond it at both ends (cut from it
// as a crossing cuts it, its line or circle unchanged). Nothing is cut
// with the crossing test alone, or when the margins are not small beside
// |d|. Returns the number of spans left. In counts, walked grows by the
// outline's tree nodes and spans met, longs by the raw spans long enough
// to be walked along, and looked by those walked along (of a deep pocket
// pass, where most are left whole, not all). bClose: the margin is halved,
// which leaves the runs beside where an offset grazes the rim shorter
// (they grow as its square root), and with them the crossings split and
// the pieces asked; and where a walk stops beside an outline arc, it goes
// on to where the span leaves that arc's own offset (all it passes is
// buried), then on from there, while such moves take the walks of the
// pass on farther than the runs' overlap. Where offsets sweep across each
// other at a shallow angle, a run left then ends a little beyond its
// crossing with its next neighbour, not wherever it lies deeper than the
// margin. Both cut parts that lie inside by less than the selection
// allows, where a kept piece may lie: where crossings crowd at a fold
// they may leave a pass open, so bClose is asked only where every chain
// of the pass must close, and SplitAndSelect makes a pass that does not
// close again with the wide margin and the discs alone. trimmed, when
// given, gets the spans cut short with their new starts and ends, each
// the runs' overlap beyond what was found buried (SelectPieces leaves the
// pieces within it unasked).
long TrimBuriedParts(const COffsetEngine& e, const CLinkList& contour, CLinkList& raw, double d,
                     COffsetEngine::SplitCounts& counts, bool bClose,
                     COffsetEngine::TrimmedSpans* trimmed = nullptr);

}  // namespace offsetsel
