/*
 * Posts, lists and stores the milling cycles, from thread milling and pockets to area clearing and
 * engraving. Each record describes its archive and XML fields in a static shape built on first
 * use. The thread mill chooses in PostProcess between one macro call for the whole helix and
 * posting its expansion records one by one. The two pockets and the skim cut hand their expansion
 * list to a shared routine and fill one common set of post variables. Lengths pass through
 * ListLength for the listing only; post variables get the stored values.
 */
#include "model/ClMillCycle.h"

#include <cmath>

#include "core/CArchive.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"

namespace {

constexpr double kRadToDeg = 57.295779513082;
// The divisor of the square-pocket test: slightly above pi/2 in double
// precision, as the definitions' cycle tables were made for.
constexpr double kQuarterTurn = 1.5707963267949;

double L(double v) { return CCLdata::ListLength(v); }

// The variables of the pocket and face-mill cycles, in the order they are set.
struct PocketVariables {
  // The pockets give their RPlane less the clearance here, the skim cut the Z of its second point.
  double workSurface;
  double depth;
  double clearance;
  int cuts;
  double x, y;
  // The rectangular pocket puts its width in length and its height in width. The round pocket
  // leaves both at 0 and gives a diameter instead.
  double length, width;
  // In degrees, so a caller that keeps radians converts first.
  double angle;
  double diameter;
  // Any value but 0 posts flag 1; 0 posts flag 2.
  int climb;
};

// Callers fill the struct with a brace list in field order, so a field inserted or moved in
// PocketVariables shifts the values after it in all three callers, without a compile error
// wherever the types still convert.
void SetPocketVariables(IClPostContext& pp, const PocketVariables& v) {
  pp.SetPostVariable(PPV_CWSURF, v.workSurface);
  pp.SetPostVariable(PPV_CDEPTH, v.depth);
  pp.SetPostVariable(PPV_CCLDIST, v.clearance);
  pp.SetPostVariable(PPV_CNDEPTH, static_cast<double>(v.cuts));
  pp.SetPostVariable(PPV_GOSPRLX, v.x);
  pp.SetPostVariable(PPV_GOSPRLY, v.y);
  pp.SetPostVariable(PPV_LENGTH, v.length);
  pp.SetPostVariable(PPV_WIDTH, v.width);
  pp.SetPostVariable(PPV_ANGLE, v.angle);
  pp.SetPostVariable(PPV_DIAMETER, v.diameter);
  pp.SetPostVariable(PPV_NOCUTS, static_cast<double>(v.cuts));
  pp.SetPostFlag(PPF_CLIMB, v.climb ? 1 : 2);
}

}  // namespace

// ---------------------------------------------------------------------------
// THREADMILL

IMPLEMENT_SERIAL(CCL_Threadmill, CCLdata, 1)

CCL_Threadmill::CCL_Threadmill(int cutterComp, int direction, const C3dPoint& centre, const C3dPoint& end,
                               double startAngle, double radius, double pitch)
    : CClCycleRecord(kValues),
      m_nDirection(direction),
      m_nCutterComp(cutterComp),
      m_dStartAngle(startAngle),
      m_dRadius(radius),
      m_dPitch(pitch),
      m_ptEnd(end),
      m_ptCentre(centre) {
  Derive();
}

// Works out the turns from height and pitch, then the signed sweep, then the end angle. With
// centre Z 0, end Z -10, pitch 2, direction 2 and start angle 90 this gives 5 turns, a sweep of
// 1800 and an end angle of 1890. The end angle is not brought back into 0 to 360, so it still
// tells the number of turns.
void CCL_Threadmill::Derive() {
  // The absolute height makes a helix going up and one going down count alike. Zero height with
  // zero pitch gives NaN here, zero pitch alone infinity; the finite test below catches both.
  m_dTurns = std::fabs(m_ptCentre.z - m_ptEnd.z) / m_dPitch;
  // A pitch of 0 has no number of turns; it must not become an endless
  // helix in the NC program.
  if (!std::isfinite(m_dTurns)) m_dTurns = 0.0;
  m_dSweep = (m_nDirection == 2 ? 360.0 : -360.0) * m_dTurns;
  m_dEndAngle = m_dStartAngle + m_dSweep;
}

