// Internal to the offset engine: what the raw-offset stages share — the
// progress run of a stage, the tolerances of splitting and selection, and
// the two searches that keep them from comparing every pair of spans.
#pragma once

#include <memory>
#include <vector>

#include "OffsetClearSupport.h"
#include "core/Types.h"
#include "offset/OffsetEngine.h"

namespace offsetsel {

// How near two span boxes must come for the spans to share a point: points
// on a span lie within CSpan::kTol of its box.
constexpr double kTouchReach = 1e-4;

// How far p lies along the span from its start.
double PositionAlong(const CSpan& s, const C3dPoint& p);

// A span that takes part in splitting: no point, no lead-in.
inline bool Usable(const CSpan& s) {
  return s.m_nType != CSpan::kPoint && (s.m_nState & COffsetEngine::kLeadIn) == 0;
}

// A progress run that ends itself.
using CProgress = CPassProgress;

// Visits the spans of a raw offset that may cross a span, in list order,
// while the list is being split: the nodes the plain search over every
// pair would visit, less those that never share a point with it.
class CCrossingSearch {
 public:
  explicit CCrossingSearch(CLinkList& list);
  ~CCrossingSearch();
  CCrossingSearch(const CCrossingSearch&) = delete;
  CCrossingSearch& operator=(const CCrossingSearch&) = delete;

  // The nodes near a's present extent, in list order.
  void Candidates(const CLinkNode* a, std::vector<CLinkNode*>& out);
  // Grows along the list.
  double Key(const CLinkNode* node) const;
  // Takes in the parts a split inserted after node and the node's new
  // extent; true when parts were inserted.
  bool Update(CLinkNode* node);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace offsetsel
