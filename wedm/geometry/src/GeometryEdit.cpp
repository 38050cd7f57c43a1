// Editing a wire-EDM contour in place: splitting, a new start, trimming,
// reversing, chaining and moving.
#include <memory>

#include "core/OutOfMemory.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/NoteDecoder.h"
#include "quadrel/Quadrel.h"
#include "wedm/geometry/Geometry.h"

namespace wedm {

namespace {

constexpr double kSpanEnd = 0.001;

int NoteKind(const C3dBase& span) {
  if (!IsNoteSpan(span)) return CNoteDecoder::kInvalid;
  return CNoteDecoder(static_cast<const C3dNote&>(span).text).m_nKind;
}

// Unlinks and deletes the first note of a kind in [low, high]; its copy, or
// null when there was none.
std::unique_ptr<C3dNote> TakeFirstNote(CSpanObList& spans, int low, int high) {
  for (POSITION pos = spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = spans.GetNext(pos);
    const int kind = NoteKind(*span);
    if (kind < low || kind > high) continue;
    std::unique_ptr<C3dNote> note(static_cast<C3dNote*>(span));
    spans.RemoveAt(here);
    return note;
  }
  return nullptr;
}

CString StartText(int startKind) {
  switch (startKind) {
    case 1: return CDecoder::GetNoteText(CDecoder::kStartTemplate);
    case 2: return CDecoder::GetNoteText(CDecoder::kTopStartTemplate);
    case 3: return CDecoder::GetNoteText(CDecoder::kBottomStartTemplate);
    default: return CString();
  }
}

}  // namespace

bool CGeometry::SpanContainsPoint(const C3dBase& span, const C3dPoint& p) {
  switch (span.Identify()) {
    case quadrel::kSpanLine: return static_cast<const C3dLine&>(span).PointOnLine(p);
    case quadrel::kSpanArc: return static_cast<const C3dArc&>(span).PointOnArc(p);
    case quadrel::kSpanBezier: return static_cast<const C3dBezier&>(span).PointOnBezier(p);
    default: return false;
  }
}

bool CGeometry::SpanStartsAt(const C3dBase& span, const C3dPoint& p) {
  const C3dPoint at = IsPathSpan(span) ? span.GetStartPoint() : C3dPoint(kUnset, kUnset, 0.0);
  return at.Distance(p) < kSpanEnd;
}

bool CGeometry::SpanEndsAt(const C3dBase& span, const C3dPoint& p) {
  const C3dPoint at = IsPathSpan(span) ? span.GetEndPoint() : C3dPoint(kUnset, kUnset, 0.0);
  return at.Distance(p) < kSpanEnd;
}

int CGeometry::ClipSpan(C3dBase& span, const C3dPoint& p1, const C3dPoint& p2, int mode) {
  switch (span.Identify()) {
    case quadrel::kSpanLine: return static_cast<C3dLine&>(span).Clip(p1, p2, mode);
    case quadrel::kSpanArc: return static_cast<C3dArc&>(span).Clip(p1, p2, mode);
    case quadrel::kSpanBezier: return static_cast<C3dBezier&>(span).Clip(&p1, &p2, mode);
    default: return 0;
  }
}

void CGeometry::SplitSpan(POSITION pos, const C3dPoint& p, bool keepEmpty) {
  C3dBase* span = m_Spans.GetAt(pos);
  std::unique_ptr<C3dBase> first(span->CreateCopy());
  std::unique_ptr<C3dBase> second(span->CreateCopy());
  ClipSpan(*first, p, span->GetStartPoint(), 1);
  ClipSpan(*second, p, span->GetEndPoint(), 1);
  if (keepEmpty || first->SpanLength() != 0.0) m_Spans.InsertBefore(pos, first.release());
  if (keepEmpty || second->SpanLength() != 0.0) m_Spans.InsertBefore(pos, second.release());
  m_Spans.RemoveAt(pos);
  delete span;
}

bool CGeometry::SplitAt(const C3dPoint& p) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsPathSpan(*span) || !SpanContainsPoint(*span, p)) continue;
    if (span->GetStartPoint().Distance(p) < kSpanEnd || span->GetEndPoint().Distance(p) < kSpanEnd)
      return true;
    SplitSpan(here, p, false);
    return true;
  }
  return false;
}

