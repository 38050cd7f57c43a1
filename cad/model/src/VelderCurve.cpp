/*
 * Keeps a curve in two forms: fit points, and an owned list of spans that does the measuring,
 * drawing, trimming and exporting. Edits of the points only set m_bNeedsFit; methods that need the
 * spans call EnsureFitted first, which runs FitCurve when the flag is set. Questions about the
 * ends or closure look at the points first and fall back to the spans. A curve can therefore live
 * on its spans alone, as it does after TrimAt or Reverse, which drop the points. Measuring and
 * exporting walk the span list from head to tail, so its order is the direction of the curve.
 */
#include "cadmodel/VelderCurve.h"

#include <cmath>
#include <new>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPolyline.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using namespace velder;

IMPLEMENT_SERIAL(CVelderCurve, CObject, 0)

namespace {

// Slack around the range 0 to 1 for the cut's fraction in TrimAt, so that rounding at an end does
// not put the cut outside. It is a share of the length, not a distance: on a curve 1000 long it
// allows 0.01.
constexpr double kTrimWindow = 0.00001;
constexpr double kHalfTurn = 3.1415926535898;
// Size of a fit point's archive record (three doubles) and of the records
// of the older form.
constexpr ULONGLONG kPointRecordBytes = 24;
constexpr UINT kOldRecordBytes = 32;

// Drawings saved before this time hold curves in the older record.
CTime OldRecordLimit() { return CTime(2001, 6, 20, 14, 10, 0); }

}  // namespace

// A new curve has no layer, and IsShown and IsVisible answer 0 until it gets one.
CVelderCurve::CVelderCurve() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

// The base copy leaves the colour out, so it is set here. That has to come before the spans,
// because AppendSpan hands this curve's own attributes to the copies. The spans are copied deeply,
// since each curve deletes its own.
CVelderCurve::CVelderCurve(const CVelderCurve& other)
    : CVelderData(other),
      m_fWidth(other.m_fWidth),
      m_pLineType(other.m_pLineType),
      m_points(other.m_points),
      m_ptStretch(other.m_ptStretch),
      m_rcStretch(other.m_rcStretch),
      m_nStretchMode(other.m_nStretchMode),
      m_dStretchDist(other.m_dStretchDist) {
  SetColour(other.GetColour());
  for (const CVelderData* span : other.m_spans) {
    CVelderData* copy = span->CreateCopy();
    if (copy) AppendSpan(copy);
  }
  m_bNeedsFit = 1;
}

// Takes width, line type, layer and pick from another entity. The colour is resolved first: with
// the base GetEffectiveColour, a source with colour -1 on a layer coloured 255 gives this curve a
// fixed 255, which no longer follows the layer.
void CVelderCurve::TakeAttributes(const CVelderData& from) {
  double width = 0;
  CLineType* lineType = nullptr;
  CVelderLayer* layer = nullptr;
  int colour = -1;
  from.GetAttributes(width, lineType, layer, colour);
  m_fWidth = static_cast<float>(width);
  m_pLineType = lineType;
  // The qualified call sets the layer of the curve alone. The spans get theirs from the callers,
  // through PassAttributes.
  CVelderData::SetLayer(layer);
  SetColour(static_cast<int>(from.GetEffectiveColour(-1, 0)));
  SetPick(from.GetPick());
}

// CreateEllipse runs while the curve still has default attributes, so they are passed to the spans
// afterwards. As the constructor delegates, the object already counts as built, and an exception
// in the body runs the destructor, which frees the spans.
CVelderCurve::CVelderCurve(const CVelderCircle& circle) : CVelderCurve() {
  const int made = CreateEllipse(circle.GetCentre(), circle.GetRadius(), 1.0, 0.0, 2);
  TakeAttributes(circle);
  for (CVelderData* span : m_spans) PassAttributes(span);
  // Has to stand before GetExtent, which fits the curve if the flag is set. After a successful
  // CreateEllipse the spans are already there and must not be fitted again.
  m_bNeedsFit = made ? 0 : 1;
  m_rcStretch = GetExtent();
}

