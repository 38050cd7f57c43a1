#include "model/ClTurnCycle.h"

#include "core/CArchive.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"

namespace {

double L(double v) { return CCLdata::ListLength(v); }

// The start and end variables of every lathe cycle.
void SetLatheCycleVariables(IClPostContext& pp, int external, const C3dPoint& start, const C3dPoint& end) {
  pp.SetPostFlag(PPF_EXTERNAL, external ? 1 : 2);
  pp.SetPostVariable(PPV_CXSTART, start.x);
  pp.SetPostVariable(PPV_CYSTART, start.y);
  pp.SetPostVariable(PPV_CXEND, end.x);
  pp.SetPostVariable(PPV_CYEND, end.y);
  pp.SetPostVariable(PPV_XSTART, start.x);
  pp.SetPostVariable(PPV_DSTART, 2.0 * start.y);
  pp.SetPostVariable(PPV_XEND, end.x);
  pp.SetPostVariable(PPV_DEND, 2.0 * end.y);
}

CString FromTo(const C3dPoint& start, const C3dPoint& end) {
  return CString::Formatted("X%.4f Y%.4f To X%.4f Y%.4f", L(start.x), L(start.y), L(end.x), L(end.y));
}

// A quotient that a zero divisor makes 0 rather than infinite: an infinite
// value would reach the NC program as a word no controller reads.
double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

}  // namespace

// ---------------------------------------------------------------------------
// TURN, FACE, BOXTURN, BOXFACE

template <class T, int TYPE>
const ClRecordShape& CClRoughingCycle<T, TYPE>::GetShape() {
  using R = CClRoughingCycle;
  static const ClField archive[] = {FieldOf<&R::m_nExternal>(), FieldOf<&R::m_ptStart>(), FieldOf<&R::m_ptEnd>()};
  // Only TURN writes the Z values.
  static const ClXml withZ[] = {ClXml::V("EX", archive[0]), CL_XML_XYZ(archive[1], 0, "XS", "YS", "ZS"),
                                CL_XML_XYZ(archive[2], 0, "XE", "YE", "ZE")};
  static const ClXml plain[] = {ClXml::V("EX", archive[0]), ClXml::C("XS", archive[1], 0, 0),
                                ClXml::C("YS", archive[1], 0, 1), ClXml::C("XE", archive[2], 0, 0),
                                ClXml::C("YE", archive[2], 0, 1)};
  static const ClRecordShape shape{archive, TYPE == CLT_Turncycle ? std::span<const ClXml>(withZ)
                                                                  : std::span<const ClXml>(plain)};
  return shape;
}

template <class T, int TYPE>
void CClRoughingCycle<T, TYPE>::AfterXmlRead(CXmlVariableSet&, const CString&) {
  // The points of a lathe cycle lie in the drawing plane.
  m_ptStart.z = 0.0;
  m_ptEnd.z = 0.0;
}

template <class T, int TYPE>
int CClRoughingCycle<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  return CCLdata::PostVariables(pp, TYPE, [&] { SetLatheCycleVariables(pp, m_nExternal, m_ptStart, m_ptEnd); });
}

template <class T, int TYPE>
void CClRoughingCycle<T, TYPE>::PostProcess(IClPostContext& pp) {
  PostClCycleVariablesFirst(*this, this->m_listExpansion, pp, GetClKeyword(TYPE), true);
}

template <class T, int TYPE>
void CClRoughingCycle<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE), FromTo(m_ptStart, m_ptEnd));
}

template class CClCycleRecord<CCL_Turncycle, CLT_Turncycle>;
template class CClCycleRecord<CCL_Facecycle, CLT_Facecycle>;
template class CClCycleRecord<CCL_BoxTurncycle, CLT_BoxTurncycle>;
template class CClCycleRecord<CCL_BoxFacecycle, CLT_BoxFacecycle>;
template class CClRoughingCycle<CCL_Turncycle, CLT_Turncycle>;
template class CClRoughingCycle<CCL_Facecycle, CLT_Facecycle>;
template class CClRoughingCycle<CCL_BoxTurncycle, CLT_BoxTurncycle>;
template class CClRoughingCycle<CCL_BoxFacecycle, CLT_BoxFacecycle>;

