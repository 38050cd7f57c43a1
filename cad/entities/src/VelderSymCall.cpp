/*
 * Draws, measures, picks and writes inserts of a symbol definition. GetPlacement turns position,
 * angle in degrees, scale and mirror into one transform, which is combined with that of an
 * enclosing symbol and handed to the definition; the inserts nested in it do the same in turn. An
 * insert only points at its definition and does not delete it. Picking goes by the insertion
 * point, except that a whole-window selection uses the box. The extended insert also owns
 * attributes, which lie in the definition's co-ordinates and go through the same transform.
 */
#include "cadentities/VelderSymCall.h"

#include <new>

#include "cadentities/VelderSymbol.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "display/C3dView.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"

using namespace velder;

namespace {

constexpr double kDegreesToRadians = 0.017453292519943;
constexpr double kRadiansToDegrees = 57.29577951308200312;

// The placement applied first, then the enclosing transform (when given).
CAffine Nest(const CAffine& placement, const CAffine* enclosing) {
  CAffine combined = placement;
  // The order matters: a nested insert moved by (10,0) in a symbol scaled by 2 takes the point
  // (1,0) to (11,0) and then to (22,0). Scaling first would give (12,0).
  if (enclosing) combined.Multiply(*enclosing);
  return combined;
}

// The smallest rectangle holding the four corners of r through t.
C3dRect PlaceCorners(const C3dRect& r, const CAffine& t) {
  // Two opposite corners would not do: a square turned by 45 degrees has both on one vertical
  // line, which would make a box of no width. As a box around a box, the result can be larger than
  // the entities need.
  C3dPoint corners[4] = {r.BottomLeft(), r.BottomRight(), r.TopRight(), r.TopLeft()};
  for (C3dPoint& c : corners) t.TransformPoint(c);
  C3dRect out(corners[0], corners[1]);
  out += corners[2];
  out += corners[3];
  return out;
}

// What a failed symbol drawing tells the user; the drawing goes on.
void ReportDrawFault() {
  ShowMessageBox({0, CString("Unhandled exception"), MB_OK | MB_ICONWARNING, 0, {}});
}

}  // namespace

namespace velder {

// ExportDXF and ExportXML write no mirror field, so the mirror code goes into the sign of the
// scale and the angle: mirror 1 with scale 2 and angle 30 gives -2 and 210. The angle is not
// brought back below 360; mirror 3 at 270 gives 450.
WrittenPlacement WritePlacement(double scale, double angle, int mirror) {
  switch (mirror) {
    case 1: return {-scale, angle + 180.0};
    case 2: return {-scale, angle};
    case 3: return {scale, angle + 180.0};
    default: return {scale, angle};
  }
}

char MirrorLetter(int mirror) {
  switch (mirror) {
    case 1:
    case 2: return 'X';
    case 3: return 'B';
    default: return 'N';
  }
}

}  // namespace velder

// ---- CVelderSymCall ----------------------------------------------------------------

IMPLEMENT_SERIAL(CVelderSymCall, CObject, 0)

CVelderSymCall::CVelderSymCall() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderSymCall::CVelderSymCall(CVelderSymbol* symbol, const C3dPoint& position, double angle, double scale)
    : CVelderData(nullptr, nullptr, -1, kStateLive),
      m_ptPosition(position),
      m_dAngle(angle),
      m_dScale(scale),
      m_pSymbol(symbol) {
  // A null symbol is allowed: the name stays empty, and methods that need the definition then do
  // nothing or fall back on the insertion point.
  if (!symbol) return;
  m_strName = symbol->GetName();
  symbol->CountInsert();
}

// Only the direction from position to the second point counts, not its distance: from (0,0), both
// (5,5) and (1,1) give 45 degrees.
CVelderSymCall::CVelderSymCall(CVelderSymbol* symbol, const C3dPoint& position, const C3dPoint& direction,
                               double scale)
    : CVelderSymCall(symbol, position, position.Absang(direction) * kRadiansToDegrees, scale) {}

