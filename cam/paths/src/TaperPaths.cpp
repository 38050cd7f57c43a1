// Tapered walls finished in three axes by strokes between a top and a
// bottom contour, and the edge-radius correction of such strokes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/StringTable.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "toolpath/Affine.h"

namespace {

// The static makes the registration run once, on the first call; later calls add nothing.
void EnsureMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33537 \"Synchronization has failed !. The(offset) contours probably intersect each other.\\n3 Axis "
      "finishing cannot be completed on the selected shapes.\"\n"
      "33649 \"Taper machining is not possible.\\nThe (offset) top contour has zero length. \"\n"
      "33650 \"Taper machining is not possible.\\nThe (offset) bottom contour has zero length.\"\n"
      "33651 \"Taper machining is not possible.\\nThe top and bottom Z planes are the same.\"\n"));
  (void)registered;
}

constexpr double kTol = 1e-5;
// More samples than this on one span pair are taken as an arc tolerance
// too small for the wall.
constexpr double kMaxSamples = 1e6;

// Mean height of the last span's start, centre and end. The list must hold a span, since the head
// is read without a test; the caller refuses empty contours first.
double ListLevel(const CLinkList& list) {
  const CLinkNode* n = list.GetHeadNode();
  while (n->pNext) n = n->pNext;
  const CSpan& s = *n->pSpan;
  return (s.m_ptStart.z + s.m_ptCentre.z + s.m_ptEnd.z) / 3.0;
}

// Moves node on to the span of that contour and sequence number.
bool Synchronise(CLinkNode*& node, int id, int line) {
  // The search runs forward only, starting at node itself; without a match node stays where it
  // was.
  for (CLinkNode* n = node; n; n = n->pNext) {
    if (n->pSpan->m_nID == id && n->pSpan->m_nLine == line) {
      node = n;
      return true;
    }
  }
  return false;
}

C3dPoint WithZ(C3dPoint p, double z) {
  p.z = z;
  return p;
}

}  // namespace

double TaperCornerOffset(double r, double a) {
  if (r == 0.0) return 0.0;
  // Zero for an upright wall (a = 0), negative on a leaning one when r is positive: r = 1 and a =
  // 45 degrees give 0.707 - (1 + 0.293) = -0.586.
  return r * std::cos(a) - (r + r * (1.0 - std::sin(a)) * std::tan(a));
}

bool TaperCornerVector(const C3dPoint& top, const C3dPoint& bottom, double r, double phi, int side, C3dPoint& v) {
  v = C3dPoint(0.0, 0.0, 0.0);
  const double h = top.z - bottom.z;
  // The negated test refuses a NaN height as well. v is already zero here, so a refused pair gets
  // no shift.
  if (!(h > kTol)) return false;
  const double dx = bottom.x - top.x, dy = bottom.y - top.y;
  // With a wall direction phi only the distance square to it counts; a negative phi means no
  // direction, and the whole horizontal distance is taken.
  const double d = phi >= 0.0 ? std::fabs(dx * std::sin(phi) - dy * std::cos(phi)) : std::hypot(dx, dy);
  if (!(d > kTol)) return false;
  const double m = TaperCornerOffset(r, std::atan(d / h));
  const double angle = phi >= 0.0 ? (side == -1 ? phi + std::numbers::pi / 2 : phi - std::numbers::pi / 2)
                                  : std::atan2(dy, dx);
  v = C3dPoint(m * std::cos(angle), m * std::sin(angle), 0.0);
  return true;
}

// Top and bottom get the same shift, so the stroke keeps its slope. If TaperCornerVector refuses
// the pair, v is zero and the points pass unchanged.
MergeRecord CPathEngine::PairRecord(const C3dPoint& top, const C3dPoint& bottom, double phi, int id,
                                    bool correct) const {
  C3dPoint v(0.0, 0.0, 0.0);
  const double r = m_pPath->GetMillToolRadius();
  if (correct && r != 0.0) TaperCornerVector(top, bottom, r, phi, m_nSide, v);
  return {id, C3dPoint(top.x + v.x, top.y + v.y, top.z), C3dPoint(bottom.x + v.x, bottom.y + v.y, bottom.z)};
}

