/*
 * Turns the non-arc wire records into post variables, rule calls and listing lines: texts, units,
 * machine settings, subroutines, repeats and straight moves. A record is typically listed first,
 * then stores its values, then runs its rule, so the rule sees new values while the listing still
 * sees the old state. Subroutine bodies are written at the definition or expanded at each call,
 * depending on the placement the post-processor reports. The tangency and extents helpers are
 * shared with the arc records and work wholly on the post variables.
 */
#include "wedm/model/ClRecords.h"

#include <cmath>

#include "model/ClSetup.h"
#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm {
namespace {

// Geometry works in radians, while the angle variables hold degrees.
constexpr double kDegPerRad = 57.295779513082;


double L(double v) { return CCLdata::ToDisplayUnits(v, 0); }

}  // namespace

// ---------------------------------------------------------------------------
// Texts and numbers

template <int TYPE>
const char* CTextRecord<TYPE>::Rule() {
  // Any type other than the two tested is treated as a comment.
  return TYPE == WCL_Partno ? "PARTNO" : TYPE == WCL_Insert ? "PPRINT" : "COMMENT";
}
template <int TYPE>
void CTextRecord<TYPE>::PostSetVariables(IWirePostRun& pp) {
  // Saving the position and then taking the deltas without a move in between makes every delta and
  // distance zero, so the rule does not see the movement of the record before. Other records
  // without a move use the same pair of calls.
  CCLdata::SaveOldPosition();
  pp.SetJobText(m_strText);
  CCLdata::SetDeltas();
}
template <int TYPE>
void CTextRecord<TYPE>::ListLine(IWirePostRun& pp) {
  if (pp.IsListingOn()) pp.WriteListing(CString::Formatted("%8s : %s", Rule(), m_strText.GetString()));
}
// The member templates are defined in this source file, so other files can link only to the types
// instantiated here; a new text type needs its own line.
template class CTextRecord<WCL_Partno>;
template class CTextRecord<WCL_Insert>;
template class CTextRecord<WCL_Comment>;

void CCL_Progno::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  SetPostReal(PR_PROGNO, m_nNumber);
  SetDeltas();
}
void CCL_Progno::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : %d", "PROGNO", m_nNumber)); }

void CCL_Units::PostSetVariables(IWirePostRun& pp) {
  WireRecordGlobals& g = GetWireRecordGlobals();
  SaveOldPosition();
  // The listing factors follow the units of the data alone, whereas the conversion for the output
  // below also depends on the post definition. The factors are 1/25.4 and 1/0.3048, so a length of
  // 25.4 is listed as 1.
  if (g.currentUnits == 1) {
    g.listingLengthFactor = 0.03937007874015748;
    g.listingFeedFactor = 3.280839895013124;
    SetPostFlag(PF_UNITS, 2);
  } else {
    g.listingLengthFactor = g.listingFeedFactor = 1.0;
  }
  auto metric = [&] {
    SetPostReal(PR_UCONVERT, 1.0);
    SetPostReal(PR_SCONVERT, 1.0);
    pp.SetInchFormats(false);
    SetPostFlag(PF_UNITS, 1);
  };
  auto inch = [&] {
    SetPostReal(PR_UCONVERT, 0.03937007874015748);
    SetPostReal(PR_SCONVERT, 3.280839895013124);
    pp.SetInchFormats(true);
    SetPostFlag(PF_UNITS, 2);
  };
  // Option 1 forces metric and 2 forces inch, each overwriting the units flag set above; 0 follows
  // the data. With another option the conversion variables and formats stay as they were.
  switch (pp.GetPostDefinitionOption()) {
    case 1: metric(); break;
    case 2: inch(); break;
    case 0:
      if (g.currentUnits == 1) inch();
      else if (g.currentUnits >= -1 && g.currentUnits <= 2) metric();
      break;
    default: break;
  }
  SetDeltas();
}
void CCL_Units::ListLine(IWirePostRun& pp) {
  const int u = GetWireRecordGlobals().currentUnits;
  List(pp, CString::Formatted("%8s : %s", "UNITS", u == 0 ? "MM" : u == 1 ? "INCH" : "USER DEFINED"));
}