CVelderCurve::CVelderCurve(const CVelderArc& arc) : CVelderCurve() {
  const C3dArc& a = arc.GetArc();
  C3dPoint mid;
  arc.MidPoint(mid);
  const int made = CreateEllipseArc(a.start, mid, a.end, a.centre, a.radius, 1.0, 0.0);
  TakeAttributes(arc);
  for (CVelderData* span : m_spans) PassAttributes(span);
  m_bNeedsFit = made ? 0 : 1;
  m_rcStretch = GetExtent();
}

CVelderCurve::~CVelderCurve() { DeleteSpans(); }

// Leaves the points and m_bNeedsFit as they are; the caller has to set the flag if the spans are
// to be built again.
void CVelderCurve::DeleteSpans() {
  while (!m_spans.IsEmpty()) delete m_spans.RemoveHead();
}

void CVelderCurve::PassAttributes(CVelderData* span) const {
  span->SetAttributes(m_fWidth, m_pLineType, GetLayer(), GetColour());
}

// Takes ownership of the span. SetLive is needed because a copied span brings along the state word
// of its source.
void CVelderCurve::AppendSpan(CVelderData* span) {
  PassAttributes(span);
  span->SetLive(1);
  m_spans.AddTail(span);
}

// Lets const methods fit on demand through the const_cast, so a call may change m_spans. Call it
// before a walk over the spans begins, not inside one.
void CVelderCurve::EnsureFitted() const {
  if (m_bNeedsFit) const_cast<CVelderCurve*>(this)->FitCurve();
}

// ---- Fit points ------------------------------------------------------------------

int CVelderCurve::AddPoint(const C3dPoint& p) {
  m_points.push_back(p);
  // Marking is enough: a run of added points costs one fit, at the next query that needs spans.
  m_bNeedsFit = 1;
  return 1;
}

int CVelderCurve::AddPointXYZ(double x, double y, double z) { return AddPoint(C3dPoint(x, y, z)); }

// The index comes by pointer but is only read, not advanced. With 3 points 0 to 2 are accepted; 3
// answers 0 and leaves *p untouched.
int CVelderCurve::GetPoint(int* index, C3dPoint* p) const {
  if (!index || !p || *index < 0 || *index >= GetPointCount()) return 0;
  *p = m_points[static_cast<size_t>(*index)];
  return 1;
}

int CVelderCurve::GetPointXYZ(int* index, double* x, double* y, double* z) const {
  C3dPoint p;
  if (!x || !y || !z || !GetPoint(index, &p)) return 0;
  *x = p.x;
  *y = p.y;
  *z = p.z;
  return 1;
}

void CVelderCurve::ClearPoints() {
  m_points.clear();
  m_bNeedsFit = 1;
}

// Answers the number of points left, so 0 means either that there was nothing to remove or that
// the only point went.
int CVelderCurve::RemoveLastPoint() {
  if (m_points.empty()) return 0;
  m_points.pop_back();
  m_points.shrink_to_fit();
  m_bNeedsFit = 1;
  return GetPointCount();
}

// The z of a fit point is not a height but a direction in degrees. A value beyond a full turn
// either way, such as 400, stores kFree instead; -360 is still kept.
int CVelderCurve::SetLastAngle(double degrees) {
  if (m_points.empty()) return 0;
  m_points.back().z = std::fabs(degrees) <= 360.0 ? degrees : kFree;
  // From two points on, the last one is entered twice, direction included, so 3 points become 4.
  // DrawGrips leaves out the last entry, so the doubled point shows one grip.
  if (m_points.size() > 1) m_points.push_back(m_points.back());
  m_bNeedsFit = 1;
  return 1;
}

// Repeats the first point at the end unless the ends already match. A single point is both first
// and last, so nothing is added and the answer is still 1.
int CVelderCurve::CloseCurve() {
  if (m_points.empty()) return 0;
  if (m_points.back() != m_points.front()) AddPoint(C3dPoint(m_points.front()));
  return 1;
}

