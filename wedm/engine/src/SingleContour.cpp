// The single-contour walk: one pass of a one-contour cut, span by span,
// with the UV point each span's wire angles give and the corners between
// spans resolved on the UV plane.
#include <cmath>
#include <stdexcept>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

// A raw literal: the \n and \" pairs reach AddResource as a backslash and a letter or quote. The
// numbers must agree with kMsgParallel, kMsgArcArc and those UVArcMessage returns.
constexpr const char kMessages[] = R"msg(33204 "Error 31 : Cannot solve UV intersection : %1\n\"Intersecting\" lines are parallel"
33208 "Error 35 : Cannot solve the UV intersection point for the two arc spans which meet at this point\nThe wire angle should be zero at this point."
33209 "Error 36 : Cannot create UV arc for span ending %1"
33210 "Error 36 : Cannot create Conic UV arc for span ending %1"
33211 "Error 36 : Cannot create Cylindrical UV arc for span ending %1"
33212 "Error 36 : Cannot create Programmed radius UV arc for span ending %1"
)msg";

// The static local runs AddResource once, on the first pass, and keeps its answer: a refusal makes
// each later call throw as well.
void LoadTexts() {
  static const bool loaded = static_cast<bool>(AppStringTable().AddResource(kMessages));
  if (!loaded) throw std::logic_error("wire-EDM walk texts");
}

constexpr UINT kMsgParallel = 33204;
constexpr UINT kMsgArcArc = 33208;
constexpr double kPi = 3.1415926535898;
constexpr double kTwoPi = 6.2831853071796;
// How far the XY guide may stand from a span's start before the walk repositions it: looser on a
// path with no wire angle than on a tapered one. A start 0.02 away is accepted without taper and
// repositioned with it.
constexpr double kTaperlessGap = 0.05;
constexpr double kTaperedGap = 0.005;
// Two UV arcs whose facing ends lie this close count as joined, and no corner is worked out
// between them.
constexpr double kArcJoin = 0.001;

// The UV arc form a span's option word asks for: 2 conic, 3 cylindrical,
// 4 programmed radius, 5 independent.
int UVArcForm(int options) {
  // The tests run from the strongest option to the weakest: a span with both the programmed-radius
  // and the cylindrical bit gives 4. With none of the three bits the arc is conic.
  if (options & CSpan::kIndependentUVArc) return 5;
  if (options & CSpan::kProgrammedRadiusArc) return 4;
  if (options & CSpan::kCylindricalArc) return 3;
  return 2;
}

UINT UVArcMessage(int form) {
  switch (form) {
    case 2: return 33210;
    case 3: return 33211;
    case 4: return 33212;
    default: return 33209;
  }
}

// These kind tests compare the whole type word, so a line with a lead bit is no plain line. Kinds
// that match no branch of the walk are passed over without a move.
bool IsPlainLine(const CSpan& s) { return s.m_nType == CSpan::kLine; }
bool IsLeadOut(const CSpan& s) { return s.m_nType == (CSpan::kLine | CSpan::kLeadOut); }
bool IsLeadIn(const CSpan& s) {
  return s.m_nType == (CSpan::kLine | CSpan::kLeadIn) || s.m_nType == (CSpan::kLine | CSpan::kLeadIn | CSpan::kLeadMark);
}

// An arc whose UV arc follows from its wire angle alone: the same angle at
// both ends and neither the cylindrical nor the programmed-radius form.
bool IsSteadyConic(const CSpan& s) {
  return s.m_dStartTaper == s.m_dEndTaper &&
         (s.m_nFlags & (CSpan::kCylindricalArc | CSpan::kProgrammedRadiusArc)) == 0;
}

// How far along arc (as a fraction of its length) the point p on it lies.
double FractionTo(const CSpan& arc, const C3dPoint& p) {
  // A zero length, or one that is not a number, gives 0, which callers take as no part to cut,
  // rather than a division by zero.
  const double total = arc.GetLength();
  if (!(total > 0.0)) return 0.0;
  return CSpan::ArcLength(arc.m_ptStart, arc.m_ptCentre, p, arc.m_nDir) / total;
}

// Fractions this near 0 or 1 leave nothing to cut.
constexpr double kNoFraction = 1e-9;

