/*
 * Keeps a hatch as an ordered chain of boundary entities that it owns, together with the spacing,
 * angle, width, line type and style of its fill. Edits and selection work by walking that chain
 * and passing the call on, while a separate list of fill lines acts as a cache. Changes to the
 * shape set m_bRegenerate so that the cached lines count as stale. Start and end points come from
 * the two ends of the chain, so the order of the entities matters. For DXF, ExportDXFBlock has to
 * run before ExportDXF, because it assigns the block number that the insert refers to.
 */
#include "cadmodel/VelderHatch.h"

#include <new>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "display/CLineType.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"

IMPLEMENT_SERIAL(CVelderHatch, CObject, 0)

using namespace velder;

CVelderHatch::CVelderHatch() = default;

CVelderHatch::CVelderHatch(int live) : CVelderData(nullptr, nullptr, -1, live ? WORD(kStateLive) : WORD(0)) {}

// Copies the boundary entity by entity through AddBoundary, so the two hatches never share or
// doubly delete an entity.
CVelderHatch::CVelderHatch(const CVelderHatch& other)
    : CVelderData(nullptr, nullptr, -1, kStateLive),
      m_dSpacing(other.m_dSpacing),
      m_dAngle(other.m_dAngle),
      m_dWidth(other.m_dWidth),
      m_pLineType(other.m_pLineType),
      m_nStyle(other.m_nStyle) {
  // The layer has to be set before the loop: AddBoundary ends in TakeOver, which hands GetLayer()
  // of this hatch to each copied entity.
  CVelderData::SetLayer(other.GetLayer());
  for (const CVelderData* entity : other.m_boundaries)
    if (!AddBoundary(entity)) break;
  AssignBaseFields(*this, other);
  // The fill lines of the other hatch are not copied, so the cache starts out stale.
  m_bRegenerate = 1;
}

CVelderHatch::~CVelderHatch() { DeleteAll(); }

void CVelderHatch::DeleteAll() {
  RemoveAllBoundaries();
  m_lines.clear();
}

// ---- Boundary --------------------------------------------------------------------

void CVelderHatch::TakeOver(CVelderData& entity) const {
  // Boundary entities get width 0 and no line type of their own, and follow the hatch in layer and
  // colour.
  entity.SetAttributes(0.0, nullptr, GetLayer(), GetColour());
}

// Adds a copy, so the caller keeps the entity it passed in. Returns 0 for null or when memory runs
// out, otherwise 1.
int CVelderHatch::AddBoundary(const CVelderData* entity) {
  if (!entity) return 0;
  // A curve is broken up and its spans are added one at a time through this same function, so each
  // span is oriented and taken over like a single entity. The first failure ends the walk, and a
  // curve without spans returns 1.
  if (const auto* curve = dynamic_cast<const CVelderCurve*>(entity)) {
    int result = 1;
    POSITION pos = curve->GetHeadPosition();
    while (pos) {
      result = AddBoundary(curve->GetNextSpan(pos));
      if (!result) break;
    }
    return result;
  }
  CVelderData* copy = entity->CreateCopy();
  if (!copy) return 0;
  if (!m_boundaries.IsEmpty()) {
    const C3dPoint end = GetEndPoint();
    // Turns the copy round when its far end is the closer one, so the chain runs on from the
    // current end. With the chain ending at (10,0) and a line from (20,0) to (10,0), the distances
    // are 10 and 0, so the line is reversed. On a tie it keeps its direction, as does the first
    // entity, which has nothing to join.
    if (end.Distance(copy->GetStartPoint()) > end.Distance(copy->GetEndPoint())) copy->Reverse();
  }
  try {
    m_boundaries.AddTail(copy);
  } catch (const std::bad_alloc&) {
    // The list does not hold the copy yet, so nobody else would free it.
    delete copy;
    return 0;
  }
  TakeOver(*copy);
  m_bRegenerate = 1;
  return 1;
}

