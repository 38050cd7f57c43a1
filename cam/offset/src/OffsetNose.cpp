// Tool-nose compensation of a turning finish profile: where the profile
// turns into a direction that the insert's leading edge cannot take, the
// tool runs along that edge instead (a shadow line trimmed back into the
// path already made); where the trailing edge cannot follow, the tool leaves
// the profile along the trailing edge until that line meets the profile
// again (a departure line).
#include <cmath>

#include "OffsetTurnSupport.h"
#include "quadrel/Quadrel.h"

namespace {

constexpr double kTol = CSpan::kTol;
constexpr double kEdgeTol = 1e-5;
// Input spans shorter than this are passed over, and so is what remains of a span after a
// departure line has met it.
constexpr double kShortSpan = 0.0005;
constexpr double kPi = quadrel::kPi;
constexpr double kTwoPi = quadrel::kTwoPi;
constexpr double kHalfPi = quadrel::kHalfPi;
// Shadow and departure lines carry these ids in place of a contour id, so they can be told from
// the profile's own spans.
constexpr int kShadowId = -1;
constexpr int kDepartureId = -2;

bool Degenerate(const CSpan& s) { return s.m_ptStart.Distance(s.m_ptEnd) < kTol; }

// Distance from the span's start to p along the path; p has to lie on the span for it to mean
// anything.
double AlongSpan(const CSpan& span, const C3dPoint& p) {
  if (span.IsArc()) return CSpan::ArcLength(span.m_ptStart, span.m_ptCentre, p, span.m_nDir);
  return span.m_ptStart.Distance(p);
}

C3dPoint OnCircle(const CSpan& arc, double angle) {
  return C3dPoint(arc.m_ptCentre.x + arc.m_dRadius * std::cos(angle),
                  arc.m_ptCentre.y + arc.m_dRadius * std::sin(angle), 0.0);
}

// The run of one compensation: the path made so far and its flags.
struct CNoseRun {
  CLinkList& out;
  C3dPoint last;
  bool bLast = false;    // a last point exists
  bool bOutput = false;  // the output holds spans
  bool bFailed = false;  // an append ran out of memory

  void Append(const CSpan& s) {
    if (!CLinkList::InsertAfter(out.GetTailNode(), s)) bFailed = true;
  }
  void Reached(const C3dPoint& p) {
    last = p;
    bLast = bOutput = true;
  }
  // No departure can begin after this until a later span has been reached, since there is no point
  // to leave from.
  void Lost() { bLast = bOutput = false; }
  bool CanDepart() const { return bLast && bOutput; }
};

}  // namespace

// Converts degrees to radians in place. With bWrap, -45 first becomes 315 and then about 5.498.
// One turn at most is added or taken off, so the input must not lie further out than that.
void COffsetEngine::NormalizeAngle(bool bWrap, double& a) {
  if (bWrap) {
    if (a < 0.0) a += 360.0;
    if (a > 360.0) a -= 360.0;
  }
  a *= 0.017453292519943;
}

