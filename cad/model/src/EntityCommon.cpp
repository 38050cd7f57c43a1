/*
 * Carries an entity's fields to and from XML variables, out to DXF groups and contour text, and
 * onto the view as pens, colours and arrows. The functions keep no state between calls: the entity
 * hands in its fields, and results come back through references or return values. CXmlEntityReader
 * holds the variables of one element for as long as it lives, and CEntityPen holds the view's
 * earlier pen and raster operation. A DXF polyline needs its calls in order: head, vertices, then
 * the end of sequence, with one DxfNames shared by the first two.
 */
#include "EntityCommon.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cadmodel/DXFio.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/PathAnimator.h"
#include "core/CFile.h"
#include "display/CArrow.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "quadrel/GeomHelpers.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"

namespace velder {

namespace {

// The text of a variable without the blanks before it and a leading '+',
// which the number parsers do not take.
const char* NumberStart(const CString& text) {
  // The result points into the buffer of text, so it holds only as long as that string does. "
  // +2.5" gives "2.5"; a text of blanks alone gives the terminator, in which the parsers find no
  // number.
  const char* p = text.GetString();
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  if (*p == '+') ++p;
  return p;
}

}  // namespace

// ---- Shared fields -----------------------------------------------------------------

void StoreAttributes(CVelderData& entity, float& width, CLineType*& lineType, double newWidth, CLineType* newType,
                     CVelderLayer* layer, int colour) {
  // The width is kept as a float, so a double read back through GiveAttributes can differ in its
  // last digits.
  width = static_cast<float>(newWidth);
  lineType = newType;
  entity.SetLayer(layer);
  entity.SetColour(colour);
}

void GiveAttributes(const CVelderData& entity, float width, CLineType* lineType, double& outWidth,
                    CLineType*& outType, CVelderLayer*& layer, int& colour) {
  outWidth = width;
  outType = lineType;
  layer = entity.GetLayer();
  colour = entity.GetColour();
}

void AssignBaseFields(CVelderData& to, const CVelderData& from) {
  to.SetLayer(from.GetLayer());
  to.SetReplaced(from.GetReplaced());
  to.SetState(from.GetState());
  to.SetPick(from.GetPick());
  to.SetStep(from.GetStep());
}

void InvalidateBox(C3dView* view, const C3dRect& box) {
  if (view) view->InvalidateWorldRect(box.low, box.high);
}

int NearPosition(const C3dPoint& position, double& distance, const C3dPoint& cursor, C3dPoint& found) {
  const double d = position.Distance(cursor);
  // distance is both the limit and the result, so calls in a row over many points narrow it down
  // to the nearest. The negated test also turns away a NaN, and on a tie the earlier point stays.
  if (!(d < distance)) return 0;
  distance = d;
  found = position;
  return 1;
}

int PositionNear(double gap, double* distance) {
  // Equality passes here, unlike in NearPosition, so of two equally near entities the one asked
  // last wins.
  if (!distance || !(gap <= *distance)) return 0;
  *distance = gap;
  return 1;
}

// ---- XML -------------------------------------------------------------------------

CXmlEntityReader::CXmlEntityReader(XML* doc, XMLElement* element) {
  // Without a document or an element the list stays empty and each lookup answers false, which
  // leaves the callers' defaults standing.
  if (doc && element) XMLio::GetGeometryAllVariables(doc, element, m_vars);
}

// Defined here because the header only declares CXMLVariableEx, and destroying the vector needs
// the complete type.
CXmlEntityReader::~CXmlEntityReader() = default;

const CXMLVariableEx* CXmlEntityReader::Find(const char* name) const {
  // With duplicate names the first one wins. The pointer handed back goes into m_vars and ends
  // with the reader.
  for (const CXMLVariableEx& v : m_vars)
    if (v.GetName().CompareNoCase(name) == 0) return &v;
  return nullptr;
}

bool CXmlEntityReader::Double(const char* name, double& value) const {
  const CXMLVariableEx* v = Find(name);
  if (!v) return false;
  const char* p = NumberStart(v->XMLstringValue());
  double parsed = 0.0;
  // from_chars ignores the locale, so the decimal sign is a point everywhere. It stops at the
  // first character that does not fit: "2.5mm" reads as 2.5. Parsing into a local keeps value
  // untouched on failure.
  const auto r = std::from_chars(p, p + std::strlen(p), parsed);
  if (r.ec != std::errc() || r.ptr == p) return false;
  value = parsed;
  return true;
}

bool CXmlEntityReader::Int(const char* name, int& value) const {
  const CXMLVariableEx* v = Find(name);
  if (!v) return false;
  const char* p = NumberStart(v->XMLstringValue());
  long long parsed = 0;
  const auto r = std::from_chars(p, p + std::strlen(p), parsed);
  // The range spans both signed and unsigned 32-bit words, so -1 and 4294967295 are both taken and
  // both end as -1. A fraction is cut at its point: "1.5" reads as 1.
  if (r.ec != std::errc() || r.ptr == p || parsed < INT32_MIN || parsed > UINT32_MAX) return false;
  // Colours come as unsigned words: keep their 32 bits.
  value = static_cast<int>(static_cast<uint32_t>(parsed));
  return true;
}

bool CXmlEntityReader::String(const char* name, CString& value) const {
  const CXMLVariableEx* v = Find(name);
  if (!v) return false;
  value = v->XMLstringValue();
  return true;
}

void CXmlEntityReader::Attributes(double& width, int& colour) const {
  Double("WIDTH", width);
  // Set before the read because Int writes nothing on failure; a COLOR without a readable number
  // therefore also gives 0.
  colour = 0;
  Int("COLOR", colour);
}

XMLElement* NewEntityElement(XML* doc, XMLElement* parent, const char* name) {
  return XMLio::NewElement(doc, parent, name, nullptr);
}

void WriteXmlPoint(XML* doc, XMLElement* el, const C3dPoint& p, const char* xName, const char* yName,
                   const char* zName) {
  XMLio::NewVariable(doc, el, xName, static_cast<float>(p.x), 0);
  XMLio::NewVariable(doc, el, yName, static_cast<float>(p.y), 0);
  XMLio::NewVariable(doc, el, zName, static_cast<float>(p.z), 0);
}

void WriteXmlAttributes(XML* doc, XMLElement* el, double width, int colour, const CVelderLayer* layer,
                        const CLineType* lineType) {
  XMLio::NewVariable(doc, el, "WIDTH", static_cast<float>(width), 0);
  XMLio::NewVariable(doc, el, "COLOR", colour, 0);
  if (layer) XMLio::NewVariable(doc, el, "LAYER", layer->GetName().GetString(), 0);
  if (lineType) XMLio::NewVariable(doc, el, "TYPE", lineType->GetName().GetString(), 0);
}

// ---- Drawing ---------------------------------------------------------------------

COLORREF ModeColour(const C3dView* view, const CVelderData& entity, int mode, int printing, int colour) {
  // The view is needed for this mode alone, and printing counts only when neither special mode
  // applies.
  if (mode == kDrawXor) return view->m_crXor;
  if (mode == kDrawHighlight) return kHighlightColour;
  return entity.GetEffectiveColour(colour, printing);
}

CEntityPen::CEntityPen(C3dView* view, const CVelderData& entity, int mode, int printing, int colour,
                       const CLineType* lineType, double width)
    : m_pView(view) {
  m_colour = ModeColour(view, entity, mode, printing, colour);
  // XOR drawing lets a second pass in the same colour put the pixels back. The earlier operation
  // and pen are kept for the destructor, so pens alive at the same time on one view must end in
  // reverse order of creation, and the view must outlive them.
  m_nPreviousRop = view->SetROP2(mode == kDrawXor ? R2_XORPEN : R2_COPYPEN);
  m_pPrevious = view->SetLinePen(lineType, width, m_colour);
}

CEntityPen::~CEntityPen() {
  m_pView->SelectPen(m_pPrevious);
  m_pView->SetROP2(m_nPreviousRop);
}

C3dPoint PlaceOnDevice(const C3dView* view, const CAffine* transform, const C3dPoint& p) {
  C3dPoint placed = p;
  // The transform works in drawing coordinates, so it has to come before the quarter turn of the
  // device.
  if (transform) transform->TransformPoint(placed);
  if (view && view->m_bRotated) C3dView::Rotate90(&placed);
  return placed;
}

// ---- Picking ---------------------------------------------------------------------

WORD PickByDistance(std::initializer_list<PickPoint> points, const C3dPoint& p, double distance) {
  WORD pick = 0;
  for (const PickPoint& pp : points)
    if (pp.point.Distance(p) < distance) pick = static_cast<WORD>(pick | pp.bit);
  return pick;
}

bool FenceAccepts(const CClipPolygon* fence, int inside, const C3dPoint& p) {
  if (!fence) return false;
  // Only the low byte counts: 0x100 asks for points outside, 0x101 for points inside.
  return (inside & 0xFF) ? fence->IsInside(p) : fence->IsOutside(p);
}

WORD PickByFence(std::initializer_list<PickPoint> points, const CClipPolygon* fence, int inside) {
  WORD pick = 0;
  for (const PickPoint& pp : points)
    if (FenceAccepts(fence, inside, pp.point)) pick = static_cast<WORD>(pick | pp.bit);
  return pick;
}

WORD PickByWindow(std::initializer_list<PickPoint> points, const C3dRect* window, int whole,
                  const C3dRect& box) {
  if (!window) return 0;
  // In this case the points play no part; the box alone decides, so a partly covered entity gets
  // no bits.
  if (whole) return window->Contains(box) ? kPickAll : 0;
  WORD pick = 0;
  for (const PickPoint& pp : points)
    if (window->Contains(pp.point)) pick = static_cast<WORD>(pick | pp.bit);
  return pick;
}

// ---- DXF -------------------------------------------------------------------------

int DxfColourNumber(int colour) { return colour == -1 ? -1 : ColorToAci(static_cast<long>(colour)); }

// Inside the parentheses layer means the parameter, not the member of the same name that is being
// set.
DxfNames::DxfNames(const CDXFio* dxf, const CVelderLayer* layer, const CLineType* type, int entityColour)
    : layer(dxf->GetLayerName(layer)), lineType(dxf->GetLineTypeName(type)), colour(DxfColourNumber(entityColour)) {}

void WriteDxfPolylineHead(CDXFio* dxf, const DxfNames& names, double width, int flags70, bool flagsFirst) {
  dxf->WriteGroupString(0, "POLYLINE");
  dxf->WriteGroupString(8, names.layer);
  dxf->WriteGroupString(6, names.lineType);
  if (names.colour >= 0) dxf->WriteGroupInt(62, names.colour);
  // Group 66 announces that vertices follow, so the caller must go on with WriteDxfVertex and
  // close with WriteDxfSeqend.
  dxf->WriteGroupInt(66, 1);
  if (flags70 >= 0 && flagsFirst) dxf->WriteGroupInt(70, flags70);
  dxf->WriteGroupDouble(40, width * dxf->m_dScale);
  dxf->WriteGroupDouble(41, width * dxf->m_dScale);
  if (flags70 >= 0 && !flagsFirst) dxf->WriteGroupInt(70, flags70);
}

void WriteDxfVertex(CDXFio* dxf, const DxfNames& names, const C3dPoint& p, double bulge, bool writeBulge) {
  dxf->WriteGroupString(0, "VERTEX");
  dxf->WriteGroupString(8, names.layer);
  dxf->WriteGroupString(6, names.lineType);
  if (names.colour >= 0) dxf->WriteGroupInt(62, names.colour);
  dxf->WriteGroupDouble(10, p.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, p.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, p.z * dxf->m_dScale);
  // The bulge goes out unscaled because it is a ratio, the tangent of a quarter of the arc's
  // angle: a half circle has bulge 1 at any scale.
  if (writeBulge && bulge != 0.0) dxf->WriteGroupDouble(42, bulge);
}

void WriteDxfSeqend(CDXFio* dxf) { dxf->WriteGroupString(0, "SEQEND"); }

// ---- Text forms ------------------------------------------------------------------

CString ListingIndent(int indent) { return CString(' ', indent > 0 ? indent : 0); }

int ContourCoordinate(double value, int scale) {
  // The scale has to fit 16 bits, -32768 to 32767. With scale 1000 a value of 1.25 becomes 1250.
  return RoundToInt(value * static_cast<int16_t>(scale));
}

void WriteContourMoveTo(CStdioFile& file, const C3dPoint& start, int scale, int* first) {
  if (!first || !*first) return;
  CString line;
  line.Format("  MoveTo %d, %d ;\n", ContourCoordinate(start.x, scale), ContourCoordinate(start.y, scale));
  file.WriteString(line);
}

}  // namespace velder

