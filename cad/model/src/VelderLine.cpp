#include "cadmodel/VelderLine.h"

#include <new>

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

IMPLEMENT_SERIAL(CVelderLine, CObject, 0)

CVelderLine::CVelderLine() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderLine::CVelderLine(const C3dPoint& start, const C3dPoint& end)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_line(start, end) {}

CVelderLine::CVelderLine(const C3dLine& line) : CVelderData(nullptr, nullptr, -1, kStateLive), m_line(line) {}

CVelderLine::CVelderLine(const C3dPoint& p, double angle)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_line(p, angle) {}

CVelderLine::CVelderLine(const C3dPoint& p, double angle, double length, int flag)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_line(p, angle, length, flag) {}

CVelderLine::CVelderLine(XML* doc, XMLElement* element, const CAffine* transform)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  const CXmlEntityReader xml(doc, element);
  C3dPoint start, end;
  xml.Double("XS", start.x);
  xml.Double("YS", start.y);
  xml.Double("ZS", start.z);
  xml.Double("XE", end.x);
  xml.Double("YE", end.y);
  xml.Double("ZE", end.z);
  double width = 0.0;
  int colour = 0;
  xml.Attributes(width, colour);
  m_line = C3dLine(start, end);
  m_fWidth = static_cast<float>(width);
  SetColour(colour);
  Transform(transform);
}

CVelderLine::CVelderLine(const CVelderLine& other)
    : CVelderData(other), m_line(other.m_line), m_fWidth(other.m_fWidth), m_pLineType(other.m_pLineType) {}

CVelderLine& CVelderLine::operator=(const CVelderLine& other) {
  if (this == &other) return *this;
  m_line = other.m_line;
  m_fWidth = other.m_fWidth;
  m_pLineType = other.m_pLineType;
  AssignBaseFields(*this, other);
  return *this;
}

CVelderLine::~CVelderLine() = default;

void CVelderLine::Serialize(CArchive& ar) {
  SerializeStroke(ar, *this, nullptr, m_fWidth, m_pLineType, m_line);
}

C3dRect CVelderLine::GetExtent() const {
  C3dRect box = m_line.BoxSpan();
  box.InflateRect(m_fWidth);
  return box;
}

void CVelderLine::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  StoreAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderLine::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  GiveAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderLine::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, m_fWidth);
  view->DrawLine(PlaceOnDevice(view, transform, m_line.start), PlaceOnDevice(view, transform, m_line.end));
}

C3dRect CVelderLine::BoxSpan() const { return m_line.BoxSpan(); }

CVelderData* CVelderLine::CreateCopy() const { return new (std::nothrow) CVelderLine(*this); }

void CVelderLine::Reverse() { m_line.Reverse(); }

void CVelderLine::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderLine::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const {
  if (!view || !IsShown(0)) return;
  if (mode != kDrawInvalidate) Draw(view, transform, mode, 0, -1);
  else InvalidateExtent(view);
  C3dPoint from = PlaceOnDevice(view, transform, m_line.start);
  C3dPoint tip = PlaceOnDevice(view, transform, m_line.end);
  if (reverse) std::swap(from, tip);
  DrawDirectionArrow(view, *this, tip, tip.Absang(from), m_line.SpanLength(), m_fWidth, force, mode);
}

void CVelderLine::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_line.start));
  view->DrawGrip(PlaceOnDevice(view, transform, m_line.end));
}

void CVelderLine::AnimatePath(IPathAnimator& animator) const {
  if (!IsVisible() || animator.IsStopped()) return;
  C3dPoint start = m_line.start, end = m_line.end;
  animator.SetPoint(start);
  animator.SetPoint(end);
  AnimateApproach(animator, start);
  animator.LineTo(AtDepth(animator, end));
}

int CVelderLine::NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return m_line.NearPoint(distance, cursor, found, 1);
}

int CVelderLine::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return m_line.NearPoint(distance, cursor, found, 1);
}

int CVelderLine::MidPoint(C3dPoint& found) const {
  found = m_line.MidPoint();
  return 1;
}

C3dPoint CVelderLine::PointAt(double fraction) const { return m_line.PointAt(fraction); }

double CVelderLine::TangentAt(double fraction) const { return m_line.TangentAt(fraction); }

int CVelderLine::PointOnSpan(const C3dPoint& p) const { return m_line.PointOnLine(p) ? 1 : 0; }

int CVelderLine::IsEndPoint(const C3dPoint& p) const {
  return m_line.start.Distance(p) < kEndPointTolerance || m_line.end.Distance(p) < kEndPointTolerance ? 1 : 0;
}

int CVelderLine::PointNear(const C3dPoint& p, double* distance) const {
  return distance ? m_line.PointNearLine(p, *distance) : 0;
}

