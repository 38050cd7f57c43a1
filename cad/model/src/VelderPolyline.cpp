/*
 * Implements a path made of a chain of spans, such as lines and arcs, that the polyline owns and
 * deletes. It acts as one entity: its methods walk m_spans in path order and combine the spans'
 * answers, and layer, colour, line type and width are pushed down to the spans. Spans arrive
 * through AddSpan or AddSpanCopy, after which JoinCorners can close gaps, add fillet arcs and drop
 * spans shorter than m_dGap. The datum is a separate reference point, kept beside the spans. The
 * select calls also leave picks in the spans, which Stretch relies on.
 */
#include "cadmodel/VelderPolyline.h"

#include <algorithm>
#include <new>
#include <vector>

#include "EntityCommon.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/EntityIntersections.h"
#include "cadmodel/FilletConstruction.h"
#include "cadmodel/PathAnimator.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPattern.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/DeviceContext.h"
#include "core/Exceptions.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "quadrel/GeomConst.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using namespace velder;

IMPLEMENT_SERIAL(CVelderPolyline, CObject, 0)

// A pattern's points travel as geometry objects, so their classes come too.
void RegisterNcPathClasses() {
  RegisterQuadrelClasses();
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderPolyline), RUNTIME_CLASS(CVelderPattern)});
}

