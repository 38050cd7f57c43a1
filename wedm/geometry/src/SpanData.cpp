// Contours from automation span data, and automation points.
#include "wedm/geometry/SpanData.h"

#include <exception>
#include <memory>
#include <new>

#include "core/CmdTarget.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/Quadrel.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/WireDocument.h"

namespace wedm {

namespace {

constexpr double kMmPerInch = 25.4;

// The report of an exception that stopped a contour being made.
void ReportFailure(const std::exception& e) {
  // The order decides the text shown: a framework exception speaks with its own message, and
  // what() serves only for what is neither that nor a memory failure.
  if (const auto* framework = dynamic_cast<const CException*>(&e))
    ErrorMessageBox(framework->GetErrorMessage());
  else if (dynamic_cast<const std::bad_alloc*>(&e))
    ShowOutOfMemoryMessage();
  else
    ErrorMessageBox(e.what());
}

// Walks the records and appends the spans they make. False when a span
// could not be made or appended; the spans before it stay.
class CSpanDataReader {
 public:
  // The origin is also the first current point, so a line record that comes before any move starts
  // there. With origin (5,5,0), a line record of (1,0) gives the span (5,5)-(6,5).
  CSpanDataReader(const IWireContourDocument& doc, const C3dPoint& origin, CGeometry& contour, int kind)
      : m_doc(doc), m_origin(origin), m_contour(contour), m_nKind(kind), m_current(origin) {}

  // Both reading a record and making its span can throw, so both sit inside the try. The first
  // failure ends the walk, and its message has been shown by the time false is returned.
  bool Read(const IWireSpanData& data) {
    const int count = data.GetRecordCount();
    for (int i = 0; i < count; ++i) {
      try {
        if (!Apply(data.GetRecord(i))) return false;
      } catch (const std::exception& e) {
        ReportFailure(e);
        return false;
      }
    }
    return true;
  }

 private:
  // Other kinds still run through Apply, because their records must go on moving the current
  // point.
  bool MakesPaths() const { return m_nKind == CGeometry::kContour || m_nKind == CGeometry::kProfile; }

  // Reports a refusal itself, since no exception is thrown for Read to catch. The caller only
  // passes the false on.
  bool Append(std::unique_ptr<C3dBase> span) {
    if (m_contour.AddTail(span.release())) return true;  // AddTail deletes what it refuses
    ShowOutOfMemoryMessage();
    return false;
  }

  bool Apply(const strSpanData& record) {
    // Units come first and the shift second, because the origin is already in millimetres: an inch
    // record with x 1 and origin x 10 gives 25.4 + 10 = 35.4.
    C3dPoint p = UnitsToMm(m_doc, record.point);
    p = C3dPoint(p.x + m_origin.x, p.y + m_origin.y, p.z + m_origin.z);
    bool sound = true;
    switch (record.kind) {
      case strSpanData::kMove:
        // Only a pattern turns a move into a point; for the other kinds it just sets where the
        // next span starts.
        if (m_nKind == CGeometry::kPattern) sound = Append(std::make_unique<C3dPoint>(p));
        m_current = p;
        break;
      case strSpanData::kLine:
        if (MakesPaths()) sound = Append(std::make_unique<C3dLine>(m_current, p));
        m_current = p;
        break;
      case strSpanData::kArcEnd: {
        // Only 1 means clockwise; any other value of extra is taken as counter-clockwise.
        const int dir = record.extra == 1 ? quadrel::kArcCW : quadrel::kArcCCW;
        // Uses the centre last read, so the centre record must come before the end record. The
        // centre is not cleared afterwards, and a later arc without its own centre record turns
        // about the same point.
        if (MakesPaths()) sound = Append(std::make_unique<C3dArc>(dir, m_current, m_centre, p));
        m_current = p;
        break;
      }
      case strSpanData::kBezierEnd:
        // Both control records must precede this one; like the arc centre, they keep their values
        // for a later curve.
        if (MakesPaths()) sound = Append(std::make_unique<C3dBezier>(m_current, m_control1, m_control2, p));
        m_current = p;
        break;
      // An extra of 0 sets the first control point, any other value the second. The current point
      // stays, as the curve starts from it.
      case strSpanData::kBezierControl:
        (record.extra == 0 ? m_control1 : m_control2) = p;
        break;
      case strSpanData::kArcCentre:
        m_centre = p;
        break;
      case strSpanData::kNote:
        // A note is placed at its own point and leaves m_current alone, so it may stand between
        // two joined spans.
        if (MakesPaths()) sound = Append(std::make_unique<C3dNote>(p, record.text));
        break;
      default:
        break;
    }
    return sound;
  }

