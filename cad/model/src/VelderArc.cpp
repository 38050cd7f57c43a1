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

int RepairDirection(int direction) { return direction == 1 || direction == 2 ? direction : 1; }

int Flipped(int direction) { return direction == 2 ? 1 : 2; }

}  // namespace

IMPLEMENT_SERIAL(CVelderArc, CObject, 0)

CVelderArc::CVelderArc() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderArc::CVelderArc(int direction, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_arc(RepairDirection(direction), start, centre, end) {}

CVelderArc::CVelderArc(const C3dPoint& centre, double radius, double startAngle, double endAngle)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  const double a = startAngle * kDegToRad, b = endAngle * kDegToRad;
  const C3dPoint start(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
  const C3dPoint end(centre.x + radius * std::cos(b), centre.y + radius * std::sin(b), centre.z);
  m_arc = C3dArc(2, start, centre, end);
}

CVelderArc::CVelderArc(int direction, double radius, const C3dPoint& centre)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_arc(direction, radius, centre) {}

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
    if (dir.CompareNoCase("clw") == 0) direction = 1;
    else if (dir.CompareNoCase("aclw") == 0) direction = 2;
  }
  double width = 0.0;
  int colour = 0;
  xml.Attributes(width, colour);
  m_arc = C3dArc(direction, start, centre, end);
  Transform(transform);
  m_fWidth = static_cast<float>(width);
  SetColour(colour);
}

CVelderArc::CVelderArc(const CVelderArc& other)
    : CVelderData(other), m_arc(other.m_arc), m_fWidth(other.m_fWidth), m_pLineType(other.m_pLineType) {}

CVelderArc& CVelderArc::operator=(const CVelderArc& other) {
  if (this == &other) return *this;
  m_arc = other.m_arc;
  m_fWidth = other.m_fWidth;
  m_pLineType = other.m_pLineType;
  AssignBaseFields(*this, other);
  return *this;
}

CVelderArc::~CVelderArc() = default;

void CVelderArc::Serialize(CArchive& ar) {
  SerializeStroke(ar, *this, nullptr, m_fWidth, m_pLineType, m_arc);
}

C3dRect CVelderArc::GetExtent() const {
  C3dRect box = m_arc.BoxSpan();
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
  int direction = m_arc.dir;
  if (transform && transform->ReversesDirection()) direction = Flipped(direction);
  const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, m_fWidth);
  view->DrawArc(PlaceOnDevice(view, transform, m_arc.start), PlaceOnDevice(view, transform, m_arc.centre),
                PlaceOnDevice(view, transform, m_arc.end), direction);
}

C3dRect CVelderArc::BoxSpan() const { return m_arc.BoxSpan(); }

CVelderData* CVelderArc::CreateCopy() const { return new (std::nothrow) CVelderArc(*this); }

void CVelderArc::Reverse() { m_arc.Reverse(); }

void CVelderArc::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderArc::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const {
  if (!view || !IsShown(0)) return;
  if (mode != kDrawInvalidate) Draw(view, transform, mode, 0, -1);
  else InvalidateExtent(view);
  int direction = m_arc.dir;
  if (transform && transform->ReversesDirection()) direction = Flipped(direction);
  const C3dPoint centre = PlaceOnDevice(view, transform, m_arc.centre);
  C3dPoint tip = PlaceOnDevice(view, transform, m_arc.end);
  if (reverse) {
    tip = PlaceOnDevice(view, transform, m_arc.start);
    direction = Flipped(direction);
  }
  const double angle = centre.Absang(tip) + (direction == 1 ? kHalfPi : -kHalfPi);
  DrawDirectionArrow(view, *this, tip, angle, m_arc.SpanLength(), m_fWidth, force, mode);
}

void CVelderArc::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_arc.start));
  view->DrawGrip(PlaceOnDevice(view, transform, m_arc.centre));
  view->DrawGrip(PlaceOnDevice(view, transform, m_arc.end));
}

void CVelderArc::AnimatePath(IPathAnimator& animator) const {
  if (!IsVisible() || animator.IsStopped()) return;
  C3dPoint start = m_arc.start, centre = m_arc.centre, end = m_arc.end;
  animator.SetPoint(start);
  animator.SetPoint(centre);
  animator.SetPoint(end);
  int direction = m_arc.dir;
  if (animator.m_pTransform && animator.m_pTransform->ReversesDirection()) direction = Flipped(direction);
  AnimateApproach(animator, start);
  animator.ArcTo(AtDepth(animator, centre), AtDepth(animator, end), direction);
}

int CVelderArc::NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return m_arc.EndPointNearCursor(distance, cursor, found);
}