int CVelderLine::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_line.start, kPickStart}, {m_line.end, kPickEnd}}, p, distance));
  return GetPick();
}

void CVelderLine::AdjustPoint(C3dPoint& p) const { m_line.AdjustPoint(p); }

double CVelderLine::LengthTo(const C3dPoint& p) const { return m_line.start.Distance(p); }

int CVelderLine::TrimAt(C3dPoint* cut, C3dPoint* side, int keep) {
  if (!cut || !side) return 0;
  return m_line.Clip(*cut, *side, keep);
}

void CVelderLine::SetStartPoint(const C3dPoint& p) {
  m_line.start = p;
  m_line.Angles();
}

void CVelderLine::SetEndPoint(const C3dPoint& p) {
  m_line.end = p;
  m_line.Angles();
}

double CVelderLine::GetStartAngle() const { return m_line.GetStartAngle(); }

double CVelderLine::GetEndAngle() const { return m_line.GetEndAngle(); }

int CVelderLine::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(PickByFence({{m_line.start, kPickStart}, {m_line.end, kPickEnd}}, fence, inside));
  return GetPick();
}

int CVelderLine::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_line.start, kPickStart}, {m_line.end, kPickEnd}}, window, whole, BoxSpan()));
  return GetPick();
}

double CVelderLine::SpanLength() const { return m_line.SpanLength(); }

void CVelderLine::Stretch(const C3dPoint& p, int mode) {
  if (mode & kStretchWhole) SetPick(static_cast<WORD>(GetPick() | kPickAll));
  bool moved = false;
  auto move = [&](C3dPoint& q) {
    if (mode & kStretchToPoint) q.SetXYZ(p.x, p.y, p.z);
    else q.Translate(p.x, p.y, p.z);
    moved = true;
  };
  if (GetPick() & kPickStart) move(m_line.start);
  if (GetPick() & kPickEnd) move(m_line.end);
  if (moved) m_line.Angles();
}

void CVelderLine::Transform(const CAffine* transform) {
  if (!transform) return;
  transform->TransformPoint(m_line.start);
  transform->TransformPoint(m_line.end);
  m_line.Angles();
}

void CVelderLine::SetZLevel(double z) {
  m_line.start.z = z;
  m_line.end.z = z;
  m_line.Angles();
}

int CVelderLine::IsDuplicate(const CVelderData* other, double tolerance) const {
  if (!other || other->Identify() != Identify()) return 0;
  const C3dPoint os = other->GetStartPoint(), oe = other->GetEndPoint();
  const bool same = m_line.start.Distance(os) < tolerance && m_line.end.Distance(oe) < tolerance;
  const bool reversed = m_line.start.Distance(oe) < tolerance && m_line.end.Distance(os) < tolerance;
  return same || reversed ? 1 : 0;
}

void CVelderLine::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive()) return;
  WriteContourMoveTo(file, m_line.start, scale, first);
  CString line;
  line.Format("  LineTo %d, %d ;\n", ContourCoordinate(m_line.end.x, scale), ContourCoordinate(m_line.end.y, scale));
  file.WriteString(line);
  if (first) *first = 0;
}

void CVelderLine::AddSpansTo(CGeometry& geometry) const { geometry.AddTail(new C3dLine(m_line)); }

void CVelderLine::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("LINE : %9.4f %9.4f to %9.4f %9.4f\n", m_line.start.x, m_line.start.y, m_line.end.x,
                    m_line.end.y);
  file.WriteString(line);
}

void CVelderLine::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  if (m_fWidth != 0.0f) {
    ExportDXFPolyline(dxf, 1);
    return;
  }
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  dxf->WriteLine(names.layer, names.lineType, names.colour, m_fWidth, m_line.start, m_line.end);
}

void CVelderLine::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Line");
  if (!el) return;
  WriteXmlPoint(doc, el, m_line.start, "XS", "YS", "ZS");
  WriteXmlPoint(doc, el, m_line.end, "XE", "YE", "ZE");
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
}

void CVelderLine::ExportDXFPolyline(CDXFio* dxf, int separate) const {
  if (!dxf || !IsLive()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  if (separate) {
    WriteDxfPolylineHead(dxf, names, m_fWidth, -1, false);
    WriteDxfVertex(dxf, names, m_line.start, 0.0, false);
  }
  WriteDxfVertex(dxf, names, m_line.end, 0.0, false);
  if (separate) WriteDxfSeqend(dxf);
}

void CVelderLine::ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double /*bulge*/) const {
  if (!dxf || !vertex) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), *vertex, 0.0, false);
}

void CVelderLine::ExportDXFVertices(CDXFio* dxf) const {
  if (!dxf) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), m_line.start, 0.0, false);
}
