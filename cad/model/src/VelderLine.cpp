#include "cadmodel/VelderLine.h"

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

IMPLEMENT_SERIAL(CVelderLine, CObject, 0)

CVelderLine::CVelderLine() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderLine::CVelderLine(const C3dPoint& start, const C3dPoint& end)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_start(start), m_end(end) {}

CVelderLine::CVelderLine(const C3dLine& line)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_start(line.start), m_end(line.end) {}

CVelderLine::CVelderLine(const C3dPoint& p, double angle) : CVelderLine(C3dLine(p, angle)) {}

CVelderLine::CVelderLine(const C3dPoint& p, double angle, double length, int flag)
    : CVelderLine(C3dLine(p, angle, length, flag)) {}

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
  m_start = start;
  m_end = end;
  m_fWidth = static_cast<float>(width);
  SetColour(colour);
  Transform(transform);
}

CVelderLine::CVelderLine(const CVelderLine& other)
    : CVelderData(other),
      m_fWidth(other.m_fWidth),
      m_start(other.m_start),
      m_end(other.m_end), m_pLineType(other.m_pLineType) {}

CVelderLine& CVelderLine::operator=(const CVelderLine& other) {
  if (this == &other) return *this;
  m_start = other.m_start;
  m_end = other.m_end;
  m_fWidth = other.m_fWidth;
  m_pLineType = other.m_pLineType;
  AssignBaseFields(*this, other);
  return *this;
}

CVelderLine::~CVelderLine() = default;

void CVelderLine::Serialize(CArchive& ar) {
  C3dLine line = Ends();
  SerializeStroke(ar, *this, nullptr, m_fWidth, m_pLineType, line);
  if (ar.IsLoading()) SetEnds(line);
}

C3dRect CVelderLine::GetExtent() const {
  C3dRect box = BoxSpan();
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
  view->DrawLine(PlaceOnDevice(view, transform, Start()), PlaceOnDevice(view, transform, End()));
}

C3dRect CVelderLine::BoxSpan() const { return C3dRect(Start(), End()); }

CVelderData* CVelderLine::CreateCopy() const { return new (std::nothrow) CVelderLine(*this); }

void CVelderLine::Reverse() { std::swap(m_start, m_end); }

void CVelderLine::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderLine::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const {
  if (!view || !IsShown(0)) return;
  if (mode != kDrawInvalidate) Draw(view, transform, mode, 0, -1);
  else InvalidateExtent(view);
  C3dPoint from = PlaceOnDevice(view, transform, Start());
  C3dPoint tip = PlaceOnDevice(view, transform, End());
  if (reverse) std::swap(from, tip);
  DrawDirectionArrow(view, *this, tip, tip.Absang(from), SpanLength(), m_fWidth, force, mode);
}

void CVelderLine::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, Start()));
  view->DrawGrip(PlaceOnDevice(view, transform, End()));
}

void CVelderLine::AnimatePath(IPathAnimator& animator) const {
  if (!IsVisible() || animator.IsStopped()) return;
  C3dPoint start = Start(), end = End();
  animator.SetPoint(start);
  animator.SetPoint(end);
  AnimateApproach(animator, start);
  animator.LineTo(AtDepth(animator, end));
}

int CVelderLine::NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return Ends().NearPoint(distance, cursor, found, 1);
}

int CVelderLine::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return Ends().NearPoint(distance, cursor, found, 1);
}

int CVelderLine::MidPoint(C3dPoint& found) const {
  found = Ends().MidPoint();
  return 1;
}

C3dPoint CVelderLine::PointAt(double fraction) const { return Ends().PointAt(fraction); }

double CVelderLine::TangentAt(double fraction) const { return GetLine().TangentAt(fraction); }

int CVelderLine::PointOnSpan(const C3dPoint& p) const { return GetLine().PointOnLine(p) ? 1 : 0; }

int CVelderLine::IsEndPoint(const C3dPoint& p) const {
  return Start().Distance(p) < kEndPointTolerance || End().Distance(p) < kEndPointTolerance ? 1 : 0;
}

int CVelderLine::PointNear(const C3dPoint& p, double* distance) const {
  return distance ? Ends().PointNearLine(p, *distance) : 0;
}

int CVelderLine::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{Start(), kPickStart}, {End(), kPickEnd}}, p, distance));
  return GetPick();
}