namespace {

// Option bits: the first word shows the NC reference point; the second
// draws (512) or prints (1024) toolpaths with the tool diameter, marks the
// ends and direction (8) and shows the names (8192).
constexpr DWORD kOptShowDatum = 512;
// 512 has a different meaning in each word: GetOption(512) is the datum switch, GetOptionEx(512)
// the tool width, so a constant has to go with its own getter.
constexpr DWORD kOptExToolWidth = 512;
constexpr DWORD kOptExPrintToolWidth = 1024;
constexpr DWORD kOptExMarkEnds = 8;
constexpr DWORD kOptExShowNames = 8192;

constexpr double kClosedArc = 0.00001;

// A point entity drawn for the moment: the datum marker and the end marks.
void DrawMarker(C3dView* view, const CAffine* transform, int mode, const C3dPoint& at, double size, int kind,
                CVelderLayer* layer, int colour) {
  CVelderPoint marker(at);
  marker.SetPointData(size, kind, layer, colour);
  marker.Draw(view, transform, mode, 0, -1);
}

C3dPoint MidOf(const C3dPoint& a, const C3dPoint& b) { return C3dPoint((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0); }

// The geometry's midpoint of line and arc spans; fallback for others.
C3dPoint SpanMidpoint(const CVelderData* span, const C3dPoint& fallback) {
  C3dPoint mid;
  if ((span->Identify() & (kTypeLine | kTypeArc)) && span->MidPoint(mid)) return mid;
  return fallback;
}

// Moves the joining ends of two spans to p: prev keeps its start, next its
// end. Unlike a cut this also lengthens a span to reach p.
void JoinAt(CVelderData* prev, CVelderData* next, const C3dPoint& p) {
  prev->SetEndPoint(p);
  next->SetStartPoint(p);
}

}  // namespace

CVelderPolyline::CVelderPolyline() = default;

CVelderPolyline::CVelderPolyline(const C3dPoint& datum)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_ptDatum(datum) {}

CVelderPolyline::CVelderPolyline(XML* doc, XMLElement* element, int contour)
    : CVelderData(nullptr, nullptr, -1, kStateLive),
      m_strName("Not Named in XML file"),
      m_nKind(contour ? kContour : kProfile) {
  const CXmlEntityReader xml(doc, element);
  xml.Double("XD", m_ptDatum.x);
  xml.Double("YD", m_ptDatum.y);
  xml.Double("ZD", m_ptDatum.z);
  xml.String("NAME", m_strName);
  xml.Double("ZSURF", m_dSurfaceZ);
  xml.Double("DEPTH", m_dDepth);
  xml.Double("WIDTH", m_dWidth);
  int colour = -1;
  if (xml.Int("COLOR", colour)) SetColour(colour);
}

CVelderPolyline::CVelderPolyline(const CVelderPolyline& other)
    : CVelderData(other),
      m_ptDatum(other.m_ptDatum),
      m_strName(other.m_strName),
      m_dSurfaceZ(other.m_dSurfaceZ),
      m_dDepth(other.m_dDepth),
      m_dGap(other.m_dGap),
      m_dWidth(other.m_dWidth),
      m_pLineType(other.m_pLineType),
      m_nReserved(other.m_nReserved),
      m_nKind(other.m_nKind),
      m_nGroup(other.m_nGroup),
      m_nPickMode(other.m_nPickMode),
      m_dPickDistance(other.m_dPickDistance) {
  // Runs in the body because AddSpanCopy reads the width, line type and kind set above. The spans
  // are copied deeply, and a closed arc in the source becomes two halves, so the counts can
  // differ.
  for (CVelderData* span : other.m_spans)
    if (!AddSpanCopy(span, FALSE)) break;
}

CVelderPolyline::~CVelderPolyline() { DeleteAllSpans(); }

void CVelderPolyline::DeleteAllSpans() {
  for (CVelderData* span : m_spans) delete span;
  m_spans.clear();
}

// ---- Class operations -------------------------------------------------------------

int CVelderPolyline::SetProfile(BOOL profile) {
  m_nKind = profile ? kProfile : kContour;
  return m_nKind;
}

void CVelderPolyline::SetReplacedAll(CVelderData* replaced) {
  SetReplaced(replaced);
  for (CVelderData* span : m_spans) span->SetReplaced(replaced);
}

// ---- Spans ------------------------------------------------------------------------

double CVelderPolyline::SpanWidth() const {
  // A toolpath's m_dWidth is its tool diameter, which AnimatePath needs whatever the display
  // shows. With a diameter of 6 this gives 0 while the option is off and 6 when it is on.
  if (m_nKind == kToolpath && !VelderSettings().GetOptionEx(kOptExToolWidth)) return 0.0;
  return m_dWidth;
}

void CVelderPolyline::PassAttributes(CVelderData* span, double width) const {
  span->SetLive(1);
  span->SetAttributes(width, m_pLineType, GetLayer(), GetColour());
}

// The span belongs to the polyline once push_back has succeeded. If that throws, the span is still
// the caller's to delete.
void CVelderPolyline::Append(CVelderData* span, double width) {
  PassAttributes(span, width);
  m_spans.push_back(span);
}

BOOL CVelderPolyline::AddSpan(CVelderData* span) {
  if (!span) return FALSE;
  try {
    Append(span, m_dWidth);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CVelderPolyline::AddSpanCopy(const CVelderData* span, BOOL reverse) {
  if (!span) return FALSE;
  const double width = SpanWidth();
  CVelderData* copy = span->CreateCopy();
  if (!copy) return FALSE;
  try {
    // Reversing comes before the split, so that the halves below go in along the new direction.
    if (reverse) copy->Reverse();
    if (copy->Identify() == kTypeArc && copy->GetStartPoint().DistanceXYZ(copy->GetEndPoint()) < kClosedArc) {
      // A closed arc goes in as two halves meeting at its mid point.
      CVelderData* first = copy->CreateCopy();
      if (!first) throw std::bad_alloc();
      C3dPoint mid;
      first->MidPoint(mid);
      mid.z = (first->GetStartPoint().z + first->GetEndPoint().z) / 2;
      // first keeps the start and copy, cut below, keeps the end: a circle from (5, 0) round the
      // origin becomes (5, 0) to (-5, 0) and (-5, 0) to (5, 0). The end points of a full turn
      // alone can't tell it from an empty arc.
      first->SetEndPoint(mid);
      try {
        Append(first, width);
      } catch (...) {
        delete first;
        throw;
      }
      copy->SetStartPoint(mid);
    }
    Append(copy, width);
  } catch (const std::bad_alloc&) {
    delete copy;
    return FALSE;
  }
  return TRUE;
}

C3dPoint CVelderPolyline::GetFirstPoint() const {
  return m_spans.empty() ? m_ptDatum : m_spans.front()->GetStartPoint();
}

C3dPoint CVelderPolyline::GetLastPoint() const {
  return m_spans.empty() ? m_ptDatum : m_spans.back()->GetEndPoint();
}

// Works with a tolerance: with m_dGap 0.01, ends 0.004 apart count as closed. The test is strict,
// so a gap of 0 never closes.
BOOL CVelderPolyline::IsClosedWithinGap() const {
  if (m_spans.empty()) return FALSE;
  return m_spans.front()->GetStartPoint().Distance(m_spans.back()->GetEndPoint()) < m_dGap;
}

// Walks the corners as pairs prev and next and makes the two ends meet: smooth joins halfway
// across the gap, others at their crossing or, with a radius above 0, through a new fillet arc.
// Returns 0 or a message code; a corner too tight for the radius is reported but doesn't stop the
// walk.
int CVelderPolyline::JoinCorners(double radius) {
  if (radius < 0) return kMsgNegativeRadius;
  if (m_spans.empty()) return kMsgNoSpans;
  if (m_spans.size() == 1) return 0;

  const C3dPoint a0 = GetFirstPoint(), b0 = GetLastPoint();
  CVelderData* prev;
  std::size_t walk = 0;
  // On a closed path the last span is the first prev, so four spans give the pairs 3-0, 0-1, 1-2,
  // 2-3. An open path starts with 0-1 and leaves its outer ends alone.
  if (a0.Distance(b0) < m_dGap) {
    prev = m_spans.back();  // the closing corner first
  } else {
    prev = m_spans[walk++];
  }
  C3dPoint A = SpanMidpoint(prev, a0), B;
  bool tooLarge = false;
  while (walk < m_spans.size()) {
    const std::size_t at = walk;
    CVelderData* next = m_spans[walk++];
    if (prev->Identify() == kTypeSpline || next->Identify() == kTypeSpline) {
      prev = next;
      continue;
    }
    if (prev->SpanLength() < m_dGap) {
      prev = next;
      continue;
    }
    // prev stays put, so the span before a short one is joined to the one after it: with lengths
    // 10, 0.001 and 8 and a gap of 0.01, the first meets the third, and the short one is deleted
    // at the end.
    if (next->SpanLength() < m_dGap) continue;
    if (IsSmoothJoin(prev, next)) {
      JoinAt(prev, next, MidOf(prev->GetEndPoint(), next->GetStartPoint()));
    } else {
      B = SpanMidpoint(next, B);
      if (radius > 0) {
        auto* arc = new CVelderArc(quadrel::kArcCCW, radius, next->GetStartPoint());
        if (FilletEntities(prev, next, A, B, *arc, 1) != 0) {
          delete arc;
        } else if (!prev->PointOnSpan(arc->GetStartPoint()) || !next->PointOnSpan(arc->GetEndPoint())) {
          delete arc;
          tooLarge = true;
        } else {
          PassAttributes(arc, m_dWidth);
          try {
            // at is the index of next, so the arc lands between the two, or at the front of the
            // list for the closing corner. The spans are cut back only after the insert, so a
            // throw here leaves both as they were.
            m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(at), arc);
          } catch (...) {
            delete arc;
            throw;
          }
          // next has moved up one place; without this the walk would meet it again as its own
          // neighbour.
          ++walk;
          prev->SetEndPoint(arc->GetStartPoint());
          next->SetStartPoint(arc->GetEndPoint());
        }
      } else {
        C3dPoint p;
        // Lines (0, 0) to (9.9, 0) and (10, 0.1) to (10, 5) cross at (10, 0), so the first is
        // lengthened and the second too. Without a crossing, as with parallel lines, they meet
        // halfway.
        if (!IntersectEntities(prev, next, A, B, p, 0)) p = MidOf(prev->GetEndPoint(), next->GetStartPoint());
        JoinAt(prev, next, p);
      }
    }
    A = B;
    prev = next;
  }

  const auto kept = std::remove_if(m_spans.begin(), m_spans.end(), [this](CVelderData* span) {
    if (!(span->SpanLength() < m_dGap)) return false;
    // Deleted inside the test, which remove_if runs once per element. The slots from kept onwards
    // may hold dead pointers afterwards, so the erase has to follow before anything reads the
    // list.
    delete span;
    return true;
  });
  m_spans.erase(kept, m_spans.end());
  if (m_spans.empty()) return kMsgAllSpansShort;
  return tooLarge ? kMsgRadiusTooLarge : 0;
}

void CVelderPolyline::ReapplyWidth(double width) { SetAttributes(width, m_pLineType, GetLayer(), GetColour()); }

// ---- Archive ----------------------------------------------------------------------

void CVelderPolyline::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dSurfaceZ << m_dDepth << m_dGap << m_strName << m_dWidth;
    ar << m_pLineType;
    ar << m_nReserved;
    // Kind in the low half, group in the high half: kind 2 and group 3 give 3 * 65536 + 2 =
    // 196610. Both are read back unsigned, so they have to lie within 0 to 65535.
    ar << static_cast<uint32_t>((static_cast<uint32_t>(m_nKind) & 0xFFFFu) |
                                ((static_cast<uint32_t>(m_nGroup) & 0xFFFFu) << 16));
    m_ptDatum.Serialize(ar);
    CTypedPtrList<CObList, CVelderData*> spans;  // the list's archive form
    for (CVelderData* span : m_spans) spans.AddTail(span);
    spans.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  // Loading fills locals, and the old spans go only when the whole object has been read, so a
  // damaged archive leaves the polyline's own fields and spans untouched.
  double surface = 0, depth = 0, gap = 0, width = 0;
  CString name;
  CLineType* lineType = nullptr;
  int32_t reserved = 0;
  uint32_t kindGroup = 0;
  C3dPoint datum;
  CTypedPtrList<CObList, CVelderData*> spans;
  SpanList loaded;
  try {
    ar >> surface >> depth >> gap >> name >> width;
    ar >> lineType;
    ar >> reserved >> kindGroup;
    datum.Serialize(ar);
    spans.Serialize(ar);
    for (CVelderData* span : spans)
      if (!span) AfxThrowArchiveException(CArchiveException::badClass);
    // spans and loaded hold the same pointers from here on. The handler deletes through spans
    // alone, or they would be freed twice.
    loaded.reserve(static_cast<std::size_t>(spans.GetCount()));
    for (CVelderData* span : spans) loaded.push_back(span);
    CVelderData::Serialize(ar);
  } catch (...) {
    while (!spans.IsEmpty()) delete spans.RemoveHead();
    throw;
  }
  DeleteAllSpans();
  m_dSurfaceZ = surface;
  m_dDepth = depth;
  m_dGap = gap;
  m_strName = name;
  m_dWidth = width;
  m_pLineType = lineType;
  m_nReserved = reserved;
  m_nKind = static_cast<int32_t>(kindGroup & 0xFFFFu);
  m_nGroup = static_cast<int32_t>(kindGroup >> 16);
  m_ptDatum = datum;
  m_spans.swap(loaded);
}

// ---- Entity interface -------------------------------------------------------------

C3dRect CVelderPolyline::GetExtent() const {
  C3dRect box = BoxSpan();
  box.InflateRect(m_dWidth);
  return box;
}

void CVelderPolyline::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  m_dWidth = width;
  m_pLineType = lineType;
  // The base version, since the loop below hands the layer to the spans anyway. SpanWidth has to
  // follow the new m_dWidth, from which it is computed.
  CVelderData::SetLayer(layer);
  SetColour(colour);
  const double spanWidth = SpanWidth();
  for (CVelderData* span : m_spans) span->SetAttributes(spanWidth, lineType, layer, colour);
}

