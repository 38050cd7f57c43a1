// wedm::CGeometry: one named contour of the wire-EDM program -- an ordered
// list of owned spans (lines, arcs, Bézier curves, points and notes) with a
// datum, a name, two heights, a kind, two carried attributes and display
// flags. Spans are held relative to the datum: AddTail subtracts it.
//
// The archive record (class name "CGeometry", schema 0) is the CAM
// contour's, written and read by the same routine; every loaded contour is
// shown. What differs from the CAM contour: points and notes go to XML as
// "PointAt", the text form, the unset point (1e32, 1e32, 1e32), and the
// start, end and closed tests look past notes.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class C3dNote;
class CAffine;
class CClipPolygon;
class CStdioFile;
class XML;
struct XMLElement;

namespace wedm {

class CLinkList;
class CPathInfo;
class IWireContourDocument;
class IWireDevice;
using CSpanObList = CTypedPtrList<CObList, C3dBase*>;

class CGeometry : public CObject {
  DECLARE_SERIAL(CGeometry)

 public:
  enum : int { kPattern = 1, kContour = 2, kProfile = 4, kGrid = 8 };
  enum : int { kShown = 1, kNewFlags = 3 };
  // Two points closer than this are one (notes at a point, closed test).
  static constexpr double kSamePoint = 1e-5;
  static constexpr double kUnset = 1e32;

  C3dPoint m_ptDatum;
  CString m_strName;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  int m_nKind = kContour;
  int m_nAttributeA = 0;
  int m_nDisplayFlags = kNewFlags;
  int m_nAttributeB = 0;
  CSpanObList m_Spans;  // owned

  CGeometry() = default;
  // From an XML geometry element: "ZSURF", "DEPTH", "NAME" (any case).
  CGeometry(XML* doc, XMLElement* element);
  // Everything but the datum, which is (0, 0, 0); the spans are copied
  // unchanged, up to the first that cannot be copied.
  CGeometry(const CGeometry& other);
  CGeometry& operator=(const CGeometry&) = delete;
  ~CGeometry() override;

  // Full: a copy as above. Otherwise a new contour with the defaults and
  // copies of the spans that are no notes. Null (reported) when memory runs out.
  CGeometry* Copy(bool full) const;

  void Serialize(CArchive& ar) override;

  // ---- Span list ----------------------------------------------------------------
  virtual bool IsEmpty() const { return m_Spans.IsEmpty(); }
  virtual void RemoveAllSpans();
  virtual POSITION GetHeadPosition() const { return m_Spans.GetHeadPosition(); }
  virtual POSITION GetTailPosition() const { return m_Spans.GetTailPosition(); }
  // The next three throw std::invalid_argument on a null position.
  virtual C3dBase* GetNext(POSITION& pos) const;
  virtual C3dBase* GetPrev(POSITION& pos) const;
  virtual C3dBase* GetAt(POSITION pos) const;
  virtual int GetCount() const { return static_cast<int>(m_Spans.GetCount()); }
  // Empties the list without deleting the spans (the caller has them).
  virtual void DetachAll() { m_Spans.RemoveAll(); }
  // Unlinks the entry; the span is the caller's.
  virtual void RemoveAt(POSITION pos);
  // Takes the other's fields and all its spans; this one's spans are deleted.
  virtual void TakeSpansFrom(CGeometry& other);
  // Stores the span relative to the datum (points and notes in X and Y
  // only) and takes it over; null (span deleted) when it cannot be added.
  virtual POSITION AddTail(C3dBase* span);

  // ---- Moving -------------------------------------------------------------------
  // Adds the datum to every span (relative to absolute), or subtracts it
  // when back is true.
  void TranslateByDatum(bool back);
  void Transform(const CAffine& transform);