// Stores the pointer itself, without copying or reversing it. On 1 the hatch owns the entity and
// will delete it; on 0 ownership stays with the caller.
int CVelderHatch::AttachBoundary(CVelderData* entity) {
  if (!entity) return 0;
  try {
    m_boundaries.AddTail(entity);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  TakeOver(*entity);
  return 1;
}

void CVelderHatch::RemoveAllBoundaries() {
  while (!m_boundaries.IsEmpty()) delete m_boundaries.RemoveHead();
}

void CVelderHatch::SetReplacedAll(CVelderData* replaced) {
  SetReplaced(replaced);
  for (CVelderData* entity : m_boundaries) entity->SetReplaced(replaced);
}

// A hatch without a layer counts as not visible.
int CVelderHatch::IsLayerVisible() const {
  const CVelderLayer* layer = GetLayer();
  return layer && layer->IsVisible() ? 1 : 0;
}

// ---- Archive ----------------------------------------------------------------------

void CVelderHatch::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dSpacing << m_dAngle << m_dWidth;
    ar << m_pLineType;
    ar << static_cast<int32_t>(m_nStyle);
    ar << static_cast<CObject*>(GetLayer());
    m_boundaries.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  double spacing = 0.0, angle = 0.0, width = 0.0;
  CLineType* lineType = nullptr;
  int32_t style = 0;
  CVelderLayer* layer = nullptr;
  // Everything is read into locals first, so a failed read leaves the present boundary and fill
  // parameters in place. The read order has to mirror the storing branch above.
  CTypedPtrList<CObList, CVelderData*> boundaries;
  try {
    ar >> spacing >> angle >> width >> lineType >> style >> layer;
    boundaries.Serialize(ar);
    // The rest of the class calls through the list entries without testing them, so a null entry
    // is refused here.
    for (CVelderData* entity : boundaries)
      if (!entity) AfxThrowArchiveException(CArchiveException::badClass);
    CVelderData::Serialize(ar);
  } catch (...) {
    while (!boundaries.IsEmpty()) delete boundaries.RemoveHead();
    throw;
  }
  // Reading has succeeded, so the old contents can go. The entities then move over pointer by
  // pointer, which passes ownership on and leaves the local list empty.
  DeleteAll();
  m_dSpacing = spacing;
  m_dAngle = angle;
  m_dWidth = width;
  m_pLineType = lineType;
  m_nStyle = style;
  while (!boundaries.IsEmpty()) m_boundaries.AddTail(boundaries.RemoveHead());
  m_bRegenerate = 1;
}

// ---- The entity interface -------------------------------------------------------------

C3dRect CVelderHatch::GetExtent() const {
  C3dRect box = BoxSpan();
  // With no boundary the box is still the invalid one from BoxSpan, and it is returned as such
  // without being inflated.
  if (!box.IsInvalid()) box.InflateRect(m_dWidth);
  return box;
}

void CVelderHatch::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  m_dWidth = width;
  m_pLineType = lineType;
  // The qualified calls set only the hatch's own values; the overrides in this class would walk
  // the boundary too, which the loop below does once for all attributes.
  CVelderData::SetLayer(layer);
  CVelderData::SetColour(colour);
  for (CVelderData* entity : m_boundaries) entity->SetAttributes(width, lineType, layer, colour);
}

void CVelderHatch::SetColour(int colour) {
  CVelderData::SetColour(colour);
  for (CVelderData* entity : m_boundaries) entity->SetColour(colour);
}

void CVelderHatch::SetLayer(CVelderLayer* layer) {
  CVelderData::SetLayer(layer);
  for (CVelderData* entity : m_boundaries) entity->SetLayer(layer);
}

C3dRect CVelderHatch::BoxSpan() const {
  C3dRect box;
  box.Invalidate();
  for (const CVelderData* entity : m_boundaries) box += entity->BoxSpan();
  return box;
}

