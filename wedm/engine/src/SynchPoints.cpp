// The two-contour cut: the XY and UV paths divided into sections at their
// synch marks and cut section by section, the spans of a section paired
// one to one or at equal fractions of the section's length.
#include <cmath>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

constexpr double kAtPoint = 1e-5;
// A section side shorter than this has no length to divide.
constexpr double kNoLength = 1e-9;
constexpr int kLeadBits = CSpan::kLeadIn | CSpan::kLeadOut;

// Every odd kind word is a straight move here, the lead kinds flagged for
// a later pass (0xA1, 0xC1) too.
bool IsStraight(const CSpan& s) { return (s.m_nType & CSpan::kLine) != 0; }

double Length(const CSpan& s) { return IsStraight(s) ? s.m_ptStart.Distance(s.m_ptEnd) : s.GetLength(); }

C3dPoint PointAlong(const CSpan& s, double t) {
  if (!IsStraight(s)) return s.PointAt(t);
  if (t <= 0.0) return s.m_ptStart;
  if (t >= 1.0) return s.m_ptEnd;
  return s.m_ptStart + (s.m_ptEnd - s.m_ptStart) * t;
}

void Recalculate(CSpan& s) {
  const uint16_t kind = s.m_nType;
  if (IsStraight(s)) s.m_nType = CSpan::kLine;
  s.Recalculate();
  s.m_nType = kind;
}

void MoveEnd(CSpan& s, const C3dPoint& p) {
  s.m_ptEnd = p;
  Recalculate(s);
}

void MoveStart(CSpan& s, const C3dPoint& p) {
  s.m_ptStart = p;
  if (!s.IsArc()) s.m_ptCentre = p;
  Recalculate(s);
}

// The part of span up to the section fraction f (of a side `total` long,
// `done` of it cut before span); span becomes the rest.
CSpan CutShort(CSpan& span, double total, double done, double f) {
  const double length = Length(span);
  const double t = length > 0.0 ? (f * total - done) / length : 1.0;
  CSpan part = span;
  MoveEnd(part, PointAlong(span, t));
  MoveStart(span, part.m_ptEnd);
  return part;
}

// True when the node's span is to be left out: a tag span on a pass that
// skips the tag. On the tag pass the tag's stop codes are set.
bool SkipForTag(CLinkNode* node, BOOL skipTags, BOOL tagPass) {
  int isTag = 0, second = 0;
  double unused = 0.0;
  CMachineTool::MarkTagStops(node, 0.0, skipTags != 0, tagPass != 0, isTag, second, unused);
  return isTag != 0;
}

bool IsTag(const CLinkNode* node) { return (node->pSpan->m_nFlags & CSpan::kTagZone) != 0; }

// Renumbers the marks of a path in order from 1; the number of marks.
int NumberMarks(CLinkList* path) {
  int counter = 1;
  for (CLinkNode* n = path->GetHead(); n; n = n->pNext) {
    if (n->pSpan->m_nSynch1 != -1) n->pSpan->m_nSynch1 = static_cast<int16_t>(counter++);
    if (n->pSpan->m_nSynch2 != -1) n->pSpan->m_nSynch2 = static_cast<int16_t>(counter++);
  }
  return counter - 1;
}

// The first node from `from` on that carries mark k; the tail when none.
CLinkNode* FindMark(CLinkNode* from, int k) {
  CLinkNode* n = from;
  for (; n; n = n->pNext) {
    if (n->pSpan->m_nSynch1 == k || n->pSpan->m_nSynch2 == k) return n;
    if (!n->pNext) return n;
  }
  return n;
}

int CountNodes(const CLinkNode* first, const CLinkNode* last) {
  int count = 0;
  for (const CLinkNode* n = first; n; n = n->pNext) {
    ++count;
    if (n == last) break;
  }
  return count;
}

bool Running() { return GetWireRunFlags().running && !g_AbortFlag; }

}  // namespace

C3dPoint CMachineTool::PathUV() const {
  C3dPoint p = m_uv;
  if (m_pTransform && m_bTransformOn && m_pTransform->HasEffect()) {
    CAffine back = *m_pTransform;
    if (back.Invert()) back.TransformPoint(p);
  }
  return p;
}