// The copy shares the definition and does not raise its insert count, unlike the constructors that
// place a new insert.
CVelderSymCall::CVelderSymCall(const CVelderSymCall& other)
    : CVelderData(other),
      m_nMirror(other.m_nMirror),
      m_ptPosition(other.m_ptPosition),
      m_dAngle(other.m_dAngle),
      m_dScale(other.m_dScale),
      m_strName(other.m_strName),
      m_pSymbol(other.m_pSymbol) {}

CVelderSymCall::~CVelderSymCall() = default;

void CVelderSymCall::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order scale, angle, mirror, definition, name, position and base part is the record's
    // format; the reading half below must follow it step by step.
    ar << m_dScale << m_dAngle << m_nMirror;
    ar.WriteObject(m_pSymbol);
    ar << m_strName;
    m_ptPosition.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  // Read into locals and assigned at the end, so that an exception midway leaves the insert's own
  // fields as they were.
  double scale = 0.0, angle = 0.0;
  int32_t mirror = 0;
  CString name;
  C3dPoint position;
  ar >> scale >> angle >> mirror;
  auto* symbol = static_cast<CVelderSymbol*>(ar.ReadObject(RUNTIME_CLASS(CVelderSymbol)));
  ar >> name;
  position.Serialize(ar);
  CVelderData::Serialize(ar);
  m_dScale = scale;
  m_dAngle = angle;
  m_nMirror = mirror;
  m_pSymbol = symbol;
  m_strName = name;
  m_ptPosition = position;
}

// With null the old name is kept although the pointer goes. The definition's insert count is not
// raised here.
void CVelderSymCall::SetSymbol(CVelderSymbol* symbol) {
  m_pSymbol = symbol;
  if (symbol) m_strName = symbol->GetName();
}

// Returns false, with placement untouched, when there is no definition; callers must test this
// before they use the transform or the symbol. The scale is relative to the definition's reference
// scale: scale 3 on a reference of 1.5 draws at factor 2.
bool CVelderSymCall::GetPlacement(CAffine& placement) const {
  if (!m_pSymbol) return false;
  placement.SetPlacement(m_dAngle * kDegreesToRadians, m_dScale / m_pSymbol->GetReferenceScale(), m_nMirror,
                         m_ptPosition, m_pSymbol->GetBasePoint(), PlacementOrder());
  return true;
}

C3dRect CVelderSymCall::GetExtent() const {
  CAffine t;
  // Without a definition the extent shrinks to the insertion point.
  if (!GetPlacement(t)) return C3dRect(m_ptPosition, m_ptPosition);
  return PlaceCorners(m_pSymbol->GetExtent(), t);
}

C3dRect CVelderSymCall::BoxSpan() const {
  CAffine t;
  if (!GetPlacement(t)) return C3dRect(m_ptPosition, m_ptPosition);
  return PlaceCorners(m_pSymbol->BoxSpan(), t);
}

// Width and line type are ignored, since the definition's entities bring their own; GetAttributes
// reports 0 and null for them.
void CVelderSymCall::SetAttributes(double /*width*/, CLineType* /*lineType*/, CVelderLayer* layer, int colour) {
  SetLayer(layer);
  SetColour(colour);
}

void CVelderSymCall::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = 0.0;
  lineType = nullptr;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderSymCall::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  CAffine t;
  if (!view || !IsShown(printing) || !GetPlacement(t)) return;
  const CAffine combined = Nest(t, transform);
  try {
    // The last argument 0 leaves the attribute definitions undrawn. The exception is caught per
    // insert, so a fault in a nested one is reported there and the enclosing symbol goes on with
    // its next entity.
    m_pSymbol->Draw(view, &combined, mode, printing, colour, 0);
  } catch (const CException&) {
    ReportDrawFault();
  }
}

