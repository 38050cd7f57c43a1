#include "OffsetPassSteps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "OffsetClearSupport.h"
#include "OffsetClearance.h"
#include "OffsetSelect.h"
#include "core/KeySort.h"
#include "offset/SpanIndex.h"

using namespace offsetsel;
using offsetpass::DistanceTo;
using offsetpass::KeyOf;
using offsetpass::SurelyFartherThan;

namespace {

// Spans offset on either side of a run of spans that kept pieces: the
// offsets its ends are joined to, and as many as an offset may swallow.
constexpr int kReach = 5;
// Span numbers repeat every 65 536 spans; a piece whose number names more
// spans than this is not traced back, and its pass not noted.
constexpr size_t kMostNamed = 64;
// How near |d1| the middle of a piece of the pass at d1 lies from the span
// it was offset from, where its number names several.
constexpr double kOnOffset = 0.01;

uint64_t Mix(uint64_t h, uint64_t v) {
  h = (h ^ v) * 0x9e3779b97f4a7c15ULL;
  return h ^ (h >> 29);
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// Every value of the span, bit for bit: folded into four words, each
// multiplied by its own odd constant.
uint64_t HashSpan(uint64_t h, const CSpan& s) {
  const auto fold = [](uint64_t a, uint64_t b, uint64_t c) { return a ^ std::rotl(b, 21) ^ std::rotl(c, 42); };
  const uint64_t kinds = (static_cast<uint64_t>(static_cast<uint32_t>(s.m_nType)) << 32) |
                         (static_cast<uint64_t>(s.m_nDir) << 16) | static_cast<uint16_t>(s.m_nState);
  const uint64_t names = (static_cast<uint64_t>(static_cast<uint16_t>(s.m_nID)) << 16) | static_cast<uint16_t>(s.m_nLine);
  const uint64_t a = fold(Bits(s.m_ptStart.x), Bits(s.m_ptEnd.y), Bits(s.m_ptCentre.x));
  const uint64_t b = fold(Bits(s.m_ptStart.y), Bits(s.m_ptCentre.y), Bits(s.m_ptEnd.x));
  const uint64_t c = fold(Bits(s.m_dA), Bits(s.m_dB), Bits(s.m_dC)) ^ std::rotl(kinds, 7);
  const uint64_t d = fold(Bits(s.m_dStartAngle), Bits(s.m_dEndAngle), Bits(s.m_dRadius)) ^ std::rotl(names, 29) ^
                     fold(Bits(s.m_ptStart.z), Bits(s.m_ptCentre.z), Bits(s.m_ptEnd.z));
  return Mix(h, (a * 0x9e3779b97f4a7c15ULL) ^ (b * 0xc2b2ae3d27d4eb4fULL) ^ std::rotl(c * 0x165667b19e3779f9ULL, 17) ^
                    std::rotl(d * 0xd6e8feb86659fd93ULL, 41));
}

// The spans from first to the list's end.
uint64_t HashFrom(const CLinkNode* first) {
  uint64_t h = 0x6a09e667f3bcc908ULL;
  uint64_t count = 0;
  for (const CLinkNode* n = first; n; n = n->pNext, ++count) h = HashSpan(h, *n->pSpan);
  return Mix(h, count);
}

uint64_t HashList(const CLinkList& list) { return HashFrom(list.GetHeadNode()); }

using Tuning = offsetpass::PassTuning;

// What one thread remembers of the last engine that offset on it.
struct Memory {
  const COffsetEngine* engine = nullptr;
  // The contour as walked last: its lines and arcs in list order, their
  // numbers, each contour's range of them, a hash of every value, and
  // whether it is closed contours of lines and arcs only.
  std::vector<CLinkNode*> spans;
  std::vector<uint32_t> keys;
  std::vector<std::pair<int, int>> contours;
  uint64_t hash = 0;
  bool eligible = false;
  // The spans by number, for the contour of keyedHash.
  std::vector<std::pair<uint32_t, int>> byKey;
  uint64_t keyedHash = 0;
  bool keyed = false;
  // The hold on the contour it was walked within (ContourHoldMark), 0 when none.
  uint64_t walkedHold = 0;
  // The raw offset made last from that contour: its distance, the tuning,
  // the hash of the list as it was made, and how it knew its contour.
  bool raw = false;
  bool rawStepped = false;
  double rawD = 0.0;
  Tuning rawTuning;
  uint64_t rawList = 0;
  offsetpass::ContourSeen rawSeen;
  // Scopes of raw offsets split untouched open on the thread, and whether
  // the raw offset was made within one (its list then not hashed).
  int untouched = 0;
  bool rawUntouched = false;
  // The last pass noted: its distance, contour and tuning. The spans it was
  // made of are found from its pieces only when a deeper pass is made. Its
  // contour is the one of passHash where it was walked, and the one held
  // within its hold where it was made within one.
  bool pass = false;
  double passD = 0.0;
  uint64_t passHash = 0;
  offsetpass::ContourSeen passSeen;
  Tuning passTuning;
  // The pass's pieces, still the last ones of the engine's pass list.
  int passPieces = 0;
  uint64_t passList = 0;
  // What the making of the last raw offset found of ContoursClose: its
  // engine (null when it found nothing), distance and finding. Only a
  // hint: a selection told wrongly that its chains must close trims
  // close, finds them open and makes the pass again.
  const COffsetEngine* closeEngine = nullptr;
  double closeD = 0.0;
  bool close = false;
  // Whether the passes made from the pass before may still have their
  // runs of pieces asked where the cuts are many: from the last pass of
  // the whole contour until one such pass leaves fewer pieces unasked
  // than half the pieces it keeps.
  bool runsPay = true;
};

thread_local Memory t_memory;

}  // namespace

// The hash is the one HashFrom gives the pieces.
offsetpass::PassRead offsetpass::ReadPass(const CLinkNode* first) {
  PassRead read;
  uint64_t h = 0x6a09e667f3bcc908ULL;
  uint64_t count = 0;
  const CLinkNode* chain = first;
  for (const CLinkNode* n = first; n; n = n->pNext, ++count) {
    FetchNext(n);
    h = HashSpan(h, *n->pSpan);
    const C3dPoint& end = n->pSpan->m_ptEnd;
    if (n->pNext && end == n->pNext->pSpan->m_ptStart) continue;
    if (!(end == chain->pSpan->m_ptStart)) read.closed = false;
    chain = n->pNext;
  }
  read.pieces = static_cast<int>(count);
  read.hash = Mix(h, count);
  return read;
}

namespace {

// Whether the pieces from first on are chains that close exactly, in
// whatever order they come (the pieces of one chain may lie apart in the
// list, as the mitres' cut-offs do, or a chain may begin midway along the
// raw offset): every point that ends a piece starts as many.
bool ChainsClose(const CLinkNode* first) {
  std::vector<std::array<double, 3>> starts, ends;
  for (const CLinkNode* n = first; n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    starts.push_back({s.m_ptStart.x, s.m_ptStart.y, s.m_ptStart.z});
    ends.push_back({s.m_ptEnd.x, s.m_ptEnd.y, s.m_ptEnd.z});
  }
  std::sort(starts.begin(), starts.end());
  std::sort(ends.begin(), ends.end());
  return starts == ends;
}

// The first of the last pieces of the pass list when they are still the
// pass noted, else null.
const CLinkNode* PassStillHeld(CLinkList& passes, const Memory& m) {
  if (m.passPieces <= 0 || passes.GetCount() < m.passPieces) return nullptr;
  const CLinkNode* first = passes.GetTailNode();
  for (int i = 1; i < m.passPieces; ++i) first = first->pPrev;
  return HashFrom(first) == m.passList ? first : nullptr;
}

void Walk(const CLinkList& contour, double gap, Memory& m) {
  m.spans.clear();
  m.keys.clear();
  m.contours.clear();
  // Sized once: a long contour's spans and numbers would otherwise take up
  // to twice their room as they grow.
  const size_t listed = static_cast<size_t>(std::max(0, contour.GetCount()));
  if (m.spans.capacity() < listed || m.spans.capacity() > 2 * listed + 1024) {
    std::vector<CLinkNode*>().swap(m.spans);
    std::vector<uint32_t>().swap(m.keys);
    m.spans.reserve(listed);
    m.keys.reserve(listed);
  }
  uint64_t h = 0xbb67ae8584caa73bULL;
  bool ok = true;
  for (CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
    FetchNext(n);
    const CSpan& s = *n->pSpan;
    h = HashSpan(h, s);
    if (s.IsPoint()) continue;
    if (!(s.IsLine() || s.IsArc()) || (s.m_nState & COffsetEngine::kLeadIn) != 0) ok = false;
    const int at = static_cast<int>(m.spans.size());
    if (m.contours.empty() || m.spans.back()->pSpan->m_nID != s.m_nID) m.contours.emplace_back(at, at);
    m.spans.push_back(n);
    m.keys.push_back(KeyOf(s));
    m.contours.back().second = at + 1;
  }
  for (const auto& [first, end] : m.contours) {
    if (m.spans[end - 1]->pSpan->m_ptEnd.Distance(m.spans[first]->pSpan->m_ptStart) > gap) ok = false;
  }
  m.hash = Mix(h, static_cast<uint64_t>(contour.GetCount()));
  m.eligible = ok && !m.spans.empty();
}

void Keyed(Memory& m) {
  if (m.keyed && m.keyedHash == m.hash) return;
  m.byKey.clear();
  m.byKey.reserve(m.keys.size());
  for (size_t i = 0; i < m.keys.size(); ++i) m.byKey.emplace_back(m.keys[i], static_cast<int>(i));
  // The numbers mostly run along each contour: then they are in order.
  // Beyond 65 536 spans they run in several rising stretches, which a
  // sort by comparisons takes badly: they are sorted by radix, spans of
  // one number kept in contour order.
  if (!std::is_sorted(m.byKey.begin(), m.byKey.end())) {
    std::vector<std::pair<uint32_t, int>> scratch;
    std::vector<int> counts;
    keysort::SortByKey(m.byKey, scratch, counts, [](const std::pair<uint32_t, int>& item) { return item.first; });
  }
  m.keyed = true;
  m.keyedHash = m.hash;
}

// The spans named key, [lo, hi) of m.byKey. A pass's pieces come mostly in
// the contour's order, several from one span: the run found last, or the
// one after it, is taken without a search where it is the one named.
struct CNamed {
  const Memory& m;
  uint32_t key = 0;
  size_t lo = 0, hi = 0;
  bool bFound = false;