void CVelderLine::AdjustPoint(C3dPoint& p) const { Ends().AdjustPoint(p); }

double CVelderLine::LengthTo(const C3dPoint& p) const { return Start().Distance(p); }

int CVelderLine::TrimAt(C3dPoint* cut, C3dPoint* side, int keep) {
  if (!cut || !side) return 0;
  C3dLine line = Ends();
  const int clipped = line.Clip(*cut, *side, keep);
  SetEnds(line);
  return clipped;
}

void CVelderLine::SetStartPoint(const C3dPoint& p) { m_start = p; }

void CVelderLine::SetEndPoint(const C3dPoint& p) { m_end = p; }

double CVelderLine::GetStartAngle() const { return GetLine().GetStartAngle(); }

double CVelderLine::GetEndAngle() const { return GetLine().GetEndAngle(); }

int CVelderLine::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(PickByFence({{Start(), kPickStart}, {End(), kPickEnd}}, fence, inside));
  return GetPick();
}

int CVelderLine::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{Start(), kPickStart}, {End(), kPickEnd}}, window, whole, BoxSpan()));
  return GetPick();
}

double CVelderLine::SpanLength() const { return Start().Distance(End()); }

void CVelderLine::Stretch(const C3dPoint& p, int mode) {
  if (mode & kStretchWhole) SetPick(static_cast<WORD>(GetPick() | kPickAll));
  auto move = [&](PackedPoint& q) {
    if (mode & kStretchToPoint) q.SetXYZ(p.x, p.y, p.z);
    else q.Translate(p.x, p.y, p.z);
  };
  if (GetPick() & kPickStart) move(m_start);
  if (GetPick() & kPickEnd) move(m_end);
}

void CVelderLine::Transform(const CAffine* transform) {
  if (!transform) return;
  m_start.Transform(*transform);
  m_end.Transform(*transform);
}

void CVelderLine::SetZLevel(double z) {
  m_start.z = z;
  m_end.z = z;
}

int CVelderLine::IsDuplicate(const CVelderData* other, double tolerance) const {
  if (!other || other->Identify() != Identify()) return 0;
  const C3dPoint os = other->GetStartPoint(), oe = other->GetEndPoint();
  const C3dPoint start = Start(), end = End();
  const bool same = start.Distance(os) < tolerance && end.Distance(oe) < tolerance;
  const bool reversed = start.Distance(oe) < tolerance && end.Distance(os) < tolerance;
  return same || reversed ? 1 : 0;
}

void CVelderLine::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive()) return;
  WriteContourMoveTo(file, Start(), scale, first);
  CString line;
  line.Format("  LineTo %d, %d ;\n", ContourCoordinate(m_end.x, scale), ContourCoordinate(m_end.y, scale));
  file.WriteString(line);
  if (first) *first = 0;
}

void CVelderLine::AddSpansTo(CGeometry& geometry) const { geometry.AddTail(new C3dLine(GetLine())); }

void CVelderLine::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("LINE : %9.4f %9.4f to %9.4f %9.4f\n", m_start.x, m_start.y, m_end.x, m_end.y);
  file.WriteString(line);
}

void CVelderLine::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  if (m_fWidth != 0.0f) {
    ExportDXFPolyline(dxf, 1);
    return;
  }
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  dxf->WriteLine(names.layer, names.lineType, names.colour, m_fWidth, Start(), End());
}

void CVelderLine::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Line");
  if (!el) return;
  WriteXmlPoint(doc, el, Start(), "XS", "YS", "ZS");
  WriteXmlPoint(doc, el, End(), "XE", "YE", "ZE");
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
}

void CVelderLine::ExportDXFPolyline(CDXFio* dxf, int separate) const {
  if (!dxf || !IsLive()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  if (separate) {
    WriteDxfPolylineHead(dxf, names, m_fWidth, -1, false);
    WriteDxfVertex(dxf, names, Start(), 0.0, false);
  }
  WriteDxfVertex(dxf, names, End(), 0.0, false);
  if (separate) WriteDxfSeqend(dxf);
}

void CVelderLine::ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double /*bulge*/) const {
  if (!dxf || !vertex) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), *vertex, 0.0, false);
}

void CVelderLine::ExportDXFVertices(CDXFio* dxf) const {
  if (!dxf) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), Start(), 0.0, false);
}
