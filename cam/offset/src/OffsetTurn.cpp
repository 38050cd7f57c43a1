// The side and sense of a turning profile, the tool data that the turning
// routines read, and the allowance and grooving-width shifts of a turning
// finish profile with the re-joining and loop trimming that follow them.
#include <cmath>
#include <cstring>

#include "OffsetSelect.h"
#include "OffsetTurnSupport.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "quadrel/Quadrel.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Geometry.h"

int COffsetEngine::s_bPlugContourTest = 0;

namespace {

constexpr const char kResource[] = R"msg(33371 "Grooving tool, Partoff blade, Button node Turn tool."
33611 "%1 : aktualne narzędzie nie jest odpowiednie dla tej operacji, \nwymagane jest narzędzie typu %2 ."
33670 "Profile \"%1\", is not wholly above, or wholly below the centerline.\nThe profile must be trimmed to the centreline."
33675 "The direction of the profile \"%1\" cannot be determined."
33697 "Toczenie profilu (błąd 209): Profil został zredukowany do zera podczas stosowania technologii narzędzia.\nBieżące narzędzie nie nadaje się do tego zadania.\nKontynuowanie może nie być bezpieczne; obróbka może nie być zgodna z oczekiwaniami;\nCzy mimo to chcesz kontynuować?"
34018 "Kontur(y) wektorowe..."
)msg";

constexpr double kTol = CSpan::kTol;
constexpr double kClosedList = 1e-4;

double Degrees(double radians) { return radians * 180.0 / quadrel::kPi; }

// The outward normal of a span in degrees, in [0, 360) after one turn at
// most: the direction of travel (at the middle of an arc) turned a quarter
// towards the side the tool is on.
double SpanNormal(const CSpan& span, int side) {
  double phi = 0.0;
  if (span.IsArc()) {
    // The radius angle at the arc's middle plus or minus a quarter turn is the direction of
    // travel. A counterclockwise arc with its middle at 0 degrees travels at 90, so side 1 gives
    // normal 0 and side -1 gives 180.
    phi = Degrees(span.m_ptCentre.Absang(span.GetMidPoint())) + (span.m_nDir == quadrel::kArcCW ? -90.0 : 90.0);
  } else {
    phi = Degrees(span.m_dEndAngle);
  }
  if (side == -1) phi += 90.0;
  if (side == 1) phi -= 90.0;
  if (phi < 0.0) phi += 360.0;
  if (phi >= 360.0) phi -= 360.0;
  return phi;
}

// Distance from a span's start to p along the span.
double AlongSpan(const CSpan& span, const C3dPoint& p) {
  // Arcs are measured by length because the chord shrinks again past half a turn and would put
  // hits in the wrong order.
  if (span.IsArc()) return CSpan::ArcLength(span.m_ptStart, span.m_ptCentre, p, span.m_nDir);
  return span.m_ptStart.Distance(p);
}

bool Degenerate(const CSpan& span) { return span.m_ptStart.Distance(span.m_ptEnd) < kTol; }

// One joint of the loop trim; true when one was made.
bool TrimOnce(CLinkList& list, CLinkNode* firstA, bool bClosed) {
  CLinkNode* head = list.GetHeadNode();
  CLinkNode* tail = list.GetTailNode();
  for (CLinkNode* a = firstA; a; a = a->pNext) {
    for (CLinkNode* b = a->pNext; b; b = b->pNext) {
      // In a closed list the first and last spans meet at the closing point, which is no loop to
      // cut.
      if (bClosed && a == head && b == tail) continue;
      CSpan& A = *a->pSpan;
      CSpan& B = *b->pSpan;
      // Neighbours that already meet would otherwise report their common end as a crossing.
      if (b == a->pNext && B.m_ptStart.Distance(A.m_ptEnd) < kTol) continue;
      C3dPoint p1, p2;
      bool f1 = false, f2 = false;
      const int n = CSpan::IntersectOnSpans(A, B, p1, p2, f1, f2);
      if (n == 0 || (!f1 && !f2)) continue;
      C3dPoint p = f1 ? p1 : p2;
      // With two hits the one reached first along A wins.
      if (f1 && f2 && AlongSpan(A, p2) < AlongSpan(A, p1)) p = p2;
      // A now ends and B starts at the crossing; the spans between them form the loop and are
      // deleted. The angles are derived from the ends, so they are recalculated after each change.
      A.m_ptEnd = p;
      A.CalcAngles();
      B.m_ptStart = p;
      B.CalcAngles();
      while (a->pNext != b) CLinkList::DeleteNode(a->pNext);
      // Either node may be gone after this, so the scan must not go on with a or b; the caller
      // starts a new one.
      if (Degenerate(B)) CLinkList::DeleteNode(b);
      if (Degenerate(A)) CLinkList::DeleteNode(a);
      return true;
    }
  }
  return false;
}

}  // namespace

