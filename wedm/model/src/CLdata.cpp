/*
 * Posts a list of wire-EDM records: each record copies its data into shared post variables and
 * then runs a named rule. PostWireClList drives the run, letting the next record announce its
 * direction before the current one posts. State passes between records through those variables and
 * the single WireRecordGlobals object. A moving record calls SaveOldPosition, writes its new
 * position and then calls SetDeltas, in that order.
 */
#include "wedm/model/CLdata.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "model/CLdata.h"

#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm {
namespace {

// The position in this table is the rule index. Too few names would leave null pointers at the
// end, which the strcmp in FindWireRule cannot take.
const char* const kRuleNames[kWireRuleCount] = {
    "POINT",  "LINE",     "CIRCLE",  "GOTO",    "RAPID",  "GOCIRC", "GOCLW",  "GOACLW", "DWELL",
    "PARTNO", "PROGNO",   "UNITS",   "COOLANT", "VECTOR", "OPSKIP", "PPRINT", "COMMENT", "STOP",
    "OPSTOP", "PPFUN",    "CUTCOM",  "GENERATOR", "FEEDRATE", "ARCTOL", "FINCUT", "ORIGIN", "WORKSHIFT",
    "GOHOME", "DRILL",    "SUBROUTINE", "END",  "WORK",   "EDMMODE", "UVMODE", "CUTWIR", "THRDWR",
    "ZPLANES", "WSURF",   "DEPTH",   "XYZUVZ",  "LINLIN", "APRLIN", "RETLIN", "RAPLIN", "LINARC",
    "ANGWIR", "ARCARC",   "STDCON",  "ISORAD",  "PRGRAD", "ARCLIN", "OPNUM",  "INDEX",  "REPEAT"};

}  // namespace

const char* GetWireRuleName(int index) { return index >= 0 && index < kWireRuleCount ? kRuleNames[index] : ""; }

int FindWireRule(const char* name) {
  for (int i = 0; i < kWireRuleCount; ++i)
    if (strcmp(kRuleNames[i], name) == 0) return i;
  return -1;
}

const char* GetWireMessageText(UINT id) {
  if (id == WEDM_MSG_SELF_CALL) return "Subroutine \"%1\" may not call itself";
  return "";
}

WireRecordGlobals& GetWireRecordGlobals() {
  static WireRecordGlobals globals;
  return globals;
}

CCLdata::CCLdata() : m_wTag(GetWireRecordGlobals().currentTag) {}

// Must run before the new position is written; afterwards old and new would be equal and SetDeltas
// would find no movement.
void CCLdata::SaveOldPosition() {
  static constexpr int kPairs[][2] = {{PR_OLDX, PR_X}, {PR_OLDY, PR_Y}, {PR_OLDZ, PR_Z}, {PR_OLDU, PR_U},
                                      {PR_OLDV, PR_V}, {PR_OLDP, PR_P}, {PR_OLDQ, PR_Q}};
  for (const auto& p : kPairs) SetPostReal(p[0], GetPostReal(p[1]));
}

void CCLdata::SetDeltas() {
  const double dx = GetPostReal(PR_X) - GetPostReal(PR_OLDX);
  const double dy = GetPostReal(PR_Y) - GetPostReal(PR_OLDY);
  const double dz = GetPostReal(PR_Z) - GetPostReal(PR_OLDZ);
  const double du = GetPostReal(PR_U) - GetPostReal(PR_OLDU);
  const double dv = GetPostReal(PR_V) - GetPostReal(PR_OLDV);
  SetPostReal(PR_DELTAX, dx);
  SetPostReal(PR_DELTAY, dy);
  SetPostReal(PR_DELTAZ, dz);
  SetPostReal(PR_DELTAU, du);
  SetPostReal(PR_DELTAV, dv);
  // Distances are planar, so dz does not count: dx 3 and dy 4 give 5 whatever Z does.
  SetPostReal(PR_DISTANCE, std::sqrt(dx * dx + dy * dy));
  SetPostReal(PR_UVDISTANCE, std::sqrt(du * du + dv * dv));
  SetGuidePositions();
}

void CCLdata::SetGuidePositions() {
  C3dPoint gXY, gUV;
  CalcGuidePositions(GetPostReal(PR_WSURF), GetPostReal(PR_XYZPLANE), GetPostReal(PR_UVZPLANE),
                     C3dPoint(GetPostReal(PR_X), GetPostReal(PR_Y), 0.0),
                     C3dPoint(GetPostReal(PR_U), GetPostReal(PR_V), 0.0), gXY, gUV);
  SetPostRealConverted(PR_XXYGUIDE, gXY.x);
  SetPostRealConverted(PR_YXYGUIDE, gXY.y);
  SetPostRealConverted(PR_ZXYGUIDE, gXY.z);
  SetPostRealConverted(PR_XUVGUIDE, gUV.x);
  SetPostRealConverted(PR_YUVGUIDE, gUV.y);
  SetPostRealConverted(PR_ZUVGUIDE, gUV.z);
}

