#include "offset/CornerAngle.h"

#include <cmath>

#include "offset/OffsetEngine.h"
#include "toolpath/LinkList.h"

namespace {

// The program's own constants (not the exact machine values), so that the
// corner measure comes out as it always has.
constexpr double kPi = 3.1415926535898;
constexpr double kTwoPi = 6.2831853071796;
constexpr double kNoCorner = 1e32;

bool Counted(const CSpan& s) { return s.m_nType != CSpan::kPoint && !(s.IsArc() && s.m_dRadius == 0.0); }

void TakeSmaller(double& smallest, double angle) {
  if (angle < smallest) smallest = angle;
}

}  // namespace

double CornerAngle(const CLinkNode* a, const CLinkNode* b) {
  const CSpan& first = *a->pSpan;
  const double e = first.IsLine() ? first.m_dStartAngle : first.m_dEndAngle;
  double r = e + kPi;
  if (r > kTwoPi) r -= kTwoPi;
  const double g = std::fabs(b->pSpan->m_dStartAngle - r);
  return g <= kPi ? g : kTwoPi - g;
}

double SharpestCornerAngle(const CLinkList& list) {
  double smallest = kNoCorner;
  int id = -1;
  bool begun = false;
  const CLinkNode* first = nullptr;
  const CLinkNode* prev = nullptr;
  for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    if (!Counted(*n->pSpan)) continue;
    if (n->pSpan->m_nID != id) {
      if (begun) TakeSmaller(smallest, CornerAngle(prev, first));
      first = prev = n;
      id = n->pSpan->m_nID;
      begun = true;
      continue;
    }
    TakeSmaller(smallest, CornerAngle(prev, n));
    prev = n;
    if (!n->pNext) TakeSmaller(smallest, CornerAngle(n, first));
  }
  return smallest;
}

double COffsetEngine::GetCornerStepFactor(const CLinkList* list) {
  if (!list) return 0.0;
  const double smallest = SharpestCornerAngle(*list);
  // A corner within the angle tolerance of 0 is a path turning straight
  // back, not a corner to fit; its rounding error must not shrink the step
  // to nothing.
  if (smallest > CSpan::kAngleTol && smallest <= kPi) return std::sin(smallest * 0.5);
  return 1.0;
}