void RegisterTurnMessages() {
  // The static makes the first call do the registering; later calls do nothing, so each entry
  // point may call this freely.
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kResource));
  (void)registered;
}

CTurningTool ReadTurningTool(const COffsetEngine& engine) {
  CTurningTool tool;
  const IOffsetMachine* m = engine.m_pMachine;
  // Without a machine the tool keeps its defaults; with one that is no ITurningMachine, only type,
  // turret and bLathe are filled in.
  if (!m) return tool;
  tool.type = m->GetToolType();
  tool.turret = m->GetActiveTurret();
  tool.bLathe = m->GetMachineType() == 2;
  const auto* lathe = dynamic_cast<const COffsetEngine::ITurningMachine*>(m);
  if (!lathe) return tool;
  lathe->GetToolApproach(tool.approachX, tool.approachY);
  // Off a lathe the approach signs just read are overridden, so the facing tests work with 1 and
  // 1.
  if (!tool.bLathe) tool.approachX = tool.approachY = 1;
  lathe->GetToolAngles(tool.primary, tool.included);
  lathe->GetToolOffsets(tool.zOffset, tool.xOffset);
  tool.width = lathe->GetToolWidth();
  tool.tipRadius = lathe->GetToolTipRadius();
  tool.bRadialNegative = lathe->IsToolApproachFront();
  tool.bCode2378 = lathe->GetToolApproachFlag();
  return tool;
}

void ShiftSpan(CSpan& span, double dx, double dy) {
  if (dx == 0.0 && dy == 0.0) return;
  const CAffine shift(dx, dy);
  span.Transform(shift);
}

void RejoinShiftedSpans(CLinkList& list) {
  for (CLinkNode* a = list.GetHeadNode(); a && a->pNext; a = a->pNext) {
    CSpan& A = *a->pSpan;
    CSpan& B = *a->pNext->pSpan;
    if (B.m_ptStart.Distance(A.m_ptEnd) <= kTol) continue;
    // Overlap: if A ends at x = 10 and B starts on it at x = 8, A is cut back to 8. The next case
    // is the reverse, with B starting later.
    if (A.IsOnSpan(B.m_ptStart)) {
      A.m_ptEnd = B.m_ptStart;
      A.CalcAngles();
    } else if (B.IsOnSpan(A.m_ptEnd)) {
      B.m_ptStart = A.m_ptEnd;
      B.CalcAngles();
    } else {
      // Neither span reaches the other, so a straight join fills the gap. Its m_nID of -1 puts it
      // with the runs that the grooving output cuts forwards.
      CSpan join(A.m_ptEnd, B.m_ptStart);
      join.m_nID = -1;
      CLinkNode* inserted = CLinkList::InsertAfter(a, join);
      // Stepping onto the join makes the loop continue with B. If the insert failed, the gap stays
      // and the loop still moves on to B.
      if (inserted) a = inserted;
    }
  }
}

