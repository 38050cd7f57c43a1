/*
 * Implements the arc entity, which holds a direction, a radius and three points and leaves the
 * calculations to C3dArc. Queries work on a copy from GetArc; edits that need calculation alter
 * such a copy and must put it back through SetArc, or they are lost. Direction 1 is clockwise and
 * 2 anticlockwise, and it is flipped wherever a transform mirrors the points. The DXF output and
 * the spans handed to a geometry follow the export direction instead of the stored one, so
 * GetBulge and ExportArc have to agree on it.
 */
#include "cadmodel/VelderArc.h"

#include <cmath>
#include <new>
#include <utility>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/PathAnimator.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

using namespace velder;

namespace {

constexpr double kDegToRad = 0.017453292519943;
constexpr double kPi = 3.1415926535898;
constexpr double kTwoPi = 6.2831853071796;
constexpr double kHalfPi = 1.5707963267949;
// Ends closer than this make the DXF arc go as two halves.
constexpr double kSplitEnds = 0.00005;

// Values other than 1 and 2 become 1, so the three-point constructor makes a clockwise arc of
// them.
int RepairDirection(int direction) { return direction == 1 || direction == 2 ? direction : 1; }

int Flipped(int direction) { return direction == 2 ? 1 : 2; }

}  // namespace

IMPLEMENT_SERIAL(CVelderArc, CObject, 0)

CVelderArc::CVelderArc() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderArc::CVelderArc(int direction, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  SetArc(C3dArc(RepairDirection(direction), start, centre, end));
}

CVelderArc::CVelderArc(const C3dPoint& centre, double radius, double startAngle, double endAngle)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  // Angles come in degrees and the arc runs anticlockwise: radius 10 about (0,0) from 0 to 90 goes
  // from (10,0) to (0,10).
  const double a = startAngle * kDegToRad, b = endAngle * kDegToRad;
  const C3dPoint start(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
  const C3dPoint end(centre.x + radius * std::cos(b), centre.y + radius * std::sin(b), centre.z);
  SetArc(C3dArc(2, start, centre, end));
}

CVelderArc::CVelderArc(int direction, double radius, const C3dPoint& centre)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  SetArc(C3dArc(direction, radius, centre));
}

CVelderArc::CVelderArc(XML* doc, XMLElement* element, const CAffine* transform)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  const CXmlEntityReader xml(doc, element);
  C3dPoint start, centre, end;
  xml.Double("XS", start.x);
  xml.Double("YS", start.y);
  xml.Double("ZS", start.z);
  xml.Double("XC", centre.x);
  xml.Double("YC", centre.y);
  xml.Double("ZC", centre.z);
  xml.Double("XE", end.x);
  xml.Double("YE", end.y);
  xml.Double("ZE", end.z);
  CString dir;
  int direction = 1;
  if (xml.String("Dir", dir)) {
    // An unknown word leaves the arc clockwise.
    if (dir.CompareNoCase("clw") == 0) direction = 1;
    else if (dir.CompareNoCase("aclw") == 0) direction = 2;
  }
  double width = 0.0;
  int colour = 0;
  xml.Attributes(width, colour);
  SetArc(C3dArc(direction, start, centre, end));
  // Transform works on the members, so SetArc has to come first. The width is set afterwards and
  // is not scaled.
  Transform(transform);
  m_fWidth = static_cast<float>(width);
  SetColour(colour);
}

CVelderArc::CVelderArc(const CVelderArc& other)
    : CVelderData(other),
      m_nDir(other.m_nDir),
      m_fWidth(other.m_fWidth),
      m_dRadius(other.m_dRadius),
      m_start(other.m_start),
      m_centre(other.m_centre),
      m_end(other.m_end),
      m_pLineType(other.m_pLineType) {}

CVelderArc& CVelderArc::operator=(const CVelderArc& other) {
  if (this == &other) return *this;
  m_nDir = other.m_nDir;
  m_dRadius = other.m_dRadius;
  m_start = other.m_start;
  m_centre = other.m_centre;
  m_end = other.m_end;
  m_fWidth = other.m_fWidth;
  m_pLineType = other.m_pLineType;
  AssignBaseFields(*this, other);
  return *this;
}

CVelderArc::~CVelderArc() = default;

