/*
 * Posts the moves: straight moves, screw cuts, arcs and the turret's home position, along with the
 * plain geometry records. A straight move sets its variables, widens the limits and then runs its
 * macro. An arc may first be split into halves, quadrant pieces or chords, which are posted as
 * temporary records of their own. Moves build on what earlier records left in the post context,
 * such as the old position, the limits and the turret, so they have to be posted in program order.
 * Reading XML depends on order too, as a RAPID element acts on the GOTO after it.
 */
#include "model/ClMotion.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "core/CArchive.h"
#include "model/ClModal.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"

namespace {

constexpr double kRadToDeg = 57.295779513082;
// Exact multiples of pi: a rounded-up 2 pi would miss the sweep of a full
// circle, whose quadrant walk then posts nothing at all.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kThreeHalfPi = 1.5 * std::numbers::pi;
constexpr double kHalfPi = 0.5 * std::numbers::pi;
constexpr double kTolerance = 1e-05;

double L(double v) { return CCLdata::ListLength(v); }

int MachineType(IClPostContext& pp) { return pp.GetPostFlag(PPF_MACHINETYPE); }

// Widens the extents of the feed moves: the box united with the current
// limits (or the U/V/W ones), the Z range with the given points.
void WidenLimits(IClPostContext& pp, bool uvw, const C3dRect& box, std::initializer_list<C3dPoint> zPoints) {
  const int xMax = uvw ? PPV_UMAX : PPV_XMAX;
  const int yMax = uvw ? PPV_VMAX : PPV_YMAX;
  const int zMax = uvw ? PPV_WMAX : PPV_ZMAX;
  const int xMin = uvw ? PPV_UMIN : PPV_XMIN;
  const int yMin = uvw ? PPV_VMIN : PPV_YMIN;
  const int zMin = uvw ? PPV_WMIN : PPV_ZMIN;
  C3dRect limits(C3dPoint(pp.GetPostVariable(xMin), pp.GetPostVariable(yMin), pp.GetPostVariable(zMin)),
                 C3dPoint(pp.GetPostVariable(xMax), pp.GetPostVariable(yMax), pp.GetPostVariable(zMax)));
  limits += box;
  for (const C3dPoint& p : zPoints) CCLdata::ExtendZRange(limits, p);
  pp.SetPostVariable(xMax, limits.high.x);
  pp.SetPostVariable(yMax, limits.high.y);
  pp.SetPostVariable(zMax, limits.high.z);
  pp.SetPostVariable(xMin, limits.low.x);
  pp.SetPostVariable(yMin, limits.low.y);
  pp.SetPostVariable(zMin, limits.low.z);
}

// The geometry variables of POINT, LINE and CIRCLE.
void SetGeometryVariables(IClPostContext& pp, const C3dPoint& start, const C3dPoint& end, double radius) {
  pp.SetPostVariable(PPV_CGXSTART, start.x);
  pp.SetPostVariable(PPV_CGYSTART, start.y);
  pp.SetPostVariable(PPV_CGXEND, end.x);
  pp.SetPostVariable(PPV_CGYEND, end.y);
  pp.SetPostVariable(PPV_CGRAD, radius);
}

// The straight-move variables of GOTO and SCREWING.
void SetLinearMoveVariables(IClPostContext& pp, const C3dPoint& start, const C3dPoint& end) {
  // A line keeps its direction, so start and end angle are equal and the included angle is 0; from
  // (0, 0) to (10, 10) both are 45 degrees.
  const double a = start.Absang(end) * kRadToDeg;
  pp.SetPostFlag(PPF_XYARC, 1);
  pp.SetPosition(end);
  pp.SetPostVariable(PPV_STRANG, a);
  pp.SetPostVariable(PPV_ENDANG, a);
  pp.SetPostVariable(PPV_INCANG, 0.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// POINT

IMPLEMENT_SERIAL(CCL_Point, CCLdata, 1)

const ClRecordShape& CCL_Point::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Point::m_Point>()};
  static const ClXml xml[] = {ClXml::C("XS", archive[0], 0, 0), ClXml::C("YS", archive[0], 0, 1)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Point::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_RAPID, 2);
    SetGeometryVariables(pp, m_Point, m_Point, 0.0);
  });
}

void CCL_Point::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("X%.4f Y%.4f", L(m_Point.x), L(m_Point.y)));
}

// ---------------------------------------------------------------------------
// LINE