void TrimShiftedLoops(CLinkList& list, bool bClosedException) {
  if (list.IsEmpty()) return;
  const bool bClosed = bClosedException && list.GetHeadNode()->pSpan->m_ptStart.Distance(
                                               list.GetTailNode()->pSpan->m_ptEnd) < kClosedList;
  // Every joint deletes spans or makes two spans meet, so the scan ends;
  // the bound only guards against a list that the tolerances keep apart.
  long budget = 4L * list.GetCount() * list.GetCount() + 16;
  CLinkNode* first = list.GetHeadNode();
  // A joint may delete nodes, so the next start is taken afresh from the list, at its second node.
  // For 10 spans the budget is 4 * 100 + 16 = 416 scans.
  while (first && budget-- > 0 && TrimOnce(list, first, bClosed)) {
    first = list.GetHeadNode() ? list.GetHeadNode()->pNext : nullptr;
  }
}

// ------------------------------------------------------------------ turning side

void COffsetEngine::GetTurningSide(const CGeometry& geometry, bool bOutside, int* pbReverse, int* pbMirror,
                                   int* pnDirection, C3dRect& extent) {
  RegisterTurnMessages();
  const CGeometry* used = &geometry;
  const char* name = geometry.m_strName.GetString();
  // A name such as "{{A}B}" refers to another geometry: the text between the first and second
  // closing brace, here B, is looked up with the same type. If the name is incomplete or nothing
  // is found, the geometry passed in is used.
  if (std::strncmp(name, "{{", 2) == 0) {
    const char* open = std::strchr(name, '}');
    const char* close = open ? std::strchr(open + 1, '}') : nullptr;
    auto* finder = dynamic_cast<IGeometryFinder*>(m_pDoc);
    if (close && finder) {
      const CString other(open + 1, static_cast<int>(close - open - 1));
      if (const CGeometry* found = finder->FindGeometry(other.GetString(), geometry.m_nType)) used = found;
    }
  }
  // On a failed load the output arguments are left unset, so callers must test m_nError before
  // reading them.
  if (LoadTurningProfile(*used, bOutside) != 0) {
    m_nError = kErrFailed;
    return;
  }
  CLinkList::DebugPoint(53);
  *pbMirror = 0;
  int32_t closed = 0;
  int direction = 0;
  if (!m_lstContour.IsEmpty()) {
    direction = GetSpanRangeDirection(m_lstContour.GetHeadNode(), m_lstContour.GetTailNode(), closed, extent);
  } else {
    extent.Invalidate();
  }
  // An unknown direction is reported but does not return; the outputs are still filled in, and
  // m_nError marks them as unusable.
  if (direction == 0) {
    CLinkList::DebugPoint(54);
    ShowErrorMessage(IDS_TURN_NO_DIRECTION, used->m_strName);
    m_nError = kErrFailed;
  }
  // The half is judged by the centre of the extent: y from 10 to 30 gives 20, the upper half.
  const double cy = extent.IsInvalid() ? 0.0 : extent.Centroid().y;
  int half = 0;
  if (cy > 0.0) {
    half = 1;
  } else if (cy < 0.0) {
    // The direction test here keeps a profile already reported above from raising a second
    // message.
    half = -1;
  } else if (direction != 0) {
    ShowErrorMessage(IDS_TURN_NOT_ONE_SIDE, used->m_strName);
    m_nError = kErrFailed;
  }
  // An outside profile is expected above the centreline and an inside one below it. Mirroring
  // reverses the sense of travel, so 1 and 2 change places.
  if ((bOutside && half == -1) || (!bOutside && half == 1)) *pbMirror = 1;
  if (*pbMirror) direction = direction == 1 ? 2 : 1;
  const CTurningTool tool = ReadTurningTool(*this);
  const int toolSide = tool.approachX < 0 ? 1 : 2;
  // pbReverse is input as well as output, and both results are built from its old value. With
  // approachX 1 (toolSide 2), direction 1 and old 0, pbReverse becomes 1 and pnDirection 1.
  const int old = *pbReverse ? 1 : 0;
  *pbReverse = toolSide == direction ? old : !old;
  *pnDirection = (toolSide < 2 ? old : !old) ? 1 : -1;
  // The contour was loaded only to be measured.
  m_lstContour.Clear();
}