C3dArc CVelderArc::GetArc() const {
  C3dArc arc;
  arc.dir = m_nDir;
  arc.radius = m_dRadius;
  arc.start = m_start.Point();
  arc.centre = m_centre.Point();
  arc.end = m_end.Point();
  return arc;
}

void CVelderArc::SetArc(const C3dArc& arc) {
  m_nDir = arc.dir;
  m_dRadius = arc.radius;
  m_start = arc.start;
  m_centre = arc.centre;
  m_end = arc.end;
}

void CVelderArc::Serialize(CArchive& ar) {
  C3dArc arc = GetArc();
  SerializeStroke(ar, *this, nullptr, m_fWidth, m_pLineType, arc);
  if (ar.IsLoading()) SetArc(arc);
}

C3dRect CVelderArc::GetExtent() const {
  C3dRect box = GetArc().BoxSpan();
  // The stroke lies half its width to either side of the path: a width of 4 widens the box by 2
  // all round. BoxSpan leaves the width out.
  box.InflateRect(m_fWidth / 2);
  return box;
}

void CVelderArc::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  StoreAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderArc::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  GiveAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderArc::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  const C3dArc arc = GetArc();
  int direction = arc.dir;
  // The points are transformed one by one, but the direction is a plain number: under a mirror an
  // unflipped arc would take the other way round the circle.
  if (transform && transform->ReversesDirection()) direction = Flipped(direction);
  const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, m_fWidth);
  view->DrawArc(PlaceOnDevice(view, transform, arc.start), PlaceOnDevice(view, transform, arc.centre),
                PlaceOnDevice(view, transform, arc.end), direction);
}

C3dRect CVelderArc::BoxSpan() const { return GetArc().BoxSpan(); }

// Gives null, not an exception, when there is no memory for the new arc.
CVelderData* CVelderArc::CreateCopy() const { return new (std::nothrow) CVelderArc(*this); }

void CVelderArc::Reverse() {
  C3dArc arc = GetArc();
  arc.Reverse();
  SetArc(arc);
}

void CVelderArc::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderArc::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const {
  if (!view || !IsShown(0)) return;
  const C3dArc arc = GetArc();
  if (mode != kDrawInvalidate) Draw(view, transform, mode, 0, -1);
  else InvalidateExtent(view);
  int direction = arc.dir;
  if (transform && transform->ReversesDirection()) direction = Flipped(direction);
  const C3dPoint centre = PlaceOnDevice(view, transform, arc.centre);
  C3dPoint tip = PlaceOnDevice(view, transform, arc.end);
  if (reverse) {
    tip = PlaceOnDevice(view, transform, arc.start);
    direction = Flipped(direction);
  }
  // The arrow stands at right angles to the radius at the tip. With the tip at bearing 0.5 from
  // the centre, direction 1 gives 2.07 and direction 2 gives -1.07.
  const double angle = centre.Absang(tip) + (direction == 1 ? kHalfPi : -kHalfPi);
  DrawDirectionArrow(view, *this, tip, angle, arc.SpanLength(), m_fWidth, force, mode);
}

void CVelderArc::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  const C3dArc arc = GetArc();
  view->DrawGrip(PlaceOnDevice(view, transform, arc.start));
  view->DrawGrip(PlaceOnDevice(view, transform, arc.centre));
  view->DrawGrip(PlaceOnDevice(view, transform, arc.end));
}

void CVelderArc::AnimatePath(IPathAnimator& animator) const {
  if (!IsVisible() || animator.IsStopped()) return;
  const C3dArc arc = GetArc();
  // Copies, because SetPoint overwrites them with the transformed positions.
  C3dPoint start = arc.start, centre = arc.centre, end = arc.end;
  animator.SetPoint(start);
  animator.SetPoint(centre);
  animator.SetPoint(end);
  int direction = arc.dir;
  if (animator.m_pTransform && animator.m_pTransform->ReversesDirection()) direction = Flipped(direction);
  // ArcTo is told the centre and the end but not the start, so the animator must be brought to the
  // start first.
  AnimateApproach(animator, start);
  animator.ArcTo(AtDepth(animator, centre), AtDepth(animator, end), direction);
}

int CVelderArc::NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return GetArc().EndPointNearCursor(distance, cursor, found);
}

int CVelderArc::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return GetArc().NearPoint(distance, cursor, found, 1);
}

int CVelderArc::QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const {
  return GetArc().QuadPoint(startAngle, cursor, found);
}