// The long line through p along angle.
CSpan CarrierLine(const C3dPoint& p, double angle) {
  C3dPoint q = p;
  q.OffsetPoint(angle, 1.0);
  CSpan line(p, q);
  line.ExtendLine();
  return line;
}

// The turning direction of the corner from prev into next.
int CornerDirection(const CSpan& prev, const CSpan& next) {
  // The corner arc's own direction is preferred; where none can be made, the turn from prev's end
  // angle to next's start angle decides.
  CSpan corner;
  if (CSpan::MakeCornerArc(prev, next, corner)) return corner.m_nDir;
  return CSpan::GetTurnDirection(prev.m_dEndAngle, next.m_dStartAngle);
}

}  // namespace

// Turns the wire about a standing XY guide: the UV guide follows the arc from one point to the
// other at the height of the UV plane while XY stays at xy.
void CMachineTool::RollUV(const C3dPoint& from, const C3dPoint& centre, const C3dPoint& to, int dir,
                          const C3dPoint& xy) {
  if (from.Distance(to) <= CSpan::kTol) return;
  CSpan roll(dir, from, centre, to);
  roll.Recalculate();
  roll.SetZ(m_dThickness);
  CutArcAsSteps(roll, xy, 1);
}

// Brings the span's change of angle into half a turn either way and compares its sign with the
// offset side. From 350 to 10 degrees the difference is -340, corrected to +20: inside for side
// -1, not for side 1. One correction suffices only for angles less than a full turn apart. No
// change counts as inside on either side, and side 0 is never inside.
bool CMachineTool::IsInsideCorner(const CSpan& span) const {
  double sweep = span.m_dEndAngle - span.m_dStartAngle;
  if (sweep > kPi)
    sweep -= kTwoPi;
  else if (sweep <= -kPi)
    sweep += kTwoPi;
  if (m_nOffsetSide == -1) return sweep >= 0.0;
  if (m_nOffsetSide == 1) return sweep <= 0.0;
  return false;
}

// Tilts the wire at a standstill: XY stays at xy while UV goes to the point next's start angle
// gives. Equal angles need no move, and the comparison is exact.
void CMachineTool::ChangeWireAngle(const CSpan& span, const CSpan& next, const C3dPoint& xy) {
  if (next.m_dStartTaper == span.m_dEndTaper) return;
  C3dPoint at = xy;
  C3dPoint uv = TaperPoint(next.m_ptStart, next.m_dStartAngle, next.m_dStartTaper);
  DrawWireMove(at, uv, false, 0x100);
}