// ------------------------------------------------------------------ span tests

bool COffsetEngine::IsSpanFacing(const CSpan& span, int side, int sign, bool bFlag) {
  const double n = SpanNormal(span, side);
  // The result is true outside the tested quadrant, whose limits belong to it: a normal of exactly
  // 90 gives false in either branch.
  if (!bFlag && sign != 1) return !(n >= 90.0 && n <= 180.0);
  return !(n >= 0.0 && n <= 90.0);
}

bool COffsetEngine::IsSpanFacingUp(const CSpan& span, int side, int sign, bool bFlag) {
  if (!bFlag) return IsSpanFacing(span, side, sign, bFlag);
  const double n = SpanNormal(span, side);
  // Open range: walls with a normal of exactly 0 or 180 do not count as up. The sign plays no part
  // here.
  return n > 0.0 && n < 180.0;
}

int COffsetEngine::ClassifyToolAngle(double a) {
  // Angles are in degrees: 89.9995 counts as 90 and gives 0, while 89.9 gives -1, which
  // CompensateGrooveWidth refuses.
  const auto near = [a](double v) { return std::fabs(a - v) <= 0.001; };
  if (near(0.0) || near(180.0) || near(360.0)) return 1;
  if (near(90.0) || near(270.0)) return 0;
  return -1;
}

bool COffsetEngine::IsToolAxisAngle(int toolType, double radians) {
  const double half = quadrel::kHalfPi;
  if (toolType == TOOL_Grooving) return CSpan::AnglesEqual(radians, half) || CSpan::AnglesEqual(radians, 3.0 * half);
  if (toolType == TOOL_FaceGrooving) return CSpan::AnglesEqual(radians, 0.0) || CSpan::AnglesEqual(radians, 2.0 * half);
  // For other tool types no angle matches, so ShortenBeforePlunge leaves their spans alone.
  return false;
}

bool COffsetEngine::IsLineClear(const CSpan& line, const CLinkList& list, double halfWidth) {
  const auto clear = [&list](const CSpan& probe) {
    for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
      C3dPoint p1, p2;
      bool f1 = false, f2 = false;
      const int k = CSpan::IntersectOnSpans(probe, *n->pSpan, p1, p2, f1, f2);
      // The count alone is not enough; a hit blocks the line only when its flag is set too.
      if ((k >= 1 && f1) || (k == 2 && f2)) return false;
    }
    return true;
  };
  if (!clear(line)) return false;
  if (halfWidth == 0.0) return true;
  CSpan moved;
  // The two edges of the blade are tested like the centre line. An edge whose offset fails is
  // skipped and does not count as blocked.
  if (line.Offset(halfWidth, moved) == 0 && !clear(moved)) return false;
  if (line.Offset(-halfWidth, moved) == 0 && !clear(moved)) return false;
  return true;
}

// ------------------------------------------------------------------ allowances

int COffsetEngine::OffsetTwoAllowances(double a, double b) {
  const bool bSmallerB = std::fabs(b) <= std::fabs(a);
  // The allowance of smaller size goes on all round and the rest along one axis: a = 0.5 and b =
  // 0.2 offset by 0.2, then add 0.3 along X. TurnFinishPasses picks the same value for
  // SplitAndSelect, so the two choices must stay alike.
  const double m = bSmallerB ? b : a;
  const double r = bSmallerB ? a : b;
  const double extra = r - m;
  {
    // The raw offset is shifted as one chain.
    const offsetsel::CCutOffsLeftOut chain;
    OffsetContour(m);
  }
  const bool bAlongX = std::fabs(b) < std::fabs(a);
  const bool bTrepan = ReadTurningTool(*this).type == TOOL_FaceGrooving;
  const C3dPoint origin(0.0, 0.0, 0.0);
  // For a face grooving tool the list is turned a quarter, shifted and turned back, so that a
  // shift along X comes out along Y.
  if (bTrepan) {
    CAffine turn;
    turn.Rotate(origin, quadrel::kHalfPi);
    m_lstOffset.Transform(turn);
  }
  if (extra != 0.0) AddAxisAllowance(m_lstOffset, extra, bAlongX);
  if (bTrepan) {
    CAffine back;
    back.Rotate(origin, -quadrel::kHalfPi);
    m_lstOffset.Transform(back);
  }
  return m_lstOffset.IsEmpty() ? 0 : 1;
}

