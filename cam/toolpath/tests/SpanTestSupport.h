// Shared helpers of the span, span-list and clipping tests: tolerances,
// point comparison, and walking a span list.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "quadrel/C3dPoint.h"
#include "toolpath/LinkList.h"
#include "toolpath/Span.h"

namespace spantest {

// Exact constructions are compared within this.
inline constexpr double kExact = 1e-9;
inline constexpr double kPi = 3.14159265358979323846;

inline void ExpectPoint(const C3dPoint& p, double x, double y, double tol = kExact) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

inline void ExpectPoint3(const C3dPoint& p, double x, double y, double z, double tol = kExact) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

inline std::vector<CSpan> Spans(const CLinkList& list) {
  std::vector<CSpan> out;
  for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) out.push_back(*n->pSpan);
  return out;
}

// Each span starts where the one before it ends.
inline void ExpectContinuous(const CLinkList& list, double tol = CSpan::kTol) {
  for (const CLinkNode* n = list.GetHeadNode(); n && n->pNext; n = n->pNext) {
    EXPECT_LE(n->pSpan->m_ptEnd.Distance(n->pNext->pSpan->m_ptStart), tol);
  }
}

}  // namespace spantest