  // ---- Queries ------------------------------------------------------------------
  // Start of the first span that is no note; (1e32, 1e32, 1e32) when none.
  C3dPoint GetStartPoint() const;
  // End of the last span that is no note; (1e32, 1e32, 1e32) when none.
  C3dPoint GetEndPoint() const;
  bool IsClosed() const;
  double GetLength() const;
  C3dRect GetExtent(bool withNotes) const;
  // A span ends and another starts at p: true. corner is 1 where their
  // directions differ by more than 0.1 degree (directions taken round the
  // full turn), arc is 1 when the outgoing span is an arc.
  bool AnalyseJoint(const C3dPoint& p, int& corner, int& arc) const;
  // 1 clockwise, 2 anticlockwise, 0 when the polygon of the contour has no
  // area (fewer than three points or an area of exactly 0).
  int GetDirection() const;
  bool IsNear(const C3dPoint& p, double& distance) const;
  CGeometry* FindNear(const C3dPoint& p, double& distance);
  // Shown contours only: every span's nearest point to p, where nearer than
  // distance, lowers distance and goes to found; whether any did (1 or 0).
  int HitTest(const C3dPoint& p, C3dPoint& found, double& distance) const;
  // The name lists show, by the contour's role in the document's cuts (the
  // role also sets its heights there).
  CString GetDisplayName(IWireContourDocument& doc) const;
  // The display name in the document of the device's view; empty without one.
  CString GetListName(const IWireDevice& device) const;

  // ---- Drawing ------------------------------------------------------------------
  // Flags of the drawings: the contour is the XY or the UV contour of a
  // four-axis cut; the label is the bare name.
  enum : int { kDrawXY = 0x100000, kDrawUV = 0x200000, kDrawBareName = 0x1000000 };
  // Shown contours: every span in the colour of the contour's kind of cut,
  // numbered from the first path span, between the work surface and depth.
  virtual void Draw(IWireDevice& device, int flags) const;
  // Every span at the work surface, shown or not.
  virtual void DrawOutline(IWireDevice& device, int flags) const;
  // Shown contours: the path spans in colour between z and z − depth,
  // labelled with the list name, then the notes in the note colour.
  virtual void DrawWithNotes(IWireDevice& device, COLORREF colour, int flags, double z, double depth) const;

  // ---- Synch points (notes at points) --------------------------------------------
  // Point-based: every note within 1e-5 of p, whatever its kind.
  bool IsSynchPointAt(const C3dPoint& p) const;
  // Their number; texts gets each text followed by '|'.
  int CountSynchPointsAt(const C3dPoint& p, CString& texts) const;
  void RemoveSynchPointsAt(const C3dPoint& p);
  // One note per non-empty item of the '|' list, each directly after the
  // first span whose running end point is within 1e-5 of p.
  void InsertSynchPointsAt(const C3dPoint& p, const CString& texts);
  // Flags bits 0-1: 1 bottom (XY) synch, 2 top (UV) synch; 0x4 before the
  // span, else after it; the span is the first path span whose end (0x8),
  // middle (0x10) or, with neither, any point is at p. A third synch note
  // at one point is refused with a message. True when a note was added.
  bool AddSynchPoint(const C3dPoint& p, int flags);
  // Kind-based: the top and bottom synch notes only.
  int CountSynchNotesAt(const C3dPoint& p) const;
  int CountSynchNotes() const;
  void RemoveSynchNotes();
  // From pos: 0x200 at the next top or bottom start note, 0x1000 at the
  // next synch note (its point in at, pos after it), 0 at the end.
  int GetNextMarker(POSITION& pos, C3dPoint& at) const;

  // ---- Editing ------------------------------------------------------------------
  // Span tests: p on the span; a path span starting or ending closer than
  // 0.001 to p; the span's own clip between p1 and p2 (0 for other kinds).
  static bool SpanContainsPoint(const C3dBase& span, const C3dPoint& p);
  static bool SpanStartsAt(const C3dBase& span, const C3dPoint& p);
  static bool SpanEndsAt(const C3dBase& span, const C3dPoint& p);
  static int ClipSpan(C3dBase& span, const C3dPoint& p1, const C3dPoint& p2, int mode);
  // Splits the first path span holding p there; false when none holds it.
  bool SplitAt(const C3dPoint& p);
  // Makes p the start: the pilot note first, then the start note (moved to
  // p, or a new one of the start kind 1 to 3), then the spans from p round
  // to p. Where no span would start at p nothing changes and the result is
  // false; else whether the contour has spans.
  bool SetStartPoint(C3dPoint p, int startKind);
  // Keeps the spans up to the first that ends at p (splitting the span that
  // holds p first); true when such a span was met.
  bool TrimAt(const C3dPoint& p);
  // Spans in reverse order, each reversed; false (unchanged, reported) when
  // memory runs out.
  bool Reverse();
  // Orders the spans into a chain by nearest ends, reversing spans as needed.
  void ChainSpans();
  // The entry with the end nearest to p (ties: the earlier entry, its start
  // before its end); reverse is set when that end is the entry's end.
  static POSITION FindNearestEnd(const CSpanObList& list, const C3dPoint& p, bool& reverse);
  // Deletes the datum notes and moves every span by to − from.
  bool MoveBy(C3dPoint from, C3dPoint to);
  // Deletes every note (notes true) or every span that is no note.
  void RemoveNotes(bool notes);