  const IWireContourDocument& m_doc;
  C3dPoint m_origin;
  CGeometry& m_contour;
  int m_nKind;
  C3dPoint m_current;
  // Plain zero without the origin added; an arc with no centre record before it turns about this
  // point.
  C3dPoint m_centre{0.0, 0.0, 0.0};
  C3dPoint m_control1{0.0, 0.0, 0.0};
  C3dPoint m_control2{0.0, 0.0, 0.0};
};

}  // namespace

// Any unit code other than kInches is taken as millimetres and passes unchanged.
double UnitsToMm(const IWireContourDocument& doc, double value) {
  return doc.GetUnits() == IWireContourDocument::kInches ? value * kMmPerInch : value;
}

C3dPoint UnitsToMm(const IWireContourDocument& doc, const C3dPoint& p) {
  return C3dPoint(UnitsToMm(doc, p.x), UnitsToMm(doc, p.y), UnitsToMm(doc, p.z));
}

// The cast crosses from the command target to the interface, so an object of another class gives
// null rather than a wrong pointer.
IWireSpanData* SpanDataFromDispatch(IDispatch* object) {
  return dynamic_cast<IWireSpanData*>(CCmdTarget::FromIDispatch(object));
}

bool BuildContourFromSpanData(IWireContourDocument& doc, const C3dPoint& origin, IDispatch* spanData,
                              const CString& name, double depth, int kind) {
  // A wrong object is refused before the named contour is touched.
  IWireSpanData* data = SpanDataFromDispatch(spanData);
  if (!data) return false;

  // An empty name is not looked up, so it leads to a new contour each time.
  CGeometry* contour = name.IsEmpty() ? nullptr : doc.FindGeometry(name);
  if (contour) {
    // The contour object is kept and only its spans go, so its place in the document stays. The
    // old spans are lost even if the reading below fails.
    contour->RemoveAllSpans();
  } else {
    std::unique_ptr<CGeometry> fresh;
    if (!ReportOutOfMemory([&] { fresh = std::make_unique<CGeometry>(); })) return false;
    // The local pointer still owns the contour here, so a refusal deletes it on return. Ownership
    // is let go only after the document has accepted it.
    if (!doc.AddGeometry(fresh.get())) {
      ShowOutOfMemoryMessage();
      return false;
    }
    contour = fresh.release();
    doc.SetModifiedFlag();
  }
  contour->m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  contour->m_strName = name;
  contour->m_dWorkSurface = 0.0;
  contour->m_dDepth = depth;
  contour->m_nKind = kind;
  doc.SetModifiedFlag();

  bool sound = true;
  if (kind == CGeometry::kContour || kind == CGeometry::kProfile) {
    try {
      data->Sort();
    } catch (const std::exception& e) {
      ReportFailure(e);
      sound = false;
    }
  }
  // After a failed sort nothing is read: the contour stays in the document, empty but with its new
  // name, depth and kind.
  if (sound) sound = CSpanDataReader(doc, origin, *contour, kind).Read(*data);
  // Runs after a failure too, because the contour's spans have changed either way.
  doc.FindStartPoint();
  return sound;
}

// Returns 0 on success and 1 for a wrong or null object, in which case the caller's point keeps
// its value.
int PointFromDispatch(const IWireContourDocument& doc, IDispatch* object, C3dPoint& point) {
  const auto* source = dynamic_cast<const IWirePoint*>(CCmdTarget::FromIDispatch(object));
  if (!source) return 1;
  point = UnitsToMm(doc, source->GetPoint());
  return 0;
}

}  // namespace wedm
