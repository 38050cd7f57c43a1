// Start, pilot, stop and datum notes of a wire-EDM contour and the path
// information read from them.
#include <cmath>
#include <memory>

#include "core/OutOfMemory.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dNote.h"
#include "quadrel/Quadrel.h"
#include "quadrel/NoteDecoder.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/PathInfo.h"

namespace wedm {

namespace {

// Places marker notes in the contour's span list and reads them back. The setters remove earlier
// notes of their kind before inserting a new one, since a note's place in the list says where
// along the path it applies. CreatePathInfo gathers what the notes ahead of the first path span
// say, with the bit below allowing a contour that has no start note. ApplyNotes copies a separate
// list of notes into the contour by matching their points to span starts.
constexpr uint32_t kPathWithoutStartNote = 0x10;

// Relies on the start kinds being consecutive values from kStart to kBottomStart.
bool IsStartKind(int kind) { return kind >= CNoteDecoder::kStart && kind <= CNoteDecoder::kBottomStart; }

template <class TEST>
void DeleteSpansWhere(CSpanObList& spans, TEST test) {
  // The position moves on before the span is tested, so removing the current entry does not
  // disturb the walk.
  for (POSITION pos = spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = spans.GetNext(pos);
    if (test(*span)) {
      spans.RemoveAt(here);
      delete span;
    }
  }
}

}  // namespace

// The new note goes to the head of the list. Old pilot notes are deleted first, also when the
// result is false because nothing else is left.
bool CGeometry::SetPilotNote(const C3dPoint& p) {
  DeleteSpansWhere(m_Spans, [](const C3dBase& s) { return GetNoteKind(s) == CNoteDecoder::kPilot; });
  if (m_Spans.IsEmpty()) return false;
  return ReportOutOfMemory([&] {
    auto note = std::make_unique<C3dNote>(p, CDecoder::GetNoteText(CDecoder::kPilotTemplate));
    // The list takes the pointer before the unique_ptr lets go, so a throwing insertion does not
    // leak the note.
    m_Spans.AddHead(note.get());
    note.release();
  });
}

// Replaces machine and optional stops alike with a single note before the span that starts at p.
// At the end of an open contour no span starts, so the result is false, with the old stops already
// gone.
bool CGeometry::SetStopNote(const C3dPoint& p) {
  DeleteSpansWhere(m_Spans, [](const C3dBase& s) {
    const int kind = GetNoteKind(s);
    return kind == CNoteDecoder::kMachineStop || kind == CNoteDecoder::kOptionalStop;
  });
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!SpanStartsAt(*span, p) && SpanContainsPoint(*span, p)) {
      // A p inside a span is cut so that a span begins there for the second loop to find. The
      // split deletes the current span, so the loop must end right after it.
      if (!SpanEndsAt(*span, p)) SplitSpan(here, p, true);
      break;
    }
  }
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    if (!SpanStartsAt(*m_Spans.GetNext(pos), p)) continue;
    return ReportOutOfMemory([&] {
      auto note = std::make_unique<C3dNote>(p, CString("$H"));
      m_Spans.InsertBefore(here, note.get());
      note.release();
    });
  }
  return false;
}

// Removes only the first pilot note, then takes the new place from the first path span. With no
// path span, no note is added and the default point is returned.
C3dPoint CGeometry::SetOffsetPilotNote(const CString& text, double distance) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (GetNoteKind(*span) != CNoteDecoder::kPilot) continue;
    m_Spans.RemoveAt(here);
    delete span;
    break;
  }
  C3dPoint at;
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsPathSpan(*span)) continue;
    ReportOutOfMemory([&] {
      // The offset is done on a temporary copy, so the contour's own span keeps its shape; only
      // the copy's start point is used.
      std::unique_ptr<C3dBase> offset(span->CreateCopy());
      offset->Offset(distance);
      at = offset->GetStartPoint();
      auto note = std::make_unique<C3dNote>(at, text);
      m_Spans.InsertAfter(here, note.get());
      note.release();
    });
    break;
  }
  return at;
}

// Deletes all start notes and puts the new one directly before the first path span, at its start.
// Without a path span the contour is left with no start note.
void CGeometry::SetStartNote(const CString& text) {
  DeleteSpansWhere(m_Spans, [](const C3dBase& s) { return IsStartKind(GetNoteKind(s)); });
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsPathSpan(*span)) continue;
    ReportOutOfMemory([&] {
      auto note = std::make_unique<C3dNote>(span->GetStartPoint(), text);
      m_Spans.InsertBefore(here, note.get());
      note.release();
    });
    return;
  }
}