void CVelderCurve::RemoveSpans(BOOL clearPoints) {
  DeleteSpans();
  if (clearPoints) m_points.clear();
  m_bNeedsFit = 1;
}

void CVelderCurve::AddToPolyline(CVelderPolyline* polyline) {
  if (!polyline) return;
  EnsureFitted();
  for (const CVelderData* span : m_spans) polyline->AddSpanCopy(span, FALSE);
}

// ---- Archive ---------------------------------------------------------------------

void CVelderCurve::Serialize(CArchive& ar) {
  // The order of writing is the file format and must match the newer branch of the loading code
  // below: the point count comes before the points, and the base record is last.
  if (ar.IsStoring()) {
    ar << m_fWidth;
    ar << m_pLineType;
    ar << m_bNeedsFit << static_cast<int32_t>(m_points.size()) << m_nStretchMode << m_dStretchDist;
    for (C3dPoint& p : m_points) p.Serialize(ar);
    m_ptStretch.Serialize(ar);
    m_rcStretch.Serialize(ar);
    m_spans.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  bool older = false;
  // A document of another type, no document, or a stamp of 0 all leave the newer layout in force.
  if (const auto* doc = dynamic_cast<const IVelderDocument*>(ar.m_pDocument)) {
    const int64_t stamp = doc->GetSaveStamp();
    older = stamp != 0 && stamp < OldRecordLimit().GetTime();
  }
  float width = 0;
  CLineType* lineType = nullptr;
  int32_t needsFit = 1, count = 0;
  int16_t stretchMode = 0;
  double stretchDist = 0;
  std::vector<C3dPoint> points;
  C3dPoint stretchPoint;
  C3dRect stretchRect;
  CTypedPtrList<CObList, CVelderData*> spans;
  try {
    ar >> width >> lineType >> needsFit;
    if (older) {
      // The count in an older record is read only to move on. No points are restored from such a
      // record, so the curve comes back with its spans alone.
      int32_t dropped = 0;
      ar >> dropped >> stretchMode >> stretchDist;
      stretchPoint.Serialize(ar);
      stretchRect.Serialize(ar);
      // Raw images of the points of the version that wrote them: only their
      // length counts, checked against what the file still holds.
      const DWORD records = ar.ReadCount(kOldRecordBytes);
      for (DWORD i = 0; i < records; ++i) {
        BYTE raw[kOldRecordBytes];
        ar.ReadExact(raw, kOldRecordBytes);
      }
    } else {
      ar >> count >> stretchMode >> stretchDist;
      const ULONGLONG left = ar.GetBytesRemaining();
      // The negative test comes first because the cast would turn such a count into a huge one.
      // The product is formed in 64 bits, where 24 times the largest int32_t still fits. For
      // example, 100 points need 2400 bytes, and with 2399 left the record is refused before
      // resize allocates anything.
      if (count < 0 || static_cast<ULONGLONG>(count) * kPointRecordBytes > left)
        AfxThrowArchiveException(CArchiveException::badIndex);
      points.resize(static_cast<size_t>(count));
      for (C3dPoint& p : points) p.Serialize(ar);
      stretchPoint.Serialize(ar);
      stretchRect.Serialize(ar);
    }
    spans.Serialize(ar);
    // An archive may hold a null object pointer, while the methods of this class use the spans
    // without testing them.
    for (CVelderData* span : spans)
      if (!span) AfxThrowArchiveException(CArchiveException::badClass);
    CVelderData::Serialize(ar);
  } catch (...) {
    while (!spans.IsEmpty()) delete spans.RemoveHead();
    throw;
  }
  // The old spans go only now, after all reading and checking. An exception before this point
  // leaves the curve as it was and frees the newly read spans.
  DeleteSpans();
  m_fWidth = width;
  m_pLineType = lineType;
  m_bNeedsFit = needsFit;
  m_nStretchMode = stretchMode;
  m_dStretchDist = stretchDist;
  m_points = std::move(points);
  m_ptStretch = stretchPoint;
  m_rcStretch = stretchRect;
  while (!spans.IsEmpty()) m_spans.AddTail(spans.RemoveHead());
}

// ---- Entity interface ------------------------------------------------------------

C3dRect CVelderCurve::GetExtent() const {
  EnsureFitted();
  C3dRect box;
  // The box starts out invalidated, and a curve without spans returns it that way.
  box.Invalidate();
  for (const CVelderData* span : m_spans) box += span->GetExtent();
  return box;
}

void CVelderCurve::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  m_fWidth = static_cast<float>(width);
  m_pLineType = lineType;
  CVelderData::SetLayer(layer);
  SetColour(colour);
  for (CVelderData* span : m_spans) span->SetAttributes(width, lineType, layer, colour);
}