IMPLEMENT_SERIAL(CCL_Line, CCLdata, 1)

const ClRecordShape& CCL_Line::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Line::m_Line>()};
  static const ClXml xml[] = {ClXml::C("XS", archive[0], 0, 0), ClXml::C("YS", archive[0], 0, 1),
                              ClXml::C("XE", archive[0], 1, 0), ClXml::C("YE", archive[0], 1, 1)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Line::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_RAPID, 1);
    SetGeometryVariables(pp, m_Line.start, m_Line.end, 0.0);
  });
}

void CCL_Line::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("To X%.4f Y%.4f", L(m_Line.end.x), L(m_Line.end.y)));
}

// ---------------------------------------------------------------------------
// CIRCLE

IMPLEMENT_SERIAL(CCL_Circle, CCLdata, 1)

const ClRecordShape& CCL_Circle::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Circle::m_Arc>()};
  // The two numbers choose the point and then the coordinate: for an arc 0 is the start, 1 the
  // centre and 2 the end. A line has only points 0 and 1, so there 1 means the end.
  static const ClXml xml[] = {ClXml::C("XS", archive[0], 0, 0), ClXml::C("YS", archive[0], 0, 1),
                              ClXml::C("XE", archive[0], 2, 0), ClXml::C("YE", archive[0], 2, 1),
                              ClXml::C("XC", archive[0], 1, 0), ClXml::C("YC", archive[0], 1, 1),
                              ClXml::Dir("DIR", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Circle::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_RAPID, 1);
    pp.SetPostFlag(PPF_CIRCLEDIR, m_Arc.dir);
    // The sign carries the direction: a radius of 5 posts as 5 when clockwise and as -5 otherwise.
    SetGeometryVariables(pp, m_Arc.start, m_Arc.end, m_Arc.dir == 1 ? m_Arc.radius : -m_Arc.radius);
    pp.SetPostVariable(PPV_CGXCEN, m_Arc.centre.x);
    pp.SetPostVariable(PPV_CGYCEN, m_Arc.centre.y);
  });
}

void CCL_Circle::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%s Center X%.4f Y%.4f To X%.4f Y%.4f", m_Arc.dir == 1 ? "Clw" : "Aclw",
                                  L(m_Arc.centre.x), L(m_Arc.centre.y), L(m_Arc.end.x), L(m_Arc.end.y)));
}

// ---------------------------------------------------------------------------
// GOTO

IMPLEMENT_SERIAL(CCL_Goto, CCLdata, 1)

const ClRecordShape& CCL_Goto::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Goto::m_bRapid>(), FieldOf<&CCL_Goto::m_nFlags>(),
                                    FieldOf<&CCL_Goto::m_ptStart>(), FieldOf<&CCL_Goto::m_ptEnd>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[2], 0, "XS", "YS", "ZS"), CL_XML_XYZ(archive[3], 0, "XE", "YE", "ZE"),
                              ClXml::V("RAPID", archive[0]),    ClXml::Lvl()};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

BOOL CCL_Goto::WriteXml(XML* doc, XMLElement* parent) {
  // The RAPID element has to stand before the GOTO it belongs to, because ReadXml holds it over
  // for the next one. If it cannot be created, the write ends before the move itself is written.
  if (m_bRapid && !XMLio::NewElement(doc, parent, "RAPID", nullptr)) return FALSE;
  return WriteXmlFields(doc, parent, GetKeyword());
}

BOOL CCL_Goto::ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange&) {
  CString name;
  if (!XMLio::GetGeometryElementName(doc, element, name)) return FALSE;
  // An element "RAPID" makes the next GOTO a rapid move.
  if (name == "RAPID") {
    // RAPID adds no record to the list. The mark waits in a global until the AfterXmlRead of the
    // next GOTO takes and clears it.
    g_PendingRapid = 1;
    return TRUE;
  }
  return ReadXmlFields(doc, element, list);
}

// Plain X, Y and Z names are accepted for the end point and win over XE, YE and ZE; a name that is
// absent leaves its coordinate as read.
void CCL_Goto::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  double v = 0.0;
  if (vars.GetReal("X", v)) m_ptEnd.x = v;
  if (vars.GetReal("Y", v)) m_ptEnd.y = v;
  if (vars.GetReal("Z", v)) m_ptEnd.z = v;
  int rapid = 0;
  // A RAPID variable in the element itself, 0 included, goes before the mark. The mark is cleared
  // in both cases, so it cannot reach a second GOTO.
  m_bRapid = vars.GetInt("RAPID", rapid) ? rapid : g_PendingRapid;
  g_PendingRapid = 0;
}

