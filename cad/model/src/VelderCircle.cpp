#include "cadmodel/VelderCircle.h"

#include <cmath>
#include <new>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using namespace velder;

namespace {

constexpr double kPi = 3.1415926535898;
constexpr double kHalfPi = 1.5707963267949;
// A point lies on the circle when its distance differs from the radius by
// less than this.
constexpr double kOnCircle = 0.0001;

}  // namespace

IMPLEMENT_SERIAL(CVelderCircle, CObject, 0)

CVelderCircle::CVelderCircle() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderCircle::CVelderCircle(C3dPoint centre, double diameter)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_dRadius(diameter * 0.5), m_ptCentre(centre) {}

CVelderCircle::CVelderCircle(XML* doc, XMLElement* element, const CAffine* transform)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  const CXmlEntityReader xml(doc, element);
  double width = 0.0;
  int colour = 0;
  xml.Attributes(width, colour);
  xml.Double("X", m_ptCentre.x);
  xml.Double("Y", m_ptCentre.y);
  xml.Double("Z", m_ptCentre.z);
  xml.Double("R", m_dRadius);
  Transform(transform);
  m_fWidth = static_cast<float>(width);
  SetColour(colour);
}

CVelderCircle::CVelderCircle(const CVelderCircle& other)
    : CVelderData(other),
      m_fWidth(other.m_fWidth),
      m_dRadius(other.m_dRadius),
      m_ptCentre(other.m_ptCentre),
      m_pLineType(other.m_pLineType) {}

CVelderCircle::~CVelderCircle() = default;

void CVelderCircle::Serialize(CArchive& ar) {
  SerializeStroke(ar, *this, &m_dRadius, m_fWidth, m_pLineType, m_ptCentre);
}

C3dRect CVelderCircle::BoxSpan() const {
  return C3dRect(C3dPoint(m_ptCentre.x - m_dRadius, m_ptCentre.y - m_dRadius, 0),
                 C3dPoint(m_ptCentre.x + m_dRadius, m_ptCentre.y + m_dRadius, 0));
}

C3dRect CVelderCircle::GetExtent() const {
  C3dRect box = BoxSpan();
  box.InflateRect(m_fWidth / 2);
  return box;
}

void CVelderCircle::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  StoreAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderCircle::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  GiveAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderCircle::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  const double radius = transform ? m_dRadius * std::fabs(transform->GetScale()) : m_dRadius;
  const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, m_fWidth);
  view->DrawCircle(PlaceOnDevice(view, transform, m_ptCentre), radius);
}

CVelderData* CVelderCircle::CreateCopy() const { return new (std::nothrow) CVelderCircle(*this); }

void CVelderCircle::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderCircle::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_ptCentre));
}

int CVelderCircle::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return NearPosition(m_ptCentre, distance, cursor, found);
}

int CVelderCircle::QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const {
  double best = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double a = startAngle + k * kHalfPi;
    const C3dPoint q(m_ptCentre.x + m_dRadius * std::cos(a), m_ptCentre.y + m_dRadius * std::sin(a), 0);
    const double d = q.Distance(cursor);
    if (k == 0 || d < best) {
      best = d;
      found = q;
    }
  }
  return 1;
}

int CVelderCircle::CntrPoint(C3dPoint& found) const {
  found = m_ptCentre;
  return 1;
}

int CVelderCircle::PointOnSpan(const C3dPoint& p) const {
  return std::fabs(m_ptCentre.Distance(p) - m_dRadius) < kOnCircle ? 1 : 0;
}

int CVelderCircle::PointNear(const C3dPoint& p, double* distance) const {
  return PositionNear(std::fabs(m_ptCentre.Distance(p) - m_dRadius), distance);
}

int CVelderCircle::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_ptCentre, kPickCentre}}, p, distance));
  return GetPick();
}

void CVelderCircle::AdjustPoint(C3dPoint& p) const { C3dArc(2, m_dRadius, m_ptCentre).AdjustPoint(p); }

int CVelderCircle::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(PickByFence({{m_ptCentre, kPickCentre}}, fence, inside));
  return GetPick();
}

int CVelderCircle::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_ptCentre, kPickCentre}}, window, whole, BoxSpan()));
  return GetPick();
}

double CVelderCircle::SpanLength() const { return 2 * kPi * m_dRadius; }

void CVelderCircle::Stretch(const C3dPoint& p, int mode) {
  if (!(GetPick() & kPickCentre)) return;
  if (mode & kStretchToPoint) m_ptCentre.SetXYZ(p.x, p.y, p.z);
  else m_ptCentre.Translate(p.x, p.y, p.z);
}

void CVelderCircle::Transform(const CAffine* transform) {
  if (!transform) return;
  m_ptCentre.Transform(*transform);
  m_dRadius = std::fabs(transform->GetScale()) * m_dRadius;
}

void CVelderCircle::SetZLevel(double z) { m_ptCentre.z = z; }

int CVelderCircle::Is3dHuge() const {
  if (std::isnan(m_dRadius) || std::fabs(m_dRadius) >= kFarCoordinate) return 1;
  return m_ptCentre.Is3dHuge() ? 1 : 0;
}

void CVelderCircle::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("CRCL : %9.4f %9.4f rad %9.4f\n", m_ptCentre.x, m_ptCentre.y, m_dRadius);
  file.WriteString(line);
}

void CVelderCircle::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  if (m_fWidth == 0.0f) {
    dxf->WriteCircle(names.layer, names.lineType, names.colour, m_fWidth, m_dRadius, m_ptCentre);
    return;
  }
  // Two half circles, each of bulge 1, closed.
  WriteDxfPolylineHead(dxf, names, m_fWidth, 1, true);
  WriteDxfVertex(dxf, names, C3dPoint(m_ptCentre.x + m_dRadius, m_ptCentre.y, m_ptCentre.z), 1.0, true);
  WriteDxfVertex(dxf, names, C3dPoint(m_ptCentre.x - m_dRadius, m_ptCentre.y, m_ptCentre.z), 1.0, true);
  WriteDxfSeqend(dxf);
}

void CVelderCircle::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/,
                              int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Circle");
  if (!el) return;
  WriteXmlPoint(doc, el, m_ptCentre, "X", "Y", "Z");
  XMLio::NewVariable(doc, el, "R", static_cast<float>(m_dRadius), 0);
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
}
