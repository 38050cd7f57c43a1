// The note: leader, arrowhead and frame around a text part, its archive
// record and its DXF, XML and listing forms.
#include "cadmodel/VelderNote.h"

#include <algorithm>
#include <cmath>

#include "EntityCommon.h"
#include "cadmodel/ArrowExport.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderLayer.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/OutOfMemory.h"
#include "display/C3dView.h"
#include "display/CArrow.h"
#include "quadrel/C3dArc.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using namespace velder;

namespace {

// Flags that never decide the arrowhead.
constexpr int kNotArrowBits = 0x1007;
constexpr double kArrowWidthRatio = 0.4;
// Distance of a point outside a leader piece's widened box.
constexpr double kFarAway = 1e99;

// The arrowhead of a leader from tip towards elbow.
CArrow MakeArrow(const C3dPoint& tip, const C3dPoint& elbow, double size, double lineWidth, int kind,
                 COLORREF colour) {
  return CArrow(tip, size, kArrowWidthRatio * size, tip.Absang(elbow), lineWidth, static_cast<unsigned>(kind),
                colour);
}

// Distance from p to the line of the piece, or far away when p lies
// outside the piece's box widened by limit on every side.
double PieceDistance(const C3dLine& piece, const C3dPoint& p, double limit) {
  C3dRect box = piece.BoxSpan();
  box.InflateRect(limit);
  if (!box.Contains(p)) return kFarAway;
  return std::fabs(piece.Distance(p));
}

// The circle through the frame's corners: its centre (z of zLevel) and the
// two halves from the low corner to the high one and back.
struct FrameCircle {
  C3dPoint low, high, centre;
  double radius;
  FrameCircle(const C3dRect& box, double zLevel)
      : low(box.low), high(box.high), centre(box.Centroid()), radius(0.0) {
    centre.z = zLevel;
    radius = centre.Distance(high);
  }
};

}  // namespace

IMPLEMENT_SERIAL(CVelderNote, CVelderText, 0)

// ---- Construction ------------------------------------------------------------------

CVelderNote::CVelderNote() = default;

CVelderNote::CVelderNote(const C3dPoint& arrow, const C3dPoint& elbow, const C3dPoint& textPoint)
    : CVelderText(textPoint, "", 0, 4), m_ptArrow(arrow), m_ptElbow(elbow), m_ptText(textPoint), m_nFlags(1) {}

CVelderNote::CVelderNote(const CVelderNote& other)
    : CVelderText(other),
      m_ptArrow(other.m_ptArrow),
      m_ptElbow(other.m_ptElbow),
      m_ptText(other.m_ptText),
      m_nFlags(other.m_nFlags),
      m_fLineWidth(other.m_fLineWidth),
      m_fArrowSize(other.m_fArrowSize),
      m_nImportState(other.m_nImportState),
      m_nBlock(0) {}

CVelderNote::~CVelderNote() = default;

CVelderData* CVelderNote::CreateCopy() const {
  CVelderData* copy = nullptr;
  if (!ReportOutOfMemory([&] { copy = new CVelderNote(*this); })) return nullptr;
  return copy;
}

void CVelderNote::SetFrame(double lineWidth, double arrowSize, int flags, CTextStyle* style, CVelderLayer* layer) {
  m_fLineWidth = static_cast<float>(lineWidth);
  m_fArrowSize = static_cast<float>(arrowSize);
  m_nFlags = flags;
  SetTextStyle(style, layer);
  SetAlignment(m_ptText.x >= m_ptElbow.x ? 4 : 6);
}

int CVelderNote::GetArrowKind() const {
  switch (m_nFlags & ~kNotArrowBits) {
    case kNoteArrow1: return 1;
    case kNoteArrow2: return 2;
    case kNoteArrow3: return 3;
    case kNoteArrow4: return 4;
    default: return 0;
  }
}

int CVelderNote::IsVariableNote(CString* out) const {
  const CString& text = GetText();
  const int n = text.GetLength();
  if (n <= 2 || text[0] != '{' || text[n - 1] != '}') return 0;
  if (out) *out = text;
  return 1;
}

// ---- Archive ---------------------------------------------------------------------------

void CVelderNote::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nFlags << m_fLineWidth << m_fArrowSize;
    m_ptArrow.Serialize(ar);
    m_ptElbow.Serialize(ar);
    m_ptText.Serialize(ar);
    CVelderText::Serialize(ar);
    return;
  }
  int32_t flags = 0;
  float width = 0.0f, size = 0.0f;
  C3dPoint arrow, elbow, text;
  ar >> flags >> width >> size;
  arrow.Serialize(ar);
  elbow.Serialize(ar);
  text.Serialize(ar);
  CVelderText::Serialize(ar);
  m_nFlags = flags;
  m_fLineWidth = width;
  m_fArrowSize = size;
  m_ptArrow = arrow;
  m_ptElbow = elbow;
  m_ptText = text;
}