int COffsetEngine::AddAxisAllowance(CLinkList& list, double extra, bool bAlongX) {
  if (list.IsEmpty()) return 0;
  // The sign of extra is dropped; the way a span faces decides which way it moves.
  const double D = std::fabs(extra);
  const CTurningTool tool = ReadTurningTool(*this);
  // A whole arc is judged by the normal at its middle, so it must not run across a quadrant limit.
  list.SplitArcsAtQuadrants();
  CLinkList::DebugPoint(29);
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    CSpan& s = *n->pSpan;
    if (bAlongX) {
      const bool facing = IsSpanFacing(s, m_nSide, tool.approachX, false);
      // Along X both groups move, in opposite senses; along Y only the spans facing up do.
      ShiftSpan(s, facing ? -D : D, 0.0);
      s.m_nID = static_cast<int16_t>(facing ? -1 : 1);
    } else {
      const bool up = IsSpanFacingUp(s, m_nSide, tool.approachY, true);
      if (up) ShiftSpan(s, 0.0, D);
      s.m_nID = static_cast<int16_t>(up ? 1 : -1);
    }
  }
  CLinkList::DebugPoint(30);
  // Joining must come before trimming: the shifts open gaps and overlaps between neighbours, and
  // TrimOnce passes over a neighbouring pair only when its ends meet.
  RejoinShiftedSpans(list);
  if (list.IsEmpty()) return 0;
  CLinkList::DebugPoint(31);
  CLinkList::DebugPoint(32);
  TrimShiftedLoops(list, true);
  CLinkList::DebugPoint(33);
  return list.IsEmpty() ? 0 : 1;
}

CEngineStatus COffsetEngine::CompensateGrooveWidth(CLinkList& list) {
  RegisterTurnMessages();
  const CTurningTool tool = ReadTurningTool(*this);
  // The flat of the blade between its two tip radii: width 3 with radius 0.4 gives 2.2.
  const double shift = tool.width - 2.0 * tool.tipRadius;
  list.SplitArcsAtQuadrants();
  CLinkList::DebugPoint(44);
  const int k = ClassifyToolAngle(tool.primary);
  // A refusal leaves the list unshifted but with its arcs already split; TurnFinishPasses reports
  // it and goes on with that list.
  if (k == -1) {
    return CEngineStatus::Failure(IDS_TURN_WRONG_TOOL, "Groove", LoadResString(IDS_TURN_GROOVE_TOOL));
  }
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    CSpan& s = *n->pSpan;
    if (k == 0) {
      const bool facing = IsSpanFacing(s, m_nSide, tool.approachX, false);
      // Only facing spans move, against the approach sign: with approachX 1 and a flat of 2.2 they
      // go by -2.2 in X.
      if (facing) ShiftSpan(s, -shift * tool.approachX, 0.0);
      // EmitGroovePasses reads these numbers: neighbours with the same one form a run, and runs
      // numbered 1 are cut backwards.
      s.m_nID = static_cast<int16_t>(facing ? -1 : 1);
    } else {
      const bool facing = IsSpanFacing(s, m_nSide, tool.approachY, true);
      if (facing) ShiftSpan(s, 0.0, -shift * tool.approachY * tool.approachY);
      s.m_nID = static_cast<int16_t>(facing ? 1 : -1);
    }
  }
  CLinkList::DebugPoint(45);
  RejoinShiftedSpans(list);
  CLinkList::DebugPoint(46);
  // With false, the first and last spans are tested against each other even if the profile is
  // closed.
  TrimShiftedLoops(list, false);
  CLinkList::DebugPoint(47);
  // Success means that the tool angle was accepted; trimming may still have emptied the list.
  return CEngineStatus();
}
