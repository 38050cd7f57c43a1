// Editing a wire-EDM contour in place: splitting, a new start, trimming,
// reversing, chaining and moving.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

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

// Edits the contour's span list in place, with path spans and notes sharing one ordered list that
// owns its spans through raw pointers. SplitAt, SetStartPoint and TrimAt all find the span holding
// a point and cut it through SplitSpan, then keep, rotate or shorten the list. Whether a point
// counts as a span's start or end is decided with the tolerance below. ChainSpans reorders the
// list by nearest ends, using a grid that gives the same answers as FindNearestEnd.
constexpr double kSpanEnd = 0.001;

// Unlinks and deletes the first note of a kind in [low, high]; its copy, or
// null when there was none.
std::unique_ptr<C3dNote> TakeFirstNote(CSpanObList& spans, int low, int high) {
  for (POSITION pos = spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = spans.GetNext(pos);
    const int kind = GetNoteKind(*span);
    if (kind < low || kind > high) continue;
    // The caller receives the very object that was in the list and becomes its owner. The position
    // was advanced before the removal, as RemoveAt makes the removed one unusable.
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

// Replaces the span at pos by two clipped copies, one for the side of its start and one for the
// side of its end. Both go in before pos, first then second, so the path order is kept. The old
// span is deleted, so callers must not use their pointer or position to it afterwards. With
// keepEmpty false, a piece of zero length is left out and deleted by its unique_ptr.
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

// Returns true when p is on the path, whether or not a cut was needed: a p within kSpanEnd of
// either end of the span leaves the list alone. Only the first span holding p is considered.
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

// Makes the path begin at p by rotating the list. For spans A B C D with p inside B, the cut gives
// A B1 B2 C D and the result is pilot, start note, B2 C D A B1. The point comes in by value, so it
// stays usable when the span or note it was read from is deleted.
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

  // Both notes leave the list before the rotation, otherwise they would travel with the spans and
  // end up in the middle of the path.
  std::unique_ptr<C3dNote> pilot = TakeFirstNote(m_Spans, CNoteDecoder::kPilot, CNoteDecoder::kPilot);
  std::unique_ptr<C3dNote> start =
      TakeFirstNote(m_Spans, CNoteDecoder::kStart, CNoteDecoder::kBottomStart);
  // An existing start note keeps its text and only moves; startKind matters only when a new note
  // has to be made.
  if (start) start->point = p;
  else start = std::make_unique<C3dNote>(p, StartText(startKind));
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const C3dBase* span = m_Spans.GetNext(pos);
    if (!IsPathSpan(*span) || !SpanContainsPoint(*span, p)) continue;
    if (span->GetStartPoint().Distance(p) >= kSpanEnd && span->GetEndPoint().Distance(p) >= kSpanEnd)
      SplitSpan(here, p, false);
    // Only the first span holding p is cut. Leaving the loop here also matters because SplitSpan
    // has just deleted the span.
    break;
  }
  CSpanObList rotated;
  if (pilot) rotated.AddTail(pilot.release());
  rotated.AddTail(start.release());
  // The split has to be done by now, since this search accepts only a span that begins at p. The
  // spans from there to the tail move first, and those still in the list follow them.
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

// Keeps the path up to p and deletes the rest, notes included. It returns false and deletes
// nothing when no span ends at p, as with the start of an open contour.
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
  // The walk restarts from the head because the split may have replaced spans. When it stops, pos
  // already stands on the span after the one that ends at p.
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

// Builds the whole reversed list from copies before touching the contour, so running out of memory
// while copying leaves the contour as it was. Both the order of the spans and each span itself are
// turned round.
bool CGeometry::Reverse() {
  CSpanObList reversed;
  const bool copied = ReportOutOfMemory([&] {
    for (POSITION pos = m_Spans.GetTailPosition(); pos;) {
      std::unique_ptr<C3dBase> copy(m_Spans.GetPrev(pos)->CreateCopy());
      copy->Reverse();
      // The copy is released only once the list holds it; if AddTail throws, the unique_ptr still
      // deletes it.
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

// Gives the position of the span with the end nearest to p, and sets reverse when that is the
// span's far end. Points and notes have one place only and never ask for reversal. The strict
// comparisons keep the earlier span, and the start before the end, on equal distances. An empty
// list gives null and leaves reverse unchanged.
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

namespace {

// The ends that FindNearestEnd weighs, in a grid of cells, so that the next
// span of a chain is found without walking every span left. The answer is
// FindNearestEnd's: the smallest distance, ties to the earlier entry and
// within one entry to its start.
class CEndGrid {
 public:
  explicit CEndGrid(const std::vector<C3dBase*>& spans) : m_alive(spans.size(), true) {
    for (size_t i = 0; i < spans.size(); ++i) {
      const C3dBase& span = *spans[i];
      const int kind = span.Identify();
      if (kind == quadrel::kSpanPoint || kind == quadrel::kSpanNote) {
        // Entry i owns ranks 2i and 2i + 1, so rank order is list order with start before end.
        // Entry 3 has 6 for its start and 7 for its end. Spans of other kinds add no end.
        m_ends.push_back({span.GetStartPoint(), 2 * i});
      } else if (IsPathSpan(span)) {
        m_ends.push_back({span.GetStartPoint(), 2 * i});
        m_ends.push_back({span.GetEndPoint(), 2 * i + 1});
      }
    }
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const End& e : m_ends) {
      x0 = std::min(x0, e.p.x), y0 = std::min(y0, e.p.y);
      x1 = std::max(x1, e.p.x), y1 = std::max(y1, e.p.y);
    }
    const double w = x1 - x0, h = y1 - y0;
    // Leaving here keeps m_cells empty, which is the sign for Nearest to walk all ends.
    if (m_ends.size() < 64 || !std::isfinite(w) || !std::isfinite(h)) return;  // plain walk
    // Aims at about one end per cell: 100 ends in a box of 200 by 50 give sqrt(10000 / 100) = 10,
    // hence 21 by 6 cells. The second term bounds the grid to about 4097 cells along an axis,
    // which matters when the ends lie nearly on a line and the area is close to zero.
    const double side = std::max(std::sqrt(std::max(w * h, 1e-300) / static_cast<double>(m_ends.size())),
                                 std::max(w, h) / 4096.0);
    if (!(side > 0.0)) return;
    m_x0 = x0, m_y0 = y0, m_side = side;
    m_nx = static_cast<int>(w / side) + 1;
    m_ny = static_cast<int>(h / side) + 1;
    m_cells.assign(static_cast<size_t>(m_nx) * static_cast<size_t>(m_ny), {});
    for (size_t k = 0; k < m_ends.size(); ++k) m_cells[CellOf(CellX(m_ends[k].p.x), CellY(m_ends[k].p.y))].push_back(k);
  }

  // The end stays in its cell and is merely skipped from now on, so the grid never has to be
  // rebuilt.
  void Remove(size_t entry) { m_alive[entry] = false; }

  // The entry of the nearest end and whether that end is the entry's end;
  // false when no end is left.
  bool Nearest(const C3dPoint& p, size_t& entry, bool& reverse) const {
    double best = 1e30;
    size_t bestRank = SIZE_MAX;
    auto weigh = [&](const End& e) {
      if (!m_alive[e.rank / 2]) return;
      const double d = e.p.Distance(p);
      // Cells are not visited in list order, so equal distances must be settled by rank to agree
      // with FindNearestEnd.
      if (d < best || (d == best && e.rank < bestRank)) best = d, bestRank = e.rank;
    };
    if (m_cells.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) {
      for (const End& e : m_ends) weigh(e);
    } else {
      // A point outside the box searches from the nearest border cell; its reach is then negative
      // and is counted as 0 below.
      const int cx = std::clamp(CellX(p.x), 0, m_nx - 1), cy = std::clamp(CellY(p.y), 0, m_ny - 1);
      // Distance from p to the outside of the block of rings 0..r around its cell.
      const double reach = std::min({p.x - (m_x0 + cx * m_side), m_x0 + (cx + 1) * m_side - p.x,
                                     p.y - (m_y0 + cy * m_side), m_y0 + (cy + 1) * m_side - p.y});
      const int maxRing = std::max(m_nx, m_ny);
      for (int r = 0; r <= maxRing; ++r) {
        for (int y = cy - r; y <= cy + r; ++y) {
          if (y < 0 || y >= m_ny) continue;
          const bool edgeRow = y == cy - r || y == cy + r;
          // Only the border of the ring is new. Top and bottom rows are walked cell by cell, the
          // rows between jump by 2r from the left column to the right one.
          for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
            if (x >= 0 && x < m_nx)
              for (size_t k : m_cells[CellOf(x, y)]) weigh(m_ends[k]);
            if (r == 0) break;
          }
        }
        // Ends beyond ring r lie farther than this in X or Y.
        if (best < std::max(reach, 0.0) + r * m_side) break;
      }
    }
    if (bestRank == SIZE_MAX) return false;
    entry = bestRank / 2;
    reverse = (bestRank & 1) != 0;
    return true;
  }

 private:
  struct End {
    C3dPoint p;
    size_t rank;  // 2 · entry, + 1 for the entry's end
  };
  int CellX(double x) const { return static_cast<int>(std::floor((x - m_x0) / m_side)); }
  int CellY(double y) const { return static_cast<int>(std::floor((y - m_y0) / m_side)); }
  size_t CellOf(int x, int y) const {
    return static_cast<size_t>(std::clamp(y, 0, m_ny - 1)) * static_cast<size_t>(m_nx) +
           static_cast<size_t>(std::clamp(x, 0, m_nx - 1));
  }

  std::vector<End> m_ends;
  std::vector<bool> m_alive;
  std::vector<std::vector<size_t>> m_cells;
  double m_x0 = 0.0, m_y0 = 0.0, m_side = 0.0;
  int m_nx = 0, m_ny = 0;
};

}  // namespace

// Orders the spans greedily: the first keeps its place and direction, and each next one is the
// span with the end nearest to where the path has got to. The same span objects are relinked, none
// is copied or deleted.
void CGeometry::ChainSpans() {
  std::vector<C3dBase*> work;
  std::unique_ptr<CEndGrid> grid;
  // The work list and grid are built while the contour is still whole, so a failure here returns
  // with nothing changed.
  if (!ReportOutOfMemory([&] {
        for (C3dBase* span : m_Spans) work.push_back(span);
        grid = std::make_unique<CEndGrid>(work);
      }))
    return;
  m_Spans.RemoveAll();
  C3dPoint end;
  bool reverse = false;
  size_t next = 0;
  std::vector<bool> chained(work.size(), false);
  for (bool more = !work.empty(); more; more = grid->Nearest(end, next, reverse)) {
    C3dBase* span = work[next];
    grid->Remove(next);
    chained[next] = true;
    // Reversal has to come before the end point is read. With the path at (0,0), a span from (5,0)
    // to (0,0) is turned round and the path then stands at (5,0).
    if (reverse) span->Reverse();
    // A note is chained by its place but does not move the end, so the path goes on from where it
    // was.
    if (span->Identify() == quadrel::kSpanPoint || IsPathSpan(*span)) end = span->GetEndPoint();
    m_Spans.AddTail(span);
  }
  // Spans of other kinds have no ends to chain by; they stay, at the end.
  for (size_t i = 0; i < work.size(); ++i)
    if (!chained[i]) m_Spans.AddTail(work[i]);
}

// Datum notes are deleted, not moved; all other spans shift by to - from. Both points are values,
// so they outlast a datum note they may have been read from.
bool CGeometry::MoveBy(C3dPoint from, C3dPoint to) {
  for (POSITION pos = m_Spans.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    C3dBase* span = m_Spans.GetNext(pos);
    if (GetNoteKind(*span) == CNoteDecoder::kDatum) {
      m_Spans.RemoveAt(here);
      delete span;
    }
  }
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  for (C3dBase* span : m_Spans) span->Translate(dx, dy, dz);
  return true;
}

// With true the notes go and the path stays; with false everything except the notes goes.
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
