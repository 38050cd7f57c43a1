// Lead-in and lead-out moves of a contour about to be cut: the spans put in
// front of its first span and after its last one, with the lead marks (4 in,
// 8 out) that the output stage reads, and the straight entry line from the
// lead point.
#include <cmath>
#include <vector>

#include "offset/OffsetEngine.h"
#include "quadrel/Quadrel.h"

namespace {

// Enters as 1 + √2: an arc of radius r and a tangent line at 45° together reach r + r·√2 from the
// contour, which AddLeads solves for r.
constexpr double kRoot2 = 1.41421356237309504880;
constexpr double kArcTurn = 0.75 * quadrel::kPi;  // the 135° arc of a line-and-arc lead

C3dPoint Unit(double angle) { return C3dPoint(std::cos(angle), std::sin(angle), 0.0); }
// Unit vector 90° clockwise from the direction: to the right of travel.
C3dPoint Normal(double angle) { return C3dPoint(std::sin(angle), -std::cos(angle), 0.0); }

// The z of p is kept whatever v holds, so points built from S or E stay at that height.
C3dPoint Along(const C3dPoint& p, const C3dPoint& v, double d) {
  return C3dPoint(p.x + v.x * d, p.y + v.y * d, p.z);
}

C3dPoint OnCircle(const C3dPoint& centre, double radius, double angle) {
  return C3dPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
}

CSpan Line(const C3dPoint& a, const C3dPoint& b, int state) {
  CSpan s(a, b);
  s.m_nState = static_cast<int16_t>(state);
  return s;
}

CSpan Arc(int dir, const C3dPoint& a, const C3dPoint& centre, const C3dPoint& b, int state) {
  CSpan s(dir, a, centre, b);
  s.m_nState = static_cast<int16_t>(state);
  return s;
}

// A line or arc copy turned into the line of its start (bStart) or end
// direction; its points stay.
CSpan DirectionLine(const CSpan& span, bool bStart) {
  CSpan s(span);
  if (!s.IsLine()) {
    s.m_nType = CSpan::kLine;
    if (bStart) {
      // A line has a single direction, so the angle that was not asked for takes the value of the
      // other one.
      s.m_dEndAngle = s.m_dStartAngle;
    } else {
      s.m_dStartAngle = s.m_dEndAngle;
    }
    const double angle = bStart ? s.m_dStartAngle : s.m_dEndAngle;
    const C3dPoint n = Normal(angle);
    s.m_dA = n.x;
    s.m_dB = n.y;
    const C3dPoint& p = bStart ? s.m_ptStart : s.m_ptEnd;
    // A, B and C must satisfy A·x + B·y + C = 0 at the kept point. For direction 0° through (3, 2)
    // the normal is (0, -1) and C is 2, giving -y + 2 = 0.
    s.m_dC = -(n.x * p.x + n.y * p.y);
  }
  return s;
}

// Where a meets b: a shared end point, or the first crossing on both.
bool SpanCrossing(const CSpan& a, const CSpan& b, C3dPoint& k) {
  // Shared ends are tried before any intersection is computed, a's start first. When nothing is
  // found k is left as it was, so callers must test the result before using it.
  for (const C3dPoint* p : {&a.m_ptStart, &a.m_ptEnd}) {
    if (CSpan::SamePointXY(*p, b.m_ptStart) || CSpan::SamePointXY(*p, b.m_ptEnd)) {
      k = *p;
      return true;
    }
  }
  C3dPoint p1, p2;
  bool f1 = false, f2 = false;
  const int n = CSpan::IntersectOnSpans(a, b, p1, p2, f1, f2);
  if (n >= 1 && f1) {
    k = p1;
    return true;
  }
  return false;
}

// Moves the end in XY and keeps the span's own z. The angles are recalculated at once because the
// lead code reads m_dStartAngle again after such moves.
void SetEnd(CSpan& s, const C3dPoint& p) {
  s.m_ptEnd = C3dPoint(p.x, p.y, s.m_ptEnd.z);
  s.CalcAngles();
}

void SetStart(CSpan& s, const C3dPoint& p) {
  s.m_ptStart = C3dPoint(p.x, p.y, s.m_ptStart.z);
  s.CalcAngles();
}

bool HasLength(const CSpan& s) { return !CSpan::SamePointXY(s.m_ptStart, s.m_ptEnd); }

// The radius is handed to CSpan::Fillet inside arc. A radius of zero or less counts as failure, so
// in AddLeads a lead of type 4 needs a positive third value.
bool Fillet(const CSpan& a, const CSpan& b, double radius, CSpan& arc) {
  if (radius <= 0.0) return false;
  arc = CSpan();
  arc.m_dRadius = radius;
  return CSpan::Fillet(a, b, arc);
}

}  // namespace