bool CGeometry::SetStartPoint(C3dPoint p, int startKind) {
  // Refused before any change where no span would start at p: a point off
  // the contour or the end of an open one.
  bool starts = false;
  for (const C3dBase* span : m_Spans) {
    if (SpanStartsAt(*span, p) || (IsPathSpan(*span) && SpanContainsPoint(*span, p) &&
                                   span->GetEndPoint().Distance(p) >= kSpanEnd)) {
      starts = true;
      break;
    }
  }
  if (!starts) return false;

  std::unique_ptr<C3dNote> pilot = TakeFirstNote(m_Spans, CNoteDecoder::kPilot, CNoteDecoder::kPilot);
  std::unique_ptr<C3dNote> start =
      TakeFirstNote(m_Spans, CNoteDecoder::kStart, CNoteDecoder::kBottomStart);
  if (start) start->point = p;
  else start = std::make_unique<C3dNote>(p, StartText(startKind));
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsPathSpan(*span) || !SpanContainsPoint(*span, p)) continue;
    if (span->GetStartPoint().Distance(p) >= kSpanEnd && span->GetEndPoint().Distance(p) >= kSpanEnd)
      SplitSpan(here, p, false);
    break;
  }
  CSpanObList rotated;
  if (pilot) rotated.AddTail(pilot.release());
  rotated.AddTail(start.release());
  POSITION from = m_Spans.GetHeadPosition();
  while (from && !SpanStartsAt(*m_Spans.GetAt(from), p)) m_Spans.GetNext(from);
  while (from) {
    const POSITION here = from;
    rotated.AddTail(m_Spans.GetNext(from));
    m_Spans.RemoveAt(here);
  }
  while (!m_Spans.IsEmpty()) rotated.AddTail(m_Spans.RemoveHead());
  while (!rotated.IsEmpty()) m_Spans.AddTail(rotated.RemoveHead());
  return !m_Spans.IsEmpty();
}

bool CGeometry::TrimAt(const C3dPoint& p) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    // Only a span that holds p strictly inside is split: cut at its start
    // the pieces would be two whole copies of it.
    if (!SpanEndsAt(*span, p) && !SpanStartsAt(*span, p) && SpanContainsPoint(*span, p)) {
      SplitSpan(here, p, true);
      break;
    }
  }
  bool met = false;
  POSITION pos = m_Spans.GetHeadPosition();
  while (pos) {
    const C3dBase* span = m_Spans.GetNext(pos);
    if (SpanEndsAt(*span, p)) {
      met = true;
      break;
    }
  }
  // Everything after the span that ends at p goes.
  while (met && pos) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    m_Spans.RemoveAt(here);
    delete span;
  }
  return met;
}

bool CGeometry::Reverse() {
  CSpanObList reversed;
  const bool copied = ReportOutOfMemory([&] {
    for (POSITION pos = m_Spans.GetTailPosition(); pos;) {
      std::unique_ptr<C3dBase> copy(m_Spans.GetPrev(pos)->CreateCopy());
      copy->Reverse();
      reversed.AddTail(copy.get());
      copy.release();
    }
  });
  if (!copied) {
    while (!reversed.IsEmpty()) delete reversed.RemoveHead();
    return false;
  }
  RemoveAllSpans();
  while (!reversed.IsEmpty()) m_Spans.AddTail(reversed.RemoveHead());
  return true;
}

POSITION CGeometry::FindNearestEnd(const CSpanObList& list, const C3dPoint& p, bool& reverse) {
  POSITION best = nullptr;
  double bestDistance = 1e30;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = list.GetNext(pos);
    const int kind = span->Identify();
    if (kind == quadrel::kSpanPoint || kind == quadrel::kSpanNote) {
      const double d = span->GetStartPoint().Distance(p);
      if (d < bestDistance) bestDistance = d, best = here, reverse = false;
    } else if (IsPathSpan(*span)) {
      const double ds = span->GetStartPoint().Distance(p);
      if (ds < bestDistance) bestDistance = ds, best = here, reverse = false;
      const double de = span->GetEndPoint().Distance(p);
      if (de < bestDistance) bestDistance = de, best = here, reverse = true;
    }
  }
  return best;
}

void CGeometry::ChainSpans() {
  CSpanObList work;
  if (!ReportOutOfMemory([&] {
        for (C3dBase* span : m_Spans) work.AddTail(span);
      })) {
    work.RemoveAll();
    return;
  }
  m_Spans.RemoveAll();
  C3dPoint end;
  bool reverse = false;
  POSITION next = work.GetHeadPosition();
  while (next) {
    C3dBase* span = work.GetAt(next);
    work.RemoveAt(next);
    if (reverse) span->Reverse();
    const int kind = span->Identify();
    if (kind == quadrel::kSpanPoint || IsPathSpan(*span)) end = span->GetEndPoint();
    m_Spans.AddTail(span);
    next = FindNearestEnd(work, end, reverse);
  }
}

bool CGeometry::MoveBy(C3dPoint from, C3dPoint to) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (NoteKind(*span) == CNoteDecoder::kDatum) {
      m_Spans.RemoveAt(here);
      delete span;
    }
  }
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  for (C3dBase* span : m_Spans) span->Translate(dx, dy, dz);
  return true;
}

void CGeometry::RemoveNotes(bool notes) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (IsNoteSpan(*span) == notes) {
      m_Spans.RemoveAt(here);
      delete span;
    }
  }
}

}  // namespace wedm