const ClRecordShape& CCL_Threadmill::GetShape() {
  using R = CCL_Threadmill;
  // The XML table below picks its fields from this one by index, so adding a row anywhere but at
  // the end means renumbering there. The derived sweep, turns and end angle are in this table but
  // have no XML name.
  static const ClField archive[] = {FieldOf<&R::m_nDirection>(),  FieldOf<&R::m_nCutterComp>(),
                                    FieldOf<&R::m_dStartAngle>(), FieldOf<&R::m_dEndAngle>(),
                                    FieldOf<&R::m_dSweep>(),      FieldOf<&R::m_dRadius>(),
                                    FieldOf<&R::m_dPitch>(),      FieldOf<&R::m_dTurns>(),
                                    FieldOf<&R::m_ptEnd>(),       FieldOf<&R::m_ptCentre>()};
  static const ClXml xml[] = {ClXml::V("SA", archive[2]),  ClXml::V("RAD", archive[5]),
                              ClXml::V("PITCH", archive[6]), ClXml::V("DIR", archive[0]),
                              ClXml::V("CRC", archive[1]), CL_XML_XYZ(archive[9], 0, "XC", "YC", "ZC"),
                              CL_XML_XYZ(archive[8], 0, "XE", "YE", "ZE")};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// XML carries only the inputs, so the derived values would still belong to the old data until they
// are computed again.
void CCL_Threadmill::AfterXmlRead(CXmlVariableSet&, const CString&) { Derive(); }

// Reads the posted limits, unites them with the boxes of two arcs of the helix radius, one at the
// centre and one at the end point, and writes them back. Does nothing while PPF_LIMITS is 0.
void CCL_Threadmill::UpdateLimits(IClPostContext& pp) const {
  if (pp.GetPostFlag(PPF_LIMITS) == 0) return;
  // Machine type 2 with turret 2 keeps its limits in the U, V and W variables; all six names must
  // switch together.
  const bool uvw = pp.GetPostFlag(PPF_MACHINETYPE) == 2 && pp.GetPostFlag(PPF_TURRET) == 2;
  const int xMax = uvw ? PPV_UMAX : PPV_XMAX;
  const int yMax = uvw ? PPV_VMAX : PPV_YMAX;
  const int zMax = uvw ? PPV_WMAX : PPV_ZMAX;
  const int xMin = uvw ? PPV_UMIN : PPV_XMIN;
  const int yMin = uvw ? PPV_VMIN : PPV_YMIN;
  const int zMin = uvw ? PPV_WMIN : PPV_ZMIN;
  C3dRect box(C3dPoint(pp.GetPostVariable(xMin), pp.GetPostVariable(yMin), pp.GetPostVariable(zMin)),
              C3dPoint(pp.GetPostVariable(xMax), pp.GetPostVariable(yMax), pp.GetPostVariable(zMax)));
  box += C3dArc(2, m_dRadius, m_ptCentre).BoxSpan();
  box += C3dArc(2, m_dRadius, m_ptEnd).BoxSpan();
  ExtendZRange(box, m_ptCentre);
  ExtendZRange(box, m_ptEnd);
  pp.SetPostVariable(xMax, box.high.x);
  pp.SetPostVariable(yMax, box.high.y);
  pp.SetPostVariable(zMax, box.high.z);
  pp.SetPostVariable(xMin, box.low.x);
  pp.SetPostVariable(yMin, box.low.y);
  pp.SetPostVariable(zMin, box.low.z);
}

int CCL_Threadmill::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_TANGENT, 1);
    // Shares the codes of the arc records: 2 clockwise, 3 anticlockwise, while 1 stands for a
    // straight move.
    pp.SetPostFlag(PPF_XYARC, m_nDirection == 1 ? 2 : 3);
    // 0 gives 1 (off), -1 gives 2 (left) and anything else 3 (right), the same mapping as in
    // CCL_Cutcom.
    pp.SetPostFlag(PPF_CUTCOM, m_nCutterComp == 0 ? 1 : m_nCutterComp == -1 ? 2 : 3);
    pp.SetPostVariable(PPV_XCEN, m_ptCentre.x);
    pp.SetPostVariable(PPV_YCEN, m_ptCentre.y);
    pp.SetPostVariable(PPV_ZCEN, m_ptCentre.z);
    pp.SetPosition(m_ptEnd);
    pp.SetPostVariable(PPV_PITCH, m_dPitch);
    pp.SetPostVariable(PPV_ARCRAD, m_dRadius);
    pp.SetPostVariable(PPV_CANGLSTR, m_dStartAngle);
    pp.SetPostVariable(PPV_CANGLEND, m_dEndAngle);
    pp.SetPostVariable(PPV_INCANG, m_dSweep);
    // CCL_Rotaxis posts 1 for no rotary axis and 2 to 4 for A to C, so a flag above 1 means an
    // axis is on.
    if (pp.GetPostFlag(PPF_ROTAXIS) > 1) pp.SetRotaryAxisAngle();
    UpdateLimits(pp);
  });
}