// Turns an allocation failure into null, the result AddBoundary tests for when it copies an
// entity.
CVelderData* CVelderHatch::CreateCopy() const {
  try {
    return new CVelderHatch(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CVelderHatch::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = m_dWidth;
  lineType = m_pLineType;
  layer = GetLayer();
  colour = GetColour();
}

int CVelderHatch::NearPoint(double& /*distance*/, const C3dPoint& /*cursor*/, C3dPoint& /*found*/) const {
  return 0;
}

// Does not stop at the first hit: each entity is asked with the same distance pointer.
int CVelderHatch::PointNear(const C3dPoint& p, double* distance) const {
  int near = 0;
  for (const CVelderData* entity : m_boundaries)
    if (entity->PointNear(p, distance)) near = 1;
  return near;
}

int CVelderHatch::SelectByDistance(const C3dPoint& p, double distance) {
  WORD pick = 0;
  // Merges the pick bits of all entities, so picks of 1 and 2 on two entities give the hatch 3.
  for (CVelderData* entity : m_boundaries) pick = static_cast<WORD>(pick | entity->SelectByDistance(p, distance));
  SetPick(pick);
  return pick;
}

// An empty hatch yields a default point, which is why AddBoundary checks for an empty list before
// measuring from here.
C3dPoint CVelderHatch::GetEndPoint() const {
  return m_boundaries.IsEmpty() ? C3dPoint() : m_boundaries.GetTail()->GetEndPoint();
}

C3dPoint CVelderHatch::GetStartPoint() const {
  return m_boundaries.IsEmpty() ? C3dPoint() : m_boundaries.GetHead()->GetStartPoint();
}

int CVelderHatch::SelectByFence(CClipPolygon* fence, int inside) {
  // The first boundary entity decides.
  WORD pick = 0;
  if (!m_boundaries.IsEmpty() && m_boundaries.GetHead()->SelectByFence(fence, inside)) pick = kPickAll;
  SetPick(pick);
  return pick;
}

int CVelderHatch::SelectByWindow(C3dRect* window, int whole) {
  WORD pick = 0;
  if (whole) {
    // In whole mode each entity must be picked completely, and the first that is not clears the
    // result and ends the walk. An empty hatch is never picked. Otherwise partial picks are
    // merged.
    pick = m_boundaries.IsEmpty() ? 0 : kPickAll;
    for (CVelderData* entity : m_boundaries)
      if (entity->SelectByWindow(window, whole) != kPickAll) {
        pick = 0;
        break;
      }
  } else {
    for (CVelderData* entity : m_boundaries)
      pick = static_cast<WORD>(pick | entity->SelectByWindow(window, whole));
  }
  SetPick(pick);
  return pick;
}

// Measures the boundary only; the fill lines do not count.
double CVelderHatch::SpanLength() const {
  double length = 0.0;
  for (const CVelderData* entity : m_boundaries) length += entity->SpanLength();
  return length;
}

void CVelderHatch::Stretch(const C3dPoint& p, int mode) {
  for (CVelderData* entity : m_boundaries) entity->Stretch(p, mode);
  m_bRegenerate = 1;
}

void CVelderHatch::Transform(const CAffine* transform) {
  for (CVelderData* entity : m_boundaries) entity->Transform(transform);
  m_bRegenerate = 1;
}

void CVelderHatch::SetZLevel(double z) {
  for (CVelderData* entity : m_boundaries) entity->SetZLevel(z);
}

void CVelderHatch::AddSpansTo(CGeometry& geometry) const {
  try {
    for (const CVelderData* entity : m_boundaries) entity->AddSpansTo(geometry);
  } catch (...) {
    // an entity that cannot be added ends the walk
  }
}

// ---- Exports ------------------------------------------------------------------------------

void CVelderHatch::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("HATCH : Angle %9.4f Spacing %9.4f\n", m_dAngle, m_dSpacing);
  file.WriteString(line);
  for (const CVelderData* entity : m_boundaries) entity->ExportAscii(file, indent + 4);
}

void CVelderHatch::ExportDXFBlock(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  // The counter is raised before use, so from 0 the first hatch becomes _Hatch_1. The number is
  // kept for ExportDXF, which builds the same name from it.
  m_nBlockNumber = ++dxf->m_nHatchCounter;
  CString name;
  name.Format("_Hatch_%d", m_nBlockNumber);
  const C3dPoint start = GetStartPoint();
  dxf->WriteGroupString(0, "BLOCK");
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()).GetString());
  dxf->WriteGroupString(2, name.GetString());
  dxf->WriteGroupInt(70, 0);
  // The block's base point is the scaled start point, and ExportDXF inserts at the same point, so
  // the block lands where it was drawn. A start x of 2 at scale 10 is written as 20 in both.
  dxf->WriteGroupDouble(10, start.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, start.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, start.z * dxf->m_dScale);
  // The lines come from the cache when it is current, so the block is the
  // picture the user saw; the hatch stays as it was either way.
  const_cast<CVelderHatch*>(this)->GenerateLines(nullptr, nullptr, nullptr, dxf, nullptr);
  dxf->WriteGroupString(0, "ENDBLK");
}

