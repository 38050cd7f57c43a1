/*
 * Implements a point entity: one position with a size and a kind number that picks the symbol
 * drawn for it. Draw works out half the symbol's size, sets pen and brush and hands over to
 * DrawShape, while DrawMarker repaints the kLed kind in alternating colours. The two share
 * m_nBlink, which Draw resets and DrawMarker flips. The select methods store a pick that Stretch
 * reads, so a select has to come first.
 */
#include "cadmodel/VelderPoint.h"

#include <cmath>
#include <new>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderLayer.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "display/C3dView.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using namespace velder;

namespace {

// Size of a point read from XML without one.
constexpr double kDefaultXmlSize = 6.35;

// Tells Draw which kinds need a brush. A new kind that DrawShape fills has to be entered here too,
// or it is painted with whatever brush the view holds.
bool IsFilled(int kind) {
  return kind == CVelderPoint::kDisk || kind == CVelderPoint::kGrip || kind == CVelderPoint::kQuartered ||
         kind == CVelderPoint::kDiamond || kind == CVelderPoint::kLed;
}

// True for 16, 32, 48, 64, 80 and 96; the lower bound keeps out 0, which also divides evenly.
bool IsRingKind(int kind) { return kind >= 16 && kind <= 96 && kind % 16 == 0; }

void DrawCrossAt(C3dView* view, const C3dPoint& p, double h) {
  view->DrawLine(C3dPoint(p.x - h, p.y, p.z), C3dPoint(p.x + h, p.y, p.z));
  view->DrawLine(C3dPoint(p.x, p.y - h, p.z), C3dPoint(p.x, p.y + h, p.z));
}

void DrawDisk(C3dView* view, const C3dPoint& p, double r) {
  view->BeginFill();
  view->DrawCircle(p, r);
  view->EndFill();
  view->FillPath();
}

}  // namespace

IMPLEMENT_SERIAL(CVelderPoint, CObject, 0)

CVelderPoint::CVelderPoint() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderPoint::CVelderPoint(C3dPoint position)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_ptPosition(position) {}

CVelderPoint::CVelderPoint(XML* doc, XMLElement* element, const CAffine* transform)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  const CXmlEntityReader xml(doc, element);
  double size = kDefaultXmlSize;
  int kind = kCross, colour = 0;
  xml.Double("SIZE", size);
  xml.Int("STYLE", kind);
  xml.Int("COLOR", colour);
  xml.Double("X", m_ptPosition.x);
  xml.Double("Y", m_ptPosition.y);
  xml.Double("Z", m_ptPosition.z);
  m_fSize = static_cast<float>(size);
  m_nKind = kind;
  SetColour(colour);
  // Comes last, as it moves the position just read. The size isn't scaled, and a null transform
  // leaves the point where the element put it.
  Transform(transform);
}

CVelderPoint::CVelderPoint(const CVelderPoint& other)
    : CVelderData(other), m_fSize(other.m_fSize), m_ptPosition(other.m_ptPosition), m_nKind(other.m_nKind) {}

CVelderPoint::~CVelderPoint() = default;

void CVelderPoint::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_fSize << static_cast<int32_t>(m_nKind);
    m_ptPosition.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  // Everything is read in the order of the storing branch and assigned after the base class has
  // loaded, so a throw on the way leaves size, kind and position as they were.
  float size = 0.0f;
  int32_t kind = 0;
  C3dPoint position;
  ar >> size >> kind;
  position.Serialize(ar);
  CVelderData::Serialize(ar);
  m_fSize = size;
  m_nKind = kind;
  m_ptPosition = position;
  m_nBlink = 1;
}

// A box without size. GetExtent widens it, while SelectByWindow uses it bare, so the symbol's size
// doesn't count there.
C3dRect CVelderPoint::BoxSpan() const { return C3dRect(m_ptPosition, m_ptPosition); }

C3dRect CVelderPoint::GetExtent() const {
  C3dRect box = BoxSpan();
  box.InflateRect(m_fSize / 2);
  return box;
}

