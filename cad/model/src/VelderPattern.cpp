#include "cadmodel/VelderPattern.h"

#include <cmath>
#include <new>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "display/C3dView.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using namespace velder;

IMPLEMENT_SERIAL(CVelderPattern, CObject, 0)

namespace {

constexpr DWORD kOptShowDatum = 512;

// A point entity at p with the pattern's marker and attributes.
CVelderPoint Marker(const C3dPoint& p, double size, int kind, CVelderLayer* layer, int colour) {
  CVelderPoint marker(p);
  marker.SetPointData(size, kind, layer, colour);
  return marker;
}

const char* CycleName(int kind) {
  switch (kind) {
    case 16: return "DRILL";
    case 32: return "REAM";
    case 48: return "TAP";
    case 64: return "BORE";
    case 80: return "PECKDRILL";
    case 96: return "DEEPDRILL";
    default: return nullptr;
  }
}

}  // namespace

CVelderPattern::CVelderPattern() = default;

CVelderPattern::CVelderPattern(const C3dPoint& reference)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_ptRef(reference) {}

CVelderPattern::CVelderPattern(XML* doc, XMLElement* element, const CAffine* transform)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_fSize(5.08f), m_nKind(4), m_name("Not Named in XML file") {
  const CXmlEntityReader xml(doc, element);
  xml.String("NAME", m_name);
  xml.Double("ZSURF", m_dSurfaceZ);
  xml.Double("DEPTH", m_dDepth);
  int colour = -1;
  if (xml.Int("COLOR", colour)) SetColour(colour);
  Transform(transform);
}

CVelderPattern::CVelderPattern(const CVelderPattern& other)
    : CVelderData(other),
      m_ptRef(other.m_ptRef),
      m_fSize(other.m_fSize),
      m_nKind(other.m_nKind),
      m_nOption(other.m_nOption),
      m_nGroup(other.m_nGroup),
      m_dSurfaceZ(other.m_dSurfaceZ),
      m_dDepth(other.m_dDepth),
      m_name(other.m_name) {
  AddPointsOf(other);
}

CVelderPattern::~CVelderPattern() { DeleteAllPoints(); }

void CVelderPattern::DeleteAllPoints() {
  while (!m_points.IsEmpty()) delete m_points.RemoveHead();
}

// ---- Class operations -------------------------------------------------------------

void CVelderPattern::SetPointData(double size, int kind, CVelderLayer* layer, int colour) {
  m_fSize = static_cast<float>(size);
  m_nKind = kind;
  CVelderData::SetLayer(layer);
  SetColour(colour);
}