void CVelderSymCall::DrawMarkers(C3dView* view, const CAffine* transform, COLORREF colour, int value) {
  if (!IsLive() || !m_pSymbol) return;
  // Markers place with the rotation first, whatever the insert's order.
  CAffine t;
  t.SetPlacement(m_dAngle * kDegreesToRadians, m_dScale / m_pSymbol->GetReferenceScale(), m_nMirror, m_ptPosition,
                 m_pSymbol->GetBasePoint(), 0);
  const CAffine combined = Nest(t, transform);
  try {
    m_pSymbol->DrawMarkers(view, &combined, colour, value);
  } catch (const CException&) {
    ReportDrawFault();
  }
}

void CVelderSymCall::MarkUsed() {
  if (m_pSymbol) m_pSymbol->MarkUsed();
}

CVelderData* CVelderSymCall::CreateCopy() const { return new (std::nothrow) CVelderSymCall(*this); }

void CVelderSymCall::InvalidateExtent(C3dView* view) const {
  if (!view) return;
  const C3dRect extent = GetExtent();
  view->InvalidateWorldRect(extent.low, extent.high);
}

void CVelderSymCall::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  C3dPoint p = m_ptPosition;
  // The enclosing transform comes first and the view's quarter turn last, as the turn applies to
  // the finished point.
  if (transform) transform->TransformPoint(p);
  if (view->m_bRotated) C3dView::Rotate90(&p);
  view->DrawGrip(p);
}

int CVelderSymCall::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  const double d = m_ptPosition.Distance(cursor);
  // The distance on entry is the best so far, and an equal one does not replace it. The negated
  // test also turns away a distance that is not a number.
  if (!(d < distance)) return 0;
  distance = d;
  found = m_ptPosition;
  return 1;
}

// On entry the distance holds the limit, on a hit the distance found. A point exactly at the limit
// counts here, while NearPoint refuses it. Without a pointer there is no limit and so no hit.
int CVelderSymCall::PointNear(const C3dPoint& p, double* distance) const {
  const double d = m_ptPosition.Distance(p);
  if (!distance || !(d <= *distance)) return 0;
  *distance = d;
  return 1;
}

int CVelderSymCall::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(m_ptPosition.Distance(p) < distance ? kPickStart : 0);
  return GetPick();
}

int CVelderSymCall::SelectByFence(CClipPolygon* fence, int inside) {
  WORD pick = 0;
  if (fence) pick = ((inside & 0xFF) ? fence->IsInside(m_ptPosition) : fence->IsOutside(m_ptPosition)) ? 1 : 0;
  // The pick is set even when the fence is null, which clears an earlier one.
  SetPick(pick);
  return pick;
}

int CVelderSymCall::SelectByWindow(C3dRect* window, int whole) {
  WORD pick = 0;
  // For the whole insert its box must lie in the window; otherwise the insertion point decides,
  // however far the symbol reaches outside.
  if (window && whole) pick = window->Contains(BoxSpan()) ? kPickAll : 0;
  else if (window) pick = window->Contains(m_ptPosition) ? kPickStart : 0;
  SetPick(pick);
  return pick;
}

void CVelderSymCall::Stretch(const C3dPoint& p, int mode) {
  // An insert moves only when its insertion point is picked. An insert at (3,4) given (1,1) goes
  // to (1,1) with kStretchToPoint, else to (4,5).
  if (!(GetPick() & kPickStart)) return;
  if (mode & kStretchToPoint) m_ptPosition = p;
  else m_ptPosition.Translate(p.x, p.y, p.z);
}

// The change is taken into the insert's own values and the definition stays as it is, so its other
// inserts do not move. A quarter turn with factor 2 takes angle 30 and scale 1 to 120 and 2.
void CVelderSymCall::Transform(const CAffine* transform) {
  if (!transform) return;
  m_dAngle += transform->Angle * kRadiansToDegrees;
  m_dScale *= transform->GetScale();
  m_ptPosition.Transform(*transform);
}

void CVelderSymCall::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive() || !m_pSymbol) return;
  // A negative indent counts as 0.
  CString line(' ', indent > 0 ? indent : 0);
  line += "SYMCALL : \"";
  line += m_pSymbol->GetName();
  CString rest;
  rest.Format("\", Angle: %9.4f Scale %9.4f, Mirror = %c @ %9.4f %9.4f\n", m_dAngle, m_dScale,
              MirrorLetter(m_nMirror), m_ptPosition.x, m_ptPosition.y);
  line += rest;
  file.WriteString(line);
}