// The general width serves as the symbol's size. A point has no line type: it is ignored here, and
// GetAttributes hands back null.
void CVelderPoint::SetAttributes(double width, CLineType* /*lineType*/, CVelderLayer* layer, int colour) {
  m_fSize = static_cast<float>(width);
  SetLayer(layer);
  SetColour(colour);
}

void CVelderPoint::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = m_fSize;
  lineType = nullptr;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderPoint::DrawShape(C3dView* view, const C3dPoint& p, double h) const {
  switch (m_nKind) {
    case kCross: DrawCrossAt(view, p, h); break;
    case kDisk:
    case kLed: DrawDisk(view, p, h); break;
    case kGrip: view->DrawGrip(p, static_cast<int>(m_fSize)); break;
    // One closed path covers two opposite quarters: left to right, along the arc to top, down to
    // bottom and along the arc back to left. The circle is the outline and not part of the path,
    // so it follows FillPath.
    case kQuartered: {
      const C3dPoint left(p.x - h, p.y, p.z), right(p.x + h, p.y, p.z);
      const C3dPoint top(p.x, p.y + h, p.z), bottom(p.x, p.y - h, p.z);
      view->BeginFill();
      view->DrawLine(left, right);
      view->DrawArc(right, p, top, 2);
      view->DrawLine(top, bottom);
      view->DrawArc(bottom, p, left, 1);
      view->EndFill();
      view->FillPath();
      view->DrawCircle(p, h);
      break;
    }
    // The size counts in pixels here, so h with the transform's scale in it isn't used: size 7
    // gives int(3.5) = 3 pixels as the radius.
    case kPixelCircle: view->DrawCircle(p, view->PixelsToWorld(static_cast<int>(m_fSize / 2))); break;
    case kDiamond: {
      const C3dPoint right(p.x + h, p.y, p.z), bottom(p.x, p.y - h, p.z);
      const C3dPoint left(p.x - h, p.y, p.z), top(p.x, p.y + h, p.z);
      view->BeginFill();
      view->DrawLine(right, bottom);
      view->DrawLine(bottom, left);
      view->DrawLine(left, top);
      view->DrawLine(top, right);
      view->EndFill();
      view->FillPath();
      break;
    }
    case kDiagonalCross:
      view->DrawLine(C3dPoint(p.x - h, p.y - h, p.z), C3dPoint(p.x + h, p.y + h, p.z));
      view->DrawLine(C3dPoint(p.x - h, p.y + h, p.z), C3dPoint(p.x + h, p.y - h, p.z));
      break;
    // Kinds without a case of their own end here: a ring kind becomes a plain circle of radius h,
    // other values a cross with a circle of half that radius.
    default:
      if (IsRingKind(m_nKind)) {
        view->DrawCircle(p, h);
        break;
      }
      view->DrawCircle(p, h / 2);
      DrawCrossAt(view, p, h);
      break;
  }
}

void CVelderPoint::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  // A normal repaint restarts the blink cycle; XOR and highlight passes leave it alone.
  if ((m_nKind == kDisk || m_nKind == kLed) && mode != kDrawXor && mode != kDrawHighlight) m_nBlink = 1;
  // Half the size, scaled: size 6 under a scale of -2 gives 3 * 2 = 6. fabs keeps a negative scale
  // from turning the radius negative.
  const double h = m_fSize / 2 * (transform ? std::fabs(transform->GetScale()) : 1.0);
  const CEntityPen pen(view, *this, mode, printing, colour, nullptr, 0.0);
  CBrush* previousBrush = IsFilled(m_nKind) ? view->SetBrush(pen.Colour()) : nullptr;
  DrawShape(view, PlaceOnDevice(view, transform, m_ptPosition), h);
  if (previousBrush) view->SelectBrush(previousBrush);
}