void CVelderCurve::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = m_fWidth;
  lineType = m_pLineType;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderCurve::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  // Tested before the fit, so a hidden curve costs no fitting when the view is painted.
  if (!view || !IsShown(printing)) return;
  EnsureFitted();
  const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, m_fWidth);
  // Switched off so that the spans draw with the curve's own pen. It must be switched on again on
  // every way out, so do not add a return inside the walk.
  view->EnablePenChanges(FALSE);
  for (const CVelderData* span : m_spans) span->Draw(view, transform, mode, printing, colour);
  view->EnablePenChanges(TRUE);
}

void CVelderCurve::SetLayer(CVelderLayer* layer) {
  for (CVelderData* span : m_spans) span->SetLayer(layer);
  CVelderData::SetLayer(layer);
}

C3dRect CVelderCurve::BoxSpan() const {
  EnsureFitted();
  C3dRect box;
  box.Invalidate();
  for (const CVelderData* span : m_spans) box += span->BoxSpan();
  return box;
}

CVelderData* CVelderCurve::CreateCopy() const {
  EnsureFitted();
  try {
    return new CVelderCurve(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Builds a new list of reversed copies from tail to head, so spans A, B, C become C, B, A, each
// turned round. The old list is replaced only when the new one is complete; if memory runs out,
// the curve stays unchanged.
void CVelderCurve::Reverse() {
  EnsureFitted();
  CTypedPtrList<CObList, CVelderData*> reversed;
  try {
    for (POSITION pos = m_spans.GetTailPosition(); pos;) {
      CVelderData* copy = m_spans.GetPrev(pos)->CreateCopy();
      if (!copy) AfxThrowMemoryException();
      copy->Reverse();
      // Until AddTail succeeds the copy belongs to no list, so the outer handler would not find it
      // to delete it.
      try {
        reversed.AddTail(copy);
      } catch (...) {
        delete copy;
        throw;
      }
    }
  } catch (...) {
    while (!reversed.IsEmpty()) delete reversed.RemoveHead();
    return;
  }
  DeleteSpans();
  while (!reversed.IsEmpty()) m_spans.AddTail(reversed.RemoveHead());
  // The points still run the old way, so they go; from here on the spans alone define the curve.
  m_points.clear();
}

void CVelderCurve::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderCurve::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const {
  EnsureFitted();
  if (m_spans.IsEmpty()) return;
  (void)force;
  if (reverse == 0) m_spans.GetHead()->DrawDirection(view, transform, reverse, 1, mode);
  else m_spans.GetTail()->DrawDirection(view, transform, reverse, 1, mode);
}

void CVelderCurve::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  if (!m_points.empty()) {
    // Writing i + 1 < size avoids size() - 1, which would wrap round for an empty vector. Four
    // points give grips at 0, 1 and 2.
    for (size_t i = 0; i + 1 < m_points.size(); ++i) view->DrawGrip(PlaceOnDevice(view, transform, m_points[i]));
    return;
  }
  if (m_spans.IsEmpty()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_spans.GetHead()->GetStartPoint()));
  for (const CVelderData* span : m_spans) view->DrawGrip(PlaceOnDevice(view, transform, span->GetEndPoint()));
}

int CVelderCurve::NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  // Without this test an empty curve would offer the origin, which GetStartPoint and GetEndPoint
  // answer when they have nothing.
  if (m_points.empty() && m_spans.IsEmpty()) return 0;
  int near = NearPosition(GetStartPoint(), distance, cursor, found);
  if (NearPosition(GetEndPoint(), distance, cursor, found)) near = 1;
  return near;
}

