// CVelderData: the base of every entity of a drawing -- lines, arcs,
// circles, points, texts, notes, attributes, dimensions, hatches, patterns,
// polylines, splines, fitted curves, images, symbol inserts and the null
// entity that records a deletion.
//
// The document, the tools, the exporters and the script writer handle an
// entity only through the virtual operations below, so their set and names
// are fixed; an entity class adds operations of its own after them. The
// pure ones every concrete class implements; the others have the base body
// their comment gives.
//
// Draw, DrawDirection, AnimatePath and the DXF (ExportDXF,
// ExportDXFPolyline), XML, script, listing, contour-text and 4.x drawing
// exports do nothing for an entity that is not live; the 4.x CAM export,
// the geometry archive export, AddSpansTo and the single-vertex DXF
// operations do not ask.
//
// Base part of the archive record, written after the entity's own fields
// (little-endian): replaced index (int32), state in the low and pick in the
// high 16 bits (DWORD), the layer as an object reference (read back only as
// a CVelderLayer), step (int32), colour (int32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/CObject.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class CAffine;
class CClipPolygon;
class CDumpContext;
class CDXFio;
class CGeoHeader;
class CGeometry;
class CLineType;
class COmbrix4x;
class CScriptio;
class CStdioFile;
class CVelderLayer;
class CVersion4x;
class C3dView;
class IPathAnimator;
class XML;
struct XMLElement;

namespace velder {

// Type codes answered by Identify. Filters OR them into masks and accept an
// entity whose code shares a bit with the mask; note and attribute derive
// from text but answer codes of their own, so a text filter passes neither.
enum EntityType : int {
  kTypePoint = 0x1,
  kTypeLine = 0x2,
  kTypeCircle = 0x4,
  kTypeArc = 0x8,
  kTypeText = 0x10,
  kTypeSymbolInsert = 0x40,
  kTypeDimension = 0x80,
  kTypeHatch = 0x100,
  kTypePolyline = 0x200,
  kTypeNote = 0x400,
  kTypePattern = 0x800,
  kTypeSpline = 0x1000,
  kTypeCurve = 0x2000,
  kTypeAttribute = 0x4000,
  kTypeImage = 0x10000,
  kTypeNull = 0x10000000,
};

// State bits.
enum EntityState : WORD {
  kStateLive = 0x0001,      // drawn and found
  kStateReadOnly = 0x0002,  // no grips; modify and delete tools leave it alone
  kStateChained = 0x0008,   // taken into the contour being chained
};

// Pick bits: which defining points the last selection test caught.
enum PickBits : WORD {
  kPickStart = 0x0001,
  kPickEnd = 0x0002,
  kPickCentre = 0x0004,
  kPickAll = 0x00FF,
};

// Stretch mode bits.
enum StretchMode : int {
  kStretchToPoint = 0x01,    // the point is the new position, else an offset
  kStretchConsistent = 0x08, // keep the geometry whole (arcs recompute)
  kStretchWhole = 0x10,      // treat the entity as wholly picked
};

// Draw modes with a meaning of their own; other values pass through
// containers unchanged.
enum DrawMode : int {
  kDrawXor = 1,        // rubber band and erase, in the device's XOR colour
  kDrawHighlight = 2,  // selection and chain highlight, magenta
  kDrawInvalidate = 4, // DrawDirection only: invalidate instead of drawing
};

inline constexpr COLORREF kHighlightColour = 0xFF00FF;
// The far point and the tangent of 1e32 mean "no such point".
inline constexpr double kFarCoordinate = 1e32;
inline constexpr double kNoTangent = 1e32;
// Start or end angle of an entity without a direction.
inline constexpr double kNoDirection = 10000.0;
// Initial best distance of the snap and pick searches.
inline constexpr double kSearchStart = 1e64;
// Two points nearer than this are one end point.
inline constexpr double kEndPointTolerance = 0.00001;

inline C3dPoint FarPoint() { return C3dPoint(kFarCoordinate, kFarCoordinate, 0.0); }

// A point as an entity keeps it: the three coordinates alone (a C3dPoint
// also carries its span interface).
struct PackedPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  PackedPoint() = default;
  PackedPoint(const C3dPoint& p) : x(p.x), y(p.y), z(p.z) {}
  C3dPoint Point() const { return C3dPoint(x, y, z); }
  operator C3dPoint() const { return Point(); }