// ---- Direction arrows and animation --------------------------------------------

namespace velder {

void DrawDirectionArrow(C3dView* view, const CVelderData& entity, const C3dPoint& tip, double angle,
                        double length, double width, int force, int mode) {
  // Ten pixels keep the arrow the same size on screen at any zoom, and the width lets it stand out
  // from a thick line. If ten pixels are 2 units and the width is 0.5, the arrow is 2.5 long and
  // the entity must be longer than 5.
  const double arrowLength = view->PixelsToWorld(10) + width;
  if (!force && !(length / 2 > arrowLength)) return;
  COLORREF colour = 0;
  // Invalidating needs just the arrow's extent, so the colour stays 0 there and is not looked up.
  if (mode != kDrawInvalidate) colour = ModeColour(view, entity, mode, 0, -1);
  const CArrow arrow(tip, arrowLength, arrowLength / 2, angle, 0.0, CArrow::ARROW_FILLED_TRIANGLE, colour);
  if (mode == kDrawInvalidate) {
    arrow.InvalidateExtent(view);
    return;
  }
  arrow.Draw(view, mode);
}

void AnimateApproach(IPathAnimator& animator, const C3dPoint& start) {
  const C3dPoint current = animator.m_ptCurrent;
  // The height is not compared: a tool already over start makes no move and keeps its z. The
  // comparison is exact, with no tolerance.
  if (current.x == start.x && current.y == start.y) return;
  // The lift is left out when the tool is at the clearance height or above. From z -3 with
  // clearance 5 it rises to 5, crosses at 5 and goes down to the depth; from z 8 the move to start
  // itself ends at 5.
  if (animator.m_dClearance > current.z) animator.LineTo(C3dPoint(current.x, current.y, animator.m_dClearance));
  animator.MoveTo(C3dPoint(start.x, start.y, animator.m_dClearance));
  animator.LineTo(AtDepth(animator, start));
}

C3dPoint AtDepth(const IPathAnimator& animator, const C3dPoint& p) {
  return C3dPoint(p.x, p.y, animator.m_dDepth);
}

}  // namespace velder