// Returns 1 on success, also when there is no contour or no side and nothing is done, and 0 on
// failure. A failure can leave the list with part of its leads already added. The lead-in goes in
// first, then the entry line, then the lead-out.
int COffsetEngine::AddLeads(CLinkList& list) {
  if (list.IsEmpty() || m_nSide == 0) return 1;
  // k multiplies Normal, so 1 puts the leads to the right of travel and -1 to the left. The arc
  // direction goes with it: a clockwise arc on the right touches the contour in the direction of
  // travel.
  int k = m_nSide;
  if (m_pMachine && m_pMachine->GetMachineType() == 2 && m_pMachine->GetToolSide() == 0) k = -k;
  const int arcDir = k == 1 ? quadrel::kArcCW : quadrel::kArcCCW;
  // Copies are taken because AddHead changes what the list's head is. The lead-out of a closed
  // contour still needs the first contour span, not the first lead span.
  const CSpan first = *list.GetHeadNode()->pSpan;
  const CSpan last = *list.GetTailNode()->pSpan;
  const C3dPoint S = first.m_ptStart;
  const C3dPoint E = last.m_ptEnd;
  const bool bClosed = CSpan::SamePointXY(S, E);
  int result = 1;

  // These assignments write to members, so the computed distance and the cleared m_bLeadFromPoint
  // remain after the call. With the flag cleared no entry line is added below.
  if (m_bLeadToPoint) {
    m_bLeadFromPoint = 0;
    m_adLeadIn[0] = m_ptLead.Distance(S);
  }
  const double dIn = m_adLeadIn[0], wIn = m_adLeadIn[1], rIn = m_adLeadIn[2];
  if (dIn > 0.0 && m_nLeadInType != 0) {
    const CSpan line = DirectionLine(first, true);
    const double a = line.m_dStartAngle;
    const C3dPoint u = Unit(a);
    // The lead's starting point, square to the contour at S. With S at (0, 0), travel along +x, k
    // 1 and a distance of 5 it is (0, -5). Type 3 does not use it.
    const C3dPoint I = Along(S, Normal(a), k * dIn);
    const int marked = first.m_nState | kLeadIn;
    std::vector<CSpan> spans;  // in path order
    switch (m_nLeadInType) {
      case 1:
        spans.push_back(Line(I, S, 5));
        break;
      case 2: {
        const double rho = dIn / (1.0 + kRoot2);
        const C3dPoint C = Along(S, Normal(a), k * rho);
        const double toS = std::atan2(S.y - C.y, S.x - C.x);
        const C3dPoint T = OnCircle(C, rho, toS + k * kArcTurn);
        spans.push_back(Line(I, T, marked));
        spans.push_back(Arc(arcDir, T, C, S, marked));
        break;
      }
      case 3:
        spans.push_back(Line(Along(S, u, -dIn), S, marked));
        break;
      case 4: {
        // With S (0, 0), travel +x, k 1, dIn 5 and wIn 10, the path goes from I (0, -5) back to I2
        // (-10, -5), then up towards (-10, 0), where it turns through the fillet onto the target
        // and runs on to S.
        const C3dPoint I2 = Along(I, u, -wIn);
        CSpan parallel(I2, Along(S, u, -wIn));
        // On a closed contour the lead joins the contour's own last span, which may be curved. On
        // an open one a straight line twice wIn long stands in, and the corner falls at its
        // middle.
        CSpan target = bClosed ? last : CSpan(Along(S, u, -2.0 * wIn), S);
        C3dPoint K;
        bool bCorner = SpanCrossing(parallel, target, K);
        if (!bCorner) {
          SetEnd(parallel, Along(parallel.m_ptEnd, Unit(parallel.m_dStartAngle), 2.0 * wIn));
          bCorner = SpanCrossing(parallel, target, K);
        }
        if (!bCorner) {
          spans.push_back(Line(I, S, 5));
          break;
        }
        SetEnd(parallel, K);
        SetStart(target, K);
        CSpan fillet;
        if (!Fillet(parallel, target, rIn, fillet)) {
          // Nothing has been pushed yet, so no lead-in goes into the list, and the zero result
          // ends the function before the lead-out.
          result = 0;
          break;
        }
        SetEnd(parallel, fillet.m_ptStart);
        SetStart(target, fillet.m_ptEnd);
        fillet.SetZ(S.z);
        fillet.m_nState = 1;
        spans.push_back(Line(I, I2, 5));
        parallel.m_nState = 5;
        spans.push_back(parallel);
        spans.push_back(fillet);
        target.m_nState = 1;
        target.SetZ(S.z);
        // When the fillet ends at S it has used up the whole target, and no zero-length span is
        // added.
        if (HasLength(target)) spans.push_back(target);
        break;
      }
      case 5:
        // A half circle with dIn as its diameter, tangent to the contour at S.
        spans.push_back(Arc(arcDir, I, CSpan::MidPointOf(I, S), S, 5));
        break;
      default:
        break;
    }
    // AddHead puts a span in front of the ones added before it, so the path is walked from its
    // last span to its first. The whole lead-in takes the height of S.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
      it->SetZ(S.z);
      if (!list.AddHead(*it)) result = 0;
    }
  }

  if (m_bLeadFromPoint) {
    // The entry line ends where the path now begins: at the lead-in's
    // start, or at the contour's start without one.
    const C3dPoint to = list.GetHeadNode()->pSpan->m_ptStart;
    const C3dPoint from(m_ptLead.x, m_ptLead.y, S.z);
    if (!list.AddHead(Line(from, to, 5))) return 0;
  }
  if (result == 0) return 0;

  if (m_bLeadToPoint) m_adLeadOut[0] = m_ptLead.Distance(E);
  const double dOut = m_adLeadOut[0], wOut = m_adLeadOut[1], rOut = m_adLeadOut[2];
  if (dOut > 0.0 && m_nLeadOutType != 0) {
    const CSpan line = DirectionLine(last, false);
    const double b = line.m_dEndAngle;
    const C3dPoint u = Unit(b);
    const C3dPoint O = Along(E, Normal(b), k * dOut);
    std::vector<CSpan> spans;
    switch (m_nLeadOutType) {
      case 1:
        spans.push_back(Line(E, O, 9));
        break;
      case 2: {
        const double rho = dOut / (1.0 + kRoot2);
        const C3dPoint C = Along(E, Normal(b), k * rho);
        const double toE = std::atan2(E.y - C.y, E.x - C.x);
        // The angle is subtracted here and added in the lead-in, because this arc starts at the
        // contour point and runs away from it.
        const C3dPoint T = OnCircle(C, rho, toE - k * kArcTurn);
        spans.push_back(Arc(arcDir, E, C, T, last.m_nState));
        spans.push_back(Line(T, O, last.m_nState | kLeadOut));
        break;
      }
      case 3:
        spans.push_back(Line(E, Along(E, u, dOut), last.m_nState | kLeadOut));
        break;
      case 4: {
        // The lead-in of type 4 run the other way: along the source past E, round the fillet, out
        // to O2 and back to O.
        const C3dPoint O2 = Along(O, u, wOut);
        CSpan parallel(Along(E, u, wOut), O2);
        // Beyond an open contour's end the lead turns off a line leaving
        // E along the end direction.
        CSpan source = bClosed ? first : CSpan(E, Along(E, u, 2.0 * wOut));
        if (!bClosed) source.m_nState = last.m_nState;
        C3dPoint K;
        bool bCorner = SpanCrossing(source, parallel, K);
        if (!bCorner) {
          // The start is moved back, away from O2, so that the line reaches a first span that
          // curves off before it.
          SetStart(parallel, Along(parallel.m_ptStart, Unit(parallel.m_dStartAngle), -2.0 * wOut));
          bCorner = SpanCrossing(source, parallel, K);
        }
        if (!bCorner) {
          spans.push_back(Line(E, O, 9));
          break;
        }
        SetEnd(source, K);
        SetStart(parallel, K);
        CSpan fillet;
        if (!Fillet(source, parallel, rOut, fillet)) {
          result = 0;
          break;
        }
        SetEnd(source, fillet.m_ptStart);
        SetStart(parallel, fillet.m_ptEnd);
        if (HasLength(source)) source.m_nState = static_cast<int16_t>(source.m_nState | kOutput);
        if (source.m_nState & kOutput) spans.push_back(source);
        fillet.m_nState = 1;
        spans.push_back(fillet);
        parallel.m_nState = 1;
        spans.push_back(parallel);
        spans.push_back(Line(O2, O, 9));
        break;
      }
      case 5:
        // Marked as the program always has: 5, the lead-in mark.
        spans.push_back(Arc(arcDir, E, CSpan::MidPointOf(E, O), O, 5));
        break;
      default:
        break;
    }
    // Spans are already in path order and go on at the tail, at the height of E.
    for (CSpan& s : spans) {
      s.SetZ(E.z);
      if (!list.AddTail(s)) result = 0;
    }
  }
  return result;
}