void CVelderPattern::GetPointData(double& size, int& kind, CVelderLayer*& layer, int& colour) const {
  size = m_fSize;
  kind = m_nKind;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderPattern::AddPointsOf(const CVelderPattern& other) {
  for (C3dPoint* p : other.m_points) AddPoint(*p);
}

void CVelderPattern::AddPoint(const C3dPoint& p) {
  C3dPoint* copy = new (std::nothrow) C3dPoint(p);
  if (!copy) return;
  try {
    m_points.AddTail(copy);
  } catch (const std::bad_alloc&) {
    delete copy;
  }
}

void CVelderPattern::RemoveLastPoint() {
  if (!m_points.IsEmpty()) delete m_points.RemoveTail();
}

C3dPoint* CVelderPattern::GetPointAt(int n) const {
  if (n < 1 || n > GetPointCount()) return nullptr;
  POSITION pos = m_points.GetHeadPosition();
  C3dPoint* p = nullptr;
  for (int i = 0; i < n; ++i) p = m_points.GetNext(pos);
  return p;
}

bool CVelderPattern::ContainsPoint(const C3dPoint& p) const {
  for (C3dPoint* q : m_points)
    if (*q == p) return true;
  return false;
}

void CVelderPattern::SortNearest(const C3dPoint& start) {
  CTypedPtrList<CObList, C3dPoint*> ordered;
  C3dPoint current = start;
  while (!m_points.IsEmpty()) {
    POSITION nearest = nullptr;
    double best = 1e32;
    for (POSITION pos = m_points.GetHeadPosition(); pos;) {
      const POSITION at = pos;
      const double d = m_points.GetNext(pos)->Distance(current);
      if (d < best) {
        best = d;
        nearest = at;
      }
    }
    if (!nearest) nearest = m_points.GetHeadPosition();
    C3dPoint* p = m_points.GetAt(nearest);
    m_points.RemoveAt(nearest);
    ordered.AddTail(p);
    current = *p;
  }
  while (!ordered.IsEmpty()) m_points.AddTail(ordered.RemoveHead());
}

// ---- Archive ----------------------------------------------------------------------

void CVelderPattern::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<double>(m_fSize);
    ar << static_cast<uint32_t>((static_cast<uint32_t>(m_nKind) & 0xFFFFu) |
                                ((static_cast<uint32_t>(m_nGroup) & 0xFFu) << 16) |
                                ((static_cast<uint32_t>(m_nOption) & 0xFFu) << 24));
    ar << m_dSurfaceZ << m_dDepth << m_name;
    m_ptRef.Serialize(ar);
    m_points.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  double size = 0, surface = 0, depth = 0;
  uint32_t packed = 0;
  CString name;
  C3dPoint reference;
  CTypedPtrList<CObList, C3dPoint*> points;
  try {
    ar >> size >> packed >> surface >> depth >> name;
    reference.Serialize(ar);
    points.Serialize(ar);
    CVelderData::Serialize(ar);
  } catch (...) {
    while (!points.IsEmpty()) delete points.RemoveHead();
    throw;
  }
  DeleteAllPoints();
  m_fSize = static_cast<float>(size);
  m_nKind = static_cast<int>(packed & 0xFFFFu);
  m_nGroup = static_cast<int>((packed >> 16) & 0xFFu);
  m_nOption = static_cast<int>(packed >> 24);
  m_dSurfaceZ = surface;
  m_dDepth = depth;
  m_name = name;
  m_ptRef = reference;
  while (!points.IsEmpty()) m_points.AddTail(points.RemoveHead());
}

// ---- Entity interface -------------------------------------------------------------

C3dRect CVelderPattern::GetExtent() const {
  C3dRect box = BoxSpan();
  if (!box.IsInvalid()) box.InflateRect(m_fSize / 2);
  return box;
}

void CVelderPattern::SetAttributes(double width, CLineType* /*lineType*/, CVelderLayer* layer, int colour) {
  m_fSize = static_cast<float>(width);
  CVelderData::SetLayer(layer);
  SetColour(colour);
}

void CVelderPattern::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = m_fSize;
  lineType = nullptr;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderPattern::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  const COLORREF chosen = ModeColour(view, *this, mode, printing, colour);
  const bool pointKind = m_nKind == 0 || m_nKind == 1 || m_nKind == 2 || m_nKind == 4;
  if (pointKind && VelderSettings().GetOption(kOptShowDatum))
    Marker(m_ptRef, 3.0, 3, GetLayer(), colour).Draw(view, transform, mode, printing, -1);
  for (C3dPoint* p : m_points)
    Marker(*p, m_fSize, m_nKind, GetLayer(), static_cast<int>(chosen)).Draw(view, transform, mode, printing, -1);
}

C3dRect CVelderPattern::BoxSpan() const {
  C3dRect box;
  box.Invalidate();
  for (C3dPoint* p : m_points) box += *p;
  return box;
}

CVelderData* CVelderPattern::CreateCopy() const {
  try {
    return new CVelderPattern(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CVelderPattern::InvalidateExtent(C3dView* view) const {
  const auto square = [&](const C3dPoint& p) {
    C3dRect box(p, p);
    box.InflateRect(m_fSize / 2);
    InvalidateBox(view, box);
  };
  square(m_ptRef);
  for (C3dPoint* p : m_points) square(*p);
}

void CVelderPattern::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  for (C3dPoint* p : m_points) view->DrawGrip(PlaceOnDevice(view, transform, *p));
}

int CVelderPattern::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  int near = 0;
  for (C3dPoint* p : m_points)
    if (NearPosition(*p, distance, cursor, found)) near = 1;
  return near;
}

int CVelderPattern::PointNear(const C3dPoint& p, double* distance) const {
  if (!distance) return 0;
  const double r = m_nKind < 16 ? 0.0 : m_fSize / 2.0;
  for (C3dPoint* q : m_points) {
    const double gap = std::fabs(q->Distance(p) - r);
    if (gap <= *distance) {
      *distance = gap;
      return 1;
    }
  }
  return 0;
}

int CVelderPattern::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(m_ptRef.Distance(p) < distance ? kPickReference : 0);
  return GetPick();
}