// Kind and number must both match, as a contour may hold several pilot notes. When none does, p is
// left untouched.
bool CGeometry::FindPilotPoint(int number, C3dPoint& p) const {
  for (const C3dBase* span : m_Spans) {
    if (!IsNoteSpan(*span)) continue;
    const auto& note = static_cast<const C3dNote&>(*span);
    const CNoteDecoder decoded(note.text);
    if (decoded.m_nKind == CNoteDecoder::kPilot && decoded.m_nNumber == number) {
      p = note.point;
      return true;
    }
  }
  return false;
}

// Returns the kind of the first start note, or 0 with text unchanged when there is none.
int CGeometry::GetStartNoteText(CString& text) const {
  for (const C3dBase* span : m_Spans) {
    const int kind = GetNoteKind(*span);
    if (!IsStartKind(kind)) continue;
    text = static_cast<const C3dNote&>(*span).text;
    return kind;
  }
  return 0;
}

// Finds the constant-UV setting in force at p: the last such note met up to and including the run
// of notes at p. With "on" early in the path and "off" after p, the answer is "on". If no note
// lies at p, the walk reaches the tail and the last setting in the contour is returned.
int CGeometry::GetMarkerKindAt(const C3dPoint& p) const {
  int result = 0;
  bool metNote = false;
  for (const C3dBase* span : m_Spans) {
    if (!IsNoteSpan(*span)) {
      // A path span after the note at p closes that run; later settings belong to later parts of
      // the path.
      if (metNote) break;
      continue;
    }
    const int kind = GetNoteKind(*span);
    if (kind == CNoteDecoder::kConstantUVOn || kind == CNoteDecoder::kConstantUVOff) result = kind;
    if (static_cast<const C3dNote&>(*span).point.Distance(p) <= kSamePoint) metNote = true;
  }
  return result;
}

// Returns a new object that the caller owns, or null for anything but a kContour. Only notes
// before the first path span are read, except that the pilot is searched for through the whole
// contour by the start note's number.
CPathInfo* CGeometry::CreatePathInfo(uint32_t preferences) const {
  if (m_nKind != kContour) return nullptr;
  std::unique_ptr<CPathInfo> info;
  const C3dBase* firstPath = nullptr;
  ReportOutOfMemory([&] {
    info = std::make_unique<CPathInfo>();
    for (const C3dBase* span : m_Spans) {
      if (IsPathSpan(*span)) {
        firstPath = span;
        info->SetFirstPoint(span->GetStartPoint());
        break;
      }
      if (!IsNoteSpan(*span)) continue;
      const auto& note = static_cast<const C3dNote&>(*span);
      const CNoteDecoder decoded(note.text);
      if (IsStartKind(decoded.m_nKind)) {
        info->SetState(decoded.m_nKind);
        info->SetContourNumber(decoded.m_nNumber);
        // A height written in the start note wins over the contour's own depth.
        info->SetZValue((decoded.m_nFlags & CNoteDecoder::kHasHeight) ? decoded.m_dHeight : m_dDepth);
        C3dPoint pilot;
        if (FindPilotPoint(decoded.m_nNumber, pilot)) info->SetPilotPoint(pilot);
      } else if (decoded.m_nKind == CNoteDecoder::kDatum) {
        info->SetDatumPoint(note.point);
      }
    }
  });
  if (!info) return nullptr;
  if (!info->HasState()) {
    // Without a start note the caller must allow it: preferences 0x30 has bit 0x10 and goes on,
    // 0x20 does not and gives null. The info is then given the plain start kind and the absolute
    // depth.
    if (!(preferences & kPathWithoutStartNote)) return nullptr;
    if (firstPath) info->SetFirstPoint(firstPath->GetStartPoint());
    info->SetState(CNoteDecoder::kStart);
    info->SetZValue(std::fabs(m_dDepth));
  }
  // The info is handed this contour itself, not a copy of it.
  info->SetContour(const_cast<CGeometry*>(this));
  info->SetName(m_strName);
  return info.release();
}

CPathInfo* CGeometry::CreatePathInfoInList(CTypedPtrList<CObList, CPathInfo*>& list,
                                           uint32_t preferences) const {
  std::unique_ptr<CPathInfo> info(CreatePathInfo(preferences));
  if (!info) return nullptr;
  // The list and the caller end up with the same pointer, so the object must be deleted only once.
  list.AddTail(info.get());
  if (!info->HasContourNumber()) info->SetContourNumber(static_cast<int>(list.GetCount()) + 1);
  return info.release();
}

}  // namespace wedm