void CCL_Stop::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s :", Rule())); }

// Saves no position and takes no deltas, so the rule still sees the movement of the record before.
void CCL_PPFun::PostSetVariables(IWirePostRun&) {
  SetPostReal(PR_PPFUN, m_nFunction);
  SetPostReal(PR_PPVAL, m_dValue);
}
void CCL_PPFun::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : Func %d = %10.4f", "PPFUN", m_nFunction, m_dValue)); }

void CCL_Cutcom::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  // Side 0 gives 1 (off), -1 gives 2 (left) and any other value gives 3 (right), matching the
  // words in the listing.
  SetPostFlag(PF_CUTCOM, m_nSide == 0 ? 1 : m_nSide == -1 ? 2 : 3);
  SetPostReal(PR_CRCNO, m_nRegister);
  SetDeltas();
}
void CCL_Cutcom::ListLine(IWirePostRun& pp) {
  List(pp, CString::Formatted("%8s : %s Register %d", "CUTCOM", m_nSide == 0 ? "OFF" : m_nSide == -1 ? "LEFT" : "RIGHT",
               m_nRegister));
}

void CCL_Feedrate::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  // The one feed value goes into all three feed variables, so a rule may use whichever it likes.
  SetPostReal(PR_FPM, m_dFeed);
  SetPostReal(PR_FPR, m_dFeed);
  SetPostReal(PR_FZ, m_dFeed);
  SetDeltas();
}
void CCL_Feedrate::ListLine(IWirePostRun& pp) {
  // Kind 2 asks for the feed conversion; lengths use kind 0.
  List(pp, CString::Formatted("%8s : %.4f per min", "FEEDRATE", ToDisplayUnits(m_dFeed, 2)));
}

void CCL_Arctol::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  SetPostReal(PR_ARCTOL, m_dTolerance);
  SetDeltas();
}
void CCL_Arctol::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : %.4f", "ARCTOL", L(m_dTolerance))); }

void CCL_Origin::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  SetPostReal(PR_ORIGINX, m_point.x);
  SetPostReal(PR_ORIGINY, m_point.y);
  SetPostReal(PR_ORIGINZ, m_point.z);
  SetPostReal(PR_TABLOFF, m_nRegister);
  SetDeltas();
}
void CCL_Origin::ListLine(IWirePostRun& pp) {
  List(pp, CString::Formatted("%8s : %d, X%.4f Y%.4f Z%.4f", "ORIGIN", m_nRegister, L(m_point.x), L(m_point.y), L(m_point.z)));
}

void CCL_Gohome::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  // The old position was saved first, so the deltas describe the way home: from X30 Y40 they are
  // -30 and -40, with a distance of 50.
  for (int i : {PR_X, PR_Y, PR_Z, PR_U, PR_V, PR_P, PR_Q}) SetPostReal(i, 0.0);
  SetDeltas();
}
void CCL_Gohome::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s", "GOHOME")); }

void CCL_Drill::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  // Only X and Y move; U and V keep their values, so their deltas come out as zero.
  SetPostReal(PR_X, m_point.x);
  SetPostReal(PR_Y, m_point.y);
  SetPostReal(PR_CWSURF, m_dDepth);
  SetPostReal(PR_CDEPTH, m_dDepth);
  SetPostReal(PR_CCLDIST, 0.0);
  SetPostReal(PR_CNDEPTH, 1.0);
  SetPostReal(PR_CD1, m_dDepth);
  SetDeltas();
}
// Written out in full because PostStandard does not emit an operation number.
void CCL_Drill::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  EmitOperationNumber(pp);
  ListLine(pp);
  PostSetVariables(pp);
  pp.RunRule("DRILL");
}
void CCL_Drill::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : X%.4f Y%.4f", "DRILL", L(m_point.x), L(m_point.y))); }

