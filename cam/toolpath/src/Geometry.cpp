/*
 * Holds a geometry as an ordered list of spans that it owns, and archives, edits, measures and
 * searches it. Spans added through AddTail, AddHead or AddCSpan are shifted to be relative to the
 * datum; copied and loaded spans skip the shift because they are relative already. The order and
 * direction of the spans matter: closure compares the first start with the last end, and the
 * chaining, reversing and lathe methods rebuild that order. A span taken out of the list must be
 * deleted or put back, as nothing else frees it.
 */
#include "toolpath/Geometry.h"
#include "toolpath/GeometryRecord.h"

#include <cmath>
#include <new>
#include <unordered_set>
#include <vector>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/OutOfMemory.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Clip.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Span.h"

IMPLEMENT_SERIAL(CGeometry, CObject, 0)

int g_nGeometryThickness = 1;

namespace {

// Ends within this distance of each other are taken as joined.
constexpr double kCoincident = 1e-5;
constexpr double kUnsetCoord = 1e32;

// Kinds whose ends a chain can follow. ChainNearest moves its current point only for these, and
// NearestEnd can be told to pass over the rest.
bool IsChainKind(int kind) {
  return kind == quadrel::kSpanPoint || kind == quadrel::kSpanLine ||
         kind == quadrel::kSpanArc || kind == quadrel::kSpanBezier;
}

void DeleteAll(CSpanObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

bool IsUniqueList(const CSpanObList& list) {
  std::unordered_set<const C3dBase*> seen;
  for (const C3dBase* span : list)
    if (!span || !seen.insert(span).second) return false;
  return true;
}

// Deletes the spans of a list read in part, each once.
void DeleteUnique(CSpanObList& list) {
  std::unordered_set<const C3dBase*> seen;
  while (!list.IsEmpty()) {
    C3dBase* span = list.RemoveHead();
    if (span && seen.insert(span).second) delete span;
  }
}

}  // namespace

// ---- Construction --------------------------------------------------------------

CGeometry::CGeometry(XML* doc, XMLElement* element, int type)
    : CGeometry([&] {
        // The variables are read inside the initialiser so that this constructor can delegate to
        // the one taking a vector.
        std::vector<CXMLVariableEx> vars;
        XMLio::GetGeometryAllVariables(doc, element, vars);
        return vars;
      }(), type) {}

CGeometry::CGeometry(const std::vector<CXMLVariableEx>& vars, int type)
    : m_strName("Not Named in XML file"), m_nType(type) {
  // Names match in any letter case, unknown ones are ignored, and a repeated name overwrites the
  // earlier value.
  for (const CXMLVariableEx& v : vars) {
    const CString& name = v.GetName();
    if (name.CompareNoCase("ZSURF") == 0) m_dWorkSurface = v.XMLdoubleValue();
    else if (name.CompareNoCase("DEPTH") == 0) m_dDepth = v.XMLdoubleValue();
    else if (name.CompareNoCase("NAME") == 0) m_strName = v.XMLstringValue();
    else if (name.CompareNoCase("XD") == 0) m_ptDatum.x = v.XMLdoubleValue();
    else if (name.CompareNoCase("YD") == 0) m_ptDatum.y = v.XMLdoubleValue();
  }
}

CGeometry::CGeometry(const CGeometry& other)
    : CObject(),
      m_strName(other.m_strName),
      m_dWorkSurface(other.m_dWorkSurface),
      m_dDepth(other.m_dDepth),
      m_nType(other.m_nType),
      m_nGroup(other.m_nGroup),
      m_nFlags(other.m_nFlags),
      m_nFixtureOffset(other.m_nFixtureOffset) {
  CopySpansFrom(other, false);
}

CGeometry::CGeometry(const CGeometry* other) : CGeometry() {
  // A null source gives a default geometry.
  if (!other) return;
  m_strName = other->m_strName;
  m_dWorkSurface = other->m_dWorkSurface;
  m_dDepth = other->m_dDepth;
  m_nType = other->m_nType;
  m_nGroup = other->m_nGroup;
  m_nFlags = other->m_nFlags;
  m_nFixtureOffset = other->m_nFixtureOffset;
  CopySpansFrom(*other, true);
}

CGeometry::~CGeometry() { RemoveAllSpans(); }

CGeometry& CGeometry::operator=(const CGeometry& other) {
  // Without this test RemoveAllSpans would delete the very spans about to be copied.
  if (this == &other) return *this;
  m_ptDatum = other.m_ptDatum;
  m_strName = other.m_strName;
  m_dWorkSurface = other.m_dWorkSurface;
  m_dDepth = other.m_dDepth;
  m_nType = other.m_nType;
  m_nGroup = other.m_nGroup;
  m_nFixtureOffset = other.m_nFixtureOffset;
  RemoveAllSpans();
  CopySpansFrom(other, true);
  return *this;
}

CGeometry* CGeometry::Clone() const {
  CGeometry* copy = nullptr;
  // The pointer is set only once construction has finished, so the caller gets either null or an
  // object to own.
  CatchOutOfMemory([&] { copy = new CGeometry(*this); });
  return copy;
}

// With stopAtFailure the copy ends at the first span that fails, which leaves an unbroken head of
// the list; without it the failed span is left out and later ones still follow. Either way, lack
// of memory shortens the copy and no exception tells the caller.
void CGeometry::CopySpansFrom(const CGeometry& other, bool stopAtFailure) {
  for (C3dBase* span : other.m_Spans) {
    C3dBase* copy = nullptr;
    try {
      copy = span->CreateCopy();
    } catch (const std::bad_alloc&) {
      copy = nullptr;
    }
    if (!copy) {
      if (stopAtFailure) return;
      continue;
    }
    // Already relative to the datum: stored unchanged.
    if (!AddSpanTail(m_Spans, copy)) {
      delete copy;
      if (stopAtFailure) return;
    }
  }
}

// ---- Archive ----------------------------------------------------------------------

void CGeometry::Serialize(CArchive& ar) {
  SerializeGeometryRecord(ar, {m_strName, m_dWorkSurface, m_dDepth, m_nType, m_nFixtureOffset,
                               m_nGroup, m_nFlags, m_ptDatum, m_Spans});
}

// Stores or loads the fields of one geometry. A load fills locals first, so an exception while
// reading leaves the caller's fields and spans as they were.
void SerializeGeometryRecord(CArchive& ar, const GeometryRecordFields& f) {
  if (ar.IsStoring()) {
    // Two 16-bit halves share one word: kind 2 with high half 1 makes 0x00010002. Values outside 0
    // to 65535 do not come back unchanged, because loading masks and shifts without a sign.
    const uint32_t typeWord =
        (static_cast<uint32_t>(f.kind) & 0xFFFFu) | (static_cast<uint32_t>(f.kindHigh) << 16);
    const uint32_t groupWord =
        (static_cast<uint32_t>(f.groupLow) & 0xFFFFu) | (static_cast<uint32_t>(f.flags) << 16);
    ar << f.name << f.workSurface << f.depth << typeWord << groupWord;
    f.datum.Serialize(ar);
    f.spans.Serialize(ar);
    return;
  }
  CString name;
  double workSurface = 0.0, depth = 0.0;
  uint32_t typeWord = 0, groupWord = 0;
  C3dPoint datum;
  ar >> name >> workSurface >> depth >> typeWord >> groupWord;
  datum.Serialize(ar);
  CSpanObList loaded;
  try {
    loaded.Serialize(ar);
  } catch (...) {
    DeleteUnique(loaded);
    throw;
  }
  // A damaged file can name no span or the same span twice; neither may
  // reach the list that owns and deletes them.
  if (!IsUniqueList(loaded)) {
    DeleteUnique(loaded);
    AfxThrowArchiveException(CArchiveException::badIndex);
  }
  f.name = name;
  f.workSurface = workSurface;
  f.depth = depth;
  f.kind = static_cast<int>(typeWord & 0xFFFFu);
  f.kindHigh = static_cast<int>(typeWord >> 16);
  f.groupLow = static_cast<int>(groupWord & 0xFFFFu);
  // The visible bit is set on each load, so a geometry saved hidden comes back visible.
  f.flags = static_cast<int>(groupWord >> 16) | CGeometry::kVisible;
  f.datum = datum;
  // The old spans go only after the new list has been read and checked; the new ones then pass to
  // f.spans one by one.
  DeleteAll(f.spans);
  while (!loaded.IsEmpty()) f.spans.AddTail(loaded.RemoveHead());
}

// ---- Span list ------------------------------------------------------------------------

void CGeometry::RemoveAllSpans() { DeleteAll(m_Spans); }

// Span numbers start at 1, as in FindSpanNear, so its result can be passed here: 3 asks for index
// 2, and 0, its answer for nothing found, gives null.
POSITION CGeometry::GetPositionAt(int n) const {
  if (n < 1) return nullptr;
  return m_Spans.FindIndex(n - 1);
}

// Turns absolute coordinates into ones relative to the datum, in place. With the datum at (10, 5,
// 2), a line start at (12, 9, 2) becomes (2, 4, 0). A point keeps its z, and kinds not listed are
// left as they are.
void CGeometry::MakeRelative(C3dBase& span) const {
  const C3dPoint& d = m_ptDatum;
  switch (span.Identify()) {
    case quadrel::kSpanPoint:
      span.Translate(-d.x, -d.y, 0.0);
      break;
    case quadrel::kSpanLine:
    case quadrel::kSpanArc:
    case quadrel::kSpanRect:
    case quadrel::kSpanBezier:
      span.Translate(-d.x, -d.y, -d.z);
      break;
    default:
      break;
  }
}

// Takes ownership even when it fails: the span is then deleted, so the caller must not use or
// delete it after a null result. The span must come in absolute coordinates, since it is shifted
// here.
POSITION CGeometry::AddTail(C3dBase* span) {
  if (!span) return nullptr;
  MakeRelative(*span);
  POSITION pos = AddSpanTail(m_Spans, span);
  if (!pos) delete span;
  return pos;
}

POSITION CGeometry::AddHead(C3dBase* span) {
  if (!span) return nullptr;
  MakeRelative(*span);
  POSITION pos = AddSpanHead(m_Spans, span);
  if (!pos) delete span;
  return pos;
}

// Builds a new span from the given one, which stays untouched, and leaves the shift and ownership
// to AddTail. Gives null for a type other than line, arc or bezier, and when memory runs out.
POSITION CGeometry::AddCSpan(const CSpan& span) {
  C3dBase* value = nullptr;
  try {
    switch (span.m_nType) {
      case CSpan::kLine:
        value = new C3dLine(span.m_ptStart, span.m_ptEnd);
        break;
      case CSpan::kArc:
        value = new C3dArc(span.m_nDir, span.m_ptStart, span.m_ptCentre, span.m_ptEnd);
        break;
      case CSpan::kBezier:
        value = new C3dBezier(span.m_ptStart, span.m_ptCentre, span.GetControl2(), span.m_ptEnd);
        break;
      default:
        return nullptr;
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return AddTail(value);
}

// Unlike AddTail, this does not shift the span by the datum, and after a null result the span
// still belongs to the caller, who must delete it as SplitAtAxis does.
POSITION CGeometry::InsertAfter(POSITION pos, C3dBase* span) {
  try {
    return m_Spans.InsertAfter(pos, span);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

POSITION CGeometry::InsertBefore(POSITION pos, C3dBase* span) {
  try {
    return m_Spans.InsertBefore(pos, span);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Turns lack of memory into a null position and leaves the object to the caller. AddSpanTail does
// the same.
POSITION CGeometry::AddSpanHead(CObList& list, CObject* object) {
  try {
    return list.AddHead(object);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

POSITION CGeometry::AddSpanTail(CObList& list, CObject* object) {
  try {
    return list.AddTail(object);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// ---- Moving ---------------------------------------------------------------------------

void CGeometry::Translate(const C3dPoint& offset) {
  for (C3dBase* span : m_Spans) span->Translate(offset.x, offset.y, offset.z);
}

void CGeometry::Rotate(double angle, const C3dPoint& centre) {
  for (C3dBase* span : m_Spans) span->Rotate(angle, centre);
}

void CGeometry::Transform(const CAffine& transform) {
  for (C3dBase* span : m_Spans) transform.TransformSpan(*span);
}

// Changes both the order of the spans and the direction of each: lines A-B, B-C become C-B, B-A.
// The work is done on copies, and the old spans are deleted once the copies are complete, so span
// pointers and positions held from before must not be used afterwards.
int CGeometry::Reverse() {
  CSpanObList reversed;
  try {
    for (POSITION pos = m_Spans.GetTailPosition(); pos;) {
      C3dBase* copy = m_Spans.GetPrev(pos)->CreateCopy();
      copy->Reverse();
      reversed.AddTail(copy);
    }
  } catch (const std::bad_alloc&) {
    DeleteAll(reversed);  // the geometry stays as it was
    return 1;
  }
  RemoveAllSpans();
  while (!reversed.IsEmpty()) m_Spans.AddTail(reversed.RemoveHead());
  return 1;
}

void CGeometry::MirrorX() {
  for (C3dBase* span : m_Spans) span->MirrorX();
  // Mirroring turns a clockwise contour anticlockwise and the other way round; reversing it
  // restores the sense it had.
  Reverse();
}

void CGeometry::MirrorY() {
  for (C3dBase* span : m_Spans) span->MirrorY();
  Reverse();
}

// ---- Queries -----------------------------------------------------------------------------

CString CGeometry::GetTypeName() const {
  switch (m_nType) {
    case kPattern: return "Pattern";
    case kContour: return "Contour";
    case kProfile: return "Profile";
    default: return "Unknown type";
  }
}

void CGeometry::SetVisible(bool visible) {
  if (visible) m_nFlags |= kVisible;
  else m_nFlags &= ~kVisible;
}

void CGeometry::GetExtent(C3dRect& rect) const {
  rect.Invalidate();
  for (C3dBase* span : m_Spans) rect += span->BoxSpan();
  // The height range comes from the work surface and depth, not from the spans: surface 5 with
  // depth 20 gives high 5 and low -15.
  rect.high.z = m_dWorkSurface;
  rect.low.z = m_dWorkSurface - m_dDepth;
}

C3dRect CGeometry::GetExtent() const {
  C3dRect rect;
  GetExtent(rect);
  return rect;
}

double CGeometry::GetLength() const {
  double length = 0.0;
  for (C3dBase* span : m_Spans) length += span->SpanLength();
  return length;
}

C3dPoint CGeometry::GetStartPoint() const {
  // An empty geometry answers with 1e32 in x and y, which a caller must tell apart from a real
  // point.
  if (m_Spans.IsEmpty()) return C3dPoint(kUnsetCoord, kUnsetCoord, 0.0);
  return m_Spans.GetHead()->GetStartPoint();
}

bool CGeometry::IsClosed() const {
  if (m_Spans.IsEmpty()) return false;
  return m_Spans.GetHead()->GetStartPoint().Distance(m_Spans.GetTail()->GetEndPoint()) <=
         kCoincident;
}

bool CGeometry::IsClosedSmoothly() const {
  if (!IsClosed()) return false;
  return std::fabs(m_Spans.GetHead()->GetStartAngle() - m_Spans.GetTail()->GetEndAngle()) <=
         0.025;
}

// Returns 2 for a positive polygon area (anticlockwise), 1 for other areas, and 0 when the type is
// neither contour nor profile or the area cannot be found. The closed flag is written only if the
// type fits and there are spans, so the caller must set it beforehand.
int CGeometry::GetOrientation(int& closed) const {
  if (m_nType != kContour && m_nType != kProfile) return 0;
  if (!m_Spans.IsEmpty()) {
    closed = m_Spans.GetHead()->GetStartPoint().Distance(m_Spans.GetTail()->GetEndPoint()) <=
                     kCoincident
                 ? 1
                 : 0;
  }
  CClipPolygon polygon;
  polygon.SetFromGeometry(*this);
  C3dPoint centroid;
  double area = 0.0;
  if (polygon.GetCentroid(centroid, area) != CClipPolygon::kAreaOk) return 0;
  return area > 0.0 ? 2 : 1;
}

// Counts ends, not spans: a full circle starting at p adds two.
int CGeometry::CountEndPointsAt(const C3dPoint& p) const {
  int count = 0;
  for (C3dBase* span : m_Spans) {
    if (span->GetStartPoint().Distance(p) < kCoincident) ++count;
    if (span->GetEndPoint().Distance(p) < kCoincident) ++count;
  }
  return count;
}

// For a span of this geometry its own ends are counted too, so one match is the span itself and a
// second is needed for a link. A full circle therefore counts as linked to itself.
bool CGeometry::IsSpanLinked(const C3dBase& span, int& atStart, int& atEnd) const {
  atStart = CountEndPointsAt(span.GetStartPoint());
  atEnd = CountEndPointsAt(span.GetEndPoint());
  return atStart > 1 && atEnd > 1;
}

namespace {

// The span of list whose start, or else end, lies nearest to p; a span
// replaces the best only when strictly nearer. With chainOnly, kinds that
// have no ends to chain by never win.
POSITION NearestEnd(const CSpanObList& list, const C3dPoint& p, int& which, double bestDist,
                    bool chainOnly) {
  POSITION best = nullptr;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = list.GetNext(pos);
    if (chainOnly && !IsChainKind(span->Identify())) continue;
    const double ds = p.Distance(span->GetStartPoint());
    // The start is tested before the end, so at equal distance the start wins. When nothing lies
    // within bestDist, the result is null and which keeps the value it came in with.
    if (ds < bestDist) {
      bestDist = ds;
      best = here;
      which = 0;
    }
    const double de = p.Distance(span->GetEndPoint());
    if (de < bestDist) {
      bestDist = de;
      best = here;
      which = 1;
    }
  }
  return best;
}

}  // namespace

POSITION CGeometry::FindNearestEnd(const C3dPoint& p, int& which) const {
  return NearestEnd(m_Spans, p, which, 1e10, false);
}

POSITION CGeometry::FindNearestSpan(const CSpanObList& list, const C3dPoint& p, int& which) {
  return NearestEnd(list, p, which, 1e30, true);
}

// The index counts from 0, unlike the numbers of FindSpanNear; -1 stands for another type or an
// empty list. An exact hit ends the search, as nothing can be nearer and later equals would not
// replace it.
int CGeometry::FindNearestPatternPoint(const C3dPoint& p) const {
  if (m_nType != kPattern) return -1;
  int best = -1;
  double bestDist = 1e64;
  int index = 0;
  for (C3dBase* span : m_Spans) {
    const double d = span->Distance(p);
    if (d < bestDist) {
      bestDist = d;
      best = index;
      if (d == 0.0) break;
    }
    ++index;
  }
  return best;
}

bool CGeometry::IsNear(const C3dPoint& p, double& distance) const {
  bool near = false;
  // SpanNear stands left of || so that it runs for each span and can go on shrinking the distance;
  // the other order would stop calling it after the first hit.
  for (C3dBase* span : m_Spans) near = span->SpanNear(p, distance) || near;
  return near;
}

int CGeometry::FindSpanNear(const C3dPoint& p, double distance) const {
  // Each span that is near shrinks the distance, so the last one found is
  // the nearest.
  int number = 0, found = 0;
  for (C3dBase* span : m_Spans) {
    ++number;
    if (span->SpanNear(p, distance)) found = number;
  }
  return found;
}

bool CGeometry::IsNearEx(const C3dPoint& p, double& distance) const {
  bool near = false;
  for (C3dBase* span : m_Spans) near = span->SpanNearEx(p, distance) || near;
  return near;
}

CGeometry* CGeometry::GetIfNearEx(const C3dPoint& p, double& distance) {
  return IsNearEx(p, distance) ? this : nullptr;
}

bool CGeometry::IntersectsLine(const C3dLine& line) const {
  if (m_nType == kPattern) return false;
  // A crossing exactly at either end of the line does not count. The comparison is with zero,
  // without a tolerance, so a hit slightly off the end does count.
  auto counts = [&line](const C3dPoint& q) {
    return q.Distance(line.start) != 0.0 && q.Distance(line.end) != 0.0;
  };
  for (C3dBase* span : m_Spans) {
    switch (span->Identify()) {
      case quadrel::kSpanLine: {
        C3dPoint q;
        if (line.Intersect(*static_cast<C3dLine*>(span), &q) > 0 && counts(q)) return true;
        break;
      }
      case quadrel::kSpanArc: {
        C3dPoint q1, q2;
        const int n = line.Intersect(*static_cast<C3dArc*>(span), &q1, &q2);
        if ((n > 0 && counts(q1)) || (n > 1 && counts(q2))) return true;
        break;
      }
      case quadrel::kSpanBezier: {
        // A copy is used because the hits are collected in the bezier itself: Intersect gives
        // their number and GetPoint reads them back.
        C3dBezier bezier(*static_cast<C3dBezier*>(span));
        bezier.ResetPoints();
        const int n = bezier.Intersect(line);
        for (int i = 0; i < n && i < 2; ++i)
          if (counts(bezier.GetPoint(i))) return true;
        break;
      }
      default:
        break;
    }
  }
  return false;
}

// Tells whether a contour is a circle or a rectangle. The first arc or line sets the candidate; a
// span of the other sort, a bezier or a gap gives kShapeOther. A circle returns its centre and its
// radius in a, a rectangle its centre, its sides in a and b and its angle in c. Spans of further
// kinds only widen the extent. The centre is written only when a shape is recognised.
int CGeometry::RecogniseShape(C3dPoint& centre, double& a, double& b, double& c) const {
  if (m_nType != kContour) return kShapeNone;
  constexpr double kShapeTol = 0.05;
  a = b = c = 0.0;
  int candidate = kShapeNone;
  C3dRect extent;
  C3dPoint arcCentre, prevEnd;
  double arcRadius = 0.0;
  int arcDir = 0;
  C3dPoint corner[5];
  int lines = 0;
  for (C3dBase* span : m_Spans) {
    extent += span->BoxSpan();
    const int kind = span->Identify();
    if (kind == quadrel::kSpanBezier) return kShapeOther;
    if (kind == quadrel::kSpanArc) {
      const C3dArc& arc = *static_cast<const C3dArc*>(span);
      if (candidate == kShapeRectangle) return kShapeOther;
      if (candidate == kShapeNone) {
        candidate = kShapeCircle;
        arcCentre = arc.GetCenterPoint();
        arcRadius = arc.radius;
        arcDir = arc.dir;
      } else if (arc.dir != arcDir || arc.centre.Distance(arcCentre) > kShapeTol ||
                 arc.start.Distance(prevEnd) > kShapeTol) {
        return kShapeOther;
      }
      prevEnd = arc.end;
    } else if (kind == quadrel::kSpanLine) {
      const C3dLine& line = *static_cast<const C3dLine*>(span);
      if (candidate == kShapeCircle) return kShapeOther;
      if (candidate == kShapeNone) {
        candidate = kShapeRectangle;
        corner[0] = line.start;
        corner[1] = line.end;
        lines = 1;
      } else {
        // The variable lines counts the lines so far and corner[lines] is the end of the latest,
        // so the fourth line fills corner[4]. Refusing a fifth keeps the index inside the array.
        if (++lines > 4 || line.start.Distance(corner[lines - 1]) > kShapeTol) return kShapeOther;
        corner[lines] = line.end;
      }
    }
  }
  if (candidate == kShapeCircle) {
    centre = arcCentre;
    a = arcRadius;
    return kShapeCircle;
  }
  if (candidate != kShapeRectangle) return candidate;
  // Four joined lines must return to their first corner and have diagonals of equal length. The
  // parallelogram (0, 0), (4, 0), (5, 2), (1, 2) fails, with diagonals of about 5.39 and 3.61.
  if (lines != 4 || corner[4].Distance(corner[0]) > kShapeTol ||
      std::fabs(corner[0].Distance(corner[2]) - corner[1].Distance(corner[3])) > kShapeTol)
    return kShapeOther;
  // The sides are measured from the lowest corner, the earlier one on equal y. Its neighbours are
  // found modulo 4, so for k = 0 the previous corner is 3.
  int k = 0;
  for (int i = 1; i < 4; ++i)
    if (corner[i].y < corner[k].y) k = i;
  centre = C3dPoint((corner[0].x + corner[2].x) / 2.0, (corner[0].y + corner[2].y) / 2.0, 0.0);
  const C3dPoint& next = corner[(k + 1) % 4];
  const C3dPoint& prev = corner[(k + 3) % 4];
  a = corner[k].Distance(next);
  b = corner[k].Distance(prev);
  c = corner[k].Absang(next);
  constexpr double kQuarter = 1.5707963267949;
  // Taking a quarter turn off the angle swaps the roles of the sides: 3 by 5 at angle 2.0 becomes
  // 5 by 3 at about 0.4292, which is the same rectangle.
  if (c >= kQuarter) {
    std::swap(a, b);
    c -= kQuarter;
  }
  double reduced = c;
  while (reduced >= kQuarter) reduced -= kQuarter;
  while (reduced <= -kQuarter) reduced += kQuarter;
  // With the reduced angle near zero, a becomes the size along x and b the size along y, taken
  // from the extent.
  if (std::fabs(reduced) <= 1e-5) {
    a = extent.Width();
    b = extent.Height();
    c = 0.0;
  }
  return kShapeRectangle;
}

// Gives the shape code of RecogniseShape and drops the measures, so a caller must compare it with
// kShapeRectangle.
int CGeometry::IsRectangle() const {
  C3dPoint centre;
  double a = 0.0, b = 0.0, c = 0.0;
  return RecogniseShape(centre, a, b, c);
}

// ---- Chaining and lathe profiles ----------------------------------------------------------

namespace {

// Appends to chain, one after another, the span of pool nearest to the
// current point, reversed when its end is the nearer. Spans of kinds that
// have no ends to chain by go on without moving the current point.
void ChainNearest(CSpanObList& pool, CSpanObList& chain, C3dPoint current, double startDist) {
  while (!pool.IsEmpty()) {
    POSITION best = nullptr;
    bool reverse = false;
    double bestDist = startDist;
    for (POSITION pos = pool.GetHeadPosition(); pos;) {
      const POSITION here = pos;
      const C3dBase* span = pool.GetNext(pos);
      const double ds = current.Distance(span->GetStartPoint());
      const double de = current.Distance(span->GetEndPoint());
      if (ds < bestDist) {
        bestDist = ds;
        best = here;
        reverse = false;
      }
      // The end wins only when strictly nearer than the start, so on a tie the span keeps its
      // direction. From (0, 0), a line from (5, 0) to (1, 0) is taken by its end and reversed, and
      // the current point moves on to (5, 0).
      if (de < ds && de < bestDist) {
        bestDist = de;
        best = here;
        reverse = true;
      }
    }
    if (!best) best = pool.GetHeadPosition();  // only unreachable spans are left
    C3dBase* span = pool.GetAt(best);
    pool.RemoveAt(best);
    if (reverse) span->Reverse();
    chain.AddTail(span);
    if (IsChainKind(span->Identify())) current = span->GetEndPoint();
  }
}

}  // namespace

void CGeometry::ChainByNearest() {
  if (m_Spans.IsEmpty()) return;
  CSpanObList pool;
  while (!m_Spans.IsEmpty()) pool.AddTail(m_Spans.RemoveHead());
  // The first span keeps its place and direction; the others are ordered after it.
  C3dBase* first = pool.RemoveHead();
  m_Spans.AddTail(first);
  ChainNearest(pool, m_Spans, first->GetEndPoint(), 1e30);
}

void CGeometry::ChainFromFreeEnd() {
  if (m_Spans.IsEmpty()) return;
  // With no free end the chain starts where the stored list starts.
  POSITION firstPos = m_Spans.GetHeadPosition();
  bool reverse = false;
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsChainKind(span->Identify())) continue;
    // The span's own end counts once, so fewer than two means that no other end meets it and the
    // chain can start here.
    if (CountEndPointsAt(span->GetStartPoint()) < 2) {
      firstPos = here;
      reverse = false;
      break;
    }
    if (CountEndPointsAt(span->GetEndPoint()) < 2) {
      firstPos = here;
      // The free end must come first in the chain, so this span is turned round.
      reverse = true;
      break;
    }
  }
  C3dBase* first = m_Spans.GetAt(firstPos);
  // Taken out only after the search, because CountEndPointsAt counts over m_Spans.
  m_Spans.RemoveAt(firstPos);
  if (reverse) first->Reverse();
  CSpanObList pool;
  while (!m_Spans.IsEmpty()) pool.AddTail(m_Spans.RemoveHead());
  m_Spans.AddTail(first);
  ChainNearest(pool, m_Spans, first->GetEndPoint(), 1e10);
}

// Cuts the geometry down to one side of y = 0 and chains what is left. If low and high y have the
// same sign, as with 2 and 8, it returns false and changes nothing; -3 and 8 go on to the cut.
bool CGeometry::SplitAtAxis(bool bUpper) {
  C3dRect box;
  GetExtent(box);
  if (box.IsInvalid() || SignWithTolerance(box.low.y) == SignWithTolerance(box.high.y))
    return false;
  if (bUpper) {
    m_strName += "{UpperHalf}";
    box.low.y = 0.0;
  } else {
    m_strName += "{LowerHalf}";
    box.high.y = 0.0;
  }
  CClip clip;
  // In x and y the other sides of the window are the geometry's own extent, so only the axis cuts
  // anything off.
  clip.SetWindow(box);
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (!clip.ClipBaseSpan(*span) || span->SpanLength() == 0.0) {
      m_Spans.RemoveAt(here);
      delete span;
      continue;
    }
    if (span->Identify() != quadrel::kSpanArc) continue;
    // Clipping can leave an arc in several pieces. The further ones go in directly behind this
    // span, in the order they come; pos has already moved on, so they are not clipped again.
    POSITION after = here;
    CSpan piece;
    while (clip.GetNextPiece(piece)) {
      C3dArc* arc = nullptr;
      try {
        arc = new C3dArc(piece.m_nDir, piece.m_ptStart, piece.m_ptCentre, piece.m_ptEnd);
      } catch (const std::bad_alloc&) {
        break;
      }
      POSITION inserted = InsertAfter(after, arc);
      if (!inserted) {
        delete arc;
        break;
      }
      after = inserted;
    }
  }
  // The cut opens the chain and may leave its start in mid-list, so the order is rebuilt from a
  // free end.
  ChainFromFreeEnd();
  return true;
}

int CGeometry::MirrorIntoUpperHalf() {
  const C3dRect box = GetExtent();
  // The middle of the extent decides: y from -6 to 2 has its middle at -2 and is mirrored, while
  // -2 to 6 stays.
  if (box.IsInvalid() || box.Centroid().y >= 0.0) return 0;
  MirrorY();
  return kMirrored;
}

// A positive area means anticlockwise already. If the area cannot be found, the geometry is left
// alone and the result is 0.
int CGeometry::MakeAnticlockwise() {
  CClipPolygon polygon;
  polygon.SetFromGeometry(*this);
  C3dPoint centroid;
  double area = 0.0;
  if (polygon.GetCentroid(centroid, area) != CClipPolygon::kAreaOk || area > 0.0) return 0;
  Reverse();
  return kReversed;
}

// Lets a closed chain start with a span that reaches its lowest x. No span is split or reversed,
// so the new start is that span's start point, which need not be the leftmost point itself.
int CGeometry::MoveStartToLeftEnd() {
  if (!IsClosed()) return 0;
  const C3dRect box = GetExtent();
  POSITION chosen = nullptr;
  double lowestY = 0.0;
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dRect spanBox = m_Spans.GetNext(pos)->BoxSpan();
    if (std::fabs(spanBox.low.x - box.low.x) > kCoincident) continue;
    // Among spans that reach the left edge the one with the lowest box wins, and on a tie the
    // later one.
    if (!chosen || spanBox.low.y <= lowestY) {
      chosen = here;
      lowestY = spanBox.low.y;
    }
  }
  // Tested before the list is turned, so that a start already in place is not reported as moved.
  if (!chosen || m_Spans.GetAt(chosen)->GetStartPoint() == GetStartPoint()) return 0;
  while (m_Spans.GetHeadPosition() != chosen) m_Spans.AddTail(m_Spans.RemoveHead());
  return kStartMoved;
}

// ---- Registration ------------------------------------------------------------------------

void RegisterGeoNotesAndHeaderClasses();

// One call also covers the quadrel, note and header classes.
void RegisterGeometryClasses() {
  RegisterQuadrelClasses();
  CRuntimeClass::Register(RUNTIME_CLASS(CGeometry));
  RegisterGeoNotesAndHeaderClasses();
}