namespace wedm {

namespace {

constexpr double kNoteNear = 0.001;

bool Near(const C3dNote& note, const C3dPoint& p) { return note.point.Distance(p) <= kNoteNear; }

// Whether a note near a span's start belongs to a contour of the start kind.
bool BelongsAtPoint(int kind, int startKind) {
  // Start notes are refused because ApplyNotes places them itself at the first span. Synch notes
  // depend on the start kind: 2 admits only the top one, 3 only the bottom one, 1 neither, and 0,
  // no start note found, both.
  if (kind >= CNoteDecoder::kStart && kind <= CNoteDecoder::kBottomStart) return false;
  if (kind == CNoteDecoder::kTopSynch) return startKind != 1 && startKind != 3;
  if (kind == CNoteDecoder::kBottomSynch) return startKind != 1 && startKind != 2;
  return true;
}

}  // namespace

// Puts copies of matching notes before the spans that start near them; the given notes stay with
// the caller and are marked as used. The first path position settles the start kind, which then
// filters the notes for all later spans.
void CGeometry::ApplyNotes(const CTypedPtrList<CObList, C3dNote*>& notes) {
  // A full circle first becomes two halves, so that notes can sit between them.
  if (!m_Spans.IsEmpty() && m_Spans.GetHead()->Identify() == quadrel::kSpanArc) {
    auto* arc = static_cast<C3dArc*>(m_Spans.GetHead());
    if (arc->start.Distance(arc->end) < 0.0001) {
      ReportOutOfMemory([&] {
        // The copy is taken before the arc is changed, so it still has the original end. The
        // opposite point mirrors the start through the centre: centre x 10 and start x 15 give 5.
        // The arc then ends there and the copy starts there.
        auto half = std::unique_ptr<C3dArc>(static_cast<C3dArc*>(arc->CreateCopy()));
        const C3dPoint opposite(2 * arc->centre.x - arc->start.x, 2 * arc->centre.y - arc->start.y,
                                2 * arc->centre.z - arc->start.z);
        arc->end = opposite;
        half->start = opposite;
        m_Spans.InsertAfter(m_Spans.GetHeadPosition(), half.get());
        half.release();
      });
    }
  }
  auto copyBefore = [&](POSITION at, C3dNote& note, const C3dPoint& p) {
    ReportOutOfMemory([&] {
      auto copy = std::make_unique<C3dNote>(p, note.text);
      // A null position means the tail, used for notes that belong to the closing point.
      if (at) m_Spans.InsertBefore(at, copy.get());
      else m_Spans.AddTail(copy.get());
      copy.release();
      note.used = 1;
    });
  };
  int startKind = 0;
  POSITION firstPos = nullptr;
  const C3dBase* last = nullptr;
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    // Copies are inserted before this position while the walk has already moved on, so they are
    // not visited themselves.
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (IsNoteSpan(*span)) continue;
    last = span;
    const C3dPoint start = span->GetStartPoint();
    if (!firstPos) {
      firstPos = here;
      for (C3dNote* note : notes) {
        const CNoteDecoder decoded(note->text);
        if (!IsStartKind(decoded.m_nKind) || !Near(*note, start)) continue;
        // The start note is moved exactly onto the span's start; other notes keep their own
        // points. Start, pilot and datum end up in that order before the first span.
        copyBefore(here, *note, start);
        if (decoded.m_nFlags & CNoteDecoder::kHasHeight) m_dWorkSurface = m_dDepth = decoded.m_dHeight;
        startKind = decoded.m_nKind;
        for (C3dNote* pilot : notes) {
          const CNoteDecoder p(pilot->text);
          if (p.m_nKind == CNoteDecoder::kPilot && p.m_nNumber == decoded.m_nNumber) {
            copyBefore(here, *pilot, pilot->point);
            break;
          }
        }
        for (C3dNote* datum : notes) {
          if (CNoteDecoder(datum->text).m_nKind == CNoteDecoder::kDatum) {
            copyBefore(here, *datum, datum->point);
            break;
          }
        }
        break;
      }
      // Other notes near the first start are not placed here. On a closed contour they are added
      // at the tail below, where the path comes back to this point.
      continue;
    }
    for (C3dNote* note : notes)
      if (Near(*note, start) && BelongsAtPoint(CNoteDecoder(note->text).m_nKind, startKind))
        copyBefore(here, *note, note->point);
  }
  if (!firstPos || !last) return;
  const C3dPoint start = m_Spans.GetAt(firstPos)->GetStartPoint();
  // For an open contour nothing is appended, as its last end is not a place where a span starts.
  if (!(start == last->GetEndPoint())) return;
  for (C3dNote* note : notes)
    if (Near(*note, start) && BelongsAtPoint(CNoteDecoder(note->text).m_nKind, startKind))
      copyBefore(nullptr, *note, note->point);
}

}  // namespace wedm