// ---------------------------------------------------------------------------
// Subroutines

void CCL_Subroutine::PostSetVariables(IWirePostRun& pp) {
  SaveOldPosition();
  pp.AddSubroutine(m_strName, m_nNumber);
  SetPostReal(PR_SUBID, m_nNumber);
  // A depth count rather than a switch, so nested definitions work; PostProcess takes it down
  // again at the end.
  SetPostFlag(PF_INSUB, GetPostFlag(PF_INSUB) + 1);
  // The start block is stored before the body is posted, so records inside the body can already
  // look it up.
  pp.SetSubroutineStartBlock(m_nNumber, static_cast<int>(GetPostReal(PR_BLOCK)));
  SetDeltas();
}

void CCL_Subroutine::PostBody(IWirePostRun& pp) {
  // Catches a subroutine reached again while its own body is running, directly or through another
  // one (A calls B, B calls A). Without this the recursion would not end. The flag stays set on
  // this return because the outer call is still at work and clears it itself.
  if (m_bPosting) {
    pp.ShowMessage(PPMessage{WEDM_MSG_SELF_CALL, m_strName, CString()});
    pp.SetAbort();
    return;
  }
  m_bPosting = true;
  POSITION pos = m_body.GetHeadPosition();
  while (pos) m_body.GetNext(pos)->PostProcess(pp);
  m_bPosting = false;
}

void CCL_Subroutine::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  ListLine(pp);
  PostSetVariables(pp);
  // With placement 0 nothing is written here; the body is posted at each call by CCL_Subcall.
  switch (pp.GetSubroutinePlacement()) {
    case 1:
      pp.RunRule("SUBROUTINE");
      PostBody(pp);
      break;
    case 2:
    case 3:
      // ResumeOutput must follow the body, or the records after the subroutine would keep going
      // into its file.
      pp.BeginSubroutineFile(m_strName, m_nNumber);
      pp.RunRule("SUBROUTINE");
      PostBody(pp);
      pp.ResumeOutput();
      break;
    default: break;
  }
  // Calls inside the body write their own number to this variable, so the subroutine's number is
  // put back.
  SetPostReal(PR_SUBID, m_nNumber);
  SetPostFlag(PF_INSUB, GetPostFlag(PF_INSUB) - 1);
  // Can only be stored now, since the block number at the end is known once the body has been
  // posted.
  pp.SetSubroutineEndBlock(m_nNumber, static_cast<int>(GetPostReal(PR_BLOCK)));
}
void CCL_Subroutine::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : %s", "SUBROUTINE", m_strName.GetString())); }

void CCL_Subend::PostSetVariables(IWirePostRun& pp) {
  SaveOldPosition();
  SetPostReal(PR_SUBBLOCK, pp.GetSubroutineStartBlock(m_nNumber));
  SetPostReal(PR_ENDBLOCK, pp.GetSubroutineEndBlock(m_nNumber));
  SetDeltas();
}
void CCL_Subend::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : %s", "END", m_strName.GetString())); }

void CCL_Subcall::PostSetVariables(IWirePostRun& pp) {
  SaveOldPosition();
  SetPostReal(PR_REPEATS, m_nRepeats);
  SetPostReal(PR_SUBID, m_nNumber);
  SetPostReal(PR_SUBBLOCK, pp.GetSubroutineStartBlock(m_nNumber));
  SetPostReal(PR_ENDBLOCK, pp.GetSubroutineEndBlock(m_nNumber));
  SetDeltas();
}
void CCL_Subcall::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  ListLine(pp);
  PostSetVariables(pp);
  switch (pp.GetSubroutinePlacement()) {
    case 0: {
      // PostWireClList installs this lookup for the length of its run. If it is empty or finds no
      // such name, the call posts nothing more.
      const auto& find = GetWireRecordGlobals().findSubroutine;
      CCL_Subroutine* sub = find ? find(m_strName) : nullptr;
      if (!sub) break;
      // The body is written out once per repeat: 3 repeats give three copies, and 0 or less gives
      // none. The other placements leave repetition to the WORK rule through the repeats variable.
      for (int i = 0; i < m_nRepeats; ++i) sub->PostBody(pp);
      break;
    }
    case 1:
    case 2:
    case 3: pp.RunRule("WORK"); break;
    default: break;
  }
}
void CCL_Subcall::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : %s", "WORK", m_strName.GetString())); }