int CVelderCurve::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  int near = 0;
  for (const C3dPoint& p : m_points)
    if (NearPosition(p, distance, cursor, found)) near = 1;
  return near;
}

int CVelderCurve::MidPoint(C3dPoint& found) const {
  found = PointAt(0.5);
  return 1;
}

namespace {

// Walks the spans to the one that holds the fraction of the whole length
// and asks it at its own fraction; fallback when none does.
template <class Spans, class Ask, class Answer>
Answer AlongSpans(const Spans& spans, double total, double fraction, Ask&& ask, Answer fallback) {
  // The fraction is one of length, not of the number of spans. With spans of 10 and 30 and a
  // fraction of 0.5 the target is 20; it falls in the second span, which is asked at (20 - 10) /
  // 30, about 0.33.
  const double target = total * fraction;
  double d = 0.0;
  for (const CVelderData* span : spans) {
    const double len = span->SpanLength();
    // A target on a joint goes to the earlier span, at its fraction 1. A span of zero length is
    // asked at 0 to avoid the division. Fractions outside 0 to 1 match no span and end in the
    // fallback.
    if (d <= target && target <= d + len) return ask(span, len > 0 ? (target - d) / len : 0.0);
    d += len;
  }
  return fallback;
}

}  // namespace

C3dPoint CVelderCurve::PointAt(double fraction) const {
  // SpanLength fits the curve if needed. The list is passed by reference, so the walk sees the
  // fitted spans whichever argument is evaluated first.
  return AlongSpans(
      m_spans, SpanLength(), fraction, [](const CVelderData* span, double t) { return span->PointAt(t); },
      C3dPoint(0, 0, 0));
}

double CVelderCurve::TangentAt(double fraction) const {
  return AlongSpans(
      m_spans, SpanLength(), fraction, [](const CVelderData* span, double t) { return span->TangentAt(t); },
      kNoTangent);
}

int CVelderCurve::IsEndPoint(const C3dPoint& p) const {
  if (m_points.empty() && m_spans.IsEmpty()) return 0;
  return GetStartPoint().Distance(p) <= kEndPointTolerance || GetEndPoint().Distance(p) <= kEndPointTolerance;
}

int CVelderCurve::PointNear(const C3dPoint& p, double* distance) const {
  EnsureFitted();
  int near = 0;
  for (const CVelderData* span : m_spans)
    if (span->PointNear(p, distance)) near = 1;
  return near;
}

int CVelderCurve::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(0);
  m_ptStretch = p;
  // Mode 2 tells a later Stretch to move the points within m_dStretchDist of m_ptStretch. Mode 1,
  // set by SelectByWindow, makes it use m_rcStretch instead.
  m_nStretchMode = 2;
  if (!m_points.empty()) {
    for (const C3dPoint& q : m_points)
      if (q.Distance(p) < distance) {
        m_dStretchDist = distance;
        SetPick(kPickAll);
        break;
      }
  } else if (!m_spans.IsEmpty()) {
    if (m_spans.GetHead()->GetStartPoint().Distance(p) < distance) {
      m_dStretchDist = distance;
      SetPick(kPickStart);
    }
    if (m_spans.GetTail()->GetEndPoint().Distance(p) < distance) {
      m_dStretchDist = distance;
      SetPick(kPickEnd);
    }
  }
  return GetPick();
}