// Tests travel direction phi, in radians, against the insert's two edges: okLead or okTrail
// becomes 0 for the edge that stands in the way. It reads m_dNoseEdge1 and m_dNoseEdge2, so
// CompensateToolNose has to set them first.
int COffsetEngine::CanToolFollow(double a1, double a2, int side, int zSign, int xSign, double phi, int& okLead,
                                 int& okTrail) {
  okLead = okTrail = 1;
  double n = side == 1 ? phi + kHalfPi : phi - kHalfPi;
  while (n < 0.0) n += kTwoPi;
  while (n >= kTwoPi) n -= kTwoPi;
  const int s = xSign * zSign;
  if (s == 1) {
    // The direction must not point into the wedge between the edges, nor straight away from it.
    // With a1 90° and a2 -55° the wedge is 35° to 90°: 60° fails on the leading edge and 240° on
    // the trailing one.
    if (a1 + a2 + kEdgeTol < phi && phi < a1 - kEdgeTol) okLead = 0;
    if (a1 + a2 + kPi + kEdgeTol < phi && phi < a1 + kPi - kEdgeTol) okTrail = 0;
  } else {
    if (a1 + kEdgeTol < phi && phi < a1 + a2 - kEdgeTol) okLead = 0;
    if (a1 + kPi + kEdgeTol < phi && phi < a1 + a2 + kPi - kEdgeTol) okTrail = 0;
  }
  if (!okLead || !okTrail) return 0;
  const double e1 = m_dNoseEdge1;
  // A reference, since one branch below may add a full turn to the member, and the shifted value
  // stays for later calls.
  double& e2 = m_dNoseEdge2;
  if (xSign == -1 && zSign == -1) {
    if (kPi < n && n < e1 - kEdgeTol) okLead = 0;
    if (e2 + kEdgeTol < n && n < kPi) okTrail = 0;
  } else if (xSign == -1) {
    if (e1 + kEdgeTol < n && n < kTwoPi) okLead = 0;
    if (0.0 < n && n < e2 - kEdgeTol) okTrail = 0;
  } else if (zSign == 1) {
    // With a1 90° and a2 -55° the limits are 180° and 305°. Travel at 180° on side 1 has its
    // normal at 270°, between the two, and both edges pass.
    if (kEdgeTol < n && n < e1 - kEdgeTol) okLead = 0;
    // A normal at 0° is counted as 360° so that it compares with a trailing limit on the same
    // turn.
    if (n < kEdgeTol) n += kTwoPi;
    if (e2 < kEdgeTol) e2 += kTwoPi;
    if (e2 + kEdgeTol < n && n < kTwoPi + kEdgeTol) okTrail = 0;
  } else {
    if (e1 + kEdgeTol < n && n < kPi) okLead = 0;
    if (n < kEdgeTol) n += kTwoPi;
    if (kPi - kEdgeTol < n && n < e2 - kEdgeTol) okTrail = 0;
  }
  return okLead && okTrail;
}

// Walks back from the end of the path, deleting spans the ray does not cross, until one is
// crossed. That span is cut at the crossing and the ray is added from there. False means the path
// was used up, the ray had no length or memory ran out; what was deleted stays deleted.
bool COffsetEngine::AddShadowLine(CLinkList& outList, CSpan& ray) {
  if (outList.IsEmpty()) return false;
  while (!outList.IsEmpty()) {
    CLinkNode* node = outList.GetTailNode();
    CSpan& T = *node->pSpan;
    C3dPoint p1, p2;
    const int n = (T.IsArc() && T.m_dRadius < kTol) ? 0 : CSpan::Intersect(T, ray, p1, p2);
    const bool on1 = n >= 1 && T.IsOnSpan(p1);
    const bool on2 = n == 2 && T.IsOnSpan(p2);
    if (!on1 && !on2) {
      CLinkList::DeleteNode(node);
      continue;
    }
    C3dPoint p = on1 ? p1 : p2;
    // Of two crossings the one nearer the span's start is taken, so nothing beyond the ray's first
    // contact is kept.
    if (on1 && on2 && AlongSpan(T, p2) < AlongSpan(T, p1)) p = p2;
    if (p.Distance(T.m_ptEnd) <= kTol) {
      CLinkList::DeleteNode(node);
      continue;
    }
    T.m_ptEnd = p;
    T.CalcAngles();
    ray.m_ptStart = p;
    ray.m_ptCentre = p;
    ray.CalcAngles();
    ray.m_nState = 1;
    ray.m_nID = kShadowId;
    // The crossing has been copied into the ray by now, and T must not be used after its node is
    // gone.
    if (Degenerate(T)) CLinkList::DeleteNode(node);
    if (Degenerate(ray)) return false;
    return CLinkList::InsertAfter(outList.GetTailNode(), ray) != nullptr;
  }
  return false;
}