int CVelderArc::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return m_arc.NearPoint(distance, cursor, found, 1);
}

int CVelderArc::QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const {
  return m_arc.QuadPoint(startAngle, cursor, found);
}

int CVelderArc::CntrPoint(C3dPoint& found) const { return m_arc.CntrPoint(found); }

int CVelderArc::MidPoint(C3dPoint& found) const {
  found = m_arc.MidPoint();
  return 1;
}

C3dPoint CVelderArc::PointAt(double fraction) const { return m_arc.PointAt(fraction); }

double CVelderArc::TangentAt(double fraction) const { return m_arc.TangentAt(fraction); }

int CVelderArc::PointOnSpan(const C3dPoint& p) const { return m_arc.PointOnArc(p) ? 1 : 0; }

int CVelderArc::IsEndPoint(const C3dPoint& p) const {
  return m_arc.start.Distance(p) < kEndPointTolerance || m_arc.end.Distance(p) < kEndPointTolerance ? 1 : 0;
}

int CVelderArc::PointNear(const C3dPoint& p, double* distance) const {
  return distance ? m_arc.PointNearArc(p, *distance) : 0;
}

int CVelderArc::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_arc.start, kPickStart}, {m_arc.end, kPickEnd}, {m_arc.centre, kPickCentre}}, p,
                         distance));
  return GetPick();
}

void CVelderArc::AdjustPoint(C3dPoint& p) const { m_arc.AdjustPoint(p); }

double CVelderArc::LengthTo(const C3dPoint& p) const { return m_arc.LengthTo(p); }

int CVelderArc::TrimAt(C3dPoint* cut, C3dPoint* side, int keep) {
  if (!cut || !side) return 0;
  return m_arc.Clip(*cut, *side, keep);
}

void CVelderArc::SetStartPoint(const C3dPoint& p) { m_arc.start = p; }

void CVelderArc::SetEndPoint(const C3dPoint& p) { m_arc.end = p; }

double CVelderArc::GetStartAngle() const { return m_arc.GetStartAngle(); }

double CVelderArc::GetEndAngle() const { return m_arc.GetEndAngle(); }

int CVelderArc::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(PickByFence({{m_arc.start, kPickStart}, {m_arc.centre, kPickCentre}, {m_arc.end, kPickEnd}}, fence,
                      inside));
  return GetPick();
}

int CVelderArc::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_arc.start, kPickStart}, {m_arc.centre, kPickCentre}, {m_arc.end, kPickEnd}}, window,
                       whole, BoxSpan()));
  return GetPick();
}

double CVelderArc::SpanLength() const { return m_arc.SpanLength(); }

void CVelderArc::Stretch(const C3dPoint& p, int mode) {
  WORD pick = GetPick();
  if (mode & kStretchWhole) pick = static_cast<WORD>(pick | kPickAll);
  if ((mode & kStretchConsistent) && (pick & kPickStart) && (pick & kPickEnd))
    pick = static_cast<WORD>(pick | kPickCentre);
  SetPick(pick);
  const WORD all = kPickStart | kPickEnd | kPickCentre;
  if ((pick & all) == all) {
    if (mode & kStretchToPoint) m_arc.Translate(p.x - m_arc.centre.x, p.y - m_arc.centre.y, p.z - m_arc.centre.z);
    else m_arc.Translate(p.x, p.y, p.z);
    return;
  }
  auto move = [&](C3dPoint& q) {
    if (mode & kStretchToPoint) q.SetXYZ(p.x, p.y, p.z);
    else q.Translate(p.x, p.y, p.z);
  };
  const bool resolve = (mode & kStretchConsistent) != 0;
  if (pick & kPickCentre) {
    move(m_arc.centre);
    if (resolve) m_arc.ResolveArc(4);
  }
  if (pick & kPickStart) {
    move(m_arc.start);
    if (resolve) m_arc.ResolveArc(1);
  }
  if (pick & kPickEnd) {
    move(m_arc.end);
    if (resolve) m_arc.ResolveArc(2);
  }
}

void CVelderArc::Transform(const CAffine* transform) {
  if (!transform) return;
  transform->TransformPoint(m_arc.start);
  transform->TransformPoint(m_arc.end);
  transform->TransformPoint(m_arc.centre);
  if (transform->ReversesDirection()) m_arc.dir = Flipped(m_arc.dir);
  m_arc.radius = m_arc.centre.Distance(m_arc.start);
}

void CVelderArc::SetZLevel(double z) {
  m_arc.start.z = z;
  m_arc.centre.z = z;
  m_arc.end.z = z;
}