// Moves p onto the curve by handing it to the nearest line or arc span that lies beside it. Spans
// of other types are passed over, and p stays as it is when no span qualifies.
void CVelderCurve::AdjustPoint(C3dPoint& p) const {
  EnsureFitted();
  const CVelderData* best = nullptr;
  double bestDistance = 1e32;
  for (const CVelderData* span : m_spans) {
    C3dLine chord;
    double distance;
    if (span->Identify() == kTypeLine) {
      chord = static_cast<const CVelderLine*>(span)->GetLine();
      distance = std::fabs(chord.Distance(p));
    } else if (span->Identify() == kTypeArc) {
      const C3dArc& arc = static_cast<const CVelderArc*>(span)->GetArc();
      distance = std::fabs(arc.Distance(p));
      chord = C3dLine(arc.start, arc.end);
      if (arc.ArcAngle() >= kHalfTurn) {
        // A chord of a long arc would cut off the arc's far side: the
        // normals go up at the ends of the diameter across it instead.
        const double angle = arc.start.Absang(arc.end);
        C3dPoint mid((arc.start.x + arc.end.x) / 2, (arc.start.y + arc.end.y) / 2, 0);
        C3dPoint a = mid, b = mid;
        a.OffsetPoint(angle, arc.radius);
        b.OffsetPoint(-angle, arc.radius);
        chord = C3dLine(a, b);
      }
    } else {
      continue;
    }
    if (distance > bestDistance) continue;
    C3dLine atStart, atEnd;
    atStart.Normal(chord.start, chord);
    atEnd.Normal(chord.end, chord);
    // The point lies beside the span when it is between the normals at the chord's two ends, that
    // is, on different sides of them. For a chord from (0,0) to (10,0), the point (4,3) passes,
    // while (12,3) is on the same side of both and is refused.
    if (atStart.WhichSide(p) != atEnd.WhichSide(p)) {
      bestDistance = distance;
      best = span;
    }
  }
  if (best) best->AdjustPoint(p);
}

// Cuts the curve at *cut, which must already lie on a span, and judges the side by *side. With
// keep 0 the part holding the side point goes; otherwise that part stays. The first walk finds
// both spans, counted from 1, so an index of 0 means not found.
int CVelderCurve::TrimAt(C3dPoint* cut, C3dPoint* side, int keep) {
  if (!cut || !side) return 0;
  EnsureFitted();
  // Only this copy is moved onto the curve; the caller's side point keeps its place.
  C3dPoint reference = *side;
  AdjustPoint(reference);
  double total = 0, cutLength = 0, refLength = 0, cutFraction = 0;
  int cutIndex = 0, refIndex = 0, index = 0;
  for (const CVelderData* span : m_spans) {
    ++index;
    const double len = span->SpanLength();
    if (!cutIndex && span->PointOnSpan(*cut)) {
      cutIndex = index;
      const double along = span->LengthTo(*cut);
      cutLength = total + along;
      cutFraction = len > 0 ? along / len : 0.0;
    }
    if (!refIndex && span->PointOnSpan(reference)) {
      refIndex = index;
      refLength = total + span->LengthTo(reference);
    }
    total += len;
  }
  if (!cutIndex || !refIndex || total <= 0) return 0;
  double p = cutLength / total;
  if (!(p > -kTrimWindow && p < 1 + kTrimWindow)) return 1;
  // When the two points lie on different spans, their order alone matters, so 0 or 1 is enough.
  // Only on the same span are the real fractions compared.
  const double e = refIndex < cutIndex ? 0.0 : refIndex > cutIndex ? 1.0 : refLength / total;
  // The sign of p carries the choice: positive keeps the head, otherwise the tail stays. With
  // spans of 10 and 30, a cut at length 20 and the side point at 5, p is 0.5 and e is 0. Keep 0
  // turns p into -0.5, so the second span stays and its start moves to its fraction 10 / 30.
  if ((keep == 0 && p > e) || (keep != 0 && p < e)) p = -p;
  // The part that stays is rebuilt from copies; on lack of memory the
  // curve stays as it was.
  CTypedPtrList<CObList, CVelderData*> kept;
  try {
    index = 0;
    for (const CVelderData* span : m_spans) {
      ++index;
      const bool take = p > 0 ? index <= cutIndex : index >= cutIndex;
      if (!take) continue;
      CVelderData* copy = span->CreateCopy();
      if (!copy) AfxThrowMemoryException();
      if (index == cutIndex) {
        const C3dPoint at = span->PointAt(cutFraction);
        if (p > 0) copy->SetEndPoint(at);
        else copy->SetStartPoint(at);
      }
      try {
        kept.AddTail(copy);
      } catch (...) {
        delete copy;
        throw;
      }
    }
  } catch (...) {
    while (!kept.IsEmpty()) delete kept.RemoveHead();
    return 0;
  }
  DeleteSpans();
  m_points.clear();
  while (!kept.IsEmpty()) AppendSpan(kept.RemoveHead());
  // The kept spans are now the curve. A set flag would send them through FitCurve with no points
  // left.
  m_bNeedsFit = 0;
  return 1;
}