// An inactive record neither lists nor posts. In call-each and modal mode the macro gets the helix
// as a whole; in the other modes the expansion records go out in its place and the cycle's own
// variables are not set here.
void CCL_Threadmill::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  ListWhenOn(pp);
  const int mode = pp.GetPostCycleMode(GetPostVariant(pp));
  if (mode == CLCYCLE_CALL_EACH || mode == CLCYCLE_MODAL) {
    // One call for the whole helix.
    PostSetVariables(pp);
    // A post without a THREADMILL macro gets HELIX, the macro GOCIRC uses for helical arcs too.
    pp.RunMacro(pp.IsPostMacroDefined("THREADMILL") ? "THREADMILL" : "HELIX");
    return;
  }
  for (CCLdata* record : m_listExpansion) record->PostProcess(pp);
}

void CCL_Threadmill::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%s Center X%.4f Y%.4f Z %.4f, To  X%.4f Y%.4f Z %.4f, SA %.4f EA %.f IA %.4f, "
                                  "Pitch %.4f",
                                  m_nDirection == 2 ? "Aclw" : "Clw", L(m_ptCentre.x), L(m_ptCentre.y),
                                  L(m_ptCentre.z), L(m_ptEnd.x), L(m_ptEnd.y), L(m_ptEnd.z), m_dStartAngle,
                                  m_dEndAngle, m_dSweep, L(m_dPitch)));
}

// ---------------------------------------------------------------------------
// GOSPRLC

IMPLEMENT_SERIAL(CCL_Circpocket, CCLdata, 1)

const ClRecordShape& CCL_Circpocket::GetShape() {
  using R = CCL_Circpocket;
  static const ClField archive[] = {FieldOf<&R::m_dRPlane>(), FieldOf<&R::m_dDepthPlane>(), FieldOf<&R::m_dClearance>(),
                                    FieldOf<&R::m_dRadius>(), FieldOf<&R::m_nPecks>(),      FieldOf<&R::m_nClimb>(),
                                    FieldOf<&R::m_ptCentre>()};
  static const ClXml xml[] = {ClXml::V("RPLANE", archive[0]), ClXml::V("DPLANE", archive[1]),
                              ClXml::V("CLDIST", archive[2]), ClXml::V("NPECK", archive[4]),
                              ClXml::V("CLIMB", archive[5]),  CL_XML_XYZ(archive[6], 0, "X", "Y", "Z"),
                              ClXml::V("RAD", archive[3])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Length, width and angle are 0 for a round pocket; the size goes out as a diameter, so a radius
// of 12.5 posts 25.
int CCL_Circpocket::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // With RPlane 5 and clearance 2 the work surface posted is 3.
    SetPocketVariables(pp, {m_dRPlane - m_dClearance, m_dDepthPlane, m_dClearance, m_nPecks, m_ptCentre.x,
                            m_ptCentre.y, 0.0, 0.0, 0.0, 2.0 * m_dRadius, m_nClimb});
  });
}

void CCL_Circpocket::PostProcess(IClPostContext& pp) {
  PostClCycleVariablesFirst(*this, m_listExpansion, pp, GetKeyword(), false);
}

void CCL_Circpocket::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("X%.4f Y%.4f Rad %.4f", L(m_ptCentre.x), L(m_ptCentre.y), L(m_dRadius)));
}