void CVelderPolyline::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = m_dWidth;
  lineType = m_pLineType;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderPolyline::SetLayer(CVelderLayer* layer) {
  CVelderData::SetLayer(layer);
  for (CVelderData* span : m_spans) span->SetLayer(layer);
}

void CVelderPolyline::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing) || m_spans.empty()) return;
  CVelderSettings& settings = VelderSettings();
  if (!printing && m_nKind != kToolpath && settings.GetOption(kOptShowDatum))
    DrawMarker(view, transform, mode, m_ptDatum, view->GetPickTolerance(), 3, GetLayer(), colour);

  double penWidth = m_dWidth;
  if (m_nKind == kToolpath && !settings.GetOptionEx(printing ? kOptExPrintToolWidth : kOptExToolWidth))
    penWidth = 0.0;
  {
    const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, penWidth);
    // With pen changes off, the spans draw in the pen chosen here for the whole path. The block
    // ends that pen's life before the name and end marks are drawn.
    view->EnablePenChanges(FALSE);
    for (CVelderData* span : m_spans) span->Draw(view, transform, mode, printing, colour);
    view->EnablePenChanges(TRUE);
  }
  if (printing) return;

  const CVelderData* head = m_spans.front();
  bool named = false;
  if (settings.GetOptionEx(kOptExShowNames)) {
    LOGFONT font{};
    font.lfHeight = 8;
    font.lfWeight = 300;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    SetFaceName(font, "Arial");
    // The OR lifts each colour channel to at least 0x8f for a pale tint: 0x0000ff becomes
    // 0x8f8fff, and no layer gives 0x8f8f8f.
    const COLORREF tint = (GetLayer() ? GetLayer()->GetColour() : 0) | 0x8f8f8f;
    CFont* previous = view->SelectPointFont(font, tint, 14);
    view->DrawText(PlaceOnDevice(view, transform, head->PointAt(0.5)), m_strName, true);
    view->RestoreFont(previous);
    named = true;
  }
  if (settings.GetOptionEx(kOptExMarkEnds)) {
    const C3dPoint start = head->GetStartPoint(), end = m_spans.back()->GetEndPoint();
    const double size = view->PixelsToWorld(16) / 2 + (named ? 0.0 : penWidth);
    DrawMarker(view, transform, mode, start, size, 5, GetLayer(), colour);
    // On a closed path the two marks would coincide, and in XOR mode the second would wipe out the
    // first.
    if (end != start) DrawMarker(view, transform, mode, end, size, 5, GetLayer(), colour);
    const double length = view->PixelsToWorld(24);
    const double tangent = head->TangentAt(0.5);
    C3dPoint from = head->PointAt(0.5);
    // Shifts the arrow sideways, square to the travel direction, by 24 / 8 = 3 pixels, so that it
    // lies beside the span and not on it.
    from.OffsetPoint(tangent + quadrel::kPi / 2, length / 8);
    CVelderLine arrow(from, tangent, length, 1);
    arrow.SetAttributes(0.0, m_pLineType, GetLayer(), colour);
    arrow.DrawDirection(view, transform, 0, 0, mode);
  }
}