// Tells a withdrawal of the tool from other moves. Machine type 1 asks for a move straight up,
// such as (10, 10, 0) to (10, 10, 50). Type 2 accepts a rise in X at constant Y, or at constant X
// a Y move that is upward for turret 1 and downward for turret 2. Other types have no retract.
bool CCL_Goto::IsRetract(IClPostContext& pp) const {
  const bool sameX = std::fabs(m_ptEnd.x - m_ptStart.x) <= kTolerance;
  const bool sameY = std::fabs(m_ptEnd.y - m_ptStart.y) <= kTolerance;
  switch (MachineType(pp)) {
    case 1: return sameX && sameY && m_ptStart.z < m_ptEnd.z;
    case 2: {
      if (sameX) {
        const int turret = pp.GetPostFlag(PPF_TURRET);
        if ((turret == 1 && m_ptStart.y < m_ptEnd.y) || (turret == 2 && m_ptStart.y > m_ptEnd.y)) return true;
      }
      return sameY && m_ptStart.x < m_ptEnd.x;
    }
    default: return false;
  }
}

void CCL_Goto::UpdateLimits(IClPostContext& pp) const {
  if (m_bRapid || pp.GetPostFlag(PPF_LIMITS) == 0 || IsRetract(pp)) return;
  const bool uvw = MachineType(pp) == 3 && pp.GetPostFlag(PPF_TURRET) == 2;
  WidenLimits(pp, uvw, C3dLine(m_ptStart, m_ptEnd).BoxSpan(), {m_ptEnd, m_ptStart});
}

int CCL_Goto::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // Must come first, as the retract test, the angle and the limits all use the start. The
    // record's own m_ptStart is overwritten and stays so.
    if (m_nFlags & kStartFromPost) pp.GetOldPoint(m_ptStart, 0);
    pp.SetPostFlag(PPF_RAPID, m_bRapid ? 2 : 1);
    pp.SetPostFlag(PPF_RETRACT, IsRetract(pp) ? 2 : 1);
    SetLinearMoveVariables(pp, m_ptStart, m_ptEnd);
    if (pp.GetPostFlag(PPF_ROTAXIS) > 1) pp.SetRotaryAxisAngle();
    UpdateLimits(pp);
  });
}

void CCL_Goto::PostSetDirection(IClPostContext& pp) {
  pp.SetPostVariable(PPV_NXTANG, m_ptStart.Absang(m_ptEnd) * kRadToDeg);
}

void CCL_Goto::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostOperationNumber(pp);
  ListWhenOn(pp);
  // RAPID runs with the variables of the previous record still set.
  if (m_bRapid) pp.RunMacro("RAPID");
  PostSetVariables(pp);
  // Asked again only now, since PostSetVariables may have replaced the start point. RETRACT needs
  // machine type 1, a rapid straight up and a macro of that name; failing any of these GOTO runs.
  if (MachineType(pp) == 1 && m_bRapid && IsRetract(pp) && pp.IsPostMacroDefined("RETRACT"))
    pp.RunMacro("RETRACT");
  else
    pp.RunMacro("GOTO");
}

void CCL_Goto::ListLine(IClPostContext& pp) {
  if (!pp.IsListingOn()) return;
  if (m_bRapid) pp.WriteListingLine(CString::Formatted("%10s :", "RAPID"));
  WriteListing(pp, GetKeyword(), CString::Formatted("X%.4f Y%.4f Z%.4f", L(m_ptEnd.x), L(m_ptEnd.y), L(m_ptEnd.z)));
}

// ---------------------------------------------------------------------------
// SCREWING

IMPLEMENT_SERIAL(CCL_Screwcut, CCLdata, 1)

const ClRecordShape& CCL_Screwcut::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Screwcut::m_ptStart>(), FieldOf<&CCL_Screwcut::m_ptEnd>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[0], 0, "XS", "YS", "ZS"), CL_XML_XYZ(archive[1], 0, "XE", "YE", "ZE"),
                              ClXml::Lvl()};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Screwcut::UpdateLimits(IClPostContext& pp) const {
  if (m_wRapidMark != 0 || pp.GetPostFlag(PPF_LIMITS) == 0) return;
  const bool uvw = MachineType(pp) == 2 && pp.GetPostFlag(PPF_TURRET) == 2;
  WidenLimits(pp, uvw, C3dLine(m_ptStart, m_ptEnd).BoxSpan(), {m_ptEnd, m_ptStart});
}