// Stores the counters that CCLdata::EmitOperationNumber reads for the next number.
void CCL_OperationNumber::PostSetVariables(IWirePostRun&) {
  SetPostFlag(PF_OPNUM, m_nNumber);
  SetPostFlag(PF_EXPANSION, m_nExpansion);
}
void CCL_OperationNumber::ListLine(IWirePostRun& pp) {
  List(pp, CString::Formatted("\n%8s : %d, EXPANSION = %d", "OPNUM", m_nNumber, m_nExpansion));
}

// ---------------------------------------------------------------------------
// Repeat patterns

void CCL_RepeatOp::Reset() {
  m_dXDX = m_dYDX = m_dXDY = m_dYDY = m_dXC = m_dYC = m_dAngle = 0.0;
  m_nXIndex = m_nYIndex = m_nCIndex = m_nDirection = m_nKind = 0;
}

void CCL_RepeatOp::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  SetPostReal(PR_XDX, m_dXDX);
  SetPostReal(PR_YDX, m_dYDX);
  SetPostReal(PR_XDY, m_dXDY);
  SetPostReal(PR_YDY, m_dYDY);
  SetPostReal(PR_XC, m_dXC);
  SetPostReal(PR_YC, m_dYC);
  SetPostReal(PR_ANG, m_dAngle);
  SetPostFlag(PF_REPEATX, m_nXIndex);
  SetPostFlag(PF_REPEATY, m_nYIndex);
  SetPostFlag(PF_REPEATC, m_nCIndex);
  SetPostFlag(PF_REPEATDIR, m_nDirection);
  SetPostFlag(PF_REPEATEN, m_nKind);
  SetDeltas();
}

void CCL_RepeatOp::ListLine(IWirePostRun& pp) {
  if (!pp.IsListingOn()) return;
  const char* dir = m_nDirection == 1 ? "CLW" : m_nDirection == 2 ? "ACLW" : "Unknown";
  CString line;
  switch (m_nKind) {
    case kNone: line = CString::Formatted("%8s : No Repeat defined", "REPEAT"); break;
    case kStart:
      line = CString::Formatted("%8s : %d in X, %d in Y, %d in C At %s direction", "REPEAT", m_nXIndex, m_nYIndex,
                                m_nCIndex, dir);
      break;
    case kEnd: line = CString::Formatted("%8s : End Repeat", "REPEAT"); break;
    case kCopy:
      // Copy indexes count from 0 and are listed from 1, so index 0 appears as copy 1.
      line = CString::Formatted("%8s : Copy No. X %d, Y %d, C %d At %s direction", "REPEAT", m_nXIndex + 1,
                                m_nYIndex + 1, m_nCIndex + 1, dir);
      break;
    case kTransform:
      line = CString::Formatted("%8s : Affine data XDX:%.4f XDY:%.4f XDY:%.4f YDY:%.4f XC:%.4f YC:%.4f Angle:%.4f",
                                "REPEAT", L(m_dXDX), L(m_dYDX), L(m_dXDY), L(m_dYDY), L(m_dXC), L(m_dYC), m_dAngle);
      break;
    default: break;
  }
  pp.WriteListing(line);
}

// ---------------------------------------------------------------------------
// Machine records