void CVelderSymCall::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive() || !m_pSymbol) return;
  const WrittenPlacement written = WritePlacement(m_dScale, m_dAngle, m_nMirror);
  dxf->WriteGroupString(0, "INSERT");
  // Block and layer names come from the writer, so that they agree with the names it uses for its
  // own blocks and layers.
  dxf->WriteGroupString(2, dxf->GetBlockName(m_pSymbol));
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()));
  // The writer's scale applies to the position only; the insert's factor goes out unchanged in
  // groups 41 and 42.
  dxf->WriteGroupDouble(10, m_ptPosition.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, m_ptPosition.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, m_ptPosition.z * dxf->m_dScale);
  // Factor 1 and angle 0 are the DXF defaults and are left out. Mirror 2 with scale 1 gives -1 and
  // so is written.
  if (written.scale != 1.0) {
    dxf->WriteGroupDouble(41, written.scale);
    dxf->WriteGroupDouble(42, written.scale);
  }
  if (written.angle != 0.0) dxf->WriteGroupDouble(50, written.angle);
}

// Uses the definition without a test, so callers must have made sure that there is one, as both
// ExportXML methods do.
void CVelderSymCall::WriteBlockCallXml(XML* doc, XMLElement* parent, int withAttributes) const {
  XMLElement* el = XMLio::NewElement(doc, parent, "BlockCall", nullptr);
  if (!el) return;
  const WrittenPlacement written = WritePlacement(m_dScale, m_dAngle, m_nMirror);
  XMLio::NewVariable(doc, el, "NAME", m_pSymbol->GetName().GetString(), 0);
  XMLio::NewVariable(doc, el, "X", static_cast<float>(m_ptPosition.x), 0);
  XMLio::NewVariable(doc, el, "Y", static_cast<float>(m_ptPosition.y), 0);
  XMLio::NewVariable(doc, el, "Z", static_cast<float>(m_ptPosition.z), 0);
  XMLio::NewVariable(doc, el, "SCALE", static_cast<float>(written.scale), 0);
  XMLio::NewVariable(doc, el, "ANGLE", static_cast<float>(written.angle), 0);
  if (!withAttributes) return;
  XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
  XMLio::NewVariable(doc, el, "LAYER", GetLayer() ? GetLayer()->GetName().GetString() : "", 0);
}

void CVelderSymCall::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive() || !m_pSymbol) return;
  WriteBlockCallXml(doc, parent, withAttributes);
}

// ---- CVelderSymCallEx ----------------------------------------------------------------

IMPLEMENT_SERIAL(CVelderSymCallEx, CVelderSymCall, 0)

CVelderSymCallEx::CVelderSymCallEx() = default;

CVelderSymCallEx::CVelderSymCallEx(CVelderSymbol* symbol, const C3dPoint& position, double angle, double scale)
    : CVelderSymCall(symbol, position, angle, scale) {}

CVelderSymCallEx::CVelderSymCallEx(CVelderSymbol* symbol, const C3dPoint& position, const C3dPoint& direction,
                                   double scale)
    : CVelderSymCall(symbol, position, direction, scale) {}

// A shortage of memory ends the loop and the copy keeps the attributes made so far. It must not
// leave the constructor as an exception: the destructor would then not run and the copies already
// in the list would be lost.
CVelderSymCallEx::CVelderSymCallEx(const CVelderSymCallEx& other)
    : CVelderSymCall(other), m_nPlacementOrder(other.m_nPlacementOrder) {
  for (CVelderAttribute* a : other.m_Attributes) {
    auto* copy = static_cast<CVelderAttribute*>(a->CreateCopy());
    if (!copy) break;
    try {
      m_Attributes.AddTail(copy);
    } catch (const std::bad_alloc&) {
      delete copy;
      break;
    }
  }
}

