// Synch points and the other notes at a point of a wire-EDM contour.
#include <memory>

#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "norvat/StringUtils.h"
#include "quadrel/C3dNote.h"
#include "quadrel/NoteDecoder.h"
#include "quadrel/Quadrel.h"
#include "wedm/geometry/Geometry.h"

namespace wedm {

namespace {

// Finds, counts, adds and removes the notes that sit among the path spans of a contour's list.
// NoteAt is the common test of place: a span has to be a note and lie within kSamePoint of the
// point asked for. GetNoteKind decodes a note's text, which separates the functions that touch
// synch notes alone from those that take any note at the point. CountSynchPointsAt joins note
// texts with the separator, and InsertSynchPointsAt splits such a string into notes again. The
// list owns its spans, so removal also deletes them.
constexpr char kSeparator = '|';

const C3dNote* NoteAt(const C3dBase& span, const C3dPoint& p) {
  if (!IsNoteSpan(span)) return nullptr;
  const auto* note = static_cast<const C3dNote*>(&span);
  return note->point.Distance(p) <= CGeometry::kSamePoint ? note : nullptr;
}

bool IsSynchKind(int kind) {
  return kind == CNoteDecoder::kTopSynch || kind == CNoteDecoder::kBottomSynch;
}

}  // namespace

// A span that is not a note gives kInvalid, so callers can pass whatever span they meet without
// testing it first.
int GetNoteKind(const C3dBase& span) {
  if (!IsNoteSpan(span)) return CNoteDecoder::kInvalid;
  return CNoteDecoder(static_cast<const C3dNote&>(span).text).m_nKind;
}

bool IsPathSpan(const C3dBase& span) {
  const int kind = span.Identify();
  return kind == quadrel::kSpanLine || kind == quadrel::kSpanArc || kind == quadrel::kSpanBezier;
}

// Any note at the point counts here, whatever its text decodes to; CountSynchNotesAt is the
// stricter test.
bool CGeometry::IsSynchPointAt(const C3dPoint& p) const {
  for (const C3dBase* span : m_Spans)
    if (NoteAt(*span, p)) return true;
  return false;
}

int CGeometry::CountSynchPointsAt(const C3dPoint& p, CString& texts) const {
  texts.Empty();
  int count = 0;
  for (const C3dBase* span : m_Spans) {
    if (const C3dNote* note = NoteAt(*span, p)) {
      texts += note->text;
      texts += kSeparator;
      ++count;
    }
  }
  return count;
}

void CGeometry::RemoveSynchPointsAt(const C3dPoint& p) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the removal, so the walk never continues from a deleted node.
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (NoteAt(*span, p)) {
      m_Spans.RemoveAt(here);
      delete span;
    }
  }
}

// Each note goes directly after the same anchor, so "a|b" leaves b ahead of a in the list.
void CGeometry::InsertSynchPointsAt(const C3dPoint& p, const CString& texts) {
  POSITION anchor = nullptr;
  C3dPoint end;
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (IsPathSpan(*span)) end = span->GetEndPoint();
    if (end.Distance(p) <= kSamePoint) {
      anchor = here;
      break;
    }
  }
  if (!anchor) return;
  CString item;
  for (int i = 0; CStringUtils::GetLine(texts.GetString(), i, item, kSeparator); ++i) {
    // CountSynchPointsAt puts a separator after each text, the last included, so empty items are
    // expected and make no note.
    if (item.IsEmpty()) continue;
    ReportOutOfMemory([&] {
      auto note = std::make_unique<C3dNote>(p, item);
      m_Spans.InsertAfter(anchor, note.get());
      note.release();
    });
  }
}

bool CGeometry::AddSynchPoint(const C3dPoint& p, int flags) {
  if (CountSynchNotesAt(p) == 2) {
    AfxMessageBox("There are 2 synch points at this point already.\nYou cannot add another point here",
                  MB_ICONQUESTION | MB_OK);
    return false;
  }
  CNoteDecoder synch;
  synch.m_nKind = (flags & 3) == 2 ? CNoteDecoder::kTopSynch : CNoteDecoder::kBottomSynch;
  synch.m_nNumber = 1;
  CString text;
  synch.RebuildString(text);
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsPathSpan(*span)) continue;
    // With neither 0x8 nor 0x10 set, test stays equal to p and the first path span matches.
    C3dPoint test = p;
    if (flags & 0x8) test = span->GetEndPoint();
    else if (flags & 0x10) test = span->MidPoint();
    if (test.Distance(p) > kSamePoint) continue;
    return ReportOutOfMemory([&] {
      // The unique_ptr holds the note until the list has it, so a throwing insert does not leak
      // it.
      auto note = std::make_unique<C3dNote>(p, text);
      if (flags & 0x4) m_Spans.InsertBefore(here, note.get());
      else m_Spans.InsertAfter(here, note.get());
      note.release();
    });
  }
  return false;
}

int CGeometry::CountSynchNotesAt(const C3dPoint& p) const {
  int count = 0;
  for (const C3dBase* span : m_Spans)
    if (NoteAt(*span, p) && IsSynchKind(GetNoteKind(*span))) ++count;
  return count;
}

int CGeometry::CountSynchNotes() const {
  int count = 0;
  for (const C3dBase* span : m_Spans)
    if (IsSynchKind(GetNoteKind(*span))) ++count;
  return count;
}

void CGeometry::RemoveSynchNotes() {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (IsSynchKind(GetNoteKind(*span))) {
      m_Spans.RemoveAt(here);
      delete span;
    }
  }
}

// Leaves pos beyond the marker it returns, so repeated calls walk them all; 0 means the end, with
// at unchanged.
int CGeometry::GetNextMarker(POSITION& pos, C3dPoint& at) const {
  while (pos) {
    const C3dBase* span = GetNext(pos);
    const int kind = GetNoteKind(*span);
    int marker = 0;
    if (kind == CNoteDecoder::kTopStart || kind == CNoteDecoder::kBottomStart) marker = 0x200;
    else if (IsSynchKind(kind)) marker = 0x1000;
    if (marker) {
      at = static_cast<const C3dNote*>(span)->point;
      return marker;
    }
  }
  return 0;
}

}  // namespace wedm
