// CGeometry: one named machining geometry of the CAM document -- a pattern
// of points, an open contour, a closed profile or a grid -- held as an
// ordered list of owned geometry values (C3dPoint, C3dLine, C3dArc,
// C3dBezier). Spans are stored relative to the geometry's datum: AddTail
// and AddHead take drawing coordinates and subtract the datum.
//
// Archive record (after the class reference "CGeometry", schema 0): name,
// work surface (double), depth (double), one word with the type in bits
// 0-15 and the fixture offset in bits 16-31, one word with the group in
// bits 0-15 and the flags in bits 16-31, the datum in the point's own form,
// then the span list as an object list. Every loaded geometry is visible.
#pragma once

#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class C3dLine;
class C3dView;
class CAffine;
class CSpan;
class CStdioFile;
class CXMLVariableEx;
class XML;
struct XMLElement;

using CSpanObList = CTypedPtrList<CObList, C3dBase*>;

class CGeometry : public CObject {
  DECLARE_SERIAL(CGeometry)

 public:
  // Kinds; lookups combine them as masks.
  enum : int { kPattern = 1, kContour = 2, kProfile = 4, kGrid = 8 };
  enum : int { kVisible = 1, kNewFlags = 3 };
  // Results of the lathe profile preparations, combined with OR.
  enum : int { kReversed = 1, kMirrored = 16, kStartMoved = 256 };
  // Results of RecogniseShape.
  enum : int { kShapeNone = 0, kShapeCircle = 1, kShapeRectangle = 2, kShapeOther = 3 };

  C3dPoint m_ptDatum;
  CString m_strName;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  int m_nType = kContour;
  int m_nGroup = 0;
  int m_nFlags = kNewFlags;
  int m_nFixtureOffset = 0;
  CSpanObList m_Spans;  // owned
  CString m_strNote;    // neither archived nor copied

  CGeometry() = default;
  // From an XML geometry element: "NAME", "ZSURF", "DEPTH", "XD", "YD".
  CGeometry(XML* doc, XMLElement* element, int type);
  // The same from an element's variables read without a document.
  CGeometry(const std::vector<CXMLVariableEx>& vars, int type);
  // Copies everything but the datum (which is (0, 0, 0)); a span that
  // cannot be copied is skipped.
  CGeometry(const CGeometry& other);
  // The same, but copying ends at the first span that cannot be copied.
  explicit CGeometry(const CGeometry* other);
  ~CGeometry() override;
  // Copies datum, name, surface, depth, type, group and fixture offset; the
  // target keeps its own flags. The spans are copied unchanged.
  CGeometry& operator=(const CGeometry& other);
  // A copy, or null when memory runs out.
  CGeometry* Clone() const;

  void Serialize(CArchive& ar) override;

  // ---- Span list ----------------------------------------------------------------
  virtual void RemoveAllSpans();
  virtual bool IsEmpty() const { return m_Spans.IsEmpty(); }
  virtual POSITION GetHeadPosition() const { return m_Spans.GetHeadPosition(); }
  virtual C3dBase* GetNext(POSITION& pos) const { return m_Spans.GetNext(pos); }
  virtual POSITION GetTailPosition() const { return m_Spans.GetTailPosition(); }
  virtual C3dBase* GetPrev(POSITION& pos) const { return m_Spans.GetPrev(pos); }
  virtual C3dBase* GetAt(POSITION pos) const { return m_Spans.GetAt(pos); }
  virtual int GetCount() const { return static_cast<int>(m_Spans.GetCount()); }
  virtual C3dBase* GetHead() const { return m_Spans.GetHead(); }
  virtual C3dBase* GetTail() const { return m_Spans.GetTail(); }
  // Position of the n-th span counted from 1; null when there are fewer.
  POSITION GetPositionAt(int n) const;

  // ---- Storing spans --------------------------------------------------------------
  // Stores the span relative to the datum and takes it over; null (span
  // deleted) when memory runs out.
  virtual POSITION AddTail(C3dBase* span);
  virtual POSITION AddHead(C3dBase* span);
  // A value span equal to a line, arc or Bézier contour span, through
  // AddTail; other kinds add nothing.
  virtual POSITION AddCSpan(const CSpan& span);
  POSITION AddSpan(const CSpan& span) { return AddCSpan(span); }
  POSITION InsertAfter(POSITION pos, C3dBase* span);
  POSITION InsertBefore(POSITION pos, C3dBase* span);
  static POSITION AddSpanHead(CObList& list, CObject* object);
  static POSITION AddSpanTail(CObList& list, CObject* object);

