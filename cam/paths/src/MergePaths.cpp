// The contour merge: point pairs between a top and a bottom contour, cut
// as strokes or as constant-Z levels.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Affine.h"

namespace {

// The function-local static makes the registration run on the first call only. It has to come
// before any return or question that uses one of these ids.
void EnsureMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33538 \"Either the top or the bottom contour has zero length.\"\n"
      "33539 \"Ombrix has run out of spans on the top contour.\"\n"
      "33540 \"Ombrix has run out of spans on the bottom contour.\"\n"
      "34474 \"Ombrix wykrył, że połączone kształty zawierają wewnętrzne ostre naroża. Obróbka w tych regionach "
      "może być nieprawidłowa. Geometrię należy zmodyfikować tak, aby wszystkie naroża wewnętrzne zostały "
      "zastąpione zaokrągleniami. Promień zaokrąglenia powinien być nieco większy od bieżącego promienia "
      "narzędzia.\\n\\nCzy chcesz kontynuować?\"\n"));
  (void)registered;
}

// In radians, about one degree.
constexpr double kAngleMatch = 0.0175;
// A larger gap between the last end and the first start makes a contour open.
constexpr double kOpenGap = 0.001;
// Arc centres closer than this in both contours let the arc stay an arc on every level.
constexpr double kConcentric = 1e-5;
// More point pairs than this are taken as a span length too small for the
// contours.
constexpr double kMaxPairs = 1e6;

// An empty list leaves the length at zero, which the merge refuses before it touches a head node.
struct ContourFacts {
  double length = 0.0;
  int count = 0;
  bool open = false;
};

ContourFacts Facts(const CLinkList& list) {
  ContourFacts f;
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    f.length += n->pSpan->GetLength();
    ++f.count;
  }
  if (CLinkNode* head = list.GetHeadNode()) {
    CLinkNode* tail = head;
    while (tail->pNext) tail = tail->pNext;
    f.open = head->pSpan->m_ptStart.Distance(tail->pSpan->m_ptEnd) > kOpenGap;
  }
  return f;
}

C3dPoint WithZ(C3dPoint p, double z) {
  p.z = z;
  return p;
}

// Moves node on to the span that holds distance d along the list, passed
// being the length before node; false when the list runs out.
bool AdvanceTo(CLinkNode*& node, double& passed, double d) {
  // The strict comparison keeps a distance that falls exactly on a joint at the end of the earlier
  // span. Node and passed only move forward, so successive distances must not decrease. With spans
  // of 10 and 5 and d = 12, passed becomes 10 and the second span is returned, 2 along it.
  while (node && d - passed > node->pSpan->GetLength()) {
    passed += node->pSpan->GetLength();
    node = node->pNext;
  }
  return node != nullptr;
}

// Asked before each stroke or move. A cancel only ends the loops; the closing moves and the
// compensation switch-off after them still run.
bool Running() { return g_Running != 0 && !g_UserCancel; }

}  // namespace

C3dPoint InterpolateAtZ(const C3dPoint& top, double zTop, const C3dPoint& bottom, double zBottom, double z) {
  // Equal heights would divide by zero, so the midpoint is taken.
  if (zTop == zBottom) return C3dPoint((top.x + bottom.x) / 2.0, (top.y + bottom.y) / 2.0, z);
  const double t = (z - zBottom) / (zTop - zBottom);
  return C3dPoint(bottom.x + (top.x - bottom.x) * t, bottom.y + (top.y - bottom.y) * t, z);
}

// The sign of the turn decides: a left turn is inside for side -1, a right turn for side 1, and
// with any other side every corner counts as inside.
int CPathEngine::IsInsideCorner(const CSpan& a, const CSpan& next) const {
  double d = next.m_dStartAngle - a.m_dEndAngle;
  // Brings the turn into -pi to pi. An end angle of 6.1 and a start angle of 0.2 give -5.9, which
  // becomes a left turn of about 0.38.
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2.0 * std::numbers::pi;
  if (m_nSide == -1) return d > 0.0 ? 1 : 0;
  if (m_nSide == 1) return d < 0.0 ? 1 : 0;
  return 1;
}

