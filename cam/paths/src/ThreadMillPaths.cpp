// Thread milling: the moves of one thread built once about the thread axis,
// then replayed at every point of the contour list.
#include <cmath>
#include <numbers>

#include "bendrik/CurveFit.h"
#include "core/StringTable.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/ThreadMillDirections.h"
#include "toolpath/Affine.h"

namespace {

void EnsureMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33765 \"Średnica narzędzia jest zbyt duża. Jest większa niż początkowa lub końcowa średnica gwintu.\"\n"));
  (void)registered;
}

// More helical turns than this are taken as a damaged depth or pitch.
constexpr int kMaxTurns = 100000;

bool Stopped() { return !g_Running || g_UserCancel; }

// The helix's turns: the thread's turns for a single-point tool, else one.
int HelixTurns(const ThreadMillParameters& p) {
  // Rounds to the nearest whole turn: depth 10 at pitch 1.5 is 6.67, so 7 turns. The pitch and the
  // size of the result must be checked before this call, as the cast to int needs a value in
  // range.
  const double turns = std::floor(p.dDepth / p.dPitch + 0.5);
  return p.bSinglePoint ? static_cast<int>(turns) : 1;
}

}  // namespace

// A is 2 when climb and internal are both set or both clear. s is the vertical sense of the helix,
// 1 for upwards; a climb-cut internal right-hand thread gives A = 2, s = 1, sigma = -1.
void CPathEngine::ThreadMillDirections(const ThreadMillParameters& p, int& s, int& A, int& sigma) {
  sigma = p.bClimb ? -1 : 1;
  A = (p.bClimb != 0) == (p.bInternal != 0) ? 2 : 1;
  if (A == 2)
    s = p.bRightHand ? 1 : -1;
  else
    s = p.bRightHand ? -1 : 1;
}

void GetThreadMillDirections(const ThreadMillParameters& p, int& verticalSign, int& arcDirection,
                             int& compensationSide) {
  CPathEngine::ThreadMillDirections(p, verticalSign, arcDirection, compensationSide);
}