// ---------------------------------------------------------------------------
// GOSPRLP

IMPLEMENT_SERIAL(CCL_Rectpocket, CCLdata, 1)

const ClRecordShape& CCL_Rectpocket::GetShape() {
  using R = CCL_Rectpocket;
  static const ClField archive[] = {FieldOf<&R::m_dRPlane>(), FieldOf<&R::m_dDepthPlane>(), FieldOf<&R::m_dClearance>(),
                                    FieldOf<&R::m_dWidth>(),  FieldOf<&R::m_dHeight>(),     FieldOf<&R::m_dAngle>(),
                                    FieldOf<&R::m_nPecks>(),  FieldOf<&R::m_nClimb>(),      FieldOf<&R::m_ptCentre>()};
  static const ClXml xml[] = {ClXml::V("RPLANE", archive[0]), ClXml::V("DPLANE", archive[1]),
                              ClXml::V("CLDIST", archive[2]), ClXml::V("WIDTH", archive[3]),
                              ClXml::V("HEIGHT", archive[4]), ClXml::V("ANGLE", archive[5]),
                              ClXml::V("NPECK", archive[6]),  ClXml::V("CLIMB", archive[7]),
                              CL_XML_XYZ(archive[8], 0, "X", "Y", "Z")};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Rectpocket::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    SetPocketVariables(pp, {m_dRPlane - m_dClearance, m_dDepthPlane, m_dClearance, m_nPecks, m_ptCentre.x,
                            m_ptCentre.y, m_dWidth, m_dHeight, m_dAngle * kRadToDeg, 0.0, m_nClimb});
  });
}

void CCL_Rectpocket::PostProcess(IClPostContext& pp) {
  // True when the angle lies more than 0.001 radians past a multiple of the divisor. An angle of
  // 0.5236 leaves 0.5236 and counts as turned; 0 leaves 0 and does not. A double holding pi/2 is
  // just below the divisor, so fmod hands it back whole and it counts as turned too. fmod keeps
  // the sign of the angle, hence fabs.
  const bool turned = std::fabs(std::fmod(m_dAngle, kQuarterTurn)) > 0.001;
  PostClCycleVariablesFirst(*this, m_listExpansion, pp, GetKeyword(), false, turned);
}

void CCL_Rectpocket::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("X%.4f Y%.4f Width %.4f Height %.4f Angle %.4f", L(m_ptCentre.x), L(m_ptCentre.y),
                                  L(m_dWidth), L(m_dHeight), m_dAngle * kRadToDeg));
}

// ---------------------------------------------------------------------------
// SKIMCUT

IMPLEMENT_SERIAL(CCL_Skimcut, CCLdata, 1)

const ClRecordShape& CCL_Skimcut::GetShape() {
  using R = CCL_Skimcut;
  static const ClField archive[] = {FieldOf<&R::m_nAlongX>(), FieldOf<&R::m_nBidirectional>(), FieldOf<&R::m_nPasses>(),
                                    FieldOf<&R::m_dSwath>(),  FieldOf<&R::m_dClearance>(),     FieldOf<&R::m_ptFirst>(),
                                    FieldOf<&R::m_ptSecond>()};
  static const ClXml xml[] = {ClXml::V("CLDIST", archive[4]), ClXml::V("SWATHE", archive[3]),
                              ClXml::V("NPASS", archive[2]),  ClXml::V("BAXIS", archive[0]),
                              ClXml::V("BIDIR", archive[1]),  CL_XML_XYZ(archive[5], 0, "XS", "YS", "ZS"),
                              CL_XML_XYZ(archive[6], 0, "XE", "YE", "ZE")};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Skimcut::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    const C3dPoint& a = m_ptFirst;
    const C3dPoint& b = m_ptSecond;
    // Points (0, 0) and (100, 40) post centre (50, 20), length 100 and width 40. The differences
    // are signed, so length and width come out positive only when the second point has the larger
    // X and Y. Angle and diameter are 0 and climb is fixed at 1.
    SetPocketVariables(pp, {b.z, b.z - a.z, m_dClearance, m_nPasses, (a.x + b.x) / 2.0, (a.y + b.y) / 2.0, b.x - a.x,
                            b.y - a.y, 0.0, 0.0, 1});
  });
}