// Brings the tool to the first point of a level. The order of the moves depends on the sign of
// step: negative means the levels climb, so Z goes first; otherwise the tool crosses at the old
// height and then goes down.
void CPathEngine::StepToLevel(const C3dPoint& point, double step, int retract) {
  IPathMachine& m = *m_pPath;
  const C3dPoint k = m.GetPosition();
  if (retract) {
    // Compensation is off for the lift and the crossing and comes back only once the tool is at
    // the new point.
    UpdateCutterComp(0);
    m.GotoZ(m.GetCldist(), false);
    m.Goto(WithZ(point, m.GetCldist()), 1, false);
    m.Goto(point, 0, false);
    UpdateCutterComp(1);
  } else if (step < 0.0) {
    m.Goto(WithZ(k, point.z), 1, false);
    m.Goto(point, 0, false);
  } else {
    m.Goto(WithZ(point, k.z), 0, false);
    m.Goto(point, 0, false);
  }
  // The cast yields null for a machine without the merge interface, and the call is skipped.
  if (auto* vector = dynamic_cast<IMergeMachine*>(m_pPath)) vector->Vector(1);
}

// Pairs points at equal fractions of both spans, however different their lengths. The start is
// left out because the caller has already stored it, and the last pair is the two ends. A longer
// span of 25 with maxSpan 10 gives 3 pairs, at 1/3, 2/3 and 1.
void CPathEngine::MergeSpanPair(std::vector<MergeRecord>& records, const CSpan& top, const CSpan& bottom,
                                double maxSpan) {
  const double longer = std::max(top.GetLength(), bottom.GetLength());
  const int n = static_cast<int>(std::min(longer / maxSpan, kMaxPairs)) + 1;
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    records.push_back({0, WithZ(top.PointAt(t), top.m_ptStart.z), WithZ(bottom.PointAt(t), bottom.m_ptStart.z)});
  }
}

