// What the line, arc, circle and point entities do alike: reading the
// variables of their XML element, writing the attribute variables, the pen
// and raster operation of a drawing mode, the placing of points on the
// device, the pick tests over their defining points, the DXF polyline and
// vertex groups, and the text forms (listing indent, contour coordinates).
#pragma once

#include <initializer_list>
#include <vector>

#include "cadmodel/VelderData.h"
#include "core/CArchive.h"
#include "core/CString.h"
#include "display/CLineType.h"
#include "quadrel/C3dPoint.h"

class CAffine;
class CClipPolygon;
class CDXFio;
class CLineType;
class CPen;
class CVelderLayer;
class C3dView;
class CXMLVariableEx;
class IPathAnimator;
class XML;
struct XMLElement;

namespace velder {

// ---- What every entity with a line width and a line type shares ----

// Archive record of lines, arcs and circles: the leading double (the
// circle's radius) when given, the width, the line type reference, the
// geometry's record, then the base part. Loading keeps nothing until the
// whole record has been read.
template <class Geometry>
void SerializeStroke(CArchive& ar, CVelderData& entity, double* leading, float& width, CLineType*& lineType,
                     Geometry& geometry) {
  if (ar.IsStoring()) {
    if (leading) ar << *leading;
    ar << width;
    ar << lineType;
    geometry.Serialize(ar);
    entity.CVelderData::Serialize(ar);
    return;
  }
  double readLeading = 0.0;
  float readWidth = 0.0f;
  CLineType* readType = nullptr;
  Geometry readGeometry;
  if (leading) ar >> readLeading;
  ar >> readWidth >> readType;
  readGeometry.Serialize(ar);
  entity.CVelderData::Serialize(ar);
  if (leading) *leading = readLeading;
  width = readWidth;
  lineType = readType;
  geometry = readGeometry;
}

// SetAttributes and GetAttributes of an entity whose own fields are the
// width and the line type.
void StoreAttributes(CVelderData& entity, float& width, CLineType*& lineType, double newWidth, CLineType* newType,
                     CVelderLayer* layer, int colour);
void GiveAttributes(const CVelderData& entity, float width, CLineType* lineType, double& outWidth,
                    CLineType*& outType, CVelderLayer*& layer, int& colour);
// What the assignment of an entity takes over: layer, replaced entity,
// state, pick and step (the colour stays).
void AssignBaseFields(CVelderData& to, const CVelderData& from);
// The window area of a world rectangle.
void InvalidateBox(C3dView* view, const C3dRect& box);
// The snap answers of an entity that is one point: NearPoint (strictly
// nearer) and PointNear (at most as far).
int NearPosition(const C3dPoint& position, double& distance, const C3dPoint& cursor, C3dPoint& found);
int PositionNear(double gap, double* distance);

// The variables of one element, looked up by name without regard to case.
// A variable that is missing or whose text holds no number leaves the
// caller's default in place (and answers false).
class CXmlEntityReader {
 public:
  CXmlEntityReader(XML* doc, XMLElement* element);
  ~CXmlEntityReader();
  bool Double(const char* name, double& value) const;
  bool Int(const char* name, int& value) const;
  bool String(const char* name, CString& value) const;
  bool Has(const char* name) const { return Find(name) != nullptr; }

  // WIDTH when present, COLOR (0 when missing); LAYER and TYPE are read by
  // the entities and not used.
  void Attributes(double& width, int& colour) const;

 private:
  const CXMLVariableEx* Find(const char* name) const;
  std::vector<CXMLVariableEx> m_vars;
};

// The element of an entity with its name under the parent.
XMLElement* NewEntityElement(XML* doc, XMLElement* parent, const char* name);
// Float variables of the coordinates of a point: xName, yName, zName.
void WriteXmlPoint(XML* doc, XMLElement* el, const C3dPoint& p, const char* xName, const char* yName,
                   const char* zName);
// WIDTH, COLOR, then LAYER and TYPE only for an object of the right class.
void WriteXmlAttributes(XML* doc, XMLElement* el, double width, int colour, const CVelderLayer* layer,
                        const CLineType* lineType);

// The raster operation and colour of a drawing mode are selected with the
// entity's line pen; the destructor puts pen and raster operation back.
class CEntityPen {
 public:
  // The line pen of lineType and width (no line type and width 0 give the
  // solid pixel pen of the markers).
  CEntityPen(C3dView* view, const CVelderData& entity, int mode, int printing, int colour,
             const CLineType* lineType, double width);
  ~CEntityPen();
  CEntityPen(const CEntityPen&) = delete;
  CEntityPen& operator=(const CEntityPen&) = delete;
  COLORREF Colour() const { return m_colour; }