IMPLEMENT_SERIAL(CCL_Turncycle, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Facecycle, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_BoxTurncycle, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_BoxFacecycle, CCLdata, 1)

// ---------------------------------------------------------------------------
// GROOVE, TREPAN

template <class T, int TYPE>
const ClRecordShape& CClGrooveCycle<T, TYPE>::GetShape() {
  using R = CClGrooveCycle;
  static const ClField archive[] = {FieldOf<&R::m_nExternal>(), FieldOf<&R::m_nPlunge>(), FieldOf<&R::m_ptStart>(),
                                    FieldOf<&R::m_ptEnd>()};
  static const ClXml points[] = {ClXml::C("XS", archive[2], 0, 0), ClXml::C("YS", archive[2], 0, 1),
                                 ClXml::C("XE", archive[3], 0, 0), ClXml::C("YE", archive[3], 0, 1)};
  // GROOVE writes the codes before the points, TREPAN after them.
  static const ClXml codesFirst[] = {ClXml::V("EX", archive[0]), ClXml::V("PC", archive[1]), points[0],
                                     points[1],                   points[2],                   points[3]};
  static const ClXml pointsFirst[] = {points[0], points[1], points[2], points[3], ClXml::V("EX", archive[0]),
                                      ClXml::V("PC", archive[1])};
  static const ClRecordShape shape{archive, TYPE == CLT_Groovecycle ? std::span<const ClXml>(codesFirst)
                                                                    : std::span<const ClXml>(pointsFirst)};
  return shape;
}

template <class T, int TYPE>
int CClGrooveCycle<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  return CCLdata::PostVariables(pp, TYPE, [&] {
    pp.SetPostFlag(PPF_PLUNGE, m_nPlunge ? 1 : 2);
    SetLatheCycleVariables(pp, m_nExternal, m_ptStart, m_ptEnd);
  });
}

template <class T, int TYPE>
void CClGrooveCycle<T, TYPE>::PostProcess(IClPostContext& pp) {
  if (TYPE != CLT_Groovecycle) {
    PostClCycleVariablesFirst(*this, this->m_listExpansion, pp, GetClKeyword(TYPE), true);
    return;
  }
  if (this->m_wActive == 0) return;
  this->ListWhenOn(pp);
  PostClCycle(*this, this->m_listExpansion, pp, GetClKeyword(TYPE), pp.GetPostCycleMode(T::kCycleIndex), true);
}

template <class T, int TYPE>
void CClGrooveCycle<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE), FromTo(m_ptStart, m_ptEnd));
}

template class CClCycleRecord<CCL_Groovecycle, CLT_Groovecycle>;
template class CClCycleRecord<CCL_Trepancycle, CLT_Trepancycle>;
template class CClGrooveCycle<CCL_Groovecycle, CLT_Groovecycle>;
template class CClGrooveCycle<CCL_Trepancycle, CLT_Trepancycle>;

IMPLEMENT_SERIAL(CCL_Groovecycle, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Trepancycle, CCLdata, 1)

// ---------------------------------------------------------------------------
// SCRCUT, THREAD

IMPLEMENT_SERIAL(CCL_Threadcycle, CCLdata, 1)