C3dRect CVelderPolyline::BoxSpan() const {
  C3dRect box;
  box.Invalidate();
  for (CVelderData* span : m_spans) box += span->GetExtent();
  return box;
}

CVelderData* CVelderPolyline::CreateCopy() const {
  try {
    return new CVelderPolyline(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Both the order and the spans themselves are turned: A-B, B-C becomes C-B, B-A. The work is done
// on copies, and the old spans are deleted only once the new list is built.
void CVelderPolyline::Reverse() {
  SpanList reversed;
  try {
    reversed.reserve(m_spans.size());
    for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
      CVelderData* copy = (*span)->CreateCopy();
      if (!copy) continue;
      copy->Reverse();
      reversed.push_back(copy);  // room reserved
    }
  } catch (const std::bad_alloc&) {
    for (CVelderData* copy : reversed) delete copy;
    return;
  }
  DeleteAllSpans();
  m_spans.swap(reversed);
}

void CVelderPolyline::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderPolyline::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force,
                                    int mode) const {
  if (!view || !IsShown(0)) return;
  for (CVelderData* span : m_spans) span->DrawDirection(view, transform, reverse, force, mode);
}

void CVelderPolyline::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !VelderSettings().GetOption(kOptShowDatum)) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_ptDatum));
}

void CVelderPolyline::AnimatePath(IPathAnimator& animator) const {
  if (m_nKind != kToolpath || !IsShown(0)) return;
  // Surface 0, datum height 5 and depth 2 give a clearance of 5 and a bottom of -2; the depth
  // counts downwards from the surface.
  const double top = m_dSurfaceZ + m_ptDatum.z;
  const double bottom = m_dSurfaceZ - m_dDepth;
  animator.ShowName(m_strName);
  if (m_dWidth != animator.m_dToolDiameter) {
    animator.Reset();
    animator.SetTool(m_dWidth, GetLayer(), GetColour());
  }
  animator.m_dClearance = top;
  animator.m_dDepth = bottom;
  for (CVelderData* span : m_spans) {
    if (animator.IsStopped()) return;
    span->AnimatePath(animator);
  }
  // x and y stay where the last span left them, so the tool leaves the cut straight up. A stopped
  // animation returns earlier and skips this lift.
  C3dPoint up = animator.m_ptCurrent;
  up.z = top;
  animator.LineTo(up);
}