CVelderSymCallEx::~CVelderSymCallEx() { DeleteAttributes(); }

void CVelderSymCallEx::DeleteAttributes() {
  while (!m_Attributes.IsEmpty()) delete m_Attributes.RemoveHead();
}

void CVelderSymCallEx::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The placement order is stored as bit 1, so any order but 0 goes out as 2 and is read back as
    // 1. The second number is a reserved 0.
    ar << static_cast<int32_t>(m_nPlacementOrder != 0 ? 2 : 0) << static_cast<int32_t>(0);
    m_Attributes.Serialize(ar);
    CVelderSymCall::Serialize(ar);
    return;
  }
  int32_t flags = 0, reserved = 0;
  ar >> flags >> reserved;
  // The new attributes gather in a local list. On a fault they are deleted here, as the list does
  // not delete its objects itself, and the insert keeps its old ones.
  CTypedPtrList<CObList, CVelderAttribute*> attributes;
  try {
    attributes.Serialize(ar);
    CVelderSymCall::Serialize(ar);
  } catch (...) {
    while (!attributes.IsEmpty()) delete attributes.RemoveHead();
    throw;
  }
  DeleteAttributes();
  // Copies the pointers, which makes the insert their owner; the local list then goes without
  // touching the objects.
  m_Attributes.AddTail(&attributes);
  m_nPlacementOrder = (flags >> 1) & 1;
}

C3dRect CVelderSymCallEx::AttributeUnion(bool box) const {
  C3dRect r;
  bool first = true;
  for (CVelderAttribute* a : m_Attributes) {
    const C3dRect part = box ? a->BoxSpan() : a->GetExtent();
    // The first part replaces the default rectangle instead of joining it, so that the default
    // does not widen the result. Callers ask only when there are attributes.
    if (first) r = part;
    else r += part;
    first = false;
  }
  return r;
}

C3dRect CVelderSymCallEx::GetExtent() const {
  CAffine t;
  if (!GetPlacement(t)) return CVelderSymCall::GetExtent();
  C3dRect r = GetSymbol()->GetExtent();
  // Attributes join the definition's extent before the placement is applied, because both are in
  // the definition's co-ordinates.
  if (!m_Attributes.IsEmpty()) r += AttributeUnion(false);
  return PlaceCorners(r, t);
}

C3dRect CVelderSymCallEx::BoxSpan() const {
  CAffine t;
  if (!GetPlacement(t)) return CVelderSymCall::BoxSpan();
  C3dRect r = GetSymbol()->BoxSpan();
  if (!m_Attributes.IsEmpty()) r += AttributeUnion(true);
  return PlaceCorners(r, t);
}

void CVelderSymCallEx::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  CAffine t;
  if (!view || !GetPlacement(t)) return;
  // This branch stands before the IsShown test and passes no transform, so the attributes are
  // drawn where they lie in the definition.
  if (mode == 16) {
    for (CVelderAttribute* a : m_Attributes) a->Draw(view, nullptr, mode, printing, colour);
    return;
  }
  if (!IsShown(printing)) return;
  const CAffine combined = Nest(t, transform);
  try {
    GetSymbol()->Draw(view, &combined, mode, printing, colour, 0);
    // The attributes come after the definition's entities and so lie on top of them.
    for (CVelderAttribute* a : m_Attributes) a->Draw(view, &combined, mode, printing, colour);
  } catch (const CException&) {
    ReportDrawFault();
  }
}

CVelderData* CVelderSymCallEx::CreateCopy() const { return new (std::nothrow) CVelderSymCallEx(*this); }

void CVelderSymCallEx::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive() || !GetSymbol()) return;
  CVelderSymCall::ExportAscii(file, indent);
  for (CVelderAttribute* a : m_Attributes) a->ExportAscii(file, indent);
}

void CVelderSymCallEx::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive() || !GetSymbol()) return;
  // The insert itself has to be written first, so that its attributes follow it.
  CVelderSymCall::ExportDXF(dxf);
  for (CVelderAttribute* a : m_Attributes) a->ExportDXF(dxf);
}