void CVelderHatch::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  CString name;
  name.Format("_Hatch_%d", m_nBlockNumber);
  const C3dPoint start = GetStartPoint();
  dxf->WriteGroupString(0, "INSERT");
  dxf->WriteGroupString(2, name.GetString());
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()).GetString());
  // Colour -1 writes no group 62, which in DXF means the colour follows the layer.
  if (GetColour() != -1) dxf->WriteGroupInt(62, ColorToAci(static_cast<long>(GetColour())));
  dxf->WriteGroupDouble(10, start.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, start.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, start.z * dxf->m_dScale);
}

void CVelderHatch::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Hatch");
  if (!el) return;
  if (withAttributes) {
    // The hatch's width has always been written under this name.
    XMLio::NewVariable(doc, el, "LIDTH", static_cast<float>(m_dWidth), 0);
    XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
    if (const CVelderLayer* layer = GetLayer()) XMLio::NewVariable(doc, el, "LAYER", layer->GetName().GetString(), 0);
    if (m_pLineType) XMLio::NewVariable(doc, el, "TYPE", m_pLineType->GetName().GetString(), 0);
  }
  // The outline is written as a pen path: one starting point, then only the end of each line or
  // arc. A reader takes each start from the previous end, so this relies on a connected chain.
  // Other entity types write nothing.
  if (XMLElement* move = XMLio::NewElement(doc, el, "MoveTo", nullptr))
    WriteXmlPoint(doc, move, GetStartPoint(), "X", "Y", "Z");
  for (const CVelderData* entity : m_boundaries) {
    if (const auto* line = dynamic_cast<const CVelderLine*>(entity)) {
      if (XMLElement* to = XMLio::NewElement(doc, el, "LineTo", nullptr))
        WriteXmlPoint(doc, to, line->GetEndPoint(), "X", "Y", "Z");
    } else if (const auto* arc = dynamic_cast<const CVelderArc*>(entity)) {
      if (XMLElement* to = XMLio::NewElement(doc, el, "ArcTo", nullptr)) {
        WriteXmlPoint(doc, to, arc->GetArc().end, "X", "Y", "Z");
        WriteXmlPoint(doc, to, arc->GetArc().centre, "XC", "YC", "ZC");
        XMLio::NewVariable(doc, to, "DIR", arc->GetArc().dir == 1 ? "clw" : "aclw", 0);
      }
    }
  }
  XMLElement* param = XMLio::NewElement(doc, el, "Param", nullptr);
  if (!param) return;
  XMLio::NewVariable(doc, param, "HATCHANGLE", static_cast<float>(m_dAngle), 0);
  // HATCHWIDTH carries the spacing between the lines, not m_dWidth, which is written above as
  // LIDTH.
  XMLio::NewVariable(doc, param, "HATCHWIDTH", static_cast<float>(m_dSpacing), 0);
  // Both line styles share one fill name. A style outside these three leaves out XO, YO and FILL
  // altogether.
  const char* fill = m_nStyle == kStyleLines || m_nStyle == kStyleGridLines ? "NORMAL"
                     : m_nStyle == kStyleSolid                              ? "SOLID"
                                                                            : nullptr;
  if (fill) {
    XMLio::NewVariable(doc, param, "XO", 0.0f, 0);
    XMLio::NewVariable(doc, param, "YO", 0.0f, 0);
    XMLio::NewVariable(doc, param, "FILL", fill, 0);
  }
}