int CMachineTool::CutSingleContour(CLinkList* path, CLinkList* source, int pass, BOOL reverse, BOOL firstPass,
                                   BOOL lastPass, BOOL skipTags, BOOL tagPass) {
  LoadTexts();
  m_nCompOn = 0;
  // One angled span end makes the whole pass tapered. This is judged on the path as handed in,
  // before BuildLeads runs.
  bool taperless = true;
  for (const CLinkNode* n = path->GetHead(); n; n = n->pNext)
    if (n->pSpan->m_dStartTaper != 0.0 || n->pSpan->m_dEndTaper != 0.0) taperless = false;

  if (const int id = BuildLeads(path, source, reverse, firstPass, lastPass, 1, skipTags)) {
    ShowErrorMessage(id);
    g_AbortFlag = true;
    return id;
  }
  SetEdmMode(m_pTransform && m_pTransform->HasEffect() ? 4 : 2);

  const double height = m_dThickness;
  auto settings = [&](int row, const CLinkNode* node) {
    SelectFeedAt(row, node);
    SetCutterCompAt(1, row, node);
  };
  auto move = [&](const C3dPoint& xy, const C3dPoint& uv, bool rapid, int kind) {
    C3dPoint a = xy, b = uv;
    DrawWireMove(a, b, rapid, kind);
  };
  // Only the unmarked lead-in takes the approach row, and only with the approach enabled; a marked
  // lead-in is cut with the pass's own row.
  auto leadSettings = [&](const CSpan& s, const CLinkNode* node) {
    if (s.m_nType == (CSpan::kLine | CSpan::kLeadIn) && m_nApproachEnabled) {
      SelectFeedAt(kApproach, node);
      SetCutterCompAt(1, kApproach, nullptr);
    } else {
      settings(pass, node);
    }
  };

  // A failure is only noted here, and the span's branch leaves by continue. The next span that is
  // not skipped as a tag reports it before anything more is moved; the check after the loop covers
  // a failure with no such span behind it.
  UINT pending = 0;
  C3dPoint where;
  auto fail = [&](UINT id, const C3dPoint& at) {
    pending = id;
    where = at;
  };
  auto report = [&]() -> int {
    const CString text = CString::Formatted("Near X %.4f Y %.4f", where.x, where.y);
    ShowErrorMessage(pending, text.GetString());
    g_AbortFlag = true;
    return static_cast<int>(pending);
  };
  // Set when the UV guide has stopped away from the computed start of the coming UV arc. The arc's
  // turn then starts its UV side at m_uv instead.
  bool rebase = false;

  for (CLinkNode* node = path->GetHead(); node; node = node->pNext) {
    // A stopped run returns 0, the same value as a finished pass, so the caller cannot tell them
    // apart by the result.
    if (!GetWireRunFlags().running) return 0;
    CSpan& s = *node->pSpan;
    // A skipped tag moves nothing, so the guides stay at its near side. The gap test on the next
    // span then takes them across.
    if (skipTags && (s.m_nFlags & CSpan::kTagZone)) continue;
    int isTag = 0, second = 0;
    double unused = 0.0;
    // Called for what it does to the node's stop codes on the tag pass; the three values it hands
    // back are not used.
    MarkTagStops(node, 0.0, false, tagPass != 0, isTag, second, unused);
    if (pending) return report();

    const double gap = taperless ? kTaperlessGap : kTaperedGap;
    // Repositioning is a rapid move with compensation switched off first, and it puts both guides
    // on the same point, so the wire arrives upright.
    if (m_xy.Distance(s.m_ptStart) > gap) {
      SetCutterCompAt(0, pass, nullptr);
      move(s.m_ptStart, s.m_ptStart, true, 0);
    }

    // Without wire angles both guides get the same points, and an arc is paired with itself, so no
    // UV geometry or corner has to be solved.
    if (taperless) {
      if (IsPlainLine(s)) {
        settings(pass, node);
        move(s.m_ptEnd, s.m_ptEnd, false, 0);
      } else if (IsLeadIn(s)) {
        leadSettings(s, node);
        move(s.m_ptEnd, s.m_ptEnd, false, s.m_nType == (CSpan::kLine | CSpan::kLeadIn) ? 0x20 : 0);
      } else if (IsLeadOut(s)) {
        SelectFeedAt(pass, node);
        SetCutterCompAt(0, pass, node);
        move(s.m_ptEnd, s.m_ptEnd, false, 0x40);
      } else if (s.IsArc() && s.m_dRadius > 1e-5) {
        settings(pass, node);
        CutArcArc(s, s, 2);
      } else {
        continue;
      }
      EmitSpanStop(s);
      continue;
    }

    const CSpan* next = node->pNext ? node->pNext->pSpan : nullptr;
    // The wire keeps its present lean over the whole span. With XY at (10,0) and UV at (12,0), v
    // is (2,0), and a line ending at (10,5) ends at (12,5) on UV. This comes before the kind
    // tests, so the option applies to leads too.
    if (s.m_nFlags & CSpan::kConstantUVOffset) {
      const C3dPoint v = m_uv - m_xy;
      settings(pass, node);
      if (s.IsArc()) {
        CSpan moved = s;
        moved.m_ptStart = moved.m_ptStart + v;
        moved.m_ptCentre = moved.m_ptCentre + v;
        moved.m_ptEnd = moved.m_ptEnd + v;
        moved.SetZ(height);
        CutArcArc(s, moved, 3);
      } else {
        move(s.m_ptEnd, s.m_ptEnd + v, false, 0);
      }
      EmitSpanStop(s);
      continue;
    }

    // The lead-in ends at the angle the next span starts with, so the wire is already inclined
    // when the contour begins. A lead-in with nothing after it uses its own angle.
    if (IsLeadIn(s)) {
      const CSpan& to = next ? *next : s;
      leadSettings(s, node);
      move(s.m_ptEnd, TaperPoint(s.m_ptEnd, to.m_dStartAngle, to.m_dStartTaper), false,
           s.m_nType == (CSpan::kLine | CSpan::kLeadIn) ? 0x20 : 0);
    } else if (IsLeadOut(s)) {
      SelectFeedAt(pass, node);
      SetCutterCompAt(0, -1, node);
      // Both guides end on one point: the wire is upright again after the lead-out.
      move(s.m_ptEnd, s.m_ptEnd, false, 0x40);
    } else if (IsPlainLine(s)) {
      // The UV end this line has when its neighbour is ignored. It serves where no corner is to be
      // solved, and where the wire turns at a standstill afterwards.
      const C3dPoint own = TaperPoint(s.m_ptEnd, s.m_dEndAngle, s.m_dEndTaper);
      if (!next || IsLeadOut(*next) || (next->IsArc() && (next->m_nFlags & CSpan::kConstantUVOffset))) {
        settings(pass, node);
        move(s.m_ptEnd, own, false, 0);
      } else if (IsPlainLine(*next)) {
        // Parallel lines have no single UV crossing, so they are taken out before the
        // intersection, which would otherwise end the cut with the parallel message. A differing
        // angle is taken up by tilting at the joint.
        if (CSpan::IsParallel(s, *next)) {
          settings(pass, node);
          move(s.m_ptEnd, own, false, 0);
          ChangeWireAngle(s, *next, s.m_ptEnd);
        } else {
          C3dPoint uv;
          if (IntersectTaperedLines(s.m_ptStart, s.m_ptEnd, s.m_dEndTaper, next->m_ptStart, next->m_ptEnd,
                                    next->m_dStartTaper, uv)) {
            settings(pass, node);
            move(s.m_ptEnd, uv, false, 0);
          } else {
            fail(kMsgParallel, s.m_ptEnd);
            continue;
          }
        }
      } else if (next->IsArc()) {
        // A reference, not a copy: shortening n below changes the path itself, and the next turn
        // cuts what is left.
        CSpan& n = *node->pNext->pSpan;
        CSpan a;
        if (MakeUVSpan(n.m_nFlags, n, a) != 0) {
          fail(UVArcMessage(UVArcForm(n.m_nFlags)), s.m_ptEnd);
          continue;
        }
        a.SetZ(height);
        const bool tangent = CSpan::IsTangentTo(s, n) != 0;
        C3dPoint uv = a.m_ptStart;
        if (!IsSteadyConic(n)) {
          // The UV guide goes to the line K along the UV arc's start
          // tangent, then onto the arc's start.
          if (!tangent) {
            const CSpan k = CarrierLine(a.m_ptStart, a.m_dStartAngle);
            C3dPoint corner;
            if (IntersectTaperedLines(s.m_ptStart, s.m_ptEnd, s.m_dEndTaper, k.m_ptStart, k.m_ptEnd, 0.0, corner)) {
              settings(pass, node);
              move(s.m_ptEnd, corner, false, 0);
            }
          }
          settings(pass, node);
          move(s.m_ptEnd, a.m_ptStart, false, 0);
        } else if (tangent) {
          // With equal angles the line's and the arc's UV points agree and the arc's start is
          // used. Otherwise UV finishes the line at its own angle, and ChangeWireAngle then brings
          // it to the arc's.
          if (s.m_dEndTaper != n.m_dStartTaper) uv = own;
          settings(pass, node);
          move(s.m_ptEnd, uv, false, 0);
          ChangeWireAngle(s, n, s.m_ptEnd);
        } else if (IntersectTaperedLineSpan(a, s.m_ptStart, s.m_ptEnd, s.m_dEndTaper, uv)) {
          // The UV guide stops where its line meets the UV arc.
          settings(pass, node);
          move(s.m_ptEnd, uv, false, 0);
          if (m_bFanucStyle) {
            rebase = true;  // the arc's UV side starts there
          } else {
            // The XY guide catches up along the arc while the UV guide waits.
            const double f = FractionTo(a, uv);
            // If the UV arc is 10 long and the line meets it 2 along, f is 0.2: XY cuts the first
            // fifth of its arc while UV stands at the meeting point.
            if (f > kNoFraction) {
              CSpan first = n;
              first.m_ptEnd = n.PointAt(f);
              first.Recalculate();
              CutArcAsSteps(first, uv, 0);
              // The part already cut is taken off the arc. Otherwise the next turn would find XY
              // past the arc's start and could send it back there.
              n.m_ptStart = first.m_ptEnd;
              n.Recalculate();
            }
          }
        } else {
          // The UV line misses the UV arc itself, so the line and the arc's full circle are
          // extended to each other. Of two crossings, the one nearer the line's UV end is the
          // corner.
          const CSpan l(TaperPoint(s.m_ptStart, s.m_dStartAngle, s.m_dStartTaper), own);
          C3dPoint p1, p2;
          const int count = CSpan::IntersectCarriers(&a, &l, p1, p2);
          settings(pass, node);
          if (count > 0) {
            const C3dPoint p = count == 2 && p2.Distance(l.m_ptEnd) < p1.Distance(l.m_ptEnd) ? p2 : p1;
            move(s.m_ptEnd, p, false, 0);
            if (m_bFanucStyle)
              rebase = true;
            else
              RollUV(p, a.m_ptCentre, a.m_ptStart, CSpan::GetShortArcDirection(p, a.m_ptCentre, a.m_ptStart),
                     s.m_ptEnd);
          } else {
            // Line and circle do not meet at all: UV finishes its line and swings round the XY
            // corner point to the arc's start.
            move(s.m_ptEnd, l.m_ptEnd, false, 0);
            RollUV(l.m_ptEnd, s.m_ptEnd, a.m_ptStart, CornerDirection(s, n), s.m_ptEnd);
          }
        }
      } else {
        continue;
      }
    } else if (s.IsArc() && s.m_dRadius > 1e-5) {
      CSpan b;
      if (MakeUVSpan(s.m_nFlags, s, b) != 0) {
        fail(UVArcMessage(UVArcForm(s.m_nFlags)), s.m_ptEnd);
        continue;
      }
      b.SetZ(height);
      int form = UVArcForm(s.m_nFlags);
      // The UV arc now starts where the guide stands, so the wire angle no longer describes it. It
      // becomes an independent arc, and the two flags that would claim another form are cleared.
      if (rebase && b.m_ptStart.Distance(m_uv) > CSpan::kTol) {
        b.m_ptStart = m_uv;
        b.Recalculate();
        s.m_nFlags = (s.m_nFlags | CSpan::kIndependentUVArc) & ~(CSpan::kCylindricalArc | CSpan::kProgrammedRadiusArc);
        form = 5;
      }
      rebase = false;
      if (!next) {
        settings(pass, node);
        CutArcArc(s, b, form);
      } else if (IsPlainLine(*next) || IsLeadOut(*next)) {
        C3dPoint uv;
        const bool tangent = CSpan::IsTangentTo(*next, s) != 0;
        if (!IsSteadyConic(s)) {
          // A varying arc is cut in the form its radii show: XY radius 5 with UV radius 5 gives 3,
          // with UV radius 6 gives 4. An independent arc stays 5.
          if (form != 5) form = std::fabs(s.m_dRadius - b.m_dRadius) <= 1e-5 ? 3 : 4;
          settings(pass, node);
          CutArcArc(s, b, form);
          if (!tangent) {
            // The UV guide goes on along the UV arc's end tangent to the
            // next line's UV line.
            const CSpan k = CarrierLine(b.m_ptEnd, b.m_dEndAngle);
            if (IntersectTaperedLines(k.m_ptStart, k.m_ptEnd, 0.0, next->m_ptStart, next->m_ptEnd,
                                      next->m_dStartTaper, uv) &&
                uv.Distance(m_uv) > CSpan::kTol) {
              settings(pass, node);
              move(s.m_ptEnd, uv, false, 0);
            }
          }
        } else if (tangent) {
          settings(pass, node);
          CutArcArc(s, b, form);
          ChangeWireAngle(s, *next, s.m_ptEnd);
        } else if (IsLeadOut(*next)) {
          // A lead-out ends upright whatever the angle here, so the arc is cut whole and no UV
          // corner is sought.
          settings(pass, node);
          CutArcArc(s, b, form);
        } else if (IntersectTaperedLineSpan(b, next->m_ptStart, next->m_ptEnd, next->m_dStartTaper, uv)) {
          if (m_bFanucStyle) {
            // The shortened UV arc runs against the whole XY arc, so their sweeps no longer match
            // and the pair is cut as independent.
            b.m_ptEnd = uv;
            b.Recalculate();
            settings(pass, node);
            CutArcArc(s, b, 5);
          } else {
            // The UV arc ends early: the XY arc is cut with it up to the
            // same fraction, the rest against the waiting UV guide.
            const double f = FractionTo(b, uv);
            CSpan first = s, part = b;
            first.m_ptEnd = s.PointAt(f);
            first.Recalculate();
            part.m_ptEnd = uv;
            part.Recalculate();
            settings(pass, node);
            if (f > kNoFraction) CutArcArc(first, part, form);
            // At f near 1 the UV arc reaches its end with the XY arc and no rest remains; near 0,
            // the whole XY arc is cut here against the standing UV guide.
            if (f < 1.0 - kNoFraction) {
              CSpan rest = s;
              rest.m_ptStart = first.m_ptEnd;
              rest.Recalculate();
              CutArcAsSteps(rest, uv, 0);
            }
            s.m_ptStart = first.m_ptEnd;
            s.Recalculate();
          }
        } else {
          settings(pass, node);
          const CSpan l(TaperPoint(next->m_ptStart, next->m_dStartAngle, next->m_dStartTaper),
                        TaperPoint(next->m_ptEnd, next->m_dEndAngle, next->m_dEndTaper));
          C3dPoint p1, p2;
          const int count = CSpan::IntersectCarriers(&b, &l, p1, p2);
          // The crossing nearer the next line's UV start is the corner. With no crossing p holds
          // nothing useful, and the last branch does not read it.
          const C3dPoint p = count == 2 && p2.Distance(l.m_ptStart) < p1.Distance(l.m_ptStart) ? p2 : p1;
          if (count > 0 && m_bFanucStyle) {
            b.m_ptEnd = p;
            b.Recalculate();
            CutArcArc(s, b, 5);
          } else if (count > 0) {
            CutArcArc(s, b, form);
            // UV goes on, or back, along its own circle to the corner by the shorter way, with XY
            // waiting at the arc's end.
            RollUV(b.m_ptEnd, b.m_ptCentre, p, CSpan::GetShortArcDirection(b.m_ptEnd, b.m_ptCentre, p), s.m_ptEnd);
          } else {
            CutArcArc(s, b, form);
            RollUV(b.m_ptEnd, s.m_ptEnd, l.m_ptStart, CornerDirection(s, *next), s.m_ptEnd);
          }
        }
      } else if (next->IsArc()) {
        // A copy, unlike in the line branch: the next arc is only looked at here, and its own turn
        // adjusts it through rebase.
        CSpan n = *next, d;
        if (MakeUVSpan(n.m_nFlags, n, d) != 0) {
          fail(UVArcMessage(UVArcForm(n.m_nFlags)), n.m_ptEnd);
          continue;
        }
        d.SetZ(height);
        C3dPoint p;
        // Four cases in order: the UV arcs already join; they cross, and both are cut to the
        // crossing; the XY arcs run on smoothly at one wire angle, and a straight UV step closes
        // the gap; anything else has no solution and is reported.
        if (b.m_ptEnd.Distance(d.m_ptStart) <= kArcJoin) {
          settings(pass, node);
          CutArcArc(s, b, form);
        } else if (CSpan::Intersect(&b, &d, p)) {
          b.m_ptEnd = p;
          b.Recalculate();
          s.m_nFlags |= CSpan::kIndependentUVArc;
          // This arc now ends at the crossing, so the next must start there; without rebase it
          // would begin at its computed start, away from the guide.
          rebase = true;
          settings(pass, node);
          CutArcArc(s, b, 5);
        } else if (s.m_dEndTaper == n.m_dStartTaper && CSpan::IsSameAngle(s.m_dEndAngle, n.m_dStartAngle)) {
          settings(pass, node);
          CutArcArc(s, b, form);
          move(s.m_ptEnd, d.m_ptStart, false, 0);
        } else {
          fail(kMsgArcArc, s.m_ptEnd);
          continue;
        }
      } else {
        continue;
      }
    } else {
      continue;
    }
    // Reached only by a span that was cut. Failed spans and unknown kinds leave by continue and
    // give no stop.
    EmitSpanStop(s);
  }
  // A failure on the last span has no next turn to be reported at.
  if (pending) return report();
  return 0;
}

}  // namespace wedm