// Angles arrive in degrees: a1 is the leading edge and a2 the signed sweep from it to the trailing
// edge. inList is altered and finally holds the unmerged path, while outList gets the merged one.
// Returns 0 if that is empty.
int COffsetEngine::CompensateToolNose(CLinkList& inList, CLinkList& outList, int side, double a1, double a2,
                                      double zOff, double xOff) {
  CLinkList::DebugPoint(39);
  // The arc branch asks CanToolFollow about the start and end directions alone, which relies on no
  // arc turning through more than a quadrant.
  inList.SplitArcsAtQuadrants();
  const CTurningTool tool = ReadTurningTool(*this);
  if (tool.bRadialNegative) {
    // A tool on the negative radial side is mirrored about the 0° axis: 95° with sweep -40°
    // becomes 265° with sweep 40°.
    xOff = -xOff;
    a2 = -a2;
    a1 = 360.0 - a1;
  }
  const double mid = a1 + a2 / 2.0;
  if (xOff == 0.0 && (std::fabs(mid) < 1e-9 || std::fabs(mid - 360.0) < 1e-9) && a1 > 270.0) {
    a2 = -a2;
    a1 = 360.0 - a1;
  }
  int zSign = zOff > 0.0 ? 1 : -1;
  if (zOff == 0.0) zSign = tool.bCode2378 ? 1 : -1;
  const int xSign = xOff < 0.0 ? -1 : 1;
  if (s_bPlugContourTest) {
    inList.TrimAtRectLeft(zSign != 0, m_rcExtent);
    CLinkList::DebugPoint(40);
  }
  // Widens the wedge so that the profile is not followed into undercuts. For both signs 1, a1 75°
  // is raised to 90° and a2 becomes -90°, which lays the trailing edge at 0°.
  if (m_bAvoidUndercuts) {
    if (xSign == 1) {
      a1 = std::fmax(a1, 90.0);
      a2 = zSign == 1 ? -a1 : a1;
    } else {
      a1 = std::fmin(a1, 270.0);
      a2 = zSign == 1 ? 360.0 - a1 : a1 - 360.0;
    }
  }
  const int s = xSign * zSign;
  // These have to be worked out while a1 and a2 are still in degrees; the calls below turn
  // everything into radians.
  double e1 = a1 + 90.0 * s;
  double e2 = a1 + a2 - 90.0 * s;
  double theta2 = a1 + a2;
  NormalizeAngle(true, e1);
  NormalizeAngle(true, e2);
  NormalizeAngle(true, a1);
  NormalizeAngle(true, theta2);
  // The sweep is not wrapped, because its sign matters: -55° turned into 305° would spoil a1 + a2
  // in CanToolFollow.
  NormalizeAngle(false, a2);
  m_dNoseEdge1 = e1;
  m_dNoseEdge2 = e2;

  CNoseRun run{outList, C3dPoint()};
  const auto shadow = [&](const C3dPoint& from, int state) {
    CSpan ray(from, a1);
    ray.m_nState = static_cast<int16_t>(state);
    return AddShadowLine(outList, ray);
  };
  const auto appendWhole = [&](const CSpan& S) {
    if (!Degenerate(S)) run.Append(S);
  };

  CLinkNode* node = inList.GetHeadNode();
  while (node && !run.bFailed) {
    CSpan& S = *node->pSpan;
    CLinkNode* next = node->pNext;
    bool bDepart = false;
    if (S.m_ptStart.Distance(S.m_ptEnd) < kShortSpan) {
      node = next;
      continue;
    }
    int okLead = 1, okTrail = 1;
    if (S.IsLine()) {
      if (CanToolFollow(a1, a2, side, zSign, xSign, S.m_dEndAngle, okLead, okTrail)) {
        run.Append(S);
        run.Reached(S.m_ptEnd);
      } else if (!okLead) {
        // The path now ends where the profile does: a departure starts there.
        if (shadow(S.m_ptEnd, S.m_nState)) {
          run.Reached(S.m_ptEnd);
        } else {
          run.Lost();
        }
      } else {
        bDepart = run.CanDepart();
      }
    } else if (S.IsArc()) {
      if (!CanToolFollow(a1, a2, side, zSign, xSign, S.m_dStartAngle, okLead, okTrail)) {
        if (!okLead) {
          // The point of the circle whose tangent is parallel to the leading edge; for a1 90° and
          // s 1 it lies at 0°. From there on the arc is kept, and the part before it gives way to
          // the shadow line.
          const C3dPoint P = OnCircle(S, a1 - s * kHalfPi);
          if (S.IsOnSpan(P) && P.Distance(S.m_ptEnd) > kTol) {
            S.m_ptStart = P;
            S.CalcAngles();
            // The shadow goes in before the arc, since it trims the tail of the path and would
            // otherwise cut into the arc just added.
            if (!shadow(P, S.m_nState)) run.Lost();
            if (!Degenerate(S)) {
              run.Append(S);
              run.Reached(S.m_ptEnd);
            }
          } else if (!shadow(S.m_ptEnd, S.m_nState)) {
            run.Lost();
          }
        } else {
          bDepart = run.CanDepart();
        }
      } else if (CanToolFollow(a1, a2, side, zSign, xSign, S.m_dEndAngle, okLead, okTrail)) {
        appendWhole(S);
        run.Reached(S.m_ptEnd);
      } else if (!okLead) {
        // Here the arc goes in first, so that the shadow from its end can trim back into it.
        appendWhole(S);
        if (shadow(S.m_ptEnd, S.m_nState)) {
          run.Reached(S.m_ptEnd);
        } else {
          run.Lost();
        }
      } else {
        // The arc is cut where its tangent is parallel to the trailing edge, at 125° on the circle
        // for theta2 35° and s 1, and the departure starts there.
        S.m_ptEnd = OnCircle(S, theta2 + s * kHalfPi);
        S.CalcAngles();
        run.last = S.m_ptEnd;
        run.bLast = true;
        if (!Degenerate(S)) {
          run.Append(S);
          run.bOutput = true;
        }
        bDepart = run.CanDepart();
      }
    } else {
      bDepart = run.CanDepart();
    }
    node = next;
    if (!bDepart || run.bFailed) continue;

    // Departure along the trailing edge to the first later span it meets.
    CSpan D(run.last, theta2);
    // If no later span meets the departure line this stays null, and the path ends at the last
    // point reached.
    node = nullptr;
    for (CLinkNode* b = next; b; b = b->pNext) {
      CSpan& B = *b->pSpan;
      C3dPoint q1, q2, hit;
      bool bHit = false;
      const int n = CSpan::Intersect(D, B, q1, q2);
      if (n == 0) {
        // A line on the departure's own line is met at the departure's start.
        if (B.IsLine() && std::fabs(B.SignedDistance(D.m_ptStart)) < kTol) {
          B.m_ptStart = D.m_ptStart;
          hit = D.m_ptStart;
          bHit = true;
        }
      } else {
        const bool on1 = B.IsOnSpan(q1);
        const bool on2 = n == 2 && B.IsOnSpan(q2);
        if (on1 || on2) {
          hit = on1 ? q1 : q2;
          // Of two crossings the one nearer the departure's start is where the tool first meets
          // the profile again.
          if (on1 && on2 && q2.Distance(D.m_ptStart) < q1.Distance(D.m_ptStart)) hit = q2;
          bHit = true;
        }
      }
      if (!bHit) continue;
      B.m_ptStart = hit;
      B.CalcAngles();
      D.m_ptEnd = hit;
      D.CalcAngles();
      D.m_nState = 1;
      D.m_nID = kDepartureId;
      run.last = hit;
      if (!Degenerate(D)) {
        run.Append(D);
        run.bOutput = true;
      }
      // The main loop takes up the met span itself, now starting at the crossing, so its direction
      // is tested like any other. Spans between are left out.
      node = B.m_ptStart.Distance(B.m_ptEnd) < kShortSpan ? b->pNext : b;
      break;
    }
  }

  CLinkList::DebugPoint(41);
  m_nProfileFlag = 0;
  // The comparison has to come before inList is overwritten just below.
  for (const CLinkNode *a = inList.GetHeadNode(), *b = outList.GetHeadNode(); a && b; a = a->pNext, b = b->pNext) {
    if (!(*a->pSpan == *b->pSpan)) {
      m_nProfileFlag = 1;
      break;
    }
  }
  inList.RemoveAll();
  inList.Append(outList);
  outList.RemoveAll();
  CSpan current;
  bool bCurrent = false;
  for (const CLinkNode* n = inList.GetHeadNode(); n; n = n->pNext) {
    // Merge extends current when the next span continues it, so a span is written out only once
    // the next one does not join on. The last one is written after the loop.
    if (bCurrent && CSpan::Merge(current, *n->pSpan, true)) continue;
    if (bCurrent && !Degenerate(current)) outList.AddTail(current);
    current = *n->pSpan;
    bCurrent = true;
  }
  if (bCurrent && !Degenerate(current)) outList.AddTail(current);
  CLinkList::DebugPoint(42);
  return outList.IsEmpty() ? 0 : 1;
}