int CVelderArc::IsDuplicate(const CVelderData* other, double tolerance) const {
  const auto* arc = dynamic_cast<const CVelderArc*>(other);
  if (!arc || other->Identify() != Identify()) return 0;
  const C3dArc& o = arc->m_arc;
  if (std::fabs(m_arc.radius - o.radius) > tolerance || m_arc.centre.Distance(o.centre) > tolerance) return 0;
  const bool sameDirection = m_arc.dir == o.dir;
  if (m_arc.start.Distance(o.start) < tolerance && m_arc.end.Distance(o.end) < tolerance && sameDirection) return 1;
  if (m_arc.start.Distance(o.end) < tolerance && m_arc.end.Distance(o.start) < tolerance && !sameDirection) return 1;
  return 0;
}

void CVelderArc::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive()) return;
  WriteContourMoveTo(file, m_arc.start, scale, first);
  CString line;
  line.Format("  ArcTo %d, %d center %d, %d Rad %d %s ;\n", ContourCoordinate(m_arc.end.x, scale),
              ContourCoordinate(m_arc.end.y, scale), ContourCoordinate(m_arc.centre.x, scale),
              ContourCoordinate(m_arc.centre.y, scale), ContourCoordinate(m_arc.radius, scale),
              m_arc.dir == 1 ? "CLW" : "ACLW");
  file.WriteString(line);
  if (first) *first = 0;
}

void CVelderArc::AddSpansTo(CGeometry& geometry) const {
  geometry.AddTail(new C3dArc(ExportArc()));
}

void CVelderArc::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("ARC  : %9.4f %9.4f to %9.4f %9.4f center %9.4f %9.4f Rad %9.4f %s\n", m_arc.start.x,
                    m_arc.start.y, m_arc.end.x, m_arc.end.y, m_arc.centre.x, m_arc.centre.y, m_arc.radius,
                    m_arc.dir == 1 ? "CLW" : "ACLW");
  file.WriteString(line);
}

C3dArc CVelderArc::ExportArc() const {
  C3dArc arc = m_arc;
  arc.dir = GetExportDirection();
  return arc;
}

double CVelderArc::GetBulge(bool& split) const {
  const double a0 = m_arc.centre.Absang(m_arc.start);
  const double a1 = m_arc.centre.Absang(m_arc.end);
  const int direction = GetExportDirection();
  double sweep = direction == 2 ? a1 - a0 : a0 - a1;
  if (sweep < 0) sweep += kTwoPi;
  // Equal ends are the full circle, not an arc of no sweep.
  if (sweep == 0.0) sweep = kTwoPi;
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
  auto write = [&](const C3dPoint& from, const C3dPoint& to) {
    dxf->WriteArc(names.layer, names.lineType, names.colour, m_fWidth, direction, m_arc.radius, from, m_arc.centre,
                  to);
  };
  const C3dArc arc = ExportArc();
  if (m_arc.start.Distance(m_arc.end) <= kSplitEnds || std::fabs(arc.ArcAngle()) > kPi) {
    const C3dPoint mid = arc.MidPoint();
    write(m_arc.start, mid);
    write(mid, m_arc.end);
    return;
  }
  write(m_arc.start, m_arc.end);
}

void CVelderArc::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Arc");
  if (!el) return;
  WriteXmlPoint(doc, el, m_arc.start, "XS", "YS", "ZS");
  WriteXmlPoint(doc, el, m_arc.centre, "XC", "YC", "ZC");
  WriteXmlPoint(doc, el, m_arc.end, "XE", "YE", "ZE");
  XMLio::NewVariable(doc, el, "DIR", m_arc.dir == 1 ? "clw" : "aclw", 0);
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
}

void CVelderArc::ExportDXFPolyline(CDXFio* dxf, int separate) const {
  if (!dxf || !IsLive()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  bool split = false;
  const double bulge = GetBulge(split);
  if (separate) {
    WriteDxfPolylineHead(dxf, names, m_fWidth, 0, false);
    WriteDxfVertex(dxf, names, m_arc.start, bulge, true);
  }
  if (split) WriteDxfVertex(dxf, names, ExportArc().MidPoint(), bulge, true);
  WriteDxfVertex(dxf, names, m_arc.end, 0.0, true);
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
  WriteDxfVertex(dxf, names, m_arc.start, bulge, true);
  if (split) WriteDxfVertex(dxf, names, ExportArc().MidPoint(), bulge, true);
}

void CVelderArc::MakeMajorArc(int major) { m_arc.MakeMajorArc(major); }

void CVelderArc::SetRadius(double radius, int /*flag*/) { m_arc.SetRad(radius); }