void CCL_Generator::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  SetPostReal(PR_TDIM1, m_dDiameter);
  SetPostReal(PR_TDIM2, m_dSparkGap);
  SetPostFlag(PF_GEN1, m_nSetting[0]);
  SetPostFlag(PF_GEN2, m_nSetting[1]);
  SetPostFlag(PF_GEN3, m_nSetting[2]);
  SetDeltas();
}
void CCL_Generator::ListLine(IWirePostRun& pp) {
  List(pp, CString::Formatted("%8s : Wire dia %.4f Spark Gap %.4f Settings %d %d %d", "GENERATOR", m_dDiameter, m_dSparkGap,
               m_nSetting[0], m_nSetting[1], m_nSetting[2]));
}

void CCL_EdmMode::PostSetVariables(IWirePostRun&) {
  // Only 2 and 4 axes are meaningful here; any other number leaves the flag unchanged.
  if (m_nAxes == 2 || m_nAxes == 4) SetPostFlag(PF_FOURAX, m_nAxes == 4 ? 1 : 0);
}
// Tells the record before that no cutting span follows.
void CCL_EdmMode::PostSetDirection(IWirePostRun&) { SetPostFlag(PF_NXTSPN, 0); }
void CCL_EdmMode::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  PostStandard(pp, "EDMMODE");
  SetPostFlag(PF_NXTSPN, 0);
}
void CCL_EdmMode::ListLine(IWirePostRun& pp) { List(pp, CString::Formatted("%8s : %d Axis", "EDMMODE", m_nAxes)); }

template <int TYPE>
void CWireAction<TYPE>::PostSetDirection(IWirePostRun&) {
  SetPostFlag(PF_NXTSPN, 0);
}
template <int TYPE>
void CWireAction<TYPE>::PostProcess(IWirePostRun& pp) {
  if (!this->m_wEnabled) return;
  CCLdata::EmitOperationNumber(pp);
  ListLine(pp);
  this->PostSetVariables(pp);
  pp.RunRule(TYPE == WCL_CutWire ? "CUTWIR" : "THRDWR");
  SetPostFlag(PF_NXTSPN, 0);
}
template <int TYPE>
void CWireAction<TYPE>::ListLine(IWirePostRun& pp) {
  if (pp.IsListingOn()) pp.WriteListing(CString::Formatted("%8s : ", TYPE == WCL_CutWire ? "CUTWIR" : "THRDWR"));
}
// As with the text records, each action type must be instantiated here to be linkable.
template class CWireAction<WCL_CutWire>;
template class CWireAction<WCL_ThreadWire>;

void CCL_Zplanes::PostSetVariables(IWirePostRun&) {
  // The arc, wire angle and guide calculations read this height, so the record has to be posted
  // before the moves that depend on it.
  SetPostReal(PR_WSURF, m_dThickness);
  SetPostReal(PR_DEPTH, 0.0);
  SetPostReal(PR_XYPLANE, m_dXYPlane);
  SetPostReal(PR_UVPLANE, m_dUVPlane);
}
void CCL_Zplanes::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  ListLine(pp);
  PostSetVariables(pp);
  // One combined rule is preferred; a post-processor without it gets the two separate rules, in
  // this order.
  if (pp.IsPostRuleDefined("ZPLANES")) {
    pp.RunRule("ZPLANES");
  } else {
    pp.RunRule("WSURF");
    pp.RunRule("DEPTH");
  }
  SetPostFlag(PF_NXTSPN, 0);
}
void CCL_Zplanes::ListLine(IWirePostRun& pp) {
  List(pp, CString::Formatted("%8s : uvPlane %.4f, xyPlane %.4f, Thickness %.4f", "ZPLANES", m_dUVPlane, m_dXYPlane, m_dThickness));
}