int CMachineTool::MatchSynchPoints(CLinkList* xyPath, CLinkList* uvPath, CLinkList* xySource, CLinkList* uvSource,
                                   int pass, BOOL reverse, BOOL firstPass, BOOL lastPass, BOOL skipTags,
                                   BOOL tagPass) {
  m_nCompOn = 0;
  int id = BuildLeads(xyPath, xySource, reverse, firstPass, lastPass, 1, skipTags);
  if (id == 0) id = BuildLeads(uvPath, uvSource, reverse, firstPass, lastPass, 0, skipTags);
  if (id != 0) {
    // Every later pass would fail the same way: one message per cut.
    ShowErrorMessage(static_cast<UINT>(id));
    g_AbortFlag = true;
    return id;
  }
  SetEdmMode(4);

  const int nXY = NumberMarks(xyPath);
  const int nUV = NumberMarks(uvPath);
  if (nXY != nUV) {
    const CString text = CString::Formatted(
        "Synch error :\nTop contours has %d synch points\nBottom contours has %d synch points", nUV, nXY);
    AfxMessageBox(text.GetString(), MB_OK);
  }

  CLinkNode* p = xyPath->GetHead();
  CLinkNode* q = uvPath->GetHead();
  bool twoXY = false, twoUV = false;
  for (int k = 1; k <= nXY && p && q && Running(); ++k) {
    CLinkNode* a = FindMark(p, k);
    CLinkNode* b = FindMark(q, k);
    CutSection(p, a, q, b, pass, skipTags, tagPass);
    // A span with two marks ends section k and is section k + 1 by itself.
    if (a->pSpan->m_nSynch2 == -1 || twoXY) {
      p = a->pNext;
      twoXY = false;
    } else {
      twoXY = true;
      p = a;
    }
    if (b->pSpan->m_nSynch2 == -1 || twoUV) {
      q = b->pNext;
      twoUV = false;
    } else {
      twoUV = true;
      q = b;
    }
  }
  return 0;
}

int CMachineTool::CutSection(CLinkNode* xyFirst, CLinkNode* xyLast, CLinkNode* uvFirst, CLinkNode* uvLast, int pass,
                             BOOL skipTags, BOOL tagPass) {
  if (!xyFirst || !xyLast || !uvFirst || !uvLast) return kSectionMissingNode;
  if (skipTags) {
    while (xyFirst != xyLast && IsTag(xyFirst)) xyFirst = xyFirst->pNext;
    if (IsTag(xyFirst)) return kSectionNothing;
    while (uvFirst != uvLast && IsTag(uvFirst)) uvFirst = uvFirst->pNext;
    if (IsTag(uvFirst)) return kSectionNothing;
  }
  const CSpan& x = *xyFirst->pSpan;
  const CSpan& u = *uvFirst->pSpan;
  const double dXs = m_xy.Distance(x.m_ptStart), dXe = m_xy.Distance(x.m_ptEnd);
  const C3dPoint uvAt = PathUV();
  const double dUs = uvAt.Distance(u.m_ptStart), dUe = uvAt.Distance(u.m_ptEnd);
  const bool xyFixed = xyFirst == xyLast && dXe <= kAtPoint;
  const bool uvFixed = uvFirst == uvLast && dUe <= kAtPoint;
  if (xyFixed && uvFixed) return kSectionNothing;
  if (dXs > kAtPoint && dXe > kAtPoint && dUs > kAtPoint && dUe > kAtPoint) {
    SetCutterComp(0, -1, nullptr);
    C3dPoint a = x.m_ptStart, b = u.m_ptStart;
    DrawWireMove(a, b, true, 0);
  }
  if (xyFixed) return CutAgainstFixedEnd(uvFirst, uvLast, m_xy, true, pass, skipTags, tagPass);
  if (uvFixed) return CutAgainstFixedEnd(xyFirst, xyLast, uvAt, false, pass, skipTags, tagPass);
  const bool byLength = (x.m_nFlags & CSpan::kPairByLength) != 0 ||
                        CountNodes(xyFirst, xyLast) != CountNodes(uvFirst, uvLast);
  if (byLength) return CutByLength(xyFirst, xyLast, uvFirst, uvLast, pass, skipTags, tagPass);
  return CutSpanPairs(xyFirst, xyLast, uvFirst, uvLast, pass, skipTags, tagPass);
}

int CMachineTool::CutSpanPairs(CLinkNode* xyFirst, CLinkNode* xyLast, CLinkNode* uvFirst, CLinkNode* uvLast,
                               int pass, BOOL skipTags, BOOL tagPass) {
  for (CLinkNode *x = xyFirst, *u = uvFirst; x && u && Running(); x = x->pNext, u = u->pNext) {
    if (!SkipForTag(x, skipTags, tagPass)) {
      CutSpanPair(*x->pSpan, *u->pSpan, pass);
      EmitSpanStop(*x->pSpan);
      EmitSpanStop(*u->pSpan);
    }
    if (x == xyLast || u == uvLast) break;
  }
  return 0;
}