  // What the drawing's entities ask of their points.
  double Distance(const C3dPoint& p) const { return Point().Distance(p); }
  bool Is3dHuge() const { return Point().Is3dHuge(); }
  void SetXYZ(double px, double py, double pz) {
    x = px;
    y = py;
    z = pz;
  }
  void Translate(double dx, double dy, double dz) {
    x += dx;
    y += dy;
    z += dz;
  }
  void Transform(const CAffine& transform);
  // The point's archive form, that of C3dPoint.
  void Serialize(CArchive& ar);
};

}  // namespace velder

class CVelderData : public CObject {
 public:
  // ---- The entity interface, in its fixed order ----
  ~CVelderData() override;
  // Writes or reads the base part of the record; entity classes write their
  // own fields first and then call this. A short record or a layer object of
  // another class raises CArchiveException and leaves the entity as it was.
  void Serialize(CArchive& ar) override;
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;
  // Type code; 0 in the base, which no mask matches.
  virtual int Identify() const;
  // Bounding rectangle including the drawn line width.
  virtual C3dRect GetExtent() const = 0;
  virtual void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) = 0;
  // colour unless -1; else the entity's colour unless -1; else the layer's
  // colour, and black for an entity on no layer.
  virtual COLORREF GetEffectiveColour(int colour, int printing) const;
  // -1 = by layer.
  virtual void SetColour(int colour);
  virtual void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const = 0;
  virtual CVelderData* GetReplaced() const;
  virtual void SetReplaced(CVelderData* replaced);
  virtual void SetLayer(CVelderLayer* layer);
  // Extent of the geometry alone, without the line width.
  virtual C3dRect BoxSpan() const = 0;
  // A new copy owned by the caller; null in the base.
  virtual CVelderData* CreateCopy() const;
  virtual void Reverse();
  virtual int GetColour() const;
  virtual void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const = 0;
  // Line width in drawing units, 0 the thinnest.
  virtual double GetWidth() const = 0;
  virtual void InvalidateExtent(C3dView* view) const;
  virtual void DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const;
  // Has no behaviour in any class; kept in its place in the order.
  virtual void ReservedHook22(C3dView* view, int flag);
  virtual void DrawGrips(C3dView* view, const CAffine* transform) const;
  virtual void AnimatePath(IPathAnimator& animator) const;
  // Snap tests with a running distance: an entity answers 1 only for a
  // point strictly nearer than distance, which it lowers and writes to
  // found. Base: 0.
  virtual int NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const;
  virtual int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const = 0;
  // Of the quadrant points (start angle + k·90°), the one nearest the
  // cursor. Base: 0.
  virtual int QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const;
  virtual int CntrPoint(C3dPoint& found) const;
  virtual int MidPoint(C3dPoint& found) const;
  // Point at a fraction of the length; base: the far point.
  virtual C3dPoint PointAt(double fraction) const;
  // Direction of travel at a fraction of the length; base: 1e32.
  virtual double TangentAt(double fraction) const;
  virtual int PointOnSpan(const C3dPoint& p) const;
  virtual int IsEndPoint(const C3dPoint& p) const;
  // When the entity passes within *distance of p: *distance lowered to its
  // distance and 1 (callers start the running minimum at 1e64).
  virtual int PointNear(const C3dPoint& p, double* distance) const = 0;
  // Pick bit of every defining point nearer than distance to p; stored and
  // returned.
  virtual int SelectByDistance(const C3dPoint& p, double distance) = 0;
  virtual void AdjustPoint(C3dPoint& p) const;
  virtual double LengthTo(const C3dPoint& p) const;
  // Cuts the entity at cut, keeping the part on side's side (keep 1) or the
  // other (keep 0). Nonzero when cut; base: 0.
  virtual int TrimAt(C3dPoint* cut, C3dPoint* side, int keep);
  virtual C3dPoint GetEndPoint() const = 0;
  virtual C3dPoint GetStartPoint() const = 0;
  virtual void SetStartPoint(const C3dPoint& p);
  virtual void SetEndPoint(const C3dPoint& p);
  // Directions in radians; base: 10000.0, no direction.
  virtual double GetStartAngle() const;
  virtual double GetEndAngle() const;
  virtual int IsClosed() const;
  // With the low byte of inside non-zero a point counts when the fence's
  // PointInPolygon accepts it, else when IsOutside does.
  virtual int SelectByFence(CClipPolygon* fence, int inside) = 0;
  // whole: kPickAll when BoxSpan lies inside the window, else 0; otherwise
  // the pick bit of every defining point inside it.
  virtual int SelectByWindow(C3dRect* window, int whole) = 0;
  virtual double SpanLength() const;
  // Moves the picked defining points (StretchMode bits).
  virtual void Stretch(const C3dPoint& p, int mode) = 0;
  virtual void Transform(const CAffine* transform) = 0;
  virtual void SetZLevel(double z) = 0;
  virtual int IsDuplicate(const CVelderData* other, double tolerance) const;
  // The outside forms. Each entity's form comes with its writer; the base
  // bodies write nothing.
  virtual void ExportVersion4x(CVersion4x* writer, int layerIndex) const;
  virtual void ExportGeoHeader(CGeoHeader& header) const;
  virtual void ExportOmbrix4x(COmbrix4x* writer, C3dPoint& last) const;
  virtual void ExportContourText(CStdioFile& file, int scale, int* first) const;
  virtual void AddSpansTo(CGeometry& geometry) const;
  virtual void ExportAscii(CStdioFile& file, int indent) const = 0;
  virtual void ExportDXF(CDXFio* dxf) const;
  virtual void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const = 0;
  virtual void ExportDXFPolyline(CDXFio* dxf, int separate) const;
  virtual void ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const;
  virtual void ExportDXFVertices(CDXFio* dxf) const;
  virtual void ExportVBS(CScriptio* script) const;
  virtual void ExportDXFBlock(CDXFio* dxf) const;
  // Nonzero when a coordinate is not a number or at least 1e32 in
  // magnitude; base: 0.
  virtual int Is3dHuge() const;

  // Entities live in the per-thread block caches of their sizes: a drawing
  // holds hundreds of thousands of them, of a few sizes.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // Null when memory runs out; the block is plain memory of the cached
  // size, which joins its cache when the entity is deleted.
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* p, const std::nothrow_t&) noexcept;
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*, void*) noexcept {}

  // ---- Visibility over the layer flags ----
  // Live, on a layer, and that layer visible (printing 0) or printable.
  int IsShown(int printing) const;
  // Live, on a layer, and that layer visible.
  int IsVisible() const;
  // any 0: live, on a layer both visible and editable; any set: live and
  // on a layer whatever its flags.
  int IsSelectable(int any) const;
  // True when the filter mask and the type code share a bit.
  bool MatchesMask(int mask) const { return (Identify() & mask) != 0; }

  // ---- Fields ----
  CVelderLayer* GetLayer() const { return m_pLayer; }
  int GetStep() const { return m_nStep; }
  void SetStep(int step) { m_nStep = step; }
  WORD GetState() const { return m_wState; }
  void SetState(WORD state) { m_wState = state; }
  bool IsLive() const { return (m_wState & velder::kStateLive) != 0; }
  void SetLive(int live) { SetStateBit(velder::kStateLive, live); }
  bool IsReadOnly() const { return (m_wState & velder::kStateReadOnly) != 0; }
  void SetReadOnly(int readOnly) { SetStateBit(velder::kStateReadOnly, readOnly); }
  bool IsChained() const { return (m_wState & velder::kStateChained) != 0; }
  void SetChained(int chained) { SetStateBit(velder::kStateChained, chained); }
  WORD GetPick() const { return m_wPick; }
  void SetPick(WORD pick) { m_wPick = pick; }
  // While the document writes or reads its entity list the replaced entity
  // travels as its 0-based position in the list (-1 for none): the document
  // sets the index before writing and turns it back into the entity after
  // reading. Reading clears the replaced entity. A copy's index is -1.
  // Only entities read from a file that names one carry an index, so it is
  // kept aside, not in every entity; setting one may throw std::bad_alloc.
  int GetReplacedIndex() const;
  void SetReplacedIndex(int index);

 protected:
  // Layer and replaced null, colour -1, not live and not stamped; the
  // archive or a copy fills in the rest.
  CVelderData() = default;
  // The form entity constructors use with (null, null, -1, kStateLive):
  // live, on no layer, not yet stamped. Pick 0, colour -1.
  CVelderData(CVelderData* replaced, CVelderLayer* layer, int step, WORD state);
  // Copies layer, replaced, step, state and pick; a copy's colour is -1
  // (by layer).
  CVelderData(const CVelderData& other);
  CVelderData& operator=(const CVelderData&) = delete;

 private:
  void SetStateBit(WORD bit, int on) { m_wState = on ? WORD(m_wState | bit) : WORD(m_wState & ~bit); }

  static constexpr std::uintptr_t kIndexAside = 1;

  CVelderLayer* m_pLayer = nullptr;  // not owned
  // The replaced entity (not owned), and kIndexAside when the replaced
  // index is not -1.
  std::uintptr_t m_replaced = 0;
  int32_t m_nStep = -1;
  WORD m_wState = 0;
  WORD m_wPick = 0;
  int32_t m_nColour = -1;
  // An entity class's first field of four bytes fills the rest of the
  // base's last eight: put it first.
};
