// The wire-EDM contour: construction, copies, archive, span list, queries
// and its outside forms.
#include "wedm/geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/OutOfMemory.h"
#include "quadrel/C3dNote.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/GeometryRecord.h"

namespace wedm {

// Keeps a contour as an owned list of spans, notes among them, with a name, heights and a datum.
// AddTail stores spans relative to the datum, whereas copying and taking over move stored
// coordinates unchanged. The queries walk the list in order, and those about ends and joints pass
// over notes. The XML and text writers walk the same list without changing it.
IMPLEMENT_SERIAL(CGeometry, CObject, 0)

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A tenth of a degree in radians, about 0.001745; AnalyseJoint calls a larger change of direction
// a corner.
constexpr double kCornerAngle = 0.1 * 0.017453292519943;

C3dPoint UnsetPoint() { return C3dPoint(CGeometry::kUnset, CGeometry::kUnset, CGeometry::kUnset); }

void DeleteAll(CSpanObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

// The run-time class decides, so a class derived from C3dNote counts as a note too.
bool IsNoteSpan(const C3dBase& span) { return span.IsKindOf(RUNTIME_CLASS(C3dNote)); }

// ---- Construction ----------------------------------------------------------------

CGeometry::CGeometry(XML* doc, XMLElement* element) : m_strName("Not Named in XML file") {
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, element, vars);
  // Names match in any letter case and a repeated name takes its last value. A missing one leaves
  // the field at its initial value. No spans are read here.
  for (const CXMLVariableEx& v : vars) {
    const CString& name = v.GetName();
    if (name.CompareNoCase("ZSURF") == 0) m_dWorkSurface = v.XMLdoubleValue();
    else if (name.CompareNoCase("DEPTH") == 0) m_dDepth = v.XMLdoubleValue();
    else if (name.CompareNoCase("NAME") == 0) m_strName = v.XMLstringValue();
  }
}

// The spans are duplicated with their stored coordinates, but the datum becomes zero, so spans
// added to the copy later are stored without a shift.
CGeometry::CGeometry(const CGeometry& other) : CObject() {
  CopyFieldsFrom(other);
  m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  CopySpans(other, true);
}

CGeometry::~CGeometry() { RemoveAllSpans(); }

void CGeometry::CopyFieldsFrom(const CGeometry& other) {
  m_ptDatum = other.m_ptDatum;
  m_strName = other.m_strName;
  m_dWorkSurface = other.m_dWorkSurface;
  m_dDepth = other.m_dDepth;
  m_nKind = other.m_nKind;
  m_nAttributeA = other.m_nAttributeA;
  m_nDisplayFlags = other.m_nDisplayFlags;
  m_nAttributeB = other.m_nAttributeB;
}

// Stored coordinates are kept: the spans go in without datum arithmetic.
void CGeometry::CopySpans(const CGeometry& other, bool withNotes) {
  for (const C3dBase* span : other.m_Spans) {
    if (!withNotes && IsNoteSpan(*span)) continue;
    C3dBase* copy = span->CreateCopy();
    // A span that yields no copy ends the work, leaving the spans copied so far.
    if (!copy) return;
    m_Spans.AddTail(copy);
  }
}

// The caller owns the result, which is null when memory runs out. Without full, the copy holds
// just the spans that are not notes; name, heights, kind and datum stay at their defaults.
CGeometry* CGeometry::Copy(bool full) const {
  CGeometry* copy = nullptr;
  ReportOutOfMemory([&] {
    if (full) {
      copy = new CGeometry(*this);
      return;
    }
    auto fresh = std::make_unique<CGeometry>();
    fresh->CopySpans(*this, false);
    copy = fresh.release();
  });
  return copy;
}

void CGeometry::Serialize(CArchive& ar) {
  // The members are matched by position, and attribute B stands before attribute A here, the
  // reverse of CopyFieldsFrom.
  SerializeGeometryRecord(ar, {m_strName, m_dWorkSurface, m_dDepth, m_nKind, m_nAttributeB,
                               m_nAttributeA, m_nDisplayFlags, m_ptDatum, m_Spans});
}

// ---- Span list ---------------------------------------------------------------------

void CGeometry::RemoveAllSpans() { DeleteAll(m_Spans); }

C3dBase* CGeometry::GetNext(POSITION& pos) const {
  if (!pos) throw std::invalid_argument("CGeometry::GetNext");
  return m_Spans.GetNext(pos);
}

C3dBase* CGeometry::GetPrev(POSITION& pos) const {
  if (!pos) throw std::invalid_argument("CGeometry::GetPrev");
  return m_Spans.GetPrev(pos);
}

C3dBase* CGeometry::GetAt(POSITION pos) const {
  if (!pos) throw std::invalid_argument("CGeometry::GetAt");
  return m_Spans.GetAt(pos);
}

void CGeometry::RemoveAt(POSITION pos) {
  // This unlinks the span without deleting it, so the caller needs its pointer beforehand to free
  // or reuse it. A null position is ignored.
  if (pos) m_Spans.RemoveAt(pos);
}

void CGeometry::TakeSpansFrom(CGeometry& other) {
  // Taking from itself would delete the very spans to be moved.
  if (&other == this) return;
  // The datum comes across with the spans, so their stored coordinates still refer to the right
  // origin. The other contour ends without spans but keeps its own fields.
  CopyFieldsFrom(other);
  RemoveAllSpans();
  while (!other.m_Spans.IsEmpty()) m_Spans.AddTail(other.m_Spans.RemoveHead());
}

// The contour takes ownership of the span and changes its coordinates. A null result means that
// nothing was added; a span that was passed in has then been deleted and must not be used again.
POSITION CGeometry::AddTail(C3dBase* span) {
  if (!span) return nullptr;
  const C3dPoint& d = m_ptDatum;
  switch (span->Identify()) {
    case quadrel::kSpanPoint:
    case quadrel::kSpanNote:
      // Points and notes keep their height. With datum (10, 5, 2), a point at (12, 5, 2) is stored
      // as (2, 0, 2), while a line starting there is stored with its start at (2, 0, 0).
      span->Translate(-d.x, -d.y, 0.0);
      break;
    case quadrel::kSpanLine:
    case quadrel::kSpanArc:
    case quadrel::kSpanRect:
    case quadrel::kSpanBezier:
      span->Translate(-d.x, -d.y, -d.z);
      break;
    default:
      break;
  }
  POSITION pos = nullptr;
  if (!CatchOutOfMemory([&] { pos = m_Spans.AddTail(span); })) delete span;
  return pos;
}

// ---- Moving --------------------------------------------------------------------------

void CGeometry::TranslateByDatum(bool back) {
  // Forward adds the datum and back subtracts it. The datum itself does not change, so a second
  // call in the same direction moves the spans again.
  const double s = back ? -1.0 : 1.0;
  for (C3dBase* span : m_Spans) span->Translate(s * m_ptDatum.x, s * m_ptDatum.y, s * m_ptDatum.z);
}

void CGeometry::Transform(const CAffine& transform) {
  // The spans alone are transformed; datum, work surface and depth stay as they are.
  for (C3dBase* span : m_Spans) transform.TransformSpan(*span);
}

// ---- Queries -------------------------------------------------------------------------

C3dPoint CGeometry::GetStartPoint() const {
  for (const C3dBase* span : m_Spans)
    if (!IsNoteSpan(*span)) return span->GetStartPoint();
  // Reached when the list is empty or holds nothing but notes.
  return UnsetPoint();
}

C3dPoint CGeometry::GetEndPoint() const {
  for (POSITION pos = m_Spans.GetTailPosition(); pos;) {
    // GetPrev steps pos back before the test, so trailing notes are passed over on the way to the
    // last real span.
    const C3dBase* span = m_Spans.GetPrev(pos);
    if (!IsNoteSpan(*span)) return span->GetEndPoint();
  }
  return UnsetPoint();
}

bool CGeometry::IsClosed() const {
  const C3dPoint start = GetStartPoint();
  // Without this test a contour with no real spans would count as closed, since both ends would be
  // the same marker point. Exact comparison works because the marker is assigned, not calculated.
  if (start.x == kUnset && start.y == kUnset && start.z == kUnset) return false;
  return start.Distance(GetEndPoint()) <= kSamePoint;
}

double CGeometry::GetLength() const {
  double length = 0.0;
  for (const C3dBase* span : m_Spans) length += span->SpanLength();
  return length;
}

C3dRect CGeometry::GetExtent(bool withNotes) const {
  C3dRect rect;
  // The box starts out invalid so that the first span added sets it, with no stray origin
  // included.
  rect.Invalidate();
  for (const C3dBase* span : m_Spans)
    if (withNotes || !IsNoteSpan(*span)) rect += span->BoxSpan();
  // The z range comes from the heights and replaces that of the spans, even in an empty contour.
  // Surface 0 and depth 20 give -20 to 0; a negative depth is put in order by min and max.
  const double bottom = m_dWorkSurface - m_dDepth;
  rect.low.z = std::min(m_dWorkSurface, bottom);
  rect.high.z = std::max(m_dWorkSurface, bottom);
  return rect;
}

bool CGeometry::AnalyseJoint(const C3dPoint& p, int& corner, int& arc) const {
  // Both outputs are cleared first. They describe a joint only when the result is true, since arc
  // can be set before the search is known to have failed.
  corner = 0;
  arc = 0;
  const C3dBase* incoming = nullptr;
  const C3dBase* outgoing = nullptr;
  for (const C3dBase* span : m_Spans) {
    if (IsNoteSpan(*span)) continue;
    if (!incoming && span->GetEndPoint().Distance(p) <= kSamePoint) {
      incoming = span;
      // The span that arrives at p is not tested as the one that leaves it, so a full circle
      // ending at p is not joined to itself.
      continue;
    }
    if (span->GetStartPoint().Distance(p) <= kSamePoint) {
      outgoing = span;
      if (span->Identify() == quadrel::kSpanArc) arc = 1;
      break;
    }
  }
  if (!incoming || !outgoing) return false;
  double d = std::fabs(incoming->GetEndAngle() - outgoing->GetStartAngle());
  // Directions 0 and 2π are the same, and their difference becomes 0 here. For 6.2827 and 0.0005
  // the difference is 6.2822, which the next step turns into about 0.001, below the corner limit.
  if (d >= kTwoPi) d -= kTwoPi;
  // Directions on either side of 0 are near each other.
  if (d > kTwoPi - d) d = kTwoPi - d;
  if (d > kCornerAngle) corner = 1;
  return true;
}

bool CGeometry::IsNear(const C3dPoint& p, double& distance) const {
  bool near = false;
  // The call stands before the || so that it runs for each span even after a hit; the other way
  // round, later spans would no longer get to see distance.
  for (const C3dBase* span : m_Spans) near = span->SpanNearEx(p, distance) || near;
  return near;
}

CGeometry* CGeometry::FindNear(const C3dPoint& p, double& distance) {
  return IsNear(p, distance) ? this : nullptr;
}

// ---- Outside forms -------------------------------------------------------------------

void CGeometry::WriteXml(XML* doc, XMLElement* parent, int colour) const {
  const char* name = nullptr;
  switch (m_nKind) {
    case kPattern: name = "Pattern"; break;
    case kContour: name = "Contour"; break;
    case kProfile: name = "Profile"; break;
    case kGrid: name = "Grid"; break;
    default: break;
  }
  // A kind without an element name writes its spans straight under the parent.
  XMLElement* target = parent;
  if (name) {
    target = XMLio::NewElement(doc, parent, name, nullptr);
    XMLio::NewVariable(doc, target, "NAME", m_strName.GetString(), 0);
    // The heights are narrowed to float, which keeps about seven significant digits. NAME, ZSURF
    // and DEPTH are the names the XML constructor looks for; it does not read COLOR.
    XMLio::NewVariable(doc, target, "ZSURF", static_cast<float>(m_dWorkSurface), 0);
    XMLio::NewVariable(doc, target, "DEPTH", static_cast<float>(m_dDepth), 0);
    XMLio::NewVariable(doc, target, "COLOR", colour, 0);
  }
  for (const C3dBase* span : m_Spans) {
    if (IsNoteSpan(*span)) {
      // The cast relies on the IsNoteSpan test above. A note is written as its position alone,
      // without its text.
      const C3dPoint& at = static_cast<const C3dNote*>(span)->point;
      WriteGeometrySpanXml(doc, target, at, "PointAt");
    } else {
      WriteGeometrySpanXml(doc, target, *span, "PointAt");
    }
  }
}

void CGeometry::WriteDescription(CStdioFile& file, int indent, SpanTextWriter writeSpan) const {
  // This stands for kProfile and also for any kind not tested below.
  const char* kind = "Profile";
  if (m_nKind == kGrid) kind = "Grid/PCD";
  else if (m_nKind == kPattern) kind = "Pattern";
  else if (m_nKind == kContour) kind = "Contour";
  file.WriteString(CString(' ', indent));
  file.WriteString(CString::Formatted("\n%s : \"%s\", WorkSurface %10.4f Depth %10.4f\n", kind,
                                      m_strName.GetString(), m_dWorkSurface, m_dDepth));
  for (const C3dBase* span : m_Spans) {
    // A null writer is allowed: the span then writes itself. Either way spans are indented four
    // more than the contour, so an indent of 2 gives 6.
    if (writeSpan) writeSpan(file, *span, indent + 4);
    else span->ExportAscii(file, indent + 4);
  }
}

}  // namespace wedm