  // ---- Marker notes ---------------------------------------------------------------
  // Deletes every pilot note; "$P1" at p at the head when there are spans.
  bool SetPilotNote(const C3dPoint& p);
  // Deletes the stop notes, splits the span holding p there and puts "$H"
  // before the span starting at p; false when none starts there.
  bool SetStopNote(const C3dPoint& p);
  // Deletes the first pilot note and puts one with the text after the first
  // path span, at the start of that span offset by distance; that point, or
  // the default point when there is no path span.
  C3dPoint SetOffsetPilotNote(const CString& text, double distance);
  // Replaces the start notes by one with the text, before the first path span.
  void SetStartNote(const CString& text);
  // The point of the first pilot note of that number.
  bool FindPilotPoint(int number, C3dPoint& p) const;
  // Kind (1 to 3) and text of the first start note; 0 when there is none.
  int GetStartNoteText(CString& text) const;
  // The last constant-UV switch (kinds 19, 20) met up to the first path
  // span after a note at p; 0 when none.
  int GetMarkerKindAt(const C3dPoint& p) const;
  // The path information read from the notes before the first path span
  // (contours of kind 2 only); without a start note only with preference
  // bit 0x10 (state 1, Z the depth's absolute value), else null.
  CPathInfo* CreatePathInfo(uint32_t preferences) const;
  // The same, appended to the list; without a contour number it gets the
  // list's count plus one.
  CPathInfo* CreatePathInfoInList(CTypedPtrList<CObList, CPathInfo*>& list, uint32_t preferences) const;

  // Copies the imported notes that belong to this contour (spans in drawing
  // coordinates): a full circle first becomes two halves; the start note
  // near the first span's start (with its pilot and the first datum note)
  // goes before the first span, the other notes near each later span's
  // start before that span, and on a closed contour those near its start
  // after the last span. Synch notes of the other contour are left out.
  // Each note copied is marked used.
  void ApplyNotes(const CTypedPtrList<CObList, C3dNote*>& notes);

  // ---- Outside forms ------------------------------------------------------------
  void WriteXml(XML* doc, XMLElement* parent, int colour) const;
  // Writes spans as text lines; the document's writer replaces the default
  // (each span's own text line).
  using SpanTextWriter = void (*)(CStdioFile& file, const C3dBase& span, int indent);
  void WriteDescription(CStdioFile& file, int indent, SpanTextWriter writeSpan = nullptr) const;

 private:
  void SplitSpan(POSITION pos, const C3dPoint& p, bool keepEmpty);
  void CopyFieldsFrom(const CGeometry& other);
  void CopySpans(const CGeometry& other, bool withNotes);
};

// Whether the span is a path span: a line, an arc or a Bézier curve.
bool IsPathSpan(const C3dBase& span);

// The polygon of the contour: its first start when it is open, then every
// path span's end, arcs above 1e-5 of radius and Bézier curves chorded.
// False, with the polygon empty and the memory report shown, when a point
// could not be added.
bool SetFromGeometry(CClipPolygon& polygon, const CGeometry& geometry);

// The polygon of a span list: every span's end, arcs above 0 of radius
// chorded. False, with the polygon empty and the memory report shown, when a
// point could not be added.
bool SetFromSpanList(CClipPolygon& polygon, const CLinkList& list);

// The decoded kind of a note span's text; 0 for other spans.
int GetNoteKind(const C3dBase& span);

// Whether the span is a note (by its class).
bool IsNoteSpan(const C3dBase& span);

// Registers the classes the wire-EDM program reads from archives
// (CGeometry, the geometry values, C3dNote) and its texts. Throws
// std::logic_error when another class already holds one of the names.
void RegisterWireGeometryClasses();

// The display names of contours by use.
enum : UINT {
  IDS_WIRE_CONTOUR_XY = 33472,
  IDS_WIRE_CONTOUR_UV = 33473,
  IDS_WIRE_CONTOUR_UNUSED = 33474,
  IDS_WIRE_CONTOUR_2AXIS = 33475,
};

}  // namespace wedm