// ---- Drawing ----------------------------------------------------------------------------

void CVelderNote::DrawLeader(C3dView* view, const CAffine* transform, int mode, COLORREF colour,
                             CDXFio* dxf) const {
  const int kind = GetArrowKind();
  const C3dRect frame = CVelderText::BoxSpan();
  if (view) {
    const C3dPoint a = PlaceOnDevice(view, transform, m_ptArrow);
    const C3dPoint e = PlaceOnDevice(view, transform, m_ptElbow);
    const C3dPoint t = PlaceOnDevice(view, transform, m_ptText);
    const double size = m_fArrowSize * (transform ? std::fabs(transform->GetScale()) : 1.0);
    view->MoveTo(a);
    view->LineTo(e);
    view->LineTo(t);
    if (kind) MakeArrow(a, e, size, m_fLineWidth, kind, colour).Draw(view, mode);
    if (m_nFlags & kNoteRectangle) {
      const C3dPoint c1 = PlaceOnDevice(view, transform, frame.BottomLeft());
      view->MoveTo(c1);
      view->LineTo(PlaceOnDevice(view, transform, frame.BottomRight()));
      view->LineTo(PlaceOnDevice(view, transform, frame.TopRight()));
      view->LineTo(PlaceOnDevice(view, transform, frame.TopLeft()));
      view->LineTo(c1);
    }
    if (m_nFlags & kNoteCircle) {
      const FrameCircle circle(frame, m_ptElbow.z);
      const C3dPoint low = PlaceOnDevice(view, transform, circle.low);
      const C3dPoint high = PlaceOnDevice(view, transform, circle.high);
      const C3dPoint centre = PlaceOnDevice(view, transform, circle.centre);
      view->DrawArc(low, centre, high, 1);
      view->DrawArc(high, centre, low, 1);
    }
  }
  if (!dxf) return;
  const DxfNames names(dxf, GetLayer(), nullptr, GetColour());
  dxf->WriteLine(names.layer, names.lineType, names.colour, 0.0, m_ptArrow, m_ptElbow);
  dxf->WriteLine(names.layer, names.lineType, names.colour, 0.0, m_ptElbow, m_ptText);
  if (kind) velder::ExportDXF(MakeArrow(m_ptArrow, m_ptElbow, m_fArrowSize, m_fLineWidth, kind, colour), dxf,
                              GetLayer(), GetColour());
  if (m_nFlags & kNoteRectangle) {
    const C3dPoint c[4] = {frame.BottomLeft(), frame.BottomRight(), frame.TopRight(), frame.TopLeft()};
    for (int i = 0; i < 4; ++i)
      dxf->WriteLine(names.layer, names.lineType, names.colour, 0.0, c[i], c[(i + 1) % 4]);
  }
  if (m_nFlags & kNoteCircle) {
    const FrameCircle circle(frame, m_ptElbow.z);
    dxf->WriteArc(names.layer, names.lineType, names.colour, 0.0, 2, circle.radius, circle.low, circle.centre,
                  circle.high);
    dxf->WriteArc(names.layer, names.lineType, names.colour, 0.0, 2, circle.radius, circle.high, circle.centre,
                  circle.low);
  }
}

void CVelderNote::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  {
    const CEntityPen pen(view, *this, mode, printing, colour, nullptr, m_fLineWidth);
    DrawLeader(view, transform, mode, pen.Colour(), nullptr);
  }
  CVelderText::Draw(view, transform, mode, printing, colour);
}

void CVelderNote::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsLive() || !IsVisible() || IsReadOnly()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_ptArrow));
  CVelderText::DrawGrips(view, transform);
}

// ---- Extent and picking -----------------------------------------------------------------

C3dRect CVelderNote::BoxSpan() const {
  const C3dRect text = CVelderText::BoxSpan();
  C3dRect box = text;
  if (m_nFlags & kNoteCircle) {
    const FrameCircle circle(text, m_ptElbow.z);
    box += C3dArc(1, circle.low, circle.centre, circle.high).BoxSpan();
    box += C3dArc(1, circle.high, circle.centre, circle.low).BoxSpan();
  }
  box += GetArrowSegment().BoxSpan();
  box += GetTextSegment().BoxSpan();
  if (const int kind = GetArrowKind()) {
    C3dRect arrow;
    MakeArrow(m_ptArrow, m_ptElbow, m_fArrowSize, 0.0, kind, 0).GetExtent(arrow);
    box += arrow;
  }
  return box;
}

int CVelderNote::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return NearPosition(m_ptArrow, distance, cursor, found);
}

int CVelderNote::PointNear(const C3dPoint& p, double* distance) const {
  if (!distance) return 0;
  const double d = std::min(PieceDistance(GetArrowSegment(), p, *distance),
                            PieceDistance(GetTextSegment(), p, *distance));
  if (d > *distance) return 0;
  *distance = d;
  return 1;
}