int CVelderPolyline::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return NearPosition(m_ptDatum, distance, cursor, found);
}

// Uses up the wanted length span by span. With spans of 4 and 6, fraction 0.7 is length 7: past
// the first and 3 into the second, which is asked for 3 / 6 = 0.5. A length right at a joint falls
// to the earlier span, and a fraction outside 0 to 1, or an empty path, gives FarPoint. The len
// test avoids dividing by zero.
C3dPoint CVelderPolyline::PointAt(double fraction) const {
  const double target = SpanLength() * fraction;
  double d = 0.0;
  for (CVelderData* span : m_spans) {
    const double len = span->SpanLength();
    if (d <= target && target <= d + len) return span->PointAt(len > 0 ? (target - d) / len : 0.0);
    d += len;
  }
  return FarPoint();
}

// Same walk as PointAt, so at a corner it gives the direction in which the earlier span arrives.
double CVelderPolyline::TangentAt(double fraction) const {
  const double target = SpanLength() * fraction;
  double d = 0.0;
  for (CVelderData* span : m_spans) {
    const double len = span->SpanLength();
    if (d <= target && target <= d + len) return span->TangentAt(len > 0 ? (target - d) / len : 0.0);
    d += len;
  }
  return kNoTangent;
}

int CVelderPolyline::PointNear(const C3dPoint& p, double* distance) const {
  int near = 0;
  for (CVelderData* span : m_spans)
    if (span->PointNear(p, distance)) near = 1;
  return near;
}