C3dPoint CVelderCurve::GetStartPoint() const {
  if (!m_points.empty()) return m_points.front();
  if (!m_spans.IsEmpty()) return m_spans.GetHead()->GetStartPoint();
  return C3dPoint(0, 0, 0);
}

C3dPoint CVelderCurve::GetEndPoint() const {
  if (!m_points.empty()) return m_points.back();
  if (!m_spans.IsEmpty()) return m_spans.GetTail()->GetEndPoint();
  return C3dPoint(0, 0, 0);
}

// Can only shorten: the old start serves as the side to remove, and a p that lies on no span
// changes nothing.
void CVelderCurve::SetStartPoint(const C3dPoint& p) {
  C3dPoint cut = p, start = GetStartPoint();
  TrimAt(&cut, &start, 0);
}

void CVelderCurve::SetEndPoint(const C3dPoint& p) {
  C3dPoint cut = p, start = GetStartPoint();
  TrimAt(&cut, &start, 1);
}

double CVelderCurve::GetStartAngle() const {
  EnsureFitted();
  return m_spans.IsEmpty() ? kNoDirection : m_spans.GetHead()->GetStartAngle();
}

double CVelderCurve::GetEndAngle() const {
  EnsureFitted();
  return m_spans.IsEmpty() ? kNoDirection : m_spans.GetTail()->GetEndAngle();
}

int CVelderCurve::IsClosed() const {
  if (!m_points.empty()) return m_points.front() == m_points.back() ? 1 : 0;
  if (m_spans.IsEmpty()) return 0;
  return m_spans.GetHead()->GetStartPoint() == m_spans.GetTail()->GetEndPoint() ? 1 : 0;
}

int CVelderCurve::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(0);
  for (const C3dPoint& p : m_points)
    if (FenceAccepts(fence, inside, p)) {
      SetPick(kPickAll);
      break;
    }
  return GetPick();
}

int CVelderCurve::SelectByWindow(C3dRect* window, int whole) {
  SetPick(0);
  if (!window) return 0;
  // The window is copied because Stretch tests the points against it later, when the caller's
  // rectangle may be gone.
  m_rcStretch = *window;
  m_nStretchMode = 1;
  if (whole) {
    if (window->Contains(BoxSpan())) SetPick(kPickAll);
  } else if (!m_points.empty()) {
    WORD pick = window->Contains(m_points.front()) ? kPickStart : 0;
    if (window->Contains(m_points.back())) pick = static_cast<WORD>(pick | kPickEnd);
    SetPick(pick);
  } else if (!m_spans.IsEmpty()) {
    if (window->Contains(m_spans.GetHead()->GetStartPoint())) SetPick(kPickStart);
    if (window->Contains(m_spans.GetTail()->GetEndPoint())) SetPick(kPickEnd);
  }
  return GetPick();
}

double CVelderCurve::SpanLength() const {
  EnsureFitted();
  double length = 0.0;
  for (const CVelderData* span : m_spans) length += span->SpanLength();
  return length;
}