int CVelderArc::CntrPoint(C3dPoint& found) const { return GetArc().CntrPoint(found); }

int CVelderArc::MidPoint(C3dPoint& found) const {
  found = GetArc().MidPoint();
  return 1;
}

C3dPoint CVelderArc::PointAt(double fraction) const { return GetArc().PointAt(fraction); }

double CVelderArc::TangentAt(double fraction) const { return GetArc().TangentAt(fraction); }

int CVelderArc::PointOnSpan(const C3dPoint& p) const { return GetArc().PointOnArc(p) ? 1 : 0; }

int CVelderArc::IsEndPoint(const C3dPoint& p) const {
  const C3dArc arc = GetArc();
  return arc.start.Distance(p) < kEndPointTolerance || arc.end.Distance(p) < kEndPointTolerance ? 1 : 0;
}

int CVelderArc::PointNear(const C3dPoint& p, double* distance) const {
  return distance ? GetArc().PointNearArc(p, *distance) : 0;
}

int CVelderArc::SelectByDistance(const C3dPoint& p, double distance) {
  const C3dArc arc = GetArc();
  // Replaces the earlier pick; the stored bits decide which points a later Stretch moves.
  SetPick(PickByDistance({{arc.start, kPickStart}, {arc.end, kPickEnd}, {arc.centre, kPickCentre}}, p,
                         distance));
  return GetPick();
}

void CVelderArc::AdjustPoint(C3dPoint& p) const { GetArc().AdjustPoint(p); }

double CVelderArc::LengthTo(const C3dPoint& p) const { return GetArc().LengthTo(p); }

int CVelderArc::TrimAt(C3dPoint* cut, C3dPoint* side, int keep) {
  if (!cut || !side) return 0;
  C3dArc arc = GetArc();
  const int clipped = arc.Clip(*cut, *side, keep);
  // Written back whatever Clip returned, so the entity holds what Clip left in the copy.
  SetArc(arc);
  return clipped;
}

// Moves this point alone: centre and radius stay as they were, so a caller who needs a true arc
// must pass a point on the circle.
void CVelderArc::SetStartPoint(const C3dPoint& p) { m_start = p; }

void CVelderArc::SetEndPoint(const C3dPoint& p) { m_end = p; }

double CVelderArc::GetStartAngle() const { return GetArc().GetStartAngle(); }

double CVelderArc::GetEndAngle() const { return GetArc().GetEndAngle(); }

int CVelderArc::SelectByFence(CClipPolygon* fence, int inside) {
  const C3dArc arc = GetArc();
  SetPick(PickByFence({{arc.start, kPickStart}, {arc.centre, kPickCentre}, {arc.end, kPickEnd}}, fence,
                      inside));
  return GetPick();
}

int CVelderArc::SelectByWindow(C3dRect* window, int whole) {
  const C3dArc arc = GetArc();
  SetPick(PickByWindow({{arc.start, kPickStart}, {arc.centre, kPickCentre}, {arc.end, kPickEnd}}, window,
                       whole, BoxSpan()));
  return GetPick();
}

double CVelderArc::SpanLength() const { return GetArc().SpanLength(); }

void CVelderArc::Stretch(const C3dPoint& p, int mode) {
  WORD pick = GetPick();
  if (mode & kStretchWhole) pick = static_cast<WORD>(pick | kPickAll);
  // With both ends picked, a consistent stretch takes the centre along, so the arc shifts as a
  // whole and keeps its radius.
  if ((mode & kStretchConsistent) && (pick & kPickStart) && (pick & kPickEnd))
    pick = static_cast<WORD>(pick | kPickCentre);
  SetPick(pick);
  const WORD all = kPickStart | kPickEnd | kPickCentre;
  C3dArc arc = GetArc();
  if ((pick & all) == all) {
    // Moving to a point places the centre there: centre (2,3) and target (10,3) give a shift of
    // (8,0) for all three points.
    if (mode & kStretchToPoint) arc.Translate(p.x - arc.centre.x, p.y - arc.centre.y, p.z - arc.centre.z);
    else arc.Translate(p.x, p.y, p.z);
    SetArc(arc);
    return;
  }
  auto move = [&](C3dPoint& q) {
    if (mode & kStretchToPoint) q.SetXYZ(p.x, p.y, p.z);
    else q.Translate(p.x, p.y, p.z);
  };
  // When consistent, the arc is resolved after each moved point and before the next one moves, so
  // each step builds on the arc as adjusted so far. Otherwise the points move and the radius keeps
  // its old value.
  const bool resolve = (mode & kStretchConsistent) != 0;
  if (pick & kPickCentre) {
    move(arc.centre);
    if (resolve) arc.ResolveArc(4);
  }
  if (pick & kPickStart) {
    move(arc.start);
    if (resolve) arc.ResolveArc(1);
  }
  if (pick & kPickEnd) {
    move(arc.end);
    if (resolve) arc.ResolveArc(2);
  }
  SetArc(arc);
}