C3dPoint CVelderPattern::GetStartPoint() const { return m_points.IsEmpty() ? m_ptRef : *m_points.GetHead(); }

C3dPoint CVelderPattern::GetEndPoint() const { return m_points.IsEmpty() ? m_ptRef : *m_points.GetTail(); }

int CVelderPattern::SelectByFence(CClipPolygon* fence, int inside) {
  if (!m_points.IsEmpty()) SetPick(FenceAccepts(fence, inside, *m_points.GetHead()) ? kPickAll : 0);
  return GetPick();
}

int CVelderPattern::SelectByWindow(C3dRect* window, int /*whole*/) {
  SetPick(window && window->Contains(BoxSpan()) ? kPickAll : 0);
  return GetPick();
}

void CVelderPattern::Stretch(const C3dPoint& p, int mode) {
  if (mode & kStretchWhole) SetPick(kPickAll);
  const auto move = [&](C3dPoint& q) {
    if (mode & kStretchToPoint) q.SetXYZ(p.x, p.y, p.z);
    else q.Translate(p.x, p.y, p.z);
  };
  if (GetPick() & kPickReference) move(m_ptRef);
  if (GetPick() & kPickAll)
    for (C3dPoint* q : m_points) move(*q);
}

void CVelderPattern::Transform(const CAffine* transform) {
  if (!transform) return;
  transform->TransformPoint(m_ptRef);
  for (C3dPoint* p : m_points) transform->TransformPoint(*p);
}

void CVelderPattern::SetZLevel(double z) {
  m_ptRef.z = z;
  for (C3dPoint* p : m_points) p->z = z;
}

// ---- Outside forms ----------------------------------------------------------------

void CVelderPattern::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = indent >= 1 ? ListingIndent(indent) : CString();
  if (m_nKind >= 0 && m_nKind <= 3) {
    line.AppendFormat("PATTERN: %s @ %9.4f %9.4f\n", m_name.GetString(), m_ptRef.x, m_ptRef.y);
  } else if (m_nKind == 4) {
    line.AppendFormat("NCPOINT: %s @ %9.4f %9.4f\n", m_name.GetString(), m_ptRef.x, m_ptRef.y);
  } else if (const char* cycle = CycleName(m_nKind)) {
    // The R-plane is the work surface plus the reference point's z taken
    // as a float.
    const double rPlane = m_dSurfaceZ + static_cast<float>(m_ptRef.z);
    line.AppendFormat("%s: %s Tool # %d, Diameter = %9.4f, Rplane = %9.4f, Zdepth = %9.4f\n", cycle,
                      m_name.GetString(), m_nGroup, static_cast<double>(m_fSize), rPlane, m_dSurfaceZ - m_dDepth);
    line += ListingIndent(indent);
    line.AppendFormat("Datum: @ %9.4f %9.4f\n", m_ptRef.x, m_ptRef.y);
  } else {
    line.Empty();
  }
  file.WriteString(line);
  for (C3dPoint* p : m_points) {
    CString point = ListingIndent(indent + 2);
    point.AppendFormat("POINT: %9.4f %9.4f\n", p->x, p->y);
    file.WriteString(point);
  }
}

void CVelderPattern::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  for (C3dPoint* p : m_points) Marker(*p, m_fSize, m_nKind, GetLayer(), GetColour()).ExportDXF(dxf);
}

void CVelderPattern::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Pattern");
  if (!el) return;
  XMLio::NewVariable(doc, el, "NAME", m_name.GetString(), 0);
  XMLio::NewVariable(doc, el, "ZSURF", static_cast<float>(m_dSurfaceZ), 0);
  XMLio::NewVariable(doc, el, "DEPTH", static_cast<float>(m_dDepth), 0);
  if (withAttributes) {
    XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
    if (GetLayer()) XMLio::NewVariable(doc, el, "LAYER", GetLayer()->GetName().GetString(), 0);
  }
  for (C3dPoint* p : m_points)
    if (XMLElement* point = NewEntityElement(doc, el, "Point")) WriteXmlPoint(doc, point, *p, "X", "Y", "Z");
}