// The CAM's test: a height of 1e32 or more in size is undefined.
bool CCL_WireGuides::IsDefined(double value) const { return ::CCL_WireGuides::IsDefined(value); }
// The three outputs are filled in either case, so the result must be checked before the heights
// are used. The thickness does not affect the result.
bool CCL_WireGuides::GetGuides(double& thickness, double& xy, double& uv) const {
  thickness = m_dThickness;
  xy = m_dXYGuide;
  uv = m_dUVGuide;
  return IsDefined(xy) && IsDefined(uv);
}
void CCL_WireGuides::PostSetVariables(IWirePostRun&) {
  SetPostReal(PR_XYZPLANE, m_dXYGuide);
  SetPostReal(PR_UVZPLANE, m_dUVGuide);
  SetPostFlag(PF_RECALCXYUV, m_nRecalc ? 1 : 0);
  // Called because it also recalculates the guide positions from the new plane heights. The
  // position itself has not changed.
  SetDeltas();
}
void CCL_WireGuides::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  PostStandard(pp, "XYZUVZ");
  SetPostFlag(PF_NXTSPN, 0);
}
void CCL_WireGuides::ListLine(IWirePostRun& pp) {
  const CString xy = IsDefined(m_dXYGuide) ? CString::Formatted("%.4f", m_dXYGuide) : CString("Undefined");
  const CString uv = IsDefined(m_dUVGuide) ? CString::Formatted("%.4f", m_dUVGuide) : CString("Undefined");
  List(pp, CString::Formatted("%8s : Thickness %s, XY Guide %s UV, Guide %s", "XYZUVZ", CString::Formatted("%.4f", m_dThickness).GetString(),
               xy.GetString(), uv.GetString()));
}

// ---------------------------------------------------------------------------
// Straight moves

void SetTangencyFlag() {
  const int next = GetWireRecordGlobals().nextRecordType;
  // For any other type, including the -1 that marks the end of the list, there is no direction to
  // compare and the flag is 1, not tangent.
  if (next != 42 && next != 40) {
    SetPostFlag(PF_TANGENT, 1);
    return;
  }
  // Folds the difference into -180 to 180: a next angle of 350 after an end angle of 10 gives 340,
  // which becomes -20. One fold is enough while both angles lie within one full turn.
  double d = GetPostReal(PR_NXTANG) - GetPostReal(PR_ENDANG);
  if (d > 180.0) d -= 360.0;
  else if (d < -180.0) d += 360.0;
  SetPostFlag(PF_TANGENT, std::fabs(d) <= GetPostReal(PR_TANGENT) ? 2 : 1);
}

void WidenExtents(const C3dPoint& a, const C3dPoint& b) {
  // Limits are gathered only while this flag is positive. The variables only ever grow outwards
  // from what they hold, so their starting values count.
  if (GetPostFlag(PF_LIMITS) <= 0) return;
  static constexpr int kLow[] = {PR_XMIN, PR_YMIN, PR_ZMIN};
  static constexpr int kHigh[] = {PR_XMAX, PR_YMAX, PR_ZMAX};
  for (const C3dPoint* p : {&a, &b}) {
    const double c[] = {p->x, p->y, p->z};
    for (int i = 0; i < 3; ++i) {
      SetPostReal(kLow[i], std::min(GetPostReal(kLow[i]), c[i]));
      SetPostReal(kHigh[i], std::max(GetPostReal(kHigh[i]), c[i]));
    }
  }
}

void WidenExtents(const C3dRect& box) { WidenExtents(box.low, box.high); }

void CCL_Linlin::SetLinarc(const C3dPoint& xy, const C3dPoint& uv, double xyRadius, double uvRadius) {
  m_xyCorner = xy;
  m_uvCorner = uv;
  m_dXYCornerRadius = xyRadius;
  m_dUVCornerRadius = uvRadius;
  // Setting this flag switches the listing name, the rule for a plain cut and the corner variables
  // together.
  m_bCorner = 1;
}

const char* CCL_Linlin::ListName() const {
  switch (m_nKind) {
    case kApproach: return "APRLIN";
    case kRetract: return "RETLIN";
    case kAngled: return "ANGWIR";
    default: return m_bCorner ? "LINARC" : "LINLIN";
  }
}