void CVelderArc::Transform(const CAffine* transform) {
  if (!transform) return;
  C3dArc arc = GetArc();
  transform->TransformPoint(arc.start);
  transform->TransformPoint(arc.end);
  transform->TransformPoint(arc.centre);
  if (transform->ReversesDirection()) arc.dir = Flipped(arc.dir);
  // Taken anew from the moved points, since the transform may scale: centre (0,0) and start (5,0)
  // doubled give 10.
  arc.radius = arc.centre.Distance(arc.start);
  SetArc(arc);
}

void CVelderArc::SetZLevel(double z) {
  m_start.z = z;
  m_centre.z = z;
  m_end.z = z;
}

int CVelderArc::IsDuplicate(const CVelderData* other, double tolerance) const {
  // A null pointer or another kind of entity comes out as null here. Identify is compared as well
  // because the cast also accepts derived classes.
  const auto* otherArc = dynamic_cast<const CVelderArc*>(other);
  if (!otherArc || other->Identify() != Identify()) return 0;
  const C3dArc arc = GetArc(), o = otherArc->GetArc();
  // Radius and centre may differ by exactly the tolerance, but the ends must be strictly closer,
  // so a tolerance of 0 finds no duplicates.
  if (std::fabs(arc.radius - o.radius) > tolerance || arc.centre.Distance(o.centre) > tolerance) return 0;
  const bool sameDirection = arc.dir == o.dir;
  if (arc.start.Distance(o.start) < tolerance && arc.end.Distance(o.end) < tolerance && sameDirection) return 1;
  // The same path drawn backwards also counts: ends swapped and direction opposite. Swapped ends
  // with the same direction would be the rest of the circle.
  if (arc.start.Distance(o.end) < tolerance && arc.end.Distance(o.start) < tolerance && !sameDirection) return 1;
  return 0;
}

void CVelderArc::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive()) return;
  const C3dArc arc = GetArc();
  WriteContourMoveTo(file, arc.start, scale, first);
  CString line;
  line.Format("  ArcTo %d, %d center %d, %d Rad %d %s ;\n", ContourCoordinate(arc.end.x, scale),
              ContourCoordinate(arc.end.y, scale), ContourCoordinate(arc.centre.x, scale),
              ContourCoordinate(arc.centre.y, scale), ContourCoordinate(arc.radius, scale),
              arc.dir == 1 ? "CLW" : "ACLW");
  file.WriteString(line);
  if (first) *first = 0;
}

void CVelderArc::AddSpansTo(CGeometry& geometry) const {
  // The geometry gets a separate heap copy with the export direction, so later changes to the
  // entity do not reach it.
  geometry.AddTail(new C3dArc(ExportArc()));
}

void CVelderArc::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  const C3dArc arc = GetArc();
  CString line = ListingIndent(indent);
  line.AppendFormat("ARC  : %9.4f %9.4f to %9.4f %9.4f center %9.4f %9.4f Rad %9.4f %s\n", arc.start.x,
                    arc.start.y, arc.end.x, arc.end.y, arc.centre.x, arc.centre.y, arc.radius,
                    arc.dir == 1 ? "CLW" : "ACLW");
  file.WriteString(line);
}

C3dArc CVelderArc::ExportArc() const {
  C3dArc arc = GetArc();
  arc.dir = GetExportDirection();
  return arc;
}

