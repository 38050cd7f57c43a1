// CVelderDimension: the annotation of a measured distance, radius,
// diameter, angle, ordinate or position. It keeps the points the user
// picked, the sizes current when it was made, the value text and a second
// text (a tolerance or a second line of the value), and the generated
// lines and arcs (extension lines, dimension lines, leader pieces) that its
// layout built from the picked points.
//
// After an edit the geometry is stale and m_bRebuild is set; the next
// drawing with a view lays the dimension out again. A layout run without a
// view measures the texts as 5 by 5 and also leaves m_bRebuild set, so that
// the first drawing measures them on a real device.
//
// Archive record (schema 0): flags, kind (int32), arrow size, leader,
// standoff, text offset, angle, scale (float32), rebuild (int32), a word
// whose bit 0 says a second text follows, the points arrow 1, arrow 2,
// definition 1, definition 2 and text (C3dPoint records), the value text,
// the second text when the word says so, the generated pieces as a list of
// objects, then the base part of every entity.
#pragma once

#include <cstdint>

#include "cadmodel/DimensionFlags.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderText.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "quadrel/C3dBase.h"
#include "quadrel/C3dPoint.h"

class CDimFormat;
class CVelderLine;
class IVelderDocument;
class C3dArc;
class C3dLine;

namespace velder {

// The document a view paints: the drawing view binds itself to its
// document (null unbinds), so that a dimension marked for a new layout can
// read the drawing's settings while it is drawn. A view bound to none lays
// dimensions out with the built-in defaults.
void BindViewDocument(const C3dView* view, IVelderDocument* doc);
IVelderDocument* ViewDocument(const C3dView* view);

// The lathe co-ordinate mode of a view (Z and X in place of X and Y), set
// by the view while it is in that mode; position dimensions laid out
// through it name their co-ordinates Z and X. A view never set, or no view,
// is in the plain mode.
void SetViewLatheMode(const C3dView* view, bool lathe);
bool ViewLatheMode(const C3dView* view);

}  // namespace velder

// The crossing of the line with the circle that an angular dimension's arc
// ends at: of the crossings on the line's segment, the only one, or of two
// the one on side's side of the normal to the line through the centre.
// The count of crossings of the unbounded line, or 0 when none lies on the
// segment.
int CircleLinePick(const C3dLine* line, const C3dArc* circle, const C3dPoint* side, C3dPoint* out);

class CVelderDimension : public CVelderData {
  DECLARE_SERIAL(CVelderDimension)

 public:
  // The float nearest 1e32: an angle or scale not yet set.
  static constexpr float kNotSet = 1e32f;
  // Arrows shorter than this are not made.
  static constexpr double kSmallestArrow = 0.01;

  // Live, on no layer, colour by layer, both texts empty, no geometry.
  CVelderDimension();
  // A copy of everything but the colour; the generated pieces only with
  // withGeometry (a copy stops at the first piece memory runs out for).
  CVelderDimension(const CVelderDimension& other, int withGeometry);
  CVelderDimension(const CVelderDimension&) = delete;
  CVelderDimension& operator=(const CVelderDimension&) = delete;
  ~CVelderDimension() override;