// With kStretchToPoint p is the new position of the picked points; without it p is an offset. With
// fewer than two points there is nothing to pick from, and the spans are stretched whole.
void CVelderCurve::Stretch(const C3dPoint& p, int mode) {
  if (mode & kStretchWhole) SetPick(static_cast<WORD>(GetPick() | kPickAll));
  if (m_points.size() < 2) {
    for (CVelderData* span : m_spans) span->Stretch(p, mode | kStretchWhole);
    return;
  }
  const bool all = (mode & kStretchWhole) != 0;
  if (!all && (GetPick() & 0xFF) == 0) return;
  bool moved = false;
  for (C3dPoint& q : m_points) {
    bool picked = all;
    if (!picked && m_nStretchMode == 2) picked = q.Distance(m_ptStretch) < m_dStretchDist;
    if (!picked && m_nStretchMode == 1) picked = m_rcStretch.Contains(q);
    if (!picked) continue;
    if (mode & kStretchToPoint) q = p;
    else q += p;
    moved = true;
  }
  if (moved) m_bNeedsFit = 1;
}

void CVelderCurve::Transform(const CAffine* transform) {
  if (!transform) return;
  for (C3dPoint& p : m_points) {
    // The z of a fit point is its direction, so what TransformPoint writes there is replaced by
    // the old value.
    const double direction = p.z;
    transform->TransformPoint(p);
    p.z = direction;
  }
  transform->TransformPoint(m_rcStretch.low);
  transform->TransformPoint(m_rcStretch.high);
  m_bNeedsFit = 1;
}

// The level goes to the spans only, since z means a direction in the fit points.
void CVelderCurve::SetZLevel(double z) {
  EnsureFitted();
  for (CVelderData* span : m_spans) span->SetZLevel(z);
}

void CVelderCurve::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive()) return;
  EnsureFitted();
  for (const CVelderData* span : m_spans) span->ExportContourText(file, scale, first);
}

void CVelderCurve::AddSpansTo(CGeometry& geometry) const {
  EnsureFitted();
  try {
    for (const CVelderData* span : m_spans) span->AddSpansTo(geometry);
  } catch (...) {
    // a span that cannot be added ends the walk
  }
}

void CVelderCurve::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("FITTED CURVE THRO : %d points\n", GetPointCount());
  file.WriteString(line);
  if (m_points.empty()) {
    for (const CVelderData* span : m_spans) span->ExportAscii(file, indent + 2);
    return;
  }
  int number = 0;
  for (const C3dPoint& p : m_points) {
    line = ListingIndent(indent + 2);
    // The first point at (1.5, 2) gives "001 X    1.5000 Y    2.0000".
    line.AppendFormat("%.3d X%10.4f Y%10.4f\n", ++number, p.x, p.y);
    file.WriteString(line);
  }
}

void CVelderCurve::ExportDXF(CDXFio* dxf) const { ExportDXFPolyline(dxf, 1); }

// With header 0 only the vertices are written, so the caller has to supply the polyline's head and
// its end.
void CVelderCurve::ExportDXFPolyline(CDXFio* dxf, int header) const {
  if (!dxf || !IsLive()) return;
  EnsureFitted();
  if (m_spans.IsEmpty()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  if (header) WriteDxfPolylineHead(dxf, names, m_fWidth, 0, true);
  // Each span's start vertex carries its bulge; the closing vertex ends
  // the chain.
  for (const CVelderData* span : m_spans) span->ExportDXFVertices(dxf);
  C3dPoint end = m_spans.GetTail()->GetEndPoint();
  ExportDXFVertex(dxf, &end, 0.0);
  if (header) WriteDxfSeqend(dxf);
}

void CVelderCurve::ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const {
  if (!dxf || !vertex) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), *vertex, bulge, true);
}

void CVelderCurve::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Curve");
  if (!el) return;
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
  EnsureFitted();
  // The spans are written without attributes of their own, because the Curve element around them
  // carries those.
  for (const CVelderData* span : m_spans) span->ExportXML(doc, el, reference, 0);
}