int CCL_Screwcut::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_RAPID, 1);
    SetLinearMoveVariables(pp, m_ptStart, m_ptEnd);
    UpdateLimits(pp);
  });
}

void CCL_Screwcut::PostSetDirection(IClPostContext& pp) {
  pp.SetPostVariable(PPV_NXTANG, m_ptStart.Absang(m_ptEnd) * kRadToDeg);
}

// Like GOTO but without rapid and retract macros: the one macro named after the keyword runs once
// the variables are set.
void CCL_Screwcut::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostOperationNumber(pp);
  ListWhenOn(pp);
  PostSetVariables(pp);
  pp.RunMacro(GetKeyword());
}

void CCL_Screwcut::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("X%.4f Y%.4f", L(m_ptEnd.x), L(m_ptEnd.y)));
}

// ---------------------------------------------------------------------------
// GOCIRC

IMPLEMENT_SERIAL(CCL_Gocirc, CCLdata, 1)

const ClRecordShape& CCL_Gocirc::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Gocirc::m_bQuadrantMode>(), FieldOf<&CCL_Gocirc::m_Arc>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[1], 0, "XS", "YS", "ZS"), CL_XML_XYZ(archive[1], 1, "XC", "YC", "ZC"),
                              CL_XML_XYZ(archive[1], 2, "XE", "YE", "ZE"), ClXml::Dir("DIR", archive[1]),
                              ClXml::Lvl()};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Gocirc::AfterXmlRead(CXmlVariableSet&, const CString& elementName) {
  // The names are compared exactly, capital letters mattering.
  const int read = m_Arc.dir;
  // Direction of a default-built arc, for element names other than the three known ones. GOCLW and
  // GOACLW overrule a DIR that was read; GOCIRC keeps it if it is 1 or 2 and takes anticlockwise
  // otherwise.
  const int fallback = C3dArc().dir;
  if (elementName == "GOCLW") m_Arc.dir = 1;
  else if (elementName == "GOACLW") m_Arc.dir = 2;
  else if (elementName == "GOCIRC") m_Arc.dir = (read == 1 || read == 2) ? read : 2;
  else m_Arc.dir = fallback;
  m_bQuadrantMode = 1;
}

int CCL_Gocirc::GetPostVariant(IClPostContext&) { return m_Arc.end.z == m_Arc.start.z ? 12 : 13; }

void CCL_Gocirc::UpdateLimits(IClPostContext& pp) const {
  if (pp.GetPostFlag(PPF_LIMITS) == 0) return;
  const bool uvw = MachineType(pp) == 2 && pp.GetPostFlag(PPF_TURRET) == 2;
  WidenLimits(pp, uvw, m_Arc.BoxSpan(), {m_Arc.start, m_Arc.centre, m_Arc.end});
}

int CCL_Gocirc::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_XYARC, m_Arc.dir == 1 ? 2 : 3);
    pp.SetPostVariable(PPV_XCEN, m_Arc.centre.x);
    pp.SetPostVariable(PPV_YCEN, m_Arc.centre.y);
    // The centre's Z is posted from the old Z, not from the Z stored in the arc's centre.
    pp.SetPostVariable(PPV_ZCEN, pp.GetPostVariable(PPV_OLDZ));
    pp.SetPosition(m_Arc.end);
    pp.SetPostVariable(PPV_ARCRAD, m_Arc.radius);
    // The directions of start and end from the centre serve every angle
    // (the end's tangent of a full circle comes from its point at t = 1).
    const double toStart = m_Arc.centre.Absang(m_Arc.start);
    const double toEnd = m_Arc.centre.Absang(m_Arc.end);
    const double sweep = m_Arc.IncAngleFrom(toStart, toEnd) * kRadToDeg;
    pp.SetPostVariable(PPV_STRANG, m_Arc.TangentFrom(toStart) * kRadToDeg);
    pp.SetPostVariable(PPV_ENDANG, (m_Arc.IsFullCircle() ? m_Arc.GetEndAngle() : m_Arc.TangentFrom(toEnd)) * kRadToDeg);
    pp.SetPostVariable(PPV_INCANG, sweep);
    pp.SetPostVariable(PPV_CANGLSTR, toStart * kRadToDeg);
    pp.SetPostVariable(PPV_CANGLEND, toEnd * kRadToDeg);
    const double dz = pp.GetPostVariable(PPV_Z) - pp.GetPostVariable(PPV_OLDZ);
    // Scales the height to a full turn: 2 over a sweep of 90 degrees is a pitch of 8. Flat arcs
    // and a sweep of 0 give 0, which also avoids dividing by zero.
    pp.SetPostVariable(PPV_PITCH, dz != 0.0 && sweep != 0.0 ? std::fabs(dz) * 360.0 / sweep : 0.0);
    UpdateLimits(pp);
  });
}