// Works in three stages: check the contours, build the list of point pairs, then cut from that
// list. Both lists are transformed in place, so the caller gets them back changed and must not
// pass them again as untransformed geometry.
CEngineStatus CPathEngine::MergeContours(CLinkList& top, CLinkList& bottom, double maxSpan, int intermediate,
                                         int constantZ, int noRetractAtOpenStart, int forceOneToOne,
                                         int directionMode) {
  EnsureMessages();
  IPathMachine& m = *m_pPath;
  IMergeMachine* vector = dynamic_cast<IMergeMachine*>(m_pPath);
  const bool edge = m.GetMillToolRadius() != 0.0;
  top.Transform(*g_WorkTransform);
  bottom.Transform(*g_WorkTransform);

  const ContourFacts ft = Facts(top), fb = Facts(bottom);
  // Also catches empty lists, so the head nodes used further down exist.
  if (ft.length == 0.0 || fb.length == 0.0) return CEngineStatus::Failure(IDS_PATH_MERGE_ZERO_LENGTH);
  // A span length or level count that no merge can use.
  if (!(maxSpan > 0.0) || intermediate < 0 || std::max(ft.length, fb.length) / maxSpan > kMaxPairs) {
    // Written as a negated test so that a NaN span length stops here too. The pair limit also
    // keeps the later conversion to int in range.
    return CEngineStatus::Stopped();
  }

  // One to one: the same number of spans, of the same kinds, with matching
  // directions and no corner turning away from the side.
  bool oneToOne = ft.count == fb.count;
  bool insideCorner = false;
  for (CLinkNode *a = top.GetHeadNode(), *b = bottom.GetHeadNode(); oneToOne && a && b; a = a->pNext, b = b->pNext) {
    if (a->pSpan->m_nType != b->pSpan->m_nType) oneToOne = false;
    // forceOneToOne waives the angles only; the span counts and types must still agree.
    if (!forceOneToOne && (std::fabs(a->pSpan->m_dStartAngle - b->pSpan->m_dStartAngle) > kAngleMatch ||
                           std::fabs(a->pSpan->m_dEndAngle - b->pSpan->m_dEndAngle) > kAngleMatch))
      oneToOne = false;
  }
  if (oneToOne && !forceOneToOne) {
    for (const auto* facts : {&ft, &fb}) {
      const CLinkList& list = facts == &ft ? top : bottom;
      for (CLinkNode* n = list.GetHeadNode(); oneToOne && n; n = n->pNext) {
        // A closed contour also has a corner from its last span back to its first; an open one has
        // none there.
        CLinkNode* next = n->pNext ? n->pNext : (facts->open ? nullptr : list.GetHeadNode());
        if (!next) break;
        if (std::fabs(n->pSpan->m_dEndAngle - next->pSpan->m_dStartAngle) <= kAngleMatch) continue;
        // An inside corner only leads to a question later, while one turning the other way drops
        // the merge to pairing by length.
        if (IsInsideCorner(*n->pSpan, *next->pSpan))
          insideCorner = true;
        else
          oneToOne = false;
      }
    }
  }

  std::vector<MergeRecord> records;
  if (oneToOne) {
    // No is the default button, and any answer but Yes ends the merge before the machine has
    // moved.
    if (insideCorner && AskQuestion(IDS_PATH_MERGE_INSIDE_CORNERS, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
      return CEngineStatus::Stopped();
    }
    for (CLinkNode *a = top.GetHeadNode(), *b = bottom.GetHeadNode(); a && b; a = a->pNext, b = b->pNext) {
      const CSpan &A = *a->pSpan, &B = *b->pSpan;
      const double phiStart = (A.m_dStartAngle + B.m_dStartAngle) / 2.0;
      records.push_back(PairRecord(A.m_ptStart, B.m_ptStart, phiStart, 0, true));
      const bool arc = A.m_nType == CSpan::kArc;
      // At constant Z a line needs only its end point, and a concentric arc stays a true arc
      // stored as two records: the centre, with the direction as its id, then the end. Other arcs,
      // and all spans cut as strokes, are split into point pairs.
      if (constantZ && (!arc || A.m_ptCentre.Distance(B.m_ptCentre) < kConcentric)) {
        if (arc) records.push_back(PairRecord(A.m_ptCentre, B.m_ptCentre, -1.0, A.m_nDir, true));
        records.push_back(PairRecord(A.m_ptEnd, B.m_ptEnd, (A.m_dEndAngle + B.m_dEndAngle) / 2.0, 0, true));
      } else {
        MergeSpanPair(records, A, B, maxSpan);
      }
    }
  } else {
    // Both contours get the same number of steps, sized by the longer one. Lengths 95 and 60 with
    // maxSpan 10 give n = 10, with steps of 9.5 and 6.
    const int n = static_cast<int>(std::max(ft.length, fb.length) / maxSpan) + 1;
    const double sT = ft.length / n, sB = fb.length / n;
    CLinkNode *a = top.GetHeadNode(), *b = bottom.GetHeadNode();
    double bA = 0.0, bB = 0.0;
    for (int k = 0; k < n; ++k) {
      const double dT = k * sT, dB = k * sB;
      if (!AdvanceTo(a, bA, dT)) return CEngineStatus::Failure(IDS_PATH_MERGE_TOP_RAN_OUT);
      if (!AdvanceTo(b, bB, dB)) return CEngineStatus::Failure(IDS_PATH_MERGE_BOTTOM_RAN_OUT);
      const CSpan &A = *a->pSpan, &B = *b->pSpan;
      records.push_back(PairRecord(WithZ(A.PointAtDistance(A.GetLength(), dT - bA), A.m_ptStart.z),
                                   WithZ(B.PointAtDistance(B.GetLength(), dB - bB), B.m_ptStart.z), -1.0, 0, true));
    }
    CLinkNode* lastTop = top.GetHeadNode();
    while (lastTop->pNext) lastTop = lastTop->pNext;
    CLinkNode* lastBottom = bottom.GetHeadNode();
    while (lastBottom->pNext) lastBottom = lastBottom->pNext;
    // The loop stops one step short; the ends are added from the spans themselves, so rounding
    // cannot push the last distance past the list.
    records.push_back(PairRecord(lastTop->pSpan->m_ptEnd, lastBottom->pSpan->m_ptEnd, -1.0, 0, true));
  }

  C3dPoint p0 = m.GetPosition();
  const double traverse = m_bRetractToClearPlane ? m.GetClearPlane() : m.GetCldist();
  const double zFeed = m.GetCldist();

  if (!constantZ) {
    bool reverse = false;
    for (size_t i = 0; i < records.size() && Running(); ++i) {
      const MergeRecord& r = records[i];
      const C3dPoint& s = directionMode == 1 ? r.ptBottom : r.ptTop;
      // Mode 1 strokes from bottom to top, other modes from top to bottom. Mode 0 uses this sense
      // for the first stroke and then alternates.
      const C3dPoint& e = directionMode == 1 ? r.ptTop : r.ptBottom;
      if (i == 0 || directionMode != 0) {
        if (i == 0 && !(p0 == s)) {
          if (traverse > p0.z) m.GotoZ(traverse, false);
          p0 = WithZ(s, traverse);
          m.Goto(p0, 1, false);
        }
        if (zFeed < p0.z) m.GotoZ(zFeed, false);
        m.Goto(WithZ(s, zFeed), 1, false);
        m.Goto(s, 0, false);
        m.Goto(e, 0, false);
        p0 = m.GetPosition();
      } else {
        // Zigzag: the second stroke crosses to the far end and runs back, the third runs forward
        // again, with no lift between them.
        reverse = !reverse;
        m.Goto(reverse ? e : s, 0, false);
        m.Goto(reverse ? s : e, 0, false);
      }
    }
    m.GotoZ(zFeed, false);
    UpdateCutterComp(0);
    return CEngineStatus();
  }

  const double zTop = top.GetHeadNode()->pSpan->m_ptStart.z;
  const double zBottom = bottom.GetHeadNode()->pSpan->m_ptStart.z;
  // With zTop 0, zBottom -12 and two intermediate levels the step is 4, giving levels at -4 and -8
  // between the contours.
  const double step = (zTop - zBottom) / (intermediate + 1);
  // Closed contours end where they began, so only an open one needs the lift back to its start.
  const int retract = noRetractAtOpenStart ? 0 : (ft.open || fb.open) ? 1 : 0;
  const C3dPoint first = edge ? records.front().ptTop : top.GetHeadNode()->pSpan->m_ptStart;
  if (!(p0 == first)) {
    if (traverse > p0.z) m.GotoZ(traverse, false);
    p0 = WithZ(first, traverse);
    m.Goto(p0, 1, false);
  }
  if (zFeed < p0.z) m.GotoZ(first.z, false);
  UpdateCutterComp(1);

  // Moves only to span ends, so the tool must already stand at the start of the list.
  const auto cutAlong = [&](const CLinkList& list) {
    for (CLinkNode* n = list.GetHeadNode(); n && Running(); n = n->pNext) {
      const CSpan& span = *n->pSpan;
      if (span.m_nType == CSpan::kLine) m.Goto(span.m_ptEnd, 0, false);
      if (span.m_nType == CSpan::kArc) m.GoCirc(span.m_nDir, span.m_ptCentre, span.m_ptEnd);
    }
  };
  if (!edge) cutAlong(top);
  // A tool with a corner radius follows the records on all levels, top and bottom included. One
  // without cuts the two contours themselves and uses the records only in between.
  const int firstLevel = edge ? 0 : 1, lastLevel = edge ? intermediate + 1 : intermediate;
  for (int k = firstLevel; k <= lastLevel && Running(); ++k) {
    const double z = zTop - k * step;
    for (size_t i = 0; i < records.size() && Running(); ++i) {
      const MergeRecord& r = records[i];
      // A nonzero id marks an arc centre; the record after it is the arc's end and is consumed
      // here as well, so the two must stay adjacent.
      if (r.nId != 0 && i + 1 < records.size()) {
        C3dPoint centre = InterpolateAtZ(r.ptTop, zTop, r.ptBottom, zBottom, z);
        const MergeRecord& endRecord = records[++i];
        const C3dPoint end = InterpolateAtZ(endRecord.ptTop, zTop, endRecord.ptBottom, zBottom, z);
        if (z != 0.0) FitArcCentre(r.nId, WithZ(m.GetPosition(), z), centre, end);
        m.GoCirc(r.nId, centre, end);
        continue;
      }
      const C3dPoint q = InterpolateAtZ(r.ptTop, zTop, r.ptBottom, zBottom, z);
      if (i == 0)
        StepToLevel(q, step, retract);
      else
        m.Goto(q, 0, false);
    }
    if (vector) vector->Vector(0);
  }
  if (!edge && Running()) {
    StepToLevel(bottom.GetHeadNode()->pSpan->m_ptStart, step, retract);
    UpdateCutterComp(1);
    cutAlong(bottom);
  }
  UpdateCutterComp(0);
  return CEngineStatus();
}