const ClRecordShape& CCL_Threadcycle::GetShape() {
  using R = CCL_Threadcycle;
  static const ClField archive[] = {
      FieldOf<&R::m_nExternal>(),    FieldOf<&R::m_nRoughCuts>(),   FieldOf<&R::m_nFinishCuts>(),
      FieldOf<&R::m_nStarts>(),      FieldOf<&R::m_nPitchType>(),   FieldOf<&R::m_dThreadDepth>(),
      FieldOf<&R::m_dThreadWidth>(), FieldOf<&R::m_dInfeedAngle>(), FieldOf<&R::m_dRunout>(),
      FieldOf<&R::m_dPitchValue>(),  FieldOf<&R::m_ptStart>(),      FieldOf<&R::m_ptEnd>()};
  static const ClXml xml[] = {ClXml::V("D", archive[5]),         ClXml::V("W", archive[6]),
                              ClXml::V("FA", archive[7]),        ClXml::V("RD", archive[8]),
                              ClXml::V("FR", archive[9]),        ClXml::V("NR", archive[1]),
                              ClXml::V("NF", archive[2]),        ClXml::V("NS", archive[3]),
                              ClXml::V("FT", archive[4]),        ClXml::V("EX", archive[0]),
                              ClXml::C("XS", archive[10], 0, 0), ClXml::C("YS", archive[10], 0, 1),
                              ClXml::C("XE", archive[11], 0, 0), ClXml::C("YE", archive[11], 0, 1)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

bool CCL_Threadcycle::GetPitches(double& pitch, double& lead, double& tpi) const {
  const double fr = m_dPitchValue;
  const double starts = static_cast<double>(m_nStarts);
  switch (m_nPitchType) {
    case CLTHREAD_LEAD:
      lead = fr;
      pitch = Ratio(fr, starts);
      tpi = Ratio(25.4, pitch);
      return true;
    case CLTHREAD_PITCH:
      pitch = fr;
      lead = starts * fr;
      tpi = Ratio(25.4, pitch);
      return true;
    case CLTHREAD_TPI:
      tpi = fr;
      pitch = Ratio(25.4, fr);
      lead = starts * pitch;
      return true;
    default:
      pitch = lead = tpi = 0.0;
      return false;
  }
}

int CCL_Threadcycle::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    SetLatheCycleVariables(pp, m_nExternal, m_ptStart, m_ptEnd);
    pp.SetPostVariable(PPV_CDEPTH, m_dThreadDepth);
    pp.SetPostVariable(PPV_FEEDANGLE, m_dInfeedAngle);
    pp.SetPostVariable(PPV_ROUGHCUTS, static_cast<double>(m_nRoughCuts));
    pp.SetPostVariable(PPV_FINISHCUTS, static_cast<double>(m_nFinishCuts));
    pp.SetPostVariable(PPV_PULOFF, m_dRunout);
    double pitch = 0.0;
    double lead = 0.0;
    double tpi = 0.0;
    if (GetPitches(pitch, lead, tpi)) {
      constexpr int kPitchTypeFlag[] = {2, 1, 3};  // lead, pitch, threads per inch
      pp.SetPostFlag(PPF_PITCHTYPE, kPitchTypeFlag[m_nPitchType - CLTHREAD_LEAD]);
    }
    pp.SetPostVariable(PPV_PITCH, pitch);
    pp.SetPostVariable(PPV_LEAD, lead);
    pp.SetPostVariable(PPV_TPI, tpi);
    pp.SetPostVariable(PPV_FPR, lead);
    pp.SetPostVariable(PPV_FPM, lead * pp.GetPostVariable(PPV_SPINDLE));
    pp.SetPostVariable(PPV_STARTS, static_cast<double>(m_nStarts));
  });
}

void CCL_Threadcycle::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  ListWhenOn(pp);
  PostSetVariables(pp);
  const char* macro = m_nExternal ? "SCRCUT" : "THREAD";
  const char* other = m_nExternal ? "THREAD" : "SCRCUT";
  int mode = CLCYCLE_EXPANDED;
  if (!pp.IsPostMacroDefined(macro)) macro = pp.IsPostMacroDefined(other) ? other : nullptr;
  if (macro) mode = pp.GetPostCycleMode(GetPostVariant(pp));
  PostClCycle(*this, m_listExpansion, pp, macro ? macro : "", mode, false);
}

void CCL_Threadcycle::ListLine(IClPostContext& pp) {
  WriteListing(pp, XmlName(),
               CString::Formatted("%s, %s", m_nExternal ? "External" : "Internal",
                                  FromTo(m_ptStart, m_ptEnd).GetString()));
}

// ---------------------------------------------------------------------------
// PROTURN

IMPLEMENT_SERIAL(CCL_Proturn, CCLdata, 1)

const ClRecordShape& CCL_Proturn::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Proturn::m_strProfile>()};
  static const ClXml xml[] = {ClXml::V("PROFILE", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Proturn::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), m_strProfile); }

// ---------------------------------------------------------------------------

void RegisterClTurnCycleClasses() {
  CRuntimeClass::Register({
#define CL_FAMILY_TURNCYCLE(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