int CVelderNote::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_ptArrow, kPickStart}}, p, distance));
  return GetPick();
}

int CVelderNote::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(FenceAccepts(fence, inside, m_ptArrow) ? kPickAll : 0);
  return GetPick();
}

int CVelderNote::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_ptArrow, kPickStart}}, window, whole, BoxSpan()));
  return GetPick();
}

// ---- Editing -------------------------------------------------------------------------------

void CVelderNote::Stretch(const C3dPoint& p, int mode) {
  if (!(GetPick() & kPickStart)) return;
  C3dPoint offset = p;
  if (mode & kStretchToPoint)
    offset = C3dPoint(p.x - m_ptArrow.x, p.y - m_ptArrow.y, p.z - m_ptArrow.z);
  for (C3dPoint* q : {&m_ptArrow, &m_ptElbow, &m_ptText}) q->Translate(offset.x, offset.y, offset.z);
  SetPick(kPickStart);
  CVelderText::Stretch(offset, 0);
}

void CVelderNote::Transform(const CAffine* transform) {
  if (!transform) return;
  for (C3dPoint* q : {&m_ptArrow, &m_ptElbow, &m_ptText}) transform->TransformPoint(*q);
  CVelderText::Transform(transform);
}

void CVelderNote::SetZLevel(double z) {
  m_ptArrow.z = z;
  m_ptElbow.z = z;
  m_ptText.z = z;
}

int CVelderNote::Is3dHuge() const {
  return m_ptArrow.Is3dHuge() || m_ptElbow.Is3dHuge() || m_ptText.Is3dHuge() || CVelderText::Is3dHuge() ? 1 : 0;
}

// ---- Outside forms ----------------------------------------------------------------------------

void CVelderNote::ExportDXFBlock(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  m_nBlock = ++dxf->m_nNoteCounter;
  const double s = dxf->m_dScale;
  CString name;
  name.Format("_Note_%d", m_nBlock);
  dxf->WriteGroupString(0, "BLOCK");
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()));
  dxf->WriteGroupString(2, name);
  dxf->WriteGroupInt(70, 0);
  dxf->WriteGroupDouble(10, m_ptArrow.x * s);
  dxf->WriteGroupDouble(20, m_ptArrow.y * s);
  dxf->WriteGroupDouble(30, m_ptArrow.z * s);
  DrawLeader(nullptr, nullptr, 0, 0, dxf);
  CVelderText::ExportDXF(dxf);
  dxf->WriteGroupString(0, "ENDBLK");
}

void CVelderNote::ExportDXF(CDXFio* dxf) const {
  // Without a block of this export there is nothing to insert.
  if (!dxf || !IsLive() || m_nBlock <= 0) return;
  const double s = dxf->m_dScale;
  CString name;
  name.Format("_Note_%d", m_nBlock);
  dxf->WriteGroupString(0, "INSERT");
  dxf->WriteGroupString(2, name);
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()));
  const int colour = DxfColourNumber(GetColour());
  if (colour >= 0) dxf->WriteGroupInt(62, colour);
  dxf->WriteGroupDouble(10, m_ptArrow.x * s);
  dxf->WriteGroupDouble(20, m_ptArrow.y * s);
  dxf->WriteGroupDouble(30, m_ptArrow.z * s);
}

void CVelderNote::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Note");
  if (!el) return;
  WriteXmlPoint(doc, el, m_ptArrow, "X0", "Y0", "Z0");
  WriteXmlPoint(doc, el, m_ptElbow, "X1", "Y1", "Z1");
  WriteXmlPoint(doc, el, m_ptText, "X2", "Y2", "Z2");
  XMLio::NewVariable(doc, el, "TYPE", GetStyle() ? GetStyle()->GetName().c_str() : "Unknown", 0);
  XMLio::NewVariable(doc, el, "TEXTANG", static_cast<float>(GetAngleTenths()), 0);
  XMLio::NewVariable(doc, el, "HEIGHT", static_cast<float>(GetHeight()), 0);
  XMLio::NewVariable(doc, el, "SCALE", static_cast<float>(GetWidthFactor()), 0);
  XMLio::NewVariable(doc, el, "JUSTIFY", GetPacked(), 0);
  if (!withAttributes) return;
  XMLio::NewVariable(doc, el, "WIDTH", m_fLineWidth, 0);
  XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
  if (GetLayer()) XMLio::NewVariable(doc, el, "LAYER", GetLayer()->GetName().c_str(), 0);
}

void CVelderNote::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line;
  line.Format("%sNOTE : @ %9.4f %9.4f\n", ListingIndent(indent).c_str(), m_ptArrow.x, m_ptArrow.y);
  file.WriteString(line);
  CVelderText::ExportAscii(file, indent + 4);
}
