#include <algorithm>
#include <cmath>

#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm {
namespace {

constexpr double kDegPerRad = 57.295779513082;

const char* DirText(const C3dArc& arc) { return arc.dir == 1 ? "CLW" : "ACLW"; }
int ArcFlag(const C3dArc& arc) { return arc.dir == 1 ? 2 : 3; }

}  // namespace

int CCL_Arcarc::GetArcForm(IWirePostRun& pp) const {
  if (pp.GetPostCycleMode(12) & 4) return 1;
  const int d = pp.IsPostRuleDefined("ARCARC") ? 5 : 1;
  switch (m_nKind) {
    case kStandardCone: return pp.IsPostRuleDefined("STDCON") ? 2 : d;
    case kIsoRadius: return pp.IsPostRuleDefined("ISORAD") ? 3 : d;
    case kProgRadius: return pp.IsPostRuleDefined("PRGRAD") ? 4 : d;
    case kGeneral:
      if (GetPostFlag(PF_ARCFLG) == 1 && m_xyArc.centre.Distance(m_uvArc.centre) < GetPostReal(PR_ZERO) &&
          pp.IsPostRuleDefined("STDCON"))
        return 2;
      return d;
    default: return 0;
  }
}

int CCL_Arcarc::CountSteps() const {
  auto steps = [](const C3dArc& arc) {
    const double n = std::floor(arc.SpanLength() / GetArcHalfChord(arc.radius)) + 1.0;
    return std::isnan(n) ? 1.0 : std::min(n, static_cast<double>(kMaxArcSteps));
  };
  return static_cast<int>(std::max(steps(m_xyArc), steps(m_uvArc)));
}

void CCL_Arcarc::BreakUp(IWirePostRun& pp) const {
  const int n = CountSteps();
  C3dPoint prevXY = m_xyArc.start, prevUV = m_uvArc.start;
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const C3dPoint a = m_xyArc.PointAt(t), b = m_uvArc.PointAt(t);
    const double reference = prevXY == a ? GetPostReal(PR_ENDANG) / kDegPerRad : prevXY.Absang(a);
    double p = 0.0, q = 0.0;
    CalcWireAngles(reference, a, b, GetPostReal(PR_WSURF), p, q);
    CCL_Linlin move(prevXY, a, prevUV, b, p, q, false, CCL_Linlin::kCut);
    move.PostProcess(pp);
    prevXY = a;
    prevUV = b;
  }
}

void CCL_Arcarc::PostSetVariables(IWirePostRun& pp) {
  SaveOldPosition();
  SetPostFlag(PF_RAPID, 1);
  SetPostFlag(PF_XYARC, ArcFlag(m_xyArc));
  SetPostFlag(PF_UVARC, ArcFlag(m_uvArc));
  SetPostReal(PR_X, m_xyArc.end.x);
  SetPostReal(PR_Y, m_xyArc.end.y);
  SetPostReal(PR_XCEN, m_xyArc.centre.x);
  SetPostReal(PR_YCEN, m_xyArc.centre.y);
  SetPostReal(PR_XYRAD, m_xyArc.radius);
  SetPostReal(PR_U, m_uvArc.end.x);
  SetPostReal(PR_V, m_uvArc.end.y);
  SetPostReal(PR_UCEN, m_uvArc.centre.x);
  SetPostReal(PR_VCEN, m_uvArc.centre.y);
  SetPostReal(PR_UVRAD, m_uvArc.radius);
  if (m_nKind == kGeneral && GetArcForm(pp) == 2) {
    // Posted as a standard cone: the cone angle from the two radii.
    m_dQ = 0.0;
    const double h = GetPostReal(PR_WSURF);
    if (h != 0.0) {
      const double r = m_uvArc.radius - m_xyArc.radius;
      const double a = std::atan2(std::fabs(r), h) * kDegPerRad;
      m_dP = (m_xyArc.dir == 1 && r > 0) || (m_xyArc.dir != 1 && r < 0) ? -a : a;
    }
  }
  SetPostReal(PR_P, m_dP);
  SetPostReal(PR_Q, m_dQ);
  SetPostReal(PR_STRANG, m_xyArc.GetStartAngle() * kDegPerRad);
  SetPostReal(PR_ENDANG, m_xyArc.GetEndAngle() * kDegPerRad);
  SetTangencyFlag();
  WidenExtents(m_xyArc.start, m_xyArc.end);
  WidenExtents(m_uvArc.start, m_uvArc.end);
  SetDeltas();
}

void CCL_Arcarc::PostSetDirection(IWirePostRun& pp) {
  SetPostReal(PR_NXTANG, m_xyArc.GetStartAngle() * kDegPerRad);
  SetPostFlag(PF_NXTSPN, GetArcForm(pp));
}

void CCL_Arcarc::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  EmitOperationNumber(pp);
  ListLine(pp);
  PostSetVariables(pp);
  switch (GetArcForm(pp)) {
    case 1: BreakUp(pp); break;
    case 2: pp.RunRule("STDCON"); break;
    case 3: pp.RunRule("ISORAD"); break;
    case 4: pp.RunRule("PRGRAD"); break;
    case 5: pp.RunRule("ARCARC"); break;
    default: break;
  }
  SetPostFlag(PF_NXTSPN, 0);
}

void CCL_Arcarc::ListLine(IWirePostRun& pp) {
  if (!pp.IsListingOn()) return;
  const char* name = m_nKind == kStandardCone ? "STDCON"
                     : m_nKind == kIsoRadius ? "ISORAD"
                     : m_nKind == kProgRadius ? "PRGRAD"
                                              : "ARCARC";
  auto L = [](double v) { return ToDisplayUnits(v, 0); };
  const double h = GetPostReal(PR_WSURF), a = GetPostReal(PR_XYZPLANE), b = GetPostReal(PR_UVZPLANE);
  C3dPoint gXY, gUV, cXY, cUV;
  CalcGuidePositions(h, a, b, m_xyArc.end, m_uvArc.end, gXY, gUV);
  CalcGuidePositions(h, a, b, m_xyArc.centre, m_uvArc.centre, cXY, cUV);
  CString line = CString::Formatted(
      "%8s : Arc \"%s\" to X%.4f Y%.4f Center XC%.4f YC%.4f Arc \"%s\" to U%.4f V%.4f Center UC%.4f VC%.4f\n", name,
      DirText(m_xyArc), L(m_xyArc.end.x), L(m_xyArc.end.y), L(m_xyArc.centre.x), L(m_xyArc.centre.y),
      DirText(m_uvArc), L(m_uvArc.end.x), L(m_uvArc.end.y), L(m_uvArc.centre.x), L(m_uvArc.centre.y));
  line += CString::Formatted("    + Agie P%.4f Q%.4f\n", m_dP, m_dQ);
  line += CString::Formatted(
      "  + Guides Arc \"%s\" to XXY%.4f YXY%.4f ZXY%.4f Center XCXY%.4f YCXY%.4f ZCXY%.4f Arc \"%s\" to XUV%.4f "
      "YUV%.4f ZUV%.4f Center XCUV%.4f YCUV%.4f ZCUV%.4f",
      DirText(m_xyArc), L(gXY.x), L(gXY.y), L(gXY.z), L(cXY.x), L(cXY.y), L(cXY.z), DirText(m_uvArc), L(gUV.x),
      L(gUV.y), L(gUV.z), L(cUV.x), L(cUV.y), L(cUV.z));
  pp.WriteListing(line);
}

}  // namespace wedm