 private:
  C3dView* m_pView;
  CPen* m_pPrevious = nullptr;
  int m_nPreviousRop = 0;
  COLORREF m_colour = 0;
};

// The colour of a drawing mode: the XOR colour, magenta, or the effective
// colour.
COLORREF ModeColour(const C3dView* view, const CVelderData& entity, int mode, int printing, int colour);

// p through the transform (when one is given), then turned a quarter when
// the device draws turned.
C3dPoint PlaceOnDevice(const C3dView* view, const CAffine* transform, const C3dPoint& p);

// A defining point and its pick bit.
struct PickPoint {
  C3dPoint point;
  WORD bit;
};

// The pick bits of the points nearer than distance to p.
WORD PickByDistance(std::initializer_list<PickPoint> points, const C3dPoint& p, double distance);
// The pick bits of the points the fence accepts: inside it (low byte of
// inside non-zero) or outside it.
WORD PickByFence(std::initializer_list<PickPoint> points, const CClipPolygon* fence, int inside);
// whole: kPickAll when box lies in the window, else 0; otherwise the bits of
// the points inside it.
WORD PickByWindow(std::initializer_list<PickPoint> points, const C3dRect* window, int whole,
                  const C3dRect& box);
bool FenceAccepts(const CClipPolygon* fence, int inside, const C3dPoint& p);

// The DXF colour number of an entity colour; -1 (group 62 left out) for by
// layer.
int DxfColourNumber(int colour);
// Layer name, line-type name and colour number of an entity in the writer.
struct DxfNames {
  DxfNames(const CDXFio* dxf, const CVelderLayer* layer, const CLineType* lineType, int colour);
  CString layer;
  CString lineType;
  int colour;
};
// POLYLINE, 8, 6, 62 unless by layer, 66 = 1, then the groups that follow
// of the entity kind (flags70 < 0 leaves 70 out; it goes before or after 40
// and 41 as the kind writes it).
void WriteDxfPolylineHead(CDXFio* dxf, const DxfNames& names, double width, int flags70, bool flagsFirst);
// VERTEX, 8, 6, 62 unless by layer, 10/20/30 times the scale; 42 only with
// writeBulge and a bulge that is not 0.
void WriteDxfVertex(CDXFio* dxf, const DxfNames& names, const C3dPoint& p, double bulge, bool writeBulge);
void WriteDxfSeqend(CDXFio* dxf);

// One blank for each indent level.
CString ListingIndent(int indent);
// A coordinate of the contour text: times the scale taken as a 16-bit
// integer, rounded half away from zero.
int ContourCoordinate(double value, int scale);
// The MoveTo line when *first is set (and clears it).
void WriteContourMoveTo(CStdioFile& file, const C3dPoint& start, int scale, int* first);

// The direction arrow of a path entity at tip, pointing back along angle
// (radians), for an entity of the given length and width: drawn in the
// mode's colour, or only invalidated in mode 4. No arrow unless the half
// length exceeds the arrow length or force is set.
void DrawDirectionArrow(C3dView* view, const CVelderData& entity, const C3dPoint& tip, double angle,
                        double length, double width, int force, int mode);

// The moves that bring the animator's tool to start: up to the clearance
// height, across at it, and down to the cutting depth; nothing when the
// tool stands at start already. start has been through SetPoint.
void AnimateApproach(IPathAnimator& animator, const C3dPoint& start);
// p at the animator's cutting depth.
C3dPoint AtDepth(const IPathAnimator& animator, const C3dPoint& p);

}  // namespace velder
