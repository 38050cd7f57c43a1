// Start, pilot, stop and datum notes of a wire-EDM contour and the path
// information read from them.
#include <cmath>
#include <memory>

#include "core/OutOfMemory.h"
#include "quadrel/C3dNote.h"
#include "quadrel/NoteDecoder.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/PathInfo.h"

namespace wedm {

namespace {

constexpr uint32_t kPathWithoutStartNote = 0x10;

bool IsStartKind(int kind) { return kind >= CNoteDecoder::kStart && kind <= CNoteDecoder::kBottomStart; }

template <class TEST>
void DeleteSpansWhere(CSpanObList& spans, TEST test) {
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

bool CGeometry::SetPilotNote(const C3dPoint& p) {
  DeleteSpansWhere(m_Spans, [](const C3dBase& s) { return GetNoteKind(s) == CNoteDecoder::kPilot; });
  if (m_Spans.IsEmpty()) return false;
  return ReportOutOfMemory([&] {
    auto note = std::make_unique<C3dNote>(p, CDecoder::GetNoteText(CDecoder::kPilotTemplate));
    m_Spans.AddHead(note.get());
    note.release();
  });
}

bool CGeometry::SetStopNote(const C3dPoint& p) {
  DeleteSpansWhere(m_Spans, [](const C3dBase& s) {
    const int kind = GetNoteKind(s);
    return kind == CNoteDecoder::kMachineStop || kind == CNoteDecoder::kOptionalStop;
  });
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!SpanStartsAt(*span, p) && SpanContainsPoint(*span, p)) {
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

int CGeometry::GetStartNoteText(CString& text) const {
  for (const C3dBase* span : m_Spans) {
    const int kind = GetNoteKind(*span);
    if (!IsStartKind(kind)) continue;
    text = static_cast<const C3dNote&>(*span).text;
    return kind;
  }
  return 0;
}

int CGeometry::GetMarkerKindAt(const C3dPoint& p) const {
  int result = 0;
  bool metNote = false;
  for (const C3dBase* span : m_Spans) {
    if (!IsNoteSpan(*span)) {
      if (metNote) break;
      continue;
    }
    const int kind = GetNoteKind(*span);
    if (kind == CNoteDecoder::kConstantUVOn || kind == CNoteDecoder::kConstantUVOff) result = kind;
    if (static_cast<const C3dNote&>(*span).point.Distance(p) <= kSamePoint) metNote = true;
  }
  return result;
}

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
    if (!(preferences & kPathWithoutStartNote)) return nullptr;
    if (firstPath) info->SetFirstPoint(firstPath->GetStartPoint());
    info->SetState(CNoteDecoder::kStart);
    info->SetZValue(std::fabs(m_dDepth));
  }
  info->SetContour(const_cast<CGeometry*>(this));
  info->SetName(m_strName);
  return info.release();
}

CPathInfo* CGeometry::CreatePathInfoInList(CTypedPtrList<CObList, CPathInfo*>& list,
                                           uint32_t preferences) const {
  std::unique_ptr<CPathInfo> info(CreatePathInfo(preferences));
  if (!info) return nullptr;
  list.AddTail(info.get());
  if (!info->HasContourNumber()) info->SetContourNumber(static_cast<int>(list.GetCount()) + 1);
  return info.release();
}

}  // namespace wedm