double CPathEngine::DistanceXY(const C3dPoint& a, const C3dPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Turns about the template's own origin, so it must come before the move is shifted to the
// thread's position.
void CPathEngine::RotateMove(strucMOVEDATA& move, double degrees) {
  if (degrees == 0.0) return;
  const C3dPoint origin(0.0, 0.0, 0.0);
  const double angle = degrees * std::numbers::pi / 180.0;
  move.m_ptCentre.Rotate(angle, origin);
  move.m_ptEnd.Rotate(angle, origin);
}

// Builds the moves with x and y relative to the thread axis but z already absolute. An empty
// result is the refusal; zc is the height for the rapids before and after the thread.
std::vector<strucMOVEDATA> CPathEngine::BuildThreadMillTemplate(const ThreadMillParameters& p, double toolDiameter,
                                                                double zc) {
  std::vector<strucMOVEDATA> moves;
  // The radii are those of the tool centre: inside the wall for an internal thread, outside it for
  // an external one. Internal diameters 20 and 24 with a tool of 10 give r0 = 5 and r1 = 7.
  const double signedD = p.bInternal ? -toolDiameter : toolDiameter;
  const double r0 = (p.dStartDiameter + signedD) / 2.0;
  const double r1 = (p.dThreadDiameter + signedD) / 2.0;
  if (!(r0 > 0.0) || !(r1 > 0.0) || !(p.dPitch > 0.0)) return moves;
  const double turns = std::floor(p.dDepth / p.dPitch + 0.5);
  // Must stand before HelixTurns, which casts the same value to int.
  if (!(std::fabs(turns) <= kMaxTurns)) return moves;
  const double h = std::fabs(p.dStartDiameter - p.dThreadDiameter) / 2.0;
  const int helixTurns = HelixTurns(p);
  const double pitch = p.dPitch;
  // Change of radius over one turn of a tapered thread, negative for an internal one: 10 degrees
  // at pitch 2 gives 0.353.
  const double taperStep =
      p.bTapered ? std::tan(p.dTaperAngle * std::numbers::pi / 180.0) * pitch * (p.bInternal ? -1.0 : 1.0) : 0.0;
  const double c = p.dFeedPlane;
  const double zb = p.dWorkSurface - p.dDepth;
  int s = 1, A = 2, sigma = -1;
  ThreadMillDirections(p, s, A, sigma);
  // Upwards starts at the bottom. Downwards starts high enough to end there, as lead-in and
  // lead-out take half a pitch each: bottom -10, pitch 1.5 and 7 turns start at 2, reach -9.25
  // after the helix and -10 after the lead-out.
  const double zs = s == 1 ? zb : p.bSinglePoint ? zb + (turns + 1.0) * pitch : zb + 2.0 * pitch;
  const C3dPoint pc = p.bInternal ? C3dPoint(0.0, 0.0, 0.0) : C3dPoint(r0 + c, 0.0, 0.0);

  // One record written move by move: what a move leaves unset keeps the
  // value of the move before.
  strucMOVEDATA mv;
  const auto put = [&](int kind, const C3dPoint& end) {
    mv.m_nKind = kind;
    mv.m_ptEnd = end;
    moves.push_back(mv);
  };
  const auto at = [](double x, double z) { return C3dPoint(x, 0.0, z); };
  // A cycle of one arc from the current end about centre to end.
  const auto arcCycle = [&](const C3dPoint& centre, const C3dPoint& end) {
    // The arc is framed by a cycle start and end with the same end point. A machine without thread
    // cycles skips the frame and still cuts the arc.
    mv.m_ptCentre = centre;
    mv.m_dRadius = DistanceXY(end, centre);
    mv.m_nComp = sigma;
    put(strucMOVEDATA::kCycleStart, end);
    put(A, end);
    put(strucMOVEDATA::kCycleEnd, end);
  };

  // An external thread is first passed at height zc to a point beside it, so that the descent is
  // outside the start radius.
  if (!p.bInternal) {
    put(strucMOVEDATA::kRapid, at(r0 + c, zc));
    put(strucMOVEDATA::kRapid, at(r0 + c, zc));
  }
  put(strucMOVEDATA::kRapid, at(pc.x, zs));
  const int passes = std::max(1, p.nPasses);
  for (int k = 1; k <= passes; ++k) {
    // The depth left halves with each pass and is 0 on the last: h = 2 in three passes leaves 1,
    // 0.5 and 0, so an internal r1 of 7 is cut at 6, 6.5 and 7.
    const double remaining = k < passes ? h / std::pow(2.0, k) : 0.0;
    if (k > 1) put(strucMOVEDATA::kRapid, at(pc.x, zs));
    mv.m_nComp = sigma;
    put(strucMOVEDATA::kFeed, at(r0, zs));
    // Negative because the lead-in's half turn ends opposite r0; the helix therefore starts at
    // angle pi.
    const double xk = p.bInternal ? -(r1 - remaining) : -(r1 + remaining);
    const double z1 = zs + s * pitch / 2.0;
    // Lead-in: half a turn from the start diameter onto the thread radius.
    arcCycle(at((xk + r0) / 2.0, 0.0), at(xk, z1));
    if (!p.bTapered) {
      mv.m_ptCentre = C3dPoint(0.0, 0.0, 0.0);
      mv.m_dRadius = std::fabs(xk);
      mv.m_nComp = sigma;
      // The cycle start carries the end of the whole helix, while the arcs that follow are single
      // full turns changing only in z.
      put(strucMOVEDATA::kCycleStart, at(xk, z1 + s * pitch * helixTurns));
      for (int j = 1; j <= helixTurns; ++j) put(A, at(xk, z1 + j * s * pitch));
      put(strucMOVEDATA::kCycleEnd, mv.m_ptEnd);
    } else {
      CCurveFit fit;
      const int spans = fit.CreateTaperedThreadMill(C3dPoint(0.0, 0.0, 0.0), std::numbers::pi, std::fabs(xk),
                                                    std::fabs(xk) + taperStep, z1, s * pitch, p.nTaperSegments + 1,
                                                    helixTurns, static_cast<CCurveFit::ArcDir>(A), 1, p.bInternal);
      // The radius varies along a tapered helix, so each fitted span gets a cycle of its own with
      // its own centre and radius.
      for (int i = 0; i < spans; ++i) {
        const C3dArc* span = fit.GetSpanTaperedThreadMill(i);
        arcCycle(span->GetCenterPoint(), span->GetEndPoint());
      }
    }
    // Lead-out back to the start diameter.
    const double x = mv.m_ptEnd.x, z = mv.m_ptEnd.z;
    arcCycle(at((x + r0) / 2.0, 0.0), at(r0, z + s * pitch / 2.0));
    // Clearing the compensation here makes the replay switch it off on the feed away from the
    // thread.
    mv.m_nComp = 0;
    put(strucMOVEDATA::kFeed, at(pc.x, mv.m_ptEnd.z));
  }
  put(strucMOVEDATA::kRapid, at(pc.x, zc));
  // Back over the axis only after the climb to zc, because the part stands there.
  if (!p.bInternal) put(strucMOVEDATA::kRapid, at(0.0, zc));
  return moves;
}

// The template is built once, then copied, rotated and shifted for each point of m_lstContour. It
// is built before the traverse move, so its zc is the height at which the tool stood on entry.
CEngineStatus CPathEngine::ThreadMillPath(const ThreadMillParameters& p) {
  IPathMachine& m = *m_pPath;
  const std::vector<strucMOVEDATA> moves = BuildThreadMillTemplate(p, m.GetToolDiameter(), m.GetPosition().z);
  if (moves.empty()) {
    // Also a pitch that is not above 0 or a depth of more turns than a
    // thread can have: no path can be made.
    EnsureMessages();
    ClearWorkLists();
    return CEngineStatus::Failure(IDS_PATH_THREADMILL_TOOL_TOO_BIG);
  }
  int s = 1, A = 2, sigma = -1;
  ThreadMillDirections(p, s, A, sigma);
  const double traverse =
      (p.nFlags & THREADMILL_CLEAR_PLANE) ? m.GetClearPlane() : p.dWorkSurface + p.dFeedPlane;
  // Only ever raises the tool; a higher position is kept.
  if (m.GetPosition().z < traverse) m.GotoZ(traverse, false);
  m_nSide = sigma;
  UpdateCutterComp(0);

  // Null when the machine does not offer the thread interface; cycle and subroutine calls are then
  // left out and the plain moves remain.
  IThreadMillMachine* cycles = dynamic_cast<IThreadMillMachine*>(m_pPath);
  const bool subroutine = (p.nFlags & THREADMILL_SUBROUTINE) && cycles;
  const char* name = p.strSubroutine.GetString();
  bool first = true;
  for (CLinkNode* node = m_lstContour.GetHeadNode(); node && !Stopped(); node = node->pNext) {
    const CSpan& span = *node->pSpan;
    // An offset span carries no thread: it sets a new origin and leaves first as it is.
    if (span.m_nType == CSpan::kOffset) {
      m.SetOrigin(span.m_ptStart, span.m_nID);
      continue;
    }
    C3dPoint axis = span.m_ptStart;
    axis.z = traverse;
    g_WorkTransform->TransformPoint(axis);
    m.Goto(axis, 1, false);
    if (subroutine) {
      // The first thread is cut inside the subroutine's definition, which is closed and called
      // after its moves. Later threads only call it, and their moves are replayed with the output
      // switched off.
      if (first) {
        cycles->Subroutine(name, p.nSubroutine);
      } else {
        cycles->Subcall(name, p.nSubroutine);
        cycles->SetClOutput(false);
      }
    }
    // Taken by value, so rotating and shifting leave the template intact for the next point.
    for (strucMOVEDATA move : moves) {
      m.CheckCancel();
      if (Stopped()) break;
      RotateMove(move, p.dStartAngle);
      // Only x and y are shifted; the template's heights are absolute already.
      move.m_ptCentre.x += axis.x;
      move.m_ptCentre.y += axis.y;
      move.m_ptEnd.x += axis.x;
      move.m_ptEnd.y += axis.y;
      switch (move.m_nKind) {
        case strucMOVEDATA::kRapid:
          UpdateCutterComp(0);
          m.Goto(move.m_ptEnd, 1, false);
          break;
        case strucMOVEDATA::kFeed:
          UpdateCutterComp(move.m_nComp != 0);
          m.Goto(move.m_ptEnd, 0, false);
          break;
        case strucMOVEDATA::kClockwise:
        case strucMOVEDATA::kAnticlockwise:
          m.GoCirc(move.m_nKind, move.m_ptCentre, move.m_ptEnd);
          break;
        case strucMOVEDATA::kCycleStart:
          if (cycles) {
            C3dPoint centre = move.m_ptCentre;
            // The template's centres carry no usable height, so the cycle gets the current one.
            centre.z = m.GetPosition().z;
            cycles->Threadmill(move.m_nComp, A, centre, move.m_ptEnd, 0.0, move.m_dRadius, p.dPitch);
          }
          break;
        case strucMOVEDATA::kCycleEnd:
          if (cycles) m.EndCycle();
          break;
        default:
          break;
      }
    }
    if (subroutine && first) {
      cycles->Subend(name, p.nSubroutine);
      cycles->Subcall(name, p.nSubroutine);
    }
    // Runs after a stopped replay too, so the output is not left switched off.
    if (cycles) cycles->SetClOutput(true);
    axis.z = traverse;
    m.Goto(axis, 1, false);
    first = false;
  }
  // The points are used up, whether all threads were cut or the run was stopped.
  m_lstContour.Clear();
  return CEngineStatus();
}