void CCL_Gocirc::PostSetDirection(IClPostContext& pp) {
  pp.SetPostVariable(PPV_NXTANG, m_Arc.GetStartAngle() * kRadToDeg);
}

void CCL_Gocirc::ListLine(IClPostContext& pp) {
  WriteListing(pp, m_Arc.dir == 1 ? "GOCLW" : "GOACLW",
               CString::Formatted("X%.4f Y%.4f Z%.4f Center X%.4f Y%.4f Z%.4f", L(m_Arc.end.x), L(m_Arc.end.y),
                                  L(m_Arc.end.z), L(m_Arc.centre.x), L(m_Arc.centre.y), L(m_Arc.centre.z)));
}

void CCL_Gocirc::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostOperationNumber(pp);
  const bool helical = IsHelical();
  // Pieces and arcs that need no splitting arrive with this off and go straight to the plain arc;
  // it is what ends the recursion.
  if (m_bQuadrantMode) {
    const int rotary = pp.GetPostFlag(PPF_ROTAXIS);
    // With a rotary axis A or B (flags 2 and 3) chords are forced; otherwise the cycle mode
    // decides. Flat arcs use bits 1, 2 and 4, helical ones the same bits four places up. If
    // several are set, halves go before quadrants and quadrants before chords.
    const int bits = (rotary == 2 || rotary == 3) ? (helical ? 0x40 : 4) : pp.GetPostCycleMode(GetPostVariant(pp));
    const int halves = helical ? 0x10 : 1;
    const int quadrants = helical ? 0x20 : 2;
    const int chords = helical ? 0x40 : 4;
    if (bits & halves) return PostInHalves(pp);
    if (bits & quadrants) return PostByQuadrants(pp);
    if (bits & chords) return PostAsLines(pp);
  }
  PostPlainArc(pp);
}

void CCL_Gocirc::PostPlainArc(IClPostContext& pp) {
  const bool helical = IsHelical();
  pp.RoundArcPoints(m_Arc);
  // The direction is swapped only until the macro has run, so the record keeps its own. The
  // listing is written after the swap and shows the mirrored direction.
  const int kept = m_Arc.dir;
  // The front turret of a lathe sees the arc mirrored.
  if (MachineType(pp) == 2 && pp.GetPostFlag(PPF_TURRET) == 2) m_Arc.dir = kept == 2 ? 1 : 2;
  ListWhenOn(pp);
  PostSetVariables(pp);
  // The most specific macro wins: HELIX for a helical arc, then GOCIRC, then the one named after
  // the direction.
  if (helical && pp.IsPostMacroDefined("HELIX")) pp.RunMacro("HELIX");
  else if (pp.IsPostMacroDefined("GOCIRC")) pp.RunMacro("GOCIRC");
  else pp.RunMacro(m_Arc.dir == 1 ? "GOCLW" : "GOACLW");
  m_Arc.dir = kept;
}

void CCL_Gocirc::PostPiece(IClPostContext& pp, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                           int direction) {
  CCL_Gocirc piece(start, centre, end, direction);
  piece.m_bQuadrantMode = 0;
  piece.PostProcess(pp);
}