// All spans are asked even after a hit, because each stores its own pick for a later Stretch. One
// hit picks the whole polyline, and the datum adds its own bit.
int CVelderPolyline::SelectByDistance(const C3dPoint& p, double distance) {
  m_dPickDistance = distance;
  m_nPickMode = 2;
  WORD pick = m_ptDatum.Distance(p) < distance ? kPickDatum : 0;
  for (CVelderData* span : m_spans)
    if (span->SelectByDistance(p, distance)) pick |= kPickAll;
  SetPick(pick);
  return pick;
}

int CVelderPolyline::IsClosed() const {
  if (m_spans.empty()) return 0;
  return m_spans.front()->GetStartPoint() == m_spans.back()->GetEndPoint() ? 1 : 0;
}

int CVelderPolyline::SelectByFence(CClipPolygon* fence, int inside) {
  m_dPickDistance = 0.0;
  m_nPickMode = 1;
  // Wants every span accepted, where SelectByDistance is content with one; a single refusal
  // settles it, and an empty polyline isn't picked.
  bool all = !m_spans.empty();
  for (CVelderData* span : m_spans)
    if (!span->SelectByFence(fence, inside)) {
      all = false;
      break;
    }
  SetPick(all ? kPickAll : 0);
  return GetPick();
}

int CVelderPolyline::SelectByWindow(C3dRect* window, int /*whole*/) {
  m_dPickDistance = 0.0;
  m_nPickMode = 1;
  // Tests one box for the whole path and passes the result down, so the spans are picked together
  // or not at all. A null window picks nothing.
  const WORD pick = window && window->Contains(BoxSpan()) ? kPickAll : 0;
  SetPick(pick);
  for (CVelderData* span : m_spans) span->SetPick(pick);
  return pick;
}