// Serves live kLed points alone and flips m_nBlink each time it draws. After a repaint has set it
// to 1, the first call paints the given colour and leaves 0, the second paints the point's
// effective colour and leaves 1.
void CVelderPoint::DrawMarker(C3dView* view, const CAffine* transform, COLORREF colour, int /*unused*/) {
  if (!view || m_nKind != kLed || !IsLive()) return;
  if (m_nBlink == 0) colour = GetEffectiveColour(-1, 0);
  m_nBlink = m_nBlink ? 0 : 1;
  const double r = m_fSize / 2 * (transform ? std::fabs(transform->GetScale()) : 1.0);
  const int previousRop = view->SetROP2(R2_COPYPEN);
  CPen* previousPen = view->SetLinePen(nullptr, 0.0, colour);
  CBrush* previousBrush = view->SetBrush(colour);
  DrawDisk(view, PlaceOnDevice(view, transform, m_ptPosition), r);
  view->SelectBrush(previousBrush);
  view->SelectPen(previousPen);
  view->SetROP2(previousRop);
}

CVelderData* CVelderPoint::CreateCopy() const { return new (std::nothrow) CVelderPoint(*this); }

void CVelderPoint::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderPoint::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_ptPosition));
}

int CVelderPoint::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return NearPosition(m_ptPosition, distance, cursor, found);
}

int CVelderPoint::PointNear(const C3dPoint& p, double* distance) const {
  return PositionNear(m_ptPosition.Distance(p), distance);
}

int CVelderPoint::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_ptPosition, kPickStart}}, p, distance));
  return GetPick();
}

int CVelderPoint::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(FenceAccepts(fence, inside, m_ptPosition) ? kPickAll : 0);
  return GetPick();
}

int CVelderPoint::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_ptPosition, kPickStart}}, window, whole, BoxSpan()));
  return GetPick();
}

// Moves the point only if kPickStart is set in its pick. With kStretchToPoint p is the new
// position, otherwise an offset: from (1, 2, 0), p = (5, 5, 0) leads to (5, 5, 0) or (6, 7, 0).
void CVelderPoint::Stretch(const C3dPoint& p, int mode) {
  if (!(GetPick() & kPickStart)) return;
  if (mode & kStretchToPoint) m_ptPosition.SetXYZ(p.x, p.y, p.z);
  else m_ptPosition.Translate(p.x, p.y, p.z);
}

void CVelderPoint::Transform(const CAffine* transform) {
  if (transform) m_ptPosition.Transform(*transform);
}

void CVelderPoint::SetZLevel(double z) { m_ptPosition.z = z; }

void CVelderPoint::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("POINT: %9.4f %9.4f\n", m_ptPosition.x, m_ptPosition.y);
  file.WriteString(line);
}

void CVelderPoint::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  const int colour = DxfColourNumber(GetColour());
  dxf->WriteGroupString(0, "POINT");
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()));
  // DXF takes an entity without group 62 as coloured by its layer, so a negative number is left
  // out.
  if (colour >= 0) dxf->WriteGroupInt(62, colour);
  dxf->WriteGroupDouble(10, m_ptPosition.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, m_ptPosition.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, m_ptPosition.z * dxf->m_dScale);
}

void CVelderPoint::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Point");
  if (!el) return;
  WriteXmlPoint(doc, el, m_ptPosition, "X", "Y", "Z");
  XMLio::NewVariable(doc, el, "SIZE", m_fSize, 0);
  XMLio::NewVariable(doc, el, "STYLE", m_nKind, 0);
  if (!withAttributes) return;
  XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
  // The point names its layer whatever it is; an entity on no layer names
  // none.
  XMLio::NewVariable(doc, el, "LAYER", GetLayer() ? GetLayer()->GetName().GetString() : "", 0);
}

void CVelderPoint::SetPointData(double size, int kind, CVelderLayer* layer, int colour) {
  m_fSize = static_cast<float>(size);
  m_nKind = kind;
  SetLayer(layer);
  SetColour(colour);
  m_nBlink = 1;
}

void CVelderPoint::GetPointData(double& size, int& kind, CVelderLayer*& layer, int& colour) const {
  size = m_fSize;
  kind = m_nKind;
  layer = GetLayer();
  colour = GetColour();
}