void CCL_Gocirc::PostAsLines(IClPostContext& pp) {
  const double tol = std::max(pp.GetPostVariable(PPV_ARCTOL), pp.GetPostVariable(PPV_ZERO));
  const double sign = m_Arc.dir == 1 ? -1.0 : 1.0;
  const double dz = m_Arc.end.z - m_Arc.start.z;
  const double z0 = m_Arc.start.z;
  const double a0 = m_Arc.centre.Absang(m_Arc.start);
  const double sweep = m_Arc.GetIncAngle();
  const double r = m_Arc.radius;

  double chord = sweep;
  // Holds only while the tolerance is under the diameter; beyond that the square root would get a
  // negative argument, and the whole sweep stays the chord angle.
  if (tol / 2.0 < r) chord = 2.0 * std::atan2(std::sqrt(2.0 * r * tol - tol * tol), r - tol);
  // A tolerance that a rule set to nothing or less gives no chord angle: the
  // arc then goes out as one chord rather than as endless ones.
  if (!(chord > 0.0) || !std::isfinite(chord)) chord = sweep;
  // Dropping the fraction and adding one keeps the step below the chord angle; the chords are then
  // made equal.
  const double count = std::trunc(sweep / chord) + 1.0;
  const double step = sweep / count;
  // Converting a double beyond the int range is undefined, hence the cap.
  const int n = std::fabs(count) < INT_MAX ? static_cast<int>(std::fabs(count)) : INT_MAX;

  CCL_Vector(1).PostProcess(pp);
  C3dPoint previous = m_Arc.start;
  // Runs to n - 1 only. The last chord goes to the stored end point itself, so rounding in the
  // angles cannot shift where the arc ends. Z changes by an equal share per chord.
  for (int i = 1; i < n; ++i) {
    const double angle = a0 + sign * i * step;
    const C3dPoint point(m_Arc.centre.x + r * std::cos(angle), m_Arc.centre.y + r * std::sin(angle),
                         z0 + i * dz / n);
    CCL_Goto(previous, point, 0).PostProcess(pp);
    previous = point;
  }
  CCL_Goto(previous, m_Arc.end, 0).PostProcess(pp);
  CCL_Vector(0).PostProcess(pp);
}