// The DXF bulge is the tangent of a quarter of the swept angle, positive when anticlockwise. A
// quarter circle gives tan(22.5 degrees) = 0.414, or -0.414 clockwise. When split is set, the
// value is for one half and the caller has to write a midpoint vertex too.
double CVelderArc::GetBulge(bool& split) const {
  const C3dArc arc = GetArc();
  const double a0 = arc.centre.Absang(arc.start);
  const double a1 = arc.centre.Absang(arc.end);
  const int direction = GetExportDirection();
  double sweep = direction == 2 ? a1 - a0 : a0 - a1;
  // Bearings wrap at a full turn: anticlockwise from 6.0 to 0.5 is -5.5, corrected here to 0.783.
  if (sweep < 0) sweep += kTwoPi;
  // Equal ends are the full circle, not an arc of no sweep.
  if (sweep == 0.0) sweep = kTwoPi;
  // The tangent grows without limit as the sweep nears a full turn, so anything over a half circle
  // is halved: 270 degrees becomes two of 135 with bulge 0.668, a full circle two of 180 with
  // bulge 1. Exactly a half circle stays whole.
  split = sweep > kPi;
  if (split) sweep /= 2;
  return std::tan(sweep / 4) * (direction == 2 ? 1.0 : -1.0);
}

void CVelderArc::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  if (m_fWidth != 0.0f) {
    ExportDXFPolyline(dxf, 1);
    return;
  }
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  const int direction = GetExportDirection();
  const C3dArc arc = ExportArc();
  auto write = [&](const C3dPoint& from, const C3dPoint& to) {
    dxf->WriteArc(names.layer, names.lineType, names.colour, m_fWidth, direction, arc.radius, from, arc.centre, to);
  };
  // A full circle has its start and end together and would read as an arc of no sweep; cut at the
  // midpoint, it gives two arcs with distinct ends. Sweeps over a half turn are cut likewise.
  if (arc.start.Distance(arc.end) <= kSplitEnds || std::fabs(arc.ArcAngle()) > kPi) {
    const C3dPoint mid = arc.MidPoint();
    write(arc.start, mid);
    write(mid, arc.end);
    return;
  }
  write(arc.start, arc.end);
}

void CVelderArc::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  const C3dArc arc = GetArc();
  XMLElement* el = NewEntityElement(doc, parent, "Arc");
  if (!el) return;
  WriteXmlPoint(doc, el, arc.start, "XS", "YS", "ZS");
  WriteXmlPoint(doc, el, arc.centre, "XC", "YC", "ZC");
  WriteXmlPoint(doc, el, arc.end, "XE", "YE", "ZE");
  XMLio::NewVariable(doc, el, "DIR", arc.dir == 1 ? "clw" : "aclw", 0);
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
}

void CVelderArc::ExportDXFPolyline(CDXFio* dxf, int separate) const {
  if (!dxf || !IsLive()) return;
  const C3dArc arc = GetArc();
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  bool split = false;
  const double bulge = GetBulge(split);
  // As a polyline of its own the arc writes the head, the start vertex and the end mark. As part
  // of a longer one it adds just what follows the start, which must already be there with its
  // bulge.
  if (separate) {
    WriteDxfPolylineHead(dxf, names, m_fWidth, 0, false);
    WriteDxfVertex(dxf, names, arc.start, bulge, true);
  }
  // The midpoint comes from ExportArc because the direction decides on which side of the circle it
  // lies, and the bulge was worked out for the export direction.
  if (split) WriteDxfVertex(dxf, names, ExportArc().MidPoint(), bulge, true);
  // A DXF bulge belongs to the vertex where its span begins, so start and midpoint carry it and
  // the end has 0.
  WriteDxfVertex(dxf, names, arc.end, 0.0, true);
  if (separate) WriteDxfSeqend(dxf);
}

void CVelderArc::ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const {
  if (!dxf || !vertex) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), *vertex, bulge, true);
}

void CVelderArc::ExportDXFVertices(CDXFio* dxf) const {
  if (!dxf) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  bool split = false;
  const double bulge = GetBulge(split);
  // The end vertex is not written here; the caller or the next span has to supply it.
  WriteDxfVertex(dxf, names, GetArc().start, bulge, true);
  if (split) WriteDxfVertex(dxf, names, ExportArc().MidPoint(), bulge, true);
}

void CVelderArc::MakeMajorArc(int major) {
  C3dArc arc = GetArc();
  arc.MakeMajorArc(major);
  SetArc(arc);
}

void CVelderArc::SetRadius(double radius, int /*flag*/) {
  C3dArc arc = GetArc();
  arc.SetRad(radius);
  // The whole arc is stored back, so points that SetRad changes are kept along with the radius.
  SetArc(arc);
}
