// CVelderNote: a text with a leader. The leader runs in two straight
// pieces from the arrow point (where an arrowhead may sit) over the elbow to
// the text point beside the text; a rectangle or a circle may frame the
// text. The text part is the note's CVelderText base with its own insertion
// point and alignment, independent of the leader's points.
//
// Flags: 0x0001 set by the constructors; 0x0002 rectangular frame; 0x0004
// circular frame; 0x0020, 0x0040, 0x0080, 0x0100 arrowhead of CArrow kind
// 1 to 4; 0x1000 ignored. An arrowhead is drawn only when the flags without
// 0x1007 are exactly one of the four arrowhead bits.
//
// Archive record: flags (int32), line width and arrow size (float32), the
// arrow, elbow and text points, then the text's record.
//
// DXF: each live note becomes a block "_Note_<n>" holding its leader,
// arrowhead, frame and text in absolute co-ordinates (numbered from the
// writer's note counter in the blocks pass) and an INSERT of it at the arrow
// point in the entities pass.
#pragma once

#include <cstdint>

#include "cadmodel/VelderText.h"
#include "quadrel/C3dLine.h"

class CTextStyle;

namespace velder {

enum NoteFlags : int {
  kNoteConstructed = 0x0001,
  kNoteRectangle = 0x0002,
  kNoteCircle = 0x0004,
  kNoteArrow1 = 0x0020,
  kNoteArrow2 = 0x0040,
  kNoteArrow3 = 0x0080,
  kNoteArrow4 = 0x0100,
  kNoteIgnored = 0x1000,
};

}  // namespace velder

class CVelderNote : public CVelderText {
  DECLARE_SERIAL(CVelderNote)

 public:
  // The text's defaults, every point at the origin, the other members 0.
  CVelderNote();
  // The text part at the text point with an empty text, angle 0, middle
  // left (alignment 4), height 5 and width factor 0.75; line width and
  // arrow size 0, flags 1.
  CVelderNote(const C3dPoint& arrow, const C3dPoint& elbow, const C3dPoint& textPoint);
  // The copy's colour is -1 and it has written no DXF block.
  CVelderNote(const CVelderNote& other);
  CVelderNote& operator=(const CVelderNote&) = delete;
  ~CVelderNote() override;

  // ---- Entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeNote; }
  C3dRect GetExtent() const override { return BoxSpan(); }
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  // The text's box, the frame circle, both leader pieces and the arrowhead.
  C3dRect BoxSpan() const override;
  // Null, after the memory message, when memory runs out.
  CVelderData* CreateCopy() const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  // Distance to the leader; accepted when not greater than *distance.
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override { return m_ptArrow; }
  C3dPoint GetStartPoint() const override { return m_ptArrow; }
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  // Acts only when the arrow point is picked (kStretchWhole alone does
  // not): the whole note moves, the text part with it.
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  // The leader's points; the insertion point keeps its z.
  void SetZLevel(double z) override;
  // "NOTE : @ x y", then the text's listing indented by four more.
  void ExportAscii(CStdioFile& file, int indent) const override;
  // The INSERT of the block the blocks pass wrote; nothing without one.
  void ExportDXF(CDXFio* dxf) const override;
  // The "Note" element; it does not hold the text.
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  void ExportDXFBlock(CDXFio* dxf) const override;
  int Is3dHuge() const override;

  // ---- Class operation after the text's ----
  // 1 when the text is a name between braces ("{A}"; the braces alone are
  // not), with the whole text copied to out when given.
  virtual int IsVariableNote(CString* out) const;

  // ---- Further members ----
  // Stores the three values, takes the style and layer (SetTextStyle) and
  // aligns the text middle left when the text point lies at or right of the
  // elbow, else middle right.
  void SetFrame(double lineWidth, double arrowSize, int flags, CTextStyle* style, CVelderLayer* layer);
  // The leader, arrowhead and frame: on the device (whose pen the caller
  // has selected) in the mode and colour, or as DXF entities of the writer
  // in absolute co-ordinates.
  void DrawLeader(C3dView* view, const CAffine* transform, int mode, COLORREF colour, CDXFio* dxf) const;
  // CArrow kind 1-4 the flags ask for; 0 for none.
  int GetArrowKind() const;
  C3dLine GetArrowSegment() const { return C3dLine(m_ptArrow, m_ptElbow); }
  C3dLine GetTextSegment() const { return C3dLine(m_ptElbow, m_ptText); }

  const C3dPoint& GetArrowPoint() const { return m_ptArrow; }
  const C3dPoint& GetElbowPoint() const { return m_ptElbow; }
  const C3dPoint& GetTextPoint() const { return m_ptText; }
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int flags) { m_nFlags = flags; }
  double GetLineWidth() const { return m_fLineWidth; }
  double GetArrowSize() const { return m_fArrowSize; }
  int GetBlockNumber() const { return m_nBlock; }

 private:
  C3dPoint m_ptArrow;
  C3dPoint m_ptElbow;
  C3dPoint m_ptText;
  int32_t m_nFlags = 0;
  float m_fLineWidth = 0.0f;
  float m_fArrowSize = 0.0f;
  // Bits of a 4.x note being read: 0x1 leader line, 0x2 text, 0x4 circle.
  int32_t m_nImportState = 0;
  // Written by the DXF blocks pass, read by the entities pass.
  mutable int32_t m_nBlock = 0;
};