  // ---- Entity interface ----
  // A damaged record raises CArchiveException and leaves the dimension as
  // it was.
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeDimension; }
  C3dRect GetExtent() const override;
  // Colour and layer, also of both texts; width and line type are not kept.
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  // Lays the dimension out again first when it is marked for it.
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  // The texts and the generated pieces, without the arrows.
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return 0.0; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  // Pick bits 0x10 definition 1, 0x20 definition 2, 0x40 text point.
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override { return m_ptDef1; }
  C3dPoint GetStartPoint() const override { return m_ptDef2; }
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  // Moves the picked points, drops the geometry (and the value text unless
  // it is the user's) and marks the dimension for a new layout.
  void Stretch(const C3dPoint& p, int mode) override;
  // A turned horizontal or vertical dimension continues as an aligned one.
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  // The block "_Dim_n" of the pieces, arrows and texts, numbered from the
  // writer's counter; the number is kept until the insert is written.
  void ExportDXFBlock(CDXFio* dxf) const override;
  // The INSERT of the block written last for this dimension; the block's
  // number is forgotten then. Nothing without a block.
  void ExportDXF(CDXFio* dxf) const override;

  // ---- The dimension's own operations ----
  void GetDimensionData(int* kind, int* flags, CObject** layer, double* angle, double* arrow, double* leader,
                        double* standoff, double* textOffset) const;
  void GetTextPoint(C3dPoint* out) const { *out = m_ptText; }
  // The value scale; the angular kind keeps an arrow direction there and
  // answers 1.
  void SetScale(double scale);
  double GetScale() const;
  // Deletes the generated pieces.
  void ClearGeometry();
  // The display name of the kind; out unchanged for a kind without one.
  const CString& GetKindName(CString& out) const;
  // Radius and diameter only: definition 2 moves along the ray from the
  // centre to lie size away, and the dimension is marked for a new layout.
  void SetRadialSize(double size);
  // The kind's layout again with the stored points and sizes; the value
  // scale is the stored one times the drawing's scale.
  void Rebuild(C3dView* view, IVelderDocument* doc);

  // Horizontal, vertical, parallel and aligned kinds. angle is the
  // direction of an aligned dimension (radians). The points may be moved.
  // 0 when memory ran out while the pieces were made.
  int LayoutLinear(int kind, C3dPoint* def1, C3dPoint* def2, C3dPoint* textPoint, double angle, double valueScale,
                   double arrow, double leader, double standoff, double textOffset, int flags, int tolerance,
                   C3dView* view, IVelderDocument* doc);
  // Radius and diameter of a circle or arc entity. 0 when a radius's
  // picked line misses its arc (the caller discards the dimension) or
  // memory ran out.
  int LayoutRadial(int kind, const CVelderData* curve, C3dPoint* centre, C3dPoint* pick, C3dPoint* textPoint,
                   double valueScale, double arrow, double leader, double standoff, double textOffset, int flags,
                   int tolerance, C3dView* view, IVelderDocument* doc);
  // The angle between two line entities, in degrees, on an arc about their
  // crossing through the text point; DIM_ANGLE_OUTSIDE hands over to the
  // free variant. def1 and def2 are carried for the caller. 0 when the legs
  // do not cross or the text point lies on their crossing (the caller
  // discards the dimension) or memory ran out.
  int LayoutAngular(int kind, const CVelderLine* leg1, const CVelderLine* leg2, C3dPoint* def1, C3dPoint* def2,
                    C3dPoint* textPoint, double arrow, double leader, double standoff, double textOffset, int flags,
                    int tolerance, C3dView* view, IVelderDocument* doc);
  // The same with the text point free to lie outside the angle: the arc
  // then runs at the nearest point of the nearer leg and a leader joins it
  // to the text. Also 0 when the circle misses a leg's segment.
  int LayoutAngularFree(int kind, const CVelderLine* leg1, const CVelderLine* leg2, C3dPoint* def1,
                        C3dPoint* def2, C3dPoint* textPoint, double arrow, double leader, double standoff,
                        double textOffset, int flags, int tolerance, C3dView* view, IVelderDocument* doc);
  // X (64) or Y (128) datum: one co-ordinate of point measured from datum,
  // with no arrows. The text point moves onto the point's x (or y).
  int LayoutOrdinate(int kind, C3dPoint* datum, C3dPoint* point, C3dPoint* textPoint, double valueScale,
                     double arrow, double leader, double standoff, double textOffset, int flags, C3dView* view,
                     IVelderDocument* doc);
  // XY position (512) of point from the drawing's user origin, written at
  // the end of the leader point - knee - text point.
  int LayoutPosition(int kind, C3dPoint* point, C3dPoint* knee, C3dPoint* textPoint, double valueScale,
                     double arrow, double leader, double standoff, double textOffset, int flags, C3dView* view,
                     IVelderDocument* doc);

  // ---- Fields ----
  int GetKind() const { return m_nKind; }
  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }
  int NeedsRebuild() const { return m_bRebuild; }
  void SetRebuild(int rebuild) { m_bRebuild = rebuild; }
  const C3dPoint& GetDef1() const { return m_ptDef1; }
  const C3dPoint& GetDef2() const { return m_ptDef2; }
  const C3dPoint& GetArrow1() const { return m_ptArrow1; }
  const C3dPoint& GetArrow2() const { return m_ptArrow2; }
  float GetArrowSize() const { return m_fArrowSize; }
  float GetAngle() const { return m_fAngle; }
  CVelderText& ValueText() { return m_valueText; }
  const CVelderText& ValueText() const { return m_valueText; }
  CVelderText& ExtraText() { return m_extraText; }
  const CVelderText& ExtraText() const { return m_extraText; }
  const CTypedPtrList<CObList, C3dBase*>& Geometry() const { return m_geometry; }
  int GetBlock() const { return m_nBlock; }
  void SetBlock(int block) { m_nBlock = block; }
  // The arrowhead kind of the flags (1, 2, 6, 5; 0 for none).
  static int ArrowKind(uint32_t flags);
  // The flags a new dimension starts with: the drawing's DIMFORMAT, the
  // metric bit for a millimetre drawing and the decimal places of inch and
  // millimetre values in the top byte.
  static uint32_t DefaultFlags(const IVelderDocument& doc);

 private:
  // Common layout steps: the value text formatted and measured, the
  // drawing's dimension texts updated.
  struct TextSetup {
    CString text;
    CString text2;
    int useSecond = 0;
    double width = 5.0;
    double height = 5.0;
    CTextStyle* style = nullptr;
    CVelderLayer* layer = nullptr;
  };
  void PrepareText(TextSetup& setup, int kind, int flags, int tolerance, double value, C3dView* view,
                   IVelderDocument* doc);
  // The steps after the formatting: style, layer, measuring, the drawing's
  // texts; the second text only with second.
  void FinishText(TextSetup& setup, const CDimFormat& format, bool second, C3dView* view, IVelderDocument* doc);
  void PlaceTexts(const TextSetup& setup, const C3dPoint& position, int angleTenths, int alignment,
                  bool turnOffset, double offsetAngle, C3dView* view, IVelderDocument* doc);
  void AddLine(const C3dPoint& from, const C3dPoint& to);
  void AddArc(const C3dArc& arc);
  // The angular kinds' arc as measured, and its pieces: extension lines,
  // the arrow stubs or the arc (cut for an in-line text with cut).
  struct AngleSweep;
  void AddArcPieces(const AngleSweep& sweep, const CVelderLine* leg1, const CVelderLine* leg2, int flags, bool cut,
                    double textWidth, double arrow);
  void AddLine(const C3dPoint& from, double angle, double length);
  void StoreSizes(double arrow, double leader, double standoff, double textOffset);

  uint32_t m_nFlags = 0;
  int32_t m_nKind = 0;
  int32_t m_nBlock = 0;
  int32_t m_bRebuild = 0;
  C3dPoint m_ptDef1;
  C3dPoint m_ptDef2;
  C3dPoint m_ptText;
  C3dPoint m_ptArrow1;
  C3dPoint m_ptArrow2;
  float m_fArrowSize = 0.0f;
  float m_fLeader = 0.0f;
  float m_fStandoff = 0.0f;
  float m_fTextOffset = 0.0f;
  float m_fAngle = kNotSet;
  float m_fScale = kNotSet;
  CVelderText m_valueText;
  CVelderText m_extraText;
  CTypedPtrList<CObList, C3dBase*> m_geometry;
};