  std::pair<size_t, size_t> operator()(uint32_t named) {
    if (bFound && named == key) return {lo, hi};
    const auto& v = m.byKey;
    if (bFound && hi < v.size() && v[hi].first == named && (hi == 0 || v[hi - 1].first < named)) {
      lo = hi;
    } else {
      lo = static_cast<size_t>(std::lower_bound(v.begin(), v.end(), std::make_pair(named, 0)) - v.begin());
    }
    hi = lo;
    while (hi < v.size() && v[hi].first == named) ++hi;
    key = named;
    bFound = true;
    return {lo, hi};
  }
};

// The middle of a piece, as PointAt(0.5) gives it. An arc of less than half
// a turn, its ends farther apart than those of a whole circle, has it on
// its radius along the bisector of its ends' directions, with no angles.
C3dPoint MiddleOf(const CSpan& s) {
  if (!s.IsArc() || !(s.m_dRadius > 0.0)) return s.PointAt(0.5);
  const double ux = s.m_ptStart.x - s.m_ptCentre.x, uy = s.m_ptStart.y - s.m_ptCentre.y;
  const double vx = s.m_ptEnd.x - s.m_ptCentre.x, vy = s.m_ptEnd.y - s.m_ptCentre.y;
  const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
  const double sense = (s.m_nDir == quadrel::kArcCW ? -1.0 : 1.0) * (ux * vy - uy * vx);
  constexpr double kWhole = 4.0 * quadrel::kTolerance * quadrel::kTolerance;
  if (!(sense * sense > 1e-18 * u2 * v2 && sense > 0.0 && Dist2(ux, uy, vx, vy) > kWhole)) return s.PointAt(0.5);
  const double ru = std::sqrt(u2), rv = std::sqrt(v2);
  const double bx = ux / ru + vx / rv, by = uy / ru + vy / rv;
  const double scale = s.m_dRadius / std::sqrt(bx * bx + by * by);
  return C3dPoint(s.m_ptCentre.x + bx * scale, s.m_ptCentre.y + by * scale,
                  s.m_ptStart.z + 0.5 * (s.m_ptEnd.z - s.m_ptStart.z));
}

// The spans the noted pass (its pieces from first on) was made of, from
// the contour just walked, each with kReach spans on either side, marked in
// take (one mark a span of the walk): a piece whose number names one span
// is taken from it; one named by several from those its middle lies |d1|
// from, or from all of them. False where a piece's number names no span,
// or more than kMostNamed.
bool Sources(const COffsetEngine& e, Memory& m, const CLinkNode* first, std::vector<char>& take) {
  Keyed(m);
  const int count = static_cast<int>(m.spans.size());
  take.assign(static_cast<size_t>(count), 0);
  // The contour of the span marked last, that span, and the last span of
  // its window where the window lies within the contour (else -1).
  int start = 0, end = 0, marked = -1, window = -1;
  const auto mark = [&](int k) {
    if (k == marked) return;
    marked = k;
    if (k < start || k >= end) {
      const auto c = std::upper_bound(m.contours.begin(), m.contours.end(), std::make_pair(k, count)) - 1;
      start = c->first;
      end = c->second;
    }
    const int length = end - start;
    if (length <= 2 * kReach) {
      for (int step = -kReach; step <= kReach; ++step) take[start + (((k - start + step) % length) + length) % length] = 1;
      window = -1;
      return;
    }
    // Once round the contour at most; where the window before lay in the
    // contour just before this one, only what this one adds.
    const int low = k - kReach, high = k + kReach;
    if (low >= start && high < end && window >= start && window < high && window >= low - 1) {
      std::fill(take.begin() + window + 1, take.begin() + high + 1, char{1});
    } else {
      for (int step = -kReach; step <= kReach; ++step) {
        const int at = k + step;
        take[at < start ? at + length : at >= end ? at - length : at] = 1;
      }
    }
    window = low >= start && high < end ? high : -1;
  };
  const double tolerance = kOnOffset + e.m_dPointCoincident;
  CNamed named{m};
  for (const CLinkNode* n = first; n; n = n->pNext) {
    const auto [lo, hi] = named(KeyOf(*n->pSpan));
    if (lo == hi || hi - lo > kMostNamed) return false;
    if (hi - lo == 1) {
      mark(m.byKey[lo].second);
      continue;
    }
    const C3dPoint mid = MiddleOf(*n->pSpan);
    bool found = false;
    for (size_t i = lo; i < hi; ++i) {
      const int k = m.byKey[i].second;
      const CSpan& span = *m.spans[k]->pSpan;
      // The spans of one number lie 65 536 apart along the contour: most
      // are far from the piece.
      if (SurelyFartherThan(span, mid.x, mid.y, std::fabs(m.passD) + tolerance)) continue;
      if (std::fabs(DistanceTo(span, mid.x, mid.y) - std::fabs(m.passD)) <= tolerance) {
        mark(k);
        found = true;
      }
    }
    for (size_t i = lo; i < hi && !found; ++i) mark(m.byKey[i].second);
  }
  return true;
}

// take holds a 0 or a 1 a span; most of it is runs of one or the other.
// Eight marks are read at a time, a word's lowest byte the first mark.
uint64_t MarksAt(const char* take) {
  uint64_t w;
  std::memcpy(&w, take, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

constexpr uint64_t kAllMarked = 0x0101010101010101ULL;

// The first span from i on, before end, whose mark is `marked`; end where none is.
int NextWithMark(const std::vector<char>& take, int i, int end, bool marked) {
  const char* at = take.data();
  const uint64_t flip = marked ? 0 : kAllMarked;
  for (; i + 8 <= end; i += 8) {
    if (const uint64_t w = MarksAt(at + i) ^ flip) return i + std::countr_zero(w) / 8;
  }
  while (i < end && (at[i] != 0) != marked) ++i;
  return i;
}

// The raw offset at d of the spans marked in take (those the last pass was
// made of, with kReach spans on either side), into e.m_lstOffset: each run
// of consecutive spans offset and joined as OffsetContour joins the whole
// contour's, a contour taken whole closed at its ends.
void OffsetRuns(COffsetEngine& e, Memory& m, double d, const std::vector<char>& take) {
  const int taken = e.m_bNoProgress ? 0 : static_cast<int>(std::count(take.begin(), take.end(), 1));
  if (e.m_lstOffset.IsEmpty()) e.m_lstOffset.Init("Pass3.tmp");
  const CPassProgress progress(!e.m_bNoProgress, taken, IDS_OFFSET_PROGRESS);
  CLinkList temp;
  const auto offsetRun = [&](int first, int length, int from, int spans, bool bClosed) {
    temp.Init("Pass2.tmp");
    const CSpan* before = nullptr;  // the span whose offset is the last kept
    KinkWatch kinks;
    for (int i = 0, k = from; i < spans; ++i, k = k + 1 == first + length ? first : k + 1) {
      progress.Step();
      const CSpan& s = *m.spans[k]->pSpan;
      CSpan o;
      const CSpan* const last = before;
      before = nullptr;
      if (!RawOffsetOf(s, d, last, last ? temp.GetTailNode()->pSpan : nullptr, o)) {
        kinks.NoOffset(s, d, temp);
        continue;
      }
      if (temp.AddTail(o)) before = &s;
    }
    CLinkNode* head = temp.GetHeadNode();
    CLinkNode* prev = nullptr;
    // Where the run starts among buried lines, its joins begin further on.
    CLinkNode* joinsFrom = bClosed && head ? e.RunJoinsFrom(head, d) : nullptr;
    COffsetEngine::RunEnds run{bClosed ? head : nullptr};
    for (CLinkNode* n = joinsFrom ? joinsFrom : head; n; n = n->pNext) {
      CLinkNode* partner = n->pNext ? n->pNext : (bClosed && n != head ? head : nullptr);
      if (partner) n = e.JoinInRun(n, partner, head, joinsFrom, prev, d, run);
      prev = n;
    }
    for (CLinkNode* n = temp.GetHeadNode(); n; n = n->pNext) {
      const CSpan& s = *n->pSpan;
      if (s.IsPoint() || !IsFarther(s.m_ptStart, s.m_ptEnd, kShortest)) n = CLinkList::DeleteNode(n);
    }
    MergeShortSpans(temp, e.m_dMinSpanLength, nullptr, MergeMode::kRawOffset, d);
    e.m_lstOffset.Append(temp);
  };
  for (const auto& [first, end] : m.contours) {
    const int length = end - first;
    if (NextWithMark(take, first, end, true) == end) continue;
    if (NextWithMark(take, first, end, false) == end) {
      offsetRun(first, length, first, length, true);
      continue;
    }
    // Each run of marks from its first span on, in contour order; a run
    // through the contour's end starts at its last spans and runs on from
    // its first.
    int i = take[first] && take[end - 1] ? NextWithMark(take, first, end, false) : first;
    while ((i = NextWithMark(take, i, end, true)) < end) {
      const int stop = NextWithMark(take, i, end, false);
      const int spans = stop - i + (stop == end ? NextWithMark(take, first, end, false) - first : 0);
      offsetRun(first, length, i, spans, false);
      i = stop;
    }
  }
}

}  // namespace

namespace offsetpass {

bool ContoursClose(const CLinkList& contour, double gap) {
  const CSpan* first = nullptr;
  const CSpan* last = nullptr;
  const auto closes = [&] { return !(last->m_ptEnd.Distance(first->m_ptStart) > gap); };
  for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
    FetchNext(n);
    const CSpan& s = *n->pSpan;
    if (s.IsPoint()) continue;
    if (!first || last->m_nID != s.m_nID) {
      if (first && !closes()) return false;
      first = &s;
    }
    last = &s;
  }
  return first && closes();
}

CRawOffsetStep::CRawOffsetStep(COffsetEngine& e, double d) : m_e(e), m_d(d) {
  Memory& m = t_memory;
  m.raw = false;
  const bool bRunsPay = m.runsPay;
  m.runsPay = true;
  const bool bPass = m.pass && m.engine == &e;
  // Held unchanged since it was walked, the contour is not walked again.
  const uint64_t hold = ContourHoldMark(e.m_lstContour);
  const bool bWalked = hold != 0 && m.engine == &e && m.walkedHold == hold;
  // A pass noted within this hold was made from the contour as it is.
  const bool bHeldPass = bPass && hold != 0 && m.passSeen.hold == hold;
  m.pass = false;
  m.engine = &e;
  if (d == 0.0 || !e.m_lstOffset.IsEmpty() || IsPlainOffsetSearch() || !e.m_bRollCorners || e.m_bFastCheck) return;
  m_seen.hold = hold;
  if (hold != 0 && !bWalked && !bHeldPass) {
    // The first pass within a hold: no pass noted can serve it, and the
    // next one within the hold can trust the contour to be as it is now.
    // The contour is walked once a pass noted within the hold can serve
    // (a single offset never walks it).
    m_bNote = true;
    return;
  }
  if (!bWalked) {
    Walk(e.m_lstContour, e.m_dGapTolerance, m);
    m.walkedHold = hold;
  }
  m_seen.bWalked = true;
  if (!m.eligible) return;
  m_bNote = true;
  if (!bPass || !(bHeldPass || (m.passSeen.bWalked && m.passHash == m.hash)) || !(m.passTuning == Tuning::Of(e)) ||
      (d > 0.0) != (m.passD > 0.0) || !(std::fabs(d) > std::fabs(m.passD))) {
    return;
  }
  const CLinkNode* pass = PassStillHeld(e.m_lstPasses, m);
  std::vector<char> take;
  if (pass && Sources(e, m, pass, take)) {
    OffsetRuns(e, m, d, take);
    m_bMade = true;
    m.runsPay = bRunsPay;
  }
}

CRawOffsetStep::~CRawOffsetStep() {
  Memory& m = t_memory;
  m.closeEngine = m_nClose < 0 ? nullptr : &m_e;
  m.closeD = m_d;
  m.close = m_nClose > 0;
  if (!m_bNote) return;
  m.raw = true;
  m.rawStepped = m_bMade;
  m.rawD = m_d;
  m.rawTuning = Tuning::Of(m_e);
  m.rawUntouched = m.untouched > 0;
  m.rawList = m.rawUntouched ? 0 : HashList(m_e.m_lstOffset);
  m.rawSeen = m_seen;
}

CRawOffsetUntouched::CRawOffsetUntouched() { ++t_memory.untouched; }

CRawOffsetUntouched::~CRawOffsetUntouched() {
  Memory& m = t_memory;
  if (--m.untouched > 0) return;
  // A raw offset made within the scope and not split in it is not known
  // again outside it.
  if (m.rawUntouched) m.raw = false;
  m.rawUntouched = false;
}

CPassStepNote::CPassStepNote(COffsetEngine& e, double d) : m_e(e), m_d(d) {
  Memory& m = t_memory;
  const bool bRaw = m.raw && m.engine == &e && m.rawD == d && m.rawTuning == Tuning::Of(e) && !IsPlainOffsetSearch() &&
                    (m.rawUntouched ? m.untouched > 0 : HashList(e.m_lstOffset) == m.rawList);
  m.raw = false;
  m.pass = false;
  if (m.closeEngine == &e && m.closeD == d) m_nClose = m.close ? 1 : 0;
  m.closeEngine = nullptr;
  m_before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
  if (!bRaw) return;
  m_bNote = true;
  m_bStepped = m.rawStepped;
  m_seen = m.rawSeen;
}

bool CPassStepNote::MustClose() const {
  if (Stepped()) return true;
  if (m_nClose >= 0) return m_nClose > 0;
  return ContoursClose(m_e.m_lstContour, m_e.m_dGapTolerance);
}

bool CPassStepNote::RunsMayPay() const { return Stepped() && t_memory.runsPay; }

void CPassStepNote::RunsPaid(bool bPaid) {
  if (Stepped()) t_memory.runsPay = bPaid;
}

int CPassStepNote::Checked(int kept, bool bMustClose, const std::function<int()>& again) {
  if (!(m_bStepped || bMustClose) || m_e.m_nError != 0 || StopRequested(m_e)) return kept;
  CLinkNode* first = m_before ? m_before->pNext : m_e.m_lstPasses.GetHeadNode();
  const PassRead read = ReadPass(first);
  if (read.closed) {
    // Read once: the destructor notes the same pieces.
    m_bRead = true;
    m_nPieces = read.pieces;
    m_passHash = read.hash;
    return kept;
  }
  // A pass made from the whole contour stands where it closes, its chains
  // out of order (one made from the last pass comes in order), and where
  // the contours cross or touch themselves (its chains need not close).
  if (!m_bStepped && (ChainsClose(first) || !offsetsel::ContoursAreSimple(m_e))) return kept;
  for (CLinkNode* n = first; n;) {
    CLinkNode* next = n->pNext;
    CLinkList::DeleteNode(n);
    n = next;
  }
  m_bNote = false;
  // The last pass was taken up by this one: the whole contour is offset.
  m_e.m_lstOffset.RemoveAll();
  m_e.OffsetContour(m_d);
  return m_bStepped ? m_e.SplitAndSelect(m_d) : again();
}

CPassStepNote::~CPassStepNote() {
  if (!m_bNote || m_e.m_nError != 0 || StopRequested(m_e)) return;
  Memory& m = t_memory;
  if (m.engine != &m_e) return;
  const CLinkNode* first = m_before ? m_before->pNext : m_e.m_lstPasses.GetHeadNode();
  if (!first) return;
  // Only a pass of closed chains stands for the contour.
  PassRead read{true, m_nPieces, m_passHash};
  if (!m_bRead) read = ReadPass(first);
  if (!read.closed) return;
  m.pass = true;
  m.passPieces = read.pieces;
  m.passList = read.hash;
  m.passD = m_d;
  m.passHash = m.hash;
  m.passSeen = m_seen;
  m.passTuning = Tuning::Of(m_e);
}

}  // namespace offsetpass