void CCL_Skimcut::PostProcess(IClPostContext& pp) {
  PostClCycleVariablesFirst(*this, m_listExpansion, pp, GetKeyword(), false);
}

void CCL_Skimcut::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("X%.4f Y%.4f Z %.4f to  X%.4f Y%.4f Z %.4f", L(m_ptFirst.x), L(m_ptFirst.y),
                                  L(m_ptFirst.z), L(m_ptSecond.x), L(m_ptSecond.y), L(m_ptSecond.z)));
}

// ---------------------------------------------------------------------------
// ACLEAR

IMPLEMENT_SERIAL(CCL_AreaClear, CCLdata, 1)

const ClRecordShape& CCL_AreaClear::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_AreaClear::m_strContour>(), FieldOf<&CCL_AreaClear::m_strIslands>()};
  static const ClXml xml[] = {ClXml::V("XYCONTOUR", archive[0]), ClXml::V("ISLANDS", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_AreaClear::ListLine(IClPostContext& pp) {
  // An empty island text prints the contour alone rather than a label with nothing after it.
  if (m_strIslands.IsEmpty()) WriteListing(pp, GetKeyword(), m_strContour);
  else
    WriteListing(pp, GetKeyword(),
                 CString::Formatted("%s Islands = %s", m_strContour.GetString(), m_strIslands.GetString()));
}

// ---------------------------------------------------------------------------
// GOROUND

IMPLEMENT_SERIAL(CCL_Goround, CCLdata, 1)

const ClRecordShape& CCL_Goround::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Goround::m_strContour>(), FieldOf<&CCL_Goround::m_strProfile>()};
  static const ClXml xml[] = {ClXml::V("XYCONTOUR", archive[0]), ClXml::V("ZPROFILE", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Writes the element by hand instead of through the shape, so that an empty contour or profile
// leaves no variable at all. AfterXmlRead relies on that absence to tell an empty name from a
// given one.
BOOL CCL_Goround::WriteXml(XML* doc, XMLElement* parent) {
  XMLElement* el = XMLio::NewElement(doc, parent, GetKeyword(), nullptr);
  if (!el) return FALSE;
  BOOL made = TRUE;
  if (!m_strContour.IsEmpty()) made = XMLio::NewVariable(doc, el, "XYCONTOUR", m_strContour.GetString(), 0) != nullptr;
  if (!m_strProfile.IsEmpty()) made = XMLio::NewVariable(doc, el, "ZPROFILE", m_strProfile.GetString(), 0) != nullptr;
  return made;
}

void CCL_Goround::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  // The writer leaves an empty name out; reading it back as "<Unknown>"
  // would turn a plain contour run into one with a profile of that name.
  if (!vars.Has("XYCONTOUR")) m_strContour.Empty();
  if (!vars.Has("ZPROFILE")) m_strProfile.Empty();
}

void CCL_Goround::ListLine(IClPostContext& pp) {
  if (m_strProfile.IsEmpty()) WriteListing(pp, GetKeyword(), m_strContour);
  else
    WriteListing(pp, GetKeyword(),
                 CString::Formatted("%s PROFILE = %s", m_strContour.GetString(), m_strProfile.GetString()));
}

// ---------------------------------------------------------------------------
// ENGRAVE

IMPLEMENT_SERIAL(CCL_Engrave, CCLdata, 1)

const ClRecordShape& CCL_Engrave::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Engrave::m_strText>()};
  static const ClXml xml[] = {ClXml::V("TXT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Engrave::ListLine(IClPostContext& pp) {
  // The quotes show where the text begins and ends, blanks included.
  WriteListing(pp, GetKeyword(), CString::Formatted("\"%s\"", m_strText.GetString()));
}

// ---------------------------------------------------------------------------

void RegisterClMillCycleClasses() {
  // The macro defined here makes the family header yield the RUNTIME_CLASS entries of the milling
  // records, so the list is kept in the header and not in this function.
  CRuntimeClass::Register({
#define CL_FAMILY_MILLCYCLE(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