// Works in two stages: both contours are walked together to record point pairs, then the pairs are
// cut as strokes. The lists are transformed, and perhaps renumbered, in place, so a second call on
// them would start from changed contours.
CEngineStatus CPathEngine::TaperBetweenContours(CLinkList& top, CLinkList& bottom) {
  EnsureMessages();
  if (top.GetCount() == 0) return CEngineStatus::Failure(IDS_PATH_TAPER_TOP_EMPTY);
  if (bottom.GetCount() == 0) return CEngineStatus::Failure(IDS_PATH_TAPER_BOTTOM_EMPTY);
  top.Transform(*g_WorkTransform);
  bottom.Transform(*g_WorkTransform);
  if (std::fabs(ListLevel(top) - ListLevel(bottom)) <= kTol) return CEngineStatus::Failure(IDS_PATH_TAPER_SAME_Z);
  const double tol = m_dArcTolerance;
  if (!(tol > 0.0)) return CEngineStatus::Stopped();
  // With equal counts the spans are numbered 1, 2, 3 on both sides and pair one to one; otherwise
  // the numbers they came with decide the pairing.
  if (top.GetCount() == bottom.GetCount()) {
    for (CLinkList* list : {&top, &bottom}) {
      int line = 0;
      for (CLinkNode* n = list->GetHeadNode(); n; n = n->pNext) n->pSpan->m_nLine = static_cast<int16_t>(++line);
    }
  }

  // The point pairs, kept in memory.
  std::vector<MergeRecord> records;
  CLinkNode *a = top.GetHeadNode(), *b = bottom.GetHeadNode();
  C3dPoint p0, q0;
  int n = 1;
  while (a && b) {
    if (records.empty()) {
      p0 = a->pSpan->m_ptStart;
      q0 = b->pSpan->m_ptStart;
    }
    // The contour with the lower id skips forward to the other's id, at its own sequence number.
    while (a->pSpan->m_nID != b->pSpan->m_nID) {
      const bool found = a->pSpan->m_nID < b->pSpan->m_nID ? Synchronise(a, b->pSpan->m_nID, a->pSpan->m_nLine)
                                                           : Synchronise(b, a->pSpan->m_nID, a->pSpan->m_nLine);
      if (!found) return CEngineStatus::Failure(IDS_PATH_TAPER_SYNC_FAILED);
    }
    const CSpan &A = *a->pSpan, &B = *b->pSpan;
    // The contour that is ahead waits: with top span 3 against bottom span 2, lenA is 0, the top
    // point stays at p0 and only the bottom is sampled.
    const double lenA = A.m_nLine > B.m_nLine ? 0.0 : A.GetLength();
    const double lenB = A.m_nLine < B.m_nLine ? 0.0 : B.GetLength();
    if (lenA > 0.0 || lenB > 0.0) {
      const double samples = std::max(lenA, lenB) / tol;
      // Tested before the cast, which could not hold a huge or NaN count. Lengths 10 and 4 at
      // tolerance 0.3 give 33.3 samples, so n = 34 steps on both sides.
      if (!(samples < kMaxSamples)) return CEngineStatus::Stopped();
      n = static_cast<int>(samples) + 1;
    }
    const double stepA = lenA / n, stepB = lenB / n;
    for (int k = 0; k <= n; ++k) {
      const C3dPoint t = stepA == 0.0 ? p0 : WithZ(A.PointAtDistance(lenA, k * stepA), A.m_ptStart.z);
      const C3dPoint u = stepB == 0.0 ? q0 : WithZ(B.PointAtDistance(lenB, k * stepB), B.m_ptStart.z);
      records.push_back({0, t, u});
    }
    if (A.m_nLine == B.m_nLine) {
      p0 = A.m_ptEnd;
      q0 = B.m_ptEnd;
      a = a->pNext;
      b = b->pNext;
    } else if (A.m_nLine > B.m_nLine) {
      q0 = B.m_ptEnd;
      b = b->pNext;
    } else {
      p0 = A.m_ptEnd;
      a = a->pNext;
    }
  }
  // Closes the wall at both contour ends, even if one list ran out before the other.
  records.push_back({0, top.GetTailNode()->pSpan->m_ptEnd, bottom.GetTailNode()->pSpan->m_ptEnd});

  IPathMachine& m = *m_pPath;
  const double zClear = m.GetClearPlane(), zFeed = m.GetCldist();
  bool upwards = false;
  for (size_t i = 0; i < records.size() && g_Running && !g_UserCancel; ++i) {
    const MergeRecord& r = records[i];
    // The approach from above is made for the first record and wherever the id changes; the pairs
    // recorded above all carry id 0.
    if (i == 0 || r.nId != records[i - 1].nId) {
      if (m.GetPosition().z > zClear) m.GotoZ(zClear, false);
      const double z = m_bTraverseAtCldist ? zFeed : zClear;
      if (m.GetPosition().z != z) m.GotoZ(z, false);
      m.Goto(WithZ(r.ptTop, z), 1, false);
      if (zFeed < z) m.GotoZ(zFeed, false);
      m.Goto(r.ptTop, 1, false);
      m.Goto(r.ptBottom, 0, false);
      upwards = true;
      continue;
    }
    // Steps across at the end where the last stroke stopped, then cuts the other way, so the tool
    // zigzags without lifting.
    m.Goto(upwards ? r.ptBottom : r.ptTop, 0, false);
    m.Goto(upwards ? r.ptTop : r.ptBottom, 0, false);
    upwards = !upwards;
  }
  // Also reached after a cancel, so the tool still leaves the wall.
  m.GotoZ(zFeed, false);
  return CEngineStatus();
}