int CMachineTool::CutByLength(CLinkNode* xyFirst, CLinkNode* xyLast, CLinkNode* uvFirst, CLinkNode* uvLast,
                              int pass, BOOL skipTags, BOOL tagPass) {
  double lx = 0.0, lu = 0.0;
  for (const CLinkNode* n = xyFirst; n; n = n->pNext) {
    lx += Length(*n->pSpan);
    if (n == xyLast) break;
  }
  for (const CLinkNode* n = uvFirst; n; n = n->pNext) {
    lu += Length(*n->pSpan);
    if (n == uvLast) break;
  }
  // A side of no length has no fractions to compare: the other side is cut
  // against its point.
  if (lx <= kNoLength && lu <= kNoLength) return kSectionNothing;
  if (lx <= kNoLength) return CutAgainstFixedEnd(uvFirst, uvLast, xyLast->pSpan->m_ptEnd, true, pass, skipTags, tagPass);
  if (lu <= kNoLength) return CutAgainstFixedEnd(xyFirst, xyLast, uvLast->pSpan->m_ptEnd, false, pass, skipTags, tagPass);

  double ax = 0.0, au = 0.0;
  CLinkNode* x = xyFirst;
  CLinkNode* u = uvFirst;
  while (x && u && Running()) {
    CSpan& sx = *x->pSpan;
    CSpan& su = *u->pSpan;
    const double ex = ax + Length(sx), eu = au + Length(su);
    const double fx = ex / lx, fu = eu / lu;
    bool nextX = false, nextU = false;
    if (std::fabs(fx - fu) <= kPairFraction) {
      if (!SkipForTag(x, skipTags, tagPass)) {
        CutSpanPair(sx, su, pass);
        EmitSpanStop(sx);
        EmitSpanStop(su);
      }
      ax = ex;
      au = eu;
      nextX = nextU = true;
    } else if (fx < fu) {
      // The XY span ends first: the UV span is split at the same fraction.
      const CSpan part = CutShort(su, lu, au, fx);
      if (!SkipForTag(x, skipTags, tagPass)) {
        CutSpanPair(sx, part, pass);
        EmitSpanStop(sx);
      }
      ax = ex;
      au += Length(part);
      nextX = true;
    } else {
      const CSpan part = CutShort(sx, lx, ax, fu);
      if (!SkipForTag(u, skipTags, tagPass)) {
        CutSpanPair(part, su, pass);
        EmitSpanStop(su);
      }
      au = eu;
      ax += Length(part);
      nextU = true;
    }
    if (nextX) {
      if (x == xyLast) break;
      x = x->pNext;
    }
    if (nextU) {
      if (u == uvLast) break;
      u = u->pNext;
    }
  }
  return 0;
}

int CMachineTool::CutAgainstFixedEnd(CLinkNode* first, CLinkNode* last, const C3dPoint& fixed, bool movingIsUV,
                                     int pass, BOOL skipTags, BOOL tagPass) {
  for (CLinkNode* n = first; n && Running(); n = n->pNext) {
    CSpan& s = *n->pSpan;
    if (!SkipForTag(n, skipTags, tagPass)) {
      if (IsStraight(s)) {
        C3dPoint end = s.m_ptEnd, still = fixed;
        if (movingIsUV)
          DrawWireMove(still, end, false, s.m_nType & kLeadBits);
        else
          DrawWireMove(end, still, false, s.m_nType & kLeadBits);
      } else if (s.IsArc() && s.m_dRadius > 0.0) {
        SelectFeedAt(pass, n);
        SetCutterCompAt(1, pass, n);
        CutArcAgainstPoint(s, fixed, movingIsUV ? 1 : 0);
      }
      EmitSpanStop(s);
    }
    if (n == last) break;
  }
  return 0;
}

int CMachineTool::CutSpanPair(const CSpan& xy, const CSpan& uv, int pass) {
  const int flags = (xy.m_nType | uv.m_nType) & kLeadBits;
  C3dPoint a = xy.m_ptEnd, b = uv.m_ptEnd;
  // Neither guide would move (a pair of synch spans of no length).
  if (IsStraight(xy) && IsStraight(uv) && a.Distance(m_xy) <= kAtPoint && b.Distance(PathUV()) <= kAtPoint) return 1;
  if (IsStraight(xy)) {
    if (IsStraight(uv) && (uv.m_nType & CSpan::kLeadOut)) {
      SelectFeed(pass, nullptr);
      SetCutterComp(0, pass, nullptr);
      DrawWireMove(a, b, false, flags);
    } else if (IsStraight(uv)) {
      const int row = (m_nApproachEnabled && (flags & CSpan::kLeadIn)) ? static_cast<int>(kApproach) : pass;
      SelectFeed(row, nullptr);
      SetCutterComp(1, row, nullptr);
      DrawWireMove(a, b, false, flags);
    } else if (uv.IsArc() && uv.m_dRadius > 0.0) {
      SelectFeed(pass, nullptr);
      SetCutterComp(1, pass, nullptr);
      CutArcLine(xy, uv, 1);
    }
  } else if (xy.IsArc() && xy.m_dRadius > 0.0) {
    if (IsStraight(uv)) {
      SelectFeed(pass, &xy);
      SetCutterComp(1, pass, &xy);
      CutArcLine(xy, uv, 0);
    } else if (uv.IsArc() && uv.m_dRadius > 0.0) {
      SelectFeed(pass, &xy);
      SetCutterComp(1, pass, &xy);
      CutArcArc(xy, uv, 5);
    }
  }
  return 1;
}

}  // namespace wedm