// Follows the wire's slope from the two programmed points out to the guides. With h 50, a 10, b 70
// and points 5 apart, the offsets are -10*5/50 = -1 and 70*5/50 = 7. The sign of h flips the guide
// heights but cancels out of the offsets.
void CCLdata::CalcGuidePositions(double h, double a, double b, const C3dPoint& xy, const C3dPoint& uv,
                                 C3dPoint& gXY, C3dPoint& gUV) {
  const double s = h > 0.0 ? 1.0 : h < 0.0 ? -1.0 : 0.0;
  gXY = C3dPoint(xy.x, xy.y, -s * a);
  gUV = C3dPoint(uv.x, uv.y, s * b);
  const double d = xy.Distance(uv);
  // A vertical wire has no slope direction and a tiny h would blow up the division, so the
  // unshifted points set above stand as the result.
  if (std::fabs(h) <= 1e-5 || d < 1e-5) return;
  const double angle = xy.Absang(uv);
  gXY.OffsetPoint(angle, -s * a * d / h);
  gUV.OffsetPoint(angle, s * b * d / h);
}

double CCLdata::ToDisplayUnits(double value, int kind) {
  const WireRecordGlobals& g = GetWireRecordGlobals();
  return ::CCLdata::ToListingUnits(value, kind, g.listingLengthFactor, g.listingFeedFactor);
}

bool CCLdata::IsSameRecord(const CCLdata& other) const {
  if (this == &other) return true;
  // Both records must be of exactly the same class, because one field table is used to read both.
  if (typeid(*this) != typeid(other)) return false;
  return SameFieldTable(*this, other, Fields());
}

void CCLdata::EmitOperationNumber(IWirePostRun& pp) {
  if (!GetWireRecordGlobals().operationNumbering) return;
  // Keeps the operation number and raises the expansion by one; the record's PostSetVariables
  // stores both back, so the next call counts on from there.
  CCL_OperationNumber number(GetPostFlag(PF_OPNUM), GetPostFlag(PF_EXPANSION) + 1);
  number.PostProcess(pp);
}

void CCLdata::PostStandard(IWirePostRun& pp, const char* rule) {
  if (!m_wEnabled) return;
  ListLine(pp);
  PostSetVariables(pp);
  pp.RunRule(rule);
}

void CCLdata::List(IWirePostRun& pp, const CString& line) {
  if (pp.IsListingOn()) pp.WriteListing(line);
}

void DeleteWireClList(CCLdataList& list) {
  POSITION pos = list.GetHeadPosition();
  while (pos) delete list.GetNext(pos);
  // The nodes still hold pointers to deleted records, so the list is emptied at once.
  list.RemoveAll();
}

CCL_Subroutine* FindSubroutine(const CCLdataList& list, const CString& name) {
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    CCLdata* record = list.GetNext(pos);
    if (record->GetType() != WCL_Subroutine) continue;
    auto* sub = static_cast<CCL_Subroutine*>(record);
    if (sub->m_strName.CompareNoCase(name) == 0) return sub;
  }
  return nullptr;
}

void PostWireClList(IWirePostRun& pp, CCLdataList& list, const std::function<bool(CCLdata&)>& after) {
  WireRecordGlobals& g = GetWireRecordGlobals();
  // The lookup of this list for the calls, the one before it back after.
  struct Lookup {
    WireRecordGlobals& g;
    decltype(WireRecordGlobals::findSubroutine) previous;
    // The lambda refers to the list by reference and is valid only during this run. The destructor
    // puts the previous lookup back on every way out, which lets runs nest.
    Lookup(WireRecordGlobals& globals, CCLdataList& list) : g(globals), previous(std::move(globals.findSubroutine)) {
      g.findSubroutine = [&list](const CString& name) { return FindSubroutine(list, name); };
    }
    ~Lookup() { g.findSubroutine = std::move(previous); }
  } lookup(g, list);
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    CCLdata* record = list.GetNext(pos);
    // GetNext has already moved pos on, so it now marks the following record. Its direction has to
    // be set first because SetTangencyFlag compares it with the current record's end angle.
    if (pos) {
      CCLdata* next = list.GetAt(pos);
      g.nextRecordType = next->GetType();
      next->PostSetDirection(pp);
    } else {
      SetPostFlag(PF_LSTSPN, 1);
      g.nextRecordType = -1;
    }
    record->PostProcess(pp);
    if (after && !after(*record)) break;
  }
}

}  // namespace wedm