void CVelderSymCallEx::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const {
  if (!IsLive() || !GetSymbol()) return;
  XMLElement* outer = XMLio::NewElement(doc, parent, "BlockCallEx", nullptr);
  if (!outer) return;
  WriteBlockCallXml(doc, outer, withAttributes);
  for (CVelderAttribute* a : m_Attributes) a->ExportXML(doc, outer, reference, withAttributes);
}

CVelderAttribute* CVelderSymCallEx::FindAttribute(const char* tag) const {
  for (CVelderAttribute* a : m_Attributes)
    if (a->GetTag().CompareNoCase(tag ? tag : "") == 0) return a;
  return nullptr;
}

// Copies each attribute definition of the symbol into the insert, fills in the values and lets the
// gallery edit them if one is still open. It appends without clearing the list, so a second call
// would add each attribute again.
void CVelderSymCallEx::CreateAttributes(IVelderDocument* document,
                                        const CTypedPtrList<CObList, CVelderData*>* drawingEntities,
                                        IAttributeGallery* gallery, CVelderSettings* application) {
  CVelderSymbol* symbol = GetSymbol();
  if (!symbol) return;
  bool ask = false;
  for (CVelderData* e : symbol->GetEntities()) {
    if (e->Identify() != kTypeAttribute) continue;
    auto* copy = static_cast<CVelderAttribute*>(e->CreateCopy());
    if (!copy) break;
    if ((copy->GetFlags() & kAttributeConstant) && drawingEntities) {
      for (CVelderData* other : *drawingEntities) {
        const auto* insert = dynamic_cast<const CVelderSymCallEx*>(other);
        // Only another live insert of the same definition can lend a value; this insert is passed
        // over in case it is already in the drawing.
        if (!insert || insert == this || !insert->IsLive() || insert->GetSymbol() != symbol) continue;
        if (const CVelderAttribute* found = insert->FindAttribute(copy->GetTag())) {
          copy->SetDefault(found->GetDefault());
          // The value taken from the other insert is marked preset, so this attribute no longer
          // causes the gallery to open.
          copy->SetFlags(copy->GetFlags() | kAttributePreset);
          break;
        }
      }
    }
    // Resolved before the gallery opens, so that it gets worked-out values; the loop at the end
    // resolves again, because editing may have changed them.
    copy->ResolveValue(document, application, 0);
    try {
      m_Attributes.AddTail(copy);
    } catch (const std::bad_alloc&) {
      delete copy;
      break;
    }
    if ((copy->GetFlags() & kAttributeDefinition) && !(copy->GetFlags() & kAttributePreset)) ask = true;
  }
  // The document is marked as modified only when the gallery opened and reported true.
  if (ask && gallery && gallery->EditAttributes(m_Attributes) && document) document->SetModifiedFlag(TRUE);
  for (CVelderAttribute* a : m_Attributes) a->ResolveValue(document, application, 0);
}

// Reports each attribute at its place in the outermost co-ordinates. The result counts this
// insert's own attributes only: with two here and three in a nested insert the collector gets five
// and the caller 2.
int CVelderSymCallEx::CollectAttributes(const CAffine* transform, IAttributeCollector& collector) const {
  CAffine t;
  if (!GetPlacement(t)) return 0;
  const CAffine combined = Nest(t, transform);
  int count = 0;
  for (CVelderAttribute* a : m_Attributes) {
    C3dPoint p = a->GetStartPoint();
    combined.TransformPoint(p);
    collector.Collect(p, a, GetSymbol()->GetName());
    ++count;
  }
  for (CVelderData* e : GetSymbol()->GetEntities()) {
    const auto* nested = dynamic_cast<const CVelderSymCallEx*>(e);
    if (!nested || !nested->IsLive()) continue;
    collector.EnterNested();
    // Passing the combined transform down makes the nested points come out in the same
    // co-ordinates. The recursion ends because a definition cannot hold an insert of itself.
    nested->CollectAttributes(&combined, collector);
    collector.LeaveNested();
  }
  return count;
}