  // ---- Moving (stored, datum-relative coordinates) ----------------------------------
  void Translate(const C3dPoint& offset);
  void Rotate(double angle, const C3dPoint& centre);
  void Transform(const CAffine& transform);
  // Spans in reverse order, each reversed. Returns 1.
  int Reverse();
  void MirrorX();
  void MirrorY();

  // ---- Queries ------------------------------------------------------------------
  // "Pattern", "Contour", "Profile" or "Unknown type".
  CString GetTypeName() const;
  bool IsVisible() const { return (m_nFlags & kVisible) != 0; }
  void SetVisible(bool visible);
  // Box of the spans with Z from work surface − depth to work surface.
  void GetExtent(C3dRect& rect) const;
  C3dRect GetExtent() const;
  double GetLength() const;
  // Start of the first span; (1e32, 1e32, 0) when there is none.
  C3dPoint GetStartPoint() const;
  bool IsClosed() const;
  bool IsClosedSmoothly() const;
  // Contours and profiles: 2 anticlockwise, 1 clockwise, 0 unknown.
  int GetOrientation(int& closed) const;
  int CountEndPointsAt(const C3dPoint& p) const;
  bool IsSpanLinked(const C3dBase& span, int& atStart, int& atEnd) const;
  bool IsLinked(const C3dBase& span, int& atStart, int& atEnd) const {
    return IsSpanLinked(span, atStart, atEnd);
  }
  // The span whose start or end is nearest to p; which is 1 when its end.
  POSITION FindNearestEnd(const C3dPoint& p, int& which) const;
  static POSITION FindNearestSpan(const CSpanObList& list, const C3dPoint& p, int& which);
  int FindNearestPatternPoint(const C3dPoint& p) const;
  bool IsNear(const C3dPoint& p, double& distance) const;
  // The 1-based number of the span nearest to p within the distance; 0
  // when none is that near.
  int FindSpanNear(const C3dPoint& p, double distance) const;
  bool IsNearEx(const C3dPoint& p, double& distance) const;
  CGeometry* GetIfNearEx(const C3dPoint& p, double& distance);
  // The line meets the geometry at a point that is neither of its ends.
  bool IntersectsLine(const C3dLine& line) const;
  bool CrossesLine(const C3dLine& line) const { return IntersectsLine(line); }
  // Circle (1: centre, a radius), rectangle (2: centre, sides a and b at
  // the lowest corner, angle c), other (3) or not a contour (0).
  int RecogniseShape(C3dPoint& centre, double& a, double& b, double& c) const;
  int GetRectangle(C3dPoint& centre, double& a, double& b, double& c) const {
    return RecogniseShape(centre, a, b, c);
  }
  int IsRectangle() const;
  // Whether the pocket cycle can cut the contour: a circle (1) or a
  // rectangle (2) as RecogniseShape finds them, another closed convex
  // contour (3), or 0 for anything else (an L-shape, an open contour).
  int GetPocketShape() const;

  // ---- Chaining and lathe profiles -----------------------------------------------------
  void ChainByNearest();
  void ChainFromFreeEnd();
  bool SplitAtAxis(bool bUpper);
  int MirrorIntoUpperHalf();
  int MakeAnticlockwise();
  int MoveStartToLeftEnd();

  // ---- Drawing ----------------------------------------------------------------------
  virtual void Draw(C3dView& view, int flags) const;
  virtual void DrawAtSurface(C3dView& view, int flags) const;
  void Draw3D(C3dView& view, int flags) const { DrawAtSurface(view, flags); }

  // ---- Outside forms ----------------------------------------------------------------
  // Mode with both bits 2 and 8: the spans go straight under the parent.
  void WriteXml(XML* doc, XMLElement* parent, int mode, int colour) const;
  virtual void ExportVBS(CStdioFile& file, double scale) const;
  virtual void ExportSTL(CString& text, double value, int a, int b) const;
  virtual void WriteDescription(CStdioFile& file, int indent) const;

 private:
  void MakeRelative(C3dBase& span) const;
  void CopySpansFrom(const CGeometry& other, bool stopAtFailure);
};

// Pen width of drawn geometries in pixels, from the "Rulers" settings.
extern int g_nGeometryThickness;

// A geometry name as it may stand inside a script string literal or comment:
// quotes doubled, control characters (CR, LF and the others) as blanks.
CString ScriptSafeName(const CString& name);

// Registers CGeometry, CGeoNotes, CGeoHeader and the geometry values.
void RegisterGeometryClasses();