double CVelderPolyline::SpanLength() const {
  double length = 0.0;
  for (CVelderData* span : m_spans) length += span->SpanLength();
  return length;
}

void CVelderPolyline::Stretch(const C3dPoint& p, int mode) {
  if (mode & kStretchWhole) SetPick(static_cast<WORD>(GetPick() | kPickAll));
  for (CVelderData* span : m_spans) span->Stretch(p, mode);
}

void CVelderPolyline::Transform(const CAffine* transform) {
  for (CVelderData* span : m_spans) span->Transform(transform);
}

void CVelderPolyline::SetZLevel(double z) {
  m_ptDatum.z = z;
  for (CVelderData* span : m_spans) span->SetZLevel(z);
}

// ---- Outside forms ----------------------------------------------------------------

void CVelderPolyline::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive()) return;
  CString line;
  line.Format("Contour %s, %d, %d ;\n", m_strName.GetString(), ContourCoordinate(m_ptDatum.x, scale),
              ContourCoordinate(m_ptDatum.y, scale));
  file.WriteString(line);
  // Raised before the first span and shared by them all, so what one span leaves in it reaches the
  // next.
  if (first) *first = 1;
  for (CVelderData* span : m_spans) span->ExportContourText(file, scale, first);
  line.Format("End %s ;\n\n", m_strName.GetString());
  file.WriteString(line);
}

void CVelderPolyline::AddSpansTo(CGeometry& geometry) const {
  try {
    for (CVelderData* span : m_spans) span->AddSpansTo(geometry);
  } catch (...) {
    // a span that cannot be added ends the walk
  }
}

void CVelderPolyline::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("POLY : %s @ %9.4f %9.4f \n", m_strName.GetString(), m_ptDatum.x, m_ptDatum.y);
  file.WriteString(line);
  for (CVelderData* span : m_spans) span->ExportAscii(file, indent + 2);
}

void CVelderPolyline::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive() || m_spans.empty()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  WriteDxfPolylineHead(dxf, names, m_dWidth, 0, true);
  // Three lines A-B, B-C, C-D yield A, B and C here, and D follows below. SEQEND has to come last,
  // as DXF ends a vertex list with it.
  for (CVelderData* span : m_spans) span->ExportDXFVertices(dxf);
  // The closing vertex at the tail's end. Not the tail's own polyline
  // vertices: an arc over a half turn would repeat its mid vertex there.
  C3dPoint end = m_spans.back()->GetEndPoint();
  m_spans.back()->ExportDXFVertex(dxf, &end, 0.0);
  WriteDxfSeqend(dxf);
}

void CVelderPolyline::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const {
  if (!IsLive()) return;
  const char* name = m_nKind == kContour    ? "Contour"
                     : m_nKind == kProfile  ? "Profile"
                     : m_nKind == kToolpath ? "ToolPath"
                                            : "Unknown Type";
  XMLElement* el = NewEntityElement(doc, parent, name);
  if (!el) return;
  XMLio::NewVariable(doc, el, "NAME", m_strName.GetString(), 0);
  XMLio::NewVariable(doc, el, "ZSURF", static_cast<float>(m_dSurfaceZ), 0);
  XMLio::NewVariable(doc, el, "DEPTH", static_cast<float>(m_dDepth), 0);
  WriteXmlPoint(doc, el, C3dPoint(0, 0, 0), "XD", "YD", "ZD");
  if (withAttributes) WriteXmlAttributes(doc, el, m_dWidth, GetColour(), GetLayer(), m_pLineType);
  // The 0 keeps the spans from repeating attributes that the polyline's own element carries for
  // all of them when asked to.
  for (CVelderData* span : m_spans) span->ExportXML(doc, el, reference, 0);
}