const char* CCL_Linlin::ChooseRule(IWirePostRun& pp) const {
  auto either = [&](const char* name) { return pp.IsPostRuleDefined(name) ? name : "LINLIN"; };
  // A rapid move takes this rule whatever its kind. A special rule that is not defined falls back
  // to LINLIN, and an unknown kind yields null, for which PostProcess runs no rule.
  if (m_bRapid) return either("RAPLIN");
  switch (m_nKind) {
    case kCut: return m_bCorner ? either("LINARC") : "LINLIN";
    case kApproach: return either("APRLIN");
    case kRetract: return either("RETLIN");
    case kAngled: return either("ANGWIR");
    default: return nullptr;
  }
}

void CCL_Linlin::PostSetVariables(IWirePostRun&) {
  SaveOldPosition();
  SetPostFlag(PF_RAPID, m_bRapid ? 2 : 1);
  SetPostFlag(PF_XYARC, 1);
  SetPostReal(PR_X, m_xyEnd.x);
  SetPostReal(PR_Y, m_xyEnd.y);
  SetPostReal(PR_U, m_uvEnd.x);
  SetPostReal(PR_V, m_uvEnd.y);
  SetPostReal(PR_P, m_dP);
  SetPostReal(PR_Q, m_dQ);
  // A move of the UV side alone has no XY direction, so the earlier angles stay. The break-up of
  // arcs relies on this when it falls back to the last end angle.
  if (m_xyStart != m_xyEnd) {
    const double angle = GetXYAngle() * kDegPerRad;
    SetPostReal(PR_STRANG, angle);
    SetPostReal(PR_ENDANG, angle);
  }
  if (m_bCorner) {
    SetPostReal(PR_XCORNER, m_xyCorner.x);
    SetPostReal(PR_YCORNER, m_xyCorner.y);
    SetPostReal(PR_UCORNER, m_uvCorner.x);
    SetPostReal(PR_VCORNER, m_uvCorner.y);
    SetPostReal(PR_XYRAD, m_dXYCornerRadius);
    SetPostReal(PR_UVRAD, m_dUVCornerRadius);
  }
  // Has to come after the end angle is written, and before the next record replaces the look-ahead
  // angle.
  SetTangencyFlag();
  // The end points are enough for a straight move, since its start was the end of the move before.
  WidenExtents(m_xyEnd, m_uvEnd);
  SetDeltas();
}

// Runs before the preceding record is posted, so it leaves the position variables alone.
void CCL_Linlin::PostSetDirection(IWirePostRun&) {
  SetPostReal(PR_NXTANG, GetXYAngle() * kDegPerRad);
  SetPostFlag(PF_NXTSPN, 1);
}

void CCL_Linlin::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  EmitOperationNumber(pp);
  ListLine(pp);
  PostSetVariables(pp);
  if (const char* rule = ChooseRule(pp)) pp.RunRule(rule);
  SetPostFlag(PF_NXTSPN, 0);
}

void CCL_Linlin::ListLine(IWirePostRun& pp) {
  if (!pp.IsListingOn()) return;
  if (m_bRapid) pp.WriteListing(CString::Formatted("%8s :", "RAPID"));
  C3dPoint gXY, gUV;
  // Uses the record's own end points, because the position variables still hold the previous move
  // when the line is listed.
  CalcGuidePositions(GetPostReal(PR_WSURF), GetPostReal(PR_XYZPLANE), GetPostReal(PR_UVZPLANE), m_xyEnd, m_uvEnd,
                     gXY, gUV);
  pp.WriteListing(CString::Formatted("%8s : X%.4f Y%.4f U%.4f V%.4f\n    + Agie P%.4f Q%.4f\n  + Guides XXY%.4f YXY%.4f ZXY%.4f "
                      "XUV%.4f YUV%.4f ZUV%.4f",
                      ListName(), L(m_xyEnd.x), L(m_xyEnd.y), L(m_uvEnd.x), L(m_uvEnd.y), m_dP, m_dQ, L(gXY.x),
                      L(gXY.y), L(gXY.z), L(gUV.x), L(gUV.y), L(gUV.z)));
}

}  // namespace wedm