void CCL_Gocirc::PostByQuadrants(IClPostContext& pp) {
  const int d0 = m_Arc.dir;
  // A direction that is neither clockwise nor anticlockwise has no quadrant
  // walk that ends: such an arc goes out as a plain arc.
  if (d0 != 1 && d0 != 2) {
    m_bQuadrantMode = 0;
    PostProcess(pp);
    return;
  }
  const double pr = pp.GetPostVariable(PPV_PRECISION);
  int dir = d0;
  // Turns only the walk round the quadrants; the pieces still go out with d0.
  if (pp.GetPostFlag(PPF_SETPOS) == 2) dir = dir == 1 ? 2 : 1;
  const int sign = dir != 1 ? 1 : -1;

  const C3dPoint& c = m_Arc.centre;
  const double r = m_Arc.radius;
  const bool startOnAxis = std::fabs(m_Arc.start.x - c.x) < pr || std::fabs(m_Arc.start.y - c.y) < pr;
  const bool endOnAxis = std::fabs(m_Arc.end.x - c.x) < pr || std::fabs(m_Arc.end.y - c.y) < pr;
  int qs = c.Quadra(m_Arc.start);
  int qe = c.Quadra(m_Arc.end);
  const double sweep = m_Arc.GetIncAngle();
  if (std::fabs(sweep) >= kTwoPi) qe = qs;
  // Ends in one quadrant and a sweep of three quarters or more: the walk
  // goes once round, whatever the sweep (a 290-degree arc as well as a full
  // circle).
  if (qs == qe && std::fabs(sweep) >= kThreeHalfPi - pr) {
    if (dir == 1) qs += 4;
    else qe += 4;
  }
  // Adding 4 lets the walk pass from quadrant 4 into 1: anticlockwise from 4 to 1 becomes 4 to 5.
  if (qs > qe && dir == 2) qe += 4;
  if (qs < qe && dir == 1) qs += 4;

  // A quarter turn or less that stays in one quadrant, or begins or ends on an axis, has no
  // boundary inside it. The mode is switched off first, or PostProcess would come straight back
  // here.
  if (std::fabs(sweep) <= kHalfPi + pr && (qs == qe || startOnAxis || endOnAxis)) {
    m_bQuadrantMode = 0;
    PostProcess(pp);
    return;
  }

  const double dz = m_Arc.end.z - m_Arc.start.z;
  double z = m_Arc.start.z;
  C3dPoint p = m_Arc.start;
  bool first = true;
  // Each step goes to the axis point where the current quadrant is left. Anticlockwise from 30 to
  // 200 degrees walks quadrants 1 and 2, giving pieces to 90 and 180 degrees; the last 20 degrees
  // follow after the loop.
  for (int i = qs; i != qe; i += sign, first = false) {
    const int k = ((i % 4) + 4) % 4;
    C3dPoint q;
    if (sign > 0) {
      static const double kOffsets[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
      q = C3dPoint(c.x + r * kOffsets[k][0], c.y + r * kOffsets[k][1]);
    } else {
      // Clockwise a quadrant is left on its other side, so quadrant 1 ends at the positive X axis
      // instead of positive Y.
      static const double kOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      q = C3dPoint(c.x + r * kOffsets[k][0], c.y + r * kOffsets[k][1]);
    }
    // A start already on the boundary would give a piece of no length; the same goes for the end
    // in the next test.
    if (first && m_Arc.start.Distance(q) == 0.0) continue;
    if (!first && m_Arc.end.Distance(q) == 0.0) continue;
    const double pieceSweep = C3dArc(d0, p, c, q).GetIncAngle();
    // Z changes in proportion to the angle covered: a 60-degree piece of a 170-degree arc takes
    // 60/170 of the height.
    z += dz * pieceSweep / sweep;
    q.z = z;
    PostPiece(pp, p, c, q, d0);
    p = q;
  }
  // Closes the gap from the last boundary to the true end, unless less than the precision is left.
  if (p.Distance(m_Arc.end) >= pr) PostPiece(pp, p, c, m_Arc.end, d0);
  m_Arc.dir = d0;
}

void CCL_Gocirc::PostInHalves(IClPostContext& pp) {
  const int d0 = m_Arc.dir;
  const double sweep = m_Arc.GetIncAngle();
  // Half a circle or less goes out whole. A 270-degree arc becomes two of 135, meeting at the
  // midpoint.
  if (std::fabs(sweep) > kPi + pp.GetPostVariable(PPV_PRECISION)) {
    C3dPoint mid = m_Arc.MidPoint();
    mid.z = m_Arc.start.z + (m_Arc.end.z - m_Arc.start.z) / 2.0;
    const C3dPoint centre = m_Arc.centre;
    const C3dPoint end = m_Arc.end;
    PostPiece(pp, m_Arc.start, centre, mid, d0);
    PostPiece(pp, mid, centre, end, d0);
  } else {
    m_bQuadrantMode = 0;
    PostProcess(pp);
  }
  m_Arc.dir = d0;
}

// ---------------------------------------------------------------------------
// GOHOME

IMPLEMENT_SERIAL(CCL_Gohome, CCLdata, 1)

namespace {
CString GohomeNote(const CCLdata& r) { return ClTurretName(static_cast<const CCL_Gohome&>(r).m_nTurret); }
}  // namespace

const ClRecordShape& CCL_Gohome::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Gohome::m_nTurret>(), FieldOf<&CCL_Gohome::m_Point>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[1], 0, "X", "Y", "Z"), ClXml::V("TURRET", archive[0]),
                              ClXml::N("Note", &GohomeNote)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Gohome::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // The turret in use so far has to be saved before g_PostTurret is overwritten.
    g_PostNextTurret = g_PostTurret;
    g_PostTurret = m_nTurret;
    pp.SetPostFlag(PPF_TURRET, m_nTurret);
    pp.SetPosition(m_Point);
    // The turret's saved position becomes the previous position.
    C3dPoint saved;
    // Both slots are read into the same point, the turret's own last, and the result goes to slot
    // 0.
    pp.GetOldPoint(saved, 0);
    pp.GetOldPoint(saved, m_nTurret);
    pp.SetOldPoint(saved, 0);
    C3dPoint safe;
    // The safe position is switched in the same way; CCL_Safpos fills both the turret's slot and
    // slot 0.
    pp.GetSafePosition(safe, 0);
    pp.GetSafePosition(safe, m_nTurret);
    pp.SetSafePosition(safe, 0);
  });
}

void CCL_Gohome::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%s, X%.4f Y%.4f Z%.4f", ClTurretName(m_nTurret).GetString(), L(m_Point.x),
                                  L(m_Point.y), L(m_Point.z)));
}

// ---------------------------------------------------------------------------

void RegisterClMotionClasses() {
  // Registers what the header lists for the motion family, so a new motion record is entered there
  // and not here.
  CRuntimeClass::Register({
#define CL_FAMILY_MOTION(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
