// The raw offset while it is split at its crossings: the spans as numbered
// items linked in list order, each with its box computed once; the pairs of
// raw spans whose boxes lie near each other, found by a sweep over the boxes
// in order (and found again among the parts once the cuts have made many);
// and for every raw span the chain of the parts it was cut into. The walk over the
// spans near a gathers once the parts of a's neighbours within a margin of
// a's box and takes the new parts of a cut into that gathering, so that
// cutting does not search again. A cheap test of the crossings of the two
// lines or circles settles most pairs before the exact one.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "OffsetSelect.h"
#include "core/KeySort.h"
#include "offset/SpanIndex.h"

namespace offsetsel {

namespace {

// What lies within kGatherReach of a's box at the gathering stays within
// kTouchReach of it while a's box stays within kMargin of that box. Raw
// spans within kNearReach are neighbours: the parts of two raw spans whose
// parts stay within kMargin of their boxes lie within kGatherReach only
// when the raw spans are neighbours.
constexpr double kMargin = 1e-3;
constexpr double kGatherReach = kTouchReach + 2.0 * kMargin;
constexpr double kNearReach = kGatherReach + 3.0 * kMargin;

// Raw spans' boxes within kNearReach of each other. Boxes apart along y by
// more than the reach and a millionth of it are not, and are told at once
// (in the sweep along x most pairs are): beyond that margin the squares
// BoxesWithin compares tell the same.
bool NearRaws(const SpanBox& a, const SpanBox& b) {
  constexpr double kApart = kNearReach * (1.0 + 1e-6);
  if (b.y0 - a.y1 > kApart || a.y0 - b.y1 > kApart) return false;
  return BoxesWithin(a, b, kNearReach);
}

bool WithinMargin(const SpanBox& box, const SpanBox& of) {
  return box.x0 >= of.x0 - kMargin && box.y0 >= of.y0 - kMargin && box.x1 <= of.x1 + kMargin &&
         box.y1 <= of.y1 + kMargin;
}

// Points a span takes for its own lie within this of its box (CSpan::kTol
// off the line or circle, and the span's ends off its circle).
constexpr double kOnReach = 4.0 * CSpan::kTol;

// Neighbour pairs kept in lists (two ints each, twice: 16 bytes a pair);
// beyond them a raw span's neighbours are searched for when asked for.
constexpr size_t kStoredPairs = size_t{1} << 24;

size_t g_storedPairs = kStoredPairs;
size_t g_itemLimit = SIZE_MAX;

// A split of more spans than this sorts its boxes in place and gives back
// every buffer as soon as it is done with it; a smaller one keeps its items
// and neighbour lists for the next split (well under a megabyte). The raw
// spans' boxes go in every split once their neighbours are found. A larger
// bound would keep the buffers of an offset of some 10 000 spans (a sixth
// of its memory) while its pieces are selected and joined; taken afresh,
// they cost its split a few tenths of a per cent more work.
constexpr size_t kKeptSpans = size_t{1} << 12;

// Items beyond the limit fail as an allocation that fails.
void Room(size_t items) {
  if (items > g_itemLimit) throw std::bad_alloc();
}


// An arc of less than a half turn by a clear margin, its ends on its circle
// and apart: its box holds its points as the on-span test sees them.
bool IsShortArc(const CSpan& s) {
  const double sx = s.m_ptStart.x - s.m_ptCentre.x, sy = s.m_ptStart.y - s.m_ptCentre.y;
  const double ex = s.m_ptEnd.x - s.m_ptCentre.x, ey = s.m_ptEnd.y - s.m_ptCentre.y;
  const double turn = sx * ey - sy * ex;
  const double cross = s.m_nDir == quadrel::kArcCW ? -turn : turn;
  const double s2 = sx * sx + sy * sy, e2 = ex * ex + ey * ey;
  const double r = s.m_dRadius;
  const double cx = ex - sx, cy = ey - sy;
  const double chord = 2.0 * CSpan::kTol;
  // A turn of at least 1e-6 radians the short way, both ends within half
  // the tolerance of the circle, the ends farther apart than the tolerance.
  return cross > 0.0 && cross * cross > 1e-12 * s2 * e2 && std::fabs(s2 - r * r) <= CSpan::kTol * r &&
         std::fabs(e2 - r * r) <= CSpan::kTol * r && cx * cx + cy * cy > chord * chord;
}

// A line or a short arc: the points its on-span test takes lie within its
// box grown by kOnReach.
bool IsBoxed(const CSpan& s) { return s.IsLine() || (s.IsArc() && IsShortArc(s)); }

// p lies clearly away from the points of a span with that box, boxed as
// IsBoxed says: the on-span test of the span fails.
bool IsOff(const C3dPoint& p, bool bBoxed, const SpanBox& box) {
  if (!bBoxed) return false;
  return p.x < box.x0 - kOnReach || p.x > box.x1 + kOnReach || p.y < box.y0 - kOnReach || p.y > box.y1 + kOnReach;
}

// Where a ends and b starts, or b ends and a starts, at one point (x and
// y alike); null when they are not so joined.
const C3dPoint* JoinOf(const CSpan& a, const CSpan& b) {
  if (a.m_ptEnd.x == b.m_ptStart.x && a.m_ptEnd.y == b.m_ptStart.y) return &a.m_ptEnd;
  if (b.m_ptEnd.x == a.m_ptStart.x && b.m_ptEnd.y == a.m_ptStart.y) return &a.m_ptStart;
  return nullptr;
}

// Two lines joined at join (JoinOf) whose equations pass through it within
// rounding: where their lines cross at all, they cross within a hair of
// the join (the intersection divides by the sine of their angle, more than
// CSpan::kTol wherever it finds a crossing), well within a quarter of the
// point tolerance, and a crossing there is the spans' own join, which the
// split spares.
bool CrossOnlyAtJoin(const CSpan& a, const CSpan& b, const C3dPoint& join, double pointTolerance) {
  if (!a.IsLine() || !b.IsLine()) return false;
  // The equations' normals are of unit length.
  const double na = a.m_dA * a.m_dA + a.m_dB * a.m_dB, nb = b.m_dA * b.m_dA + b.m_dB * b.m_dB;
  if (!(na > 0.99 && na < 1.01 && nb > 0.99 && nb < 1.01)) return false;
  const double x = join.x, y = join.y;
  const double ra = a.m_dA * x + a.m_dB * y + a.m_dC, rb = b.m_dA * x + b.m_dB * y + b.m_dC;
  // The farthest the crossing may lie from the join: the lines' distances
  // from it, and the rounding of their equations and of the intersection
  // (a billionth of a millionth of the sizes involved, far more than it
  // is), over the least sine at which a crossing is found.
  const double size = std::fabs(x) + std::fabs(y) + std::fabs(a.m_dC) + std::fabs(b.m_dC);
  const double apart = (2.0 * (std::fabs(ra) + std::fabs(rb)) + 1e-14 * size) / CSpan::kTol;
  return apart < 0.25 * pointTolerance;
}

// Two spans joined at join (JoinOf), each a line or a short arc (IsBoxed,
// as bBoxedA and bBoxedB say: its crossings count only within its box
// grown by kOnReach), whose grown boxes overlap only within a quarter of
// the point tolerance of the join: a crossing on both lies there, and is
// the spans' own join, which the split spares.
bool MeetOnlyNearJoin(bool bBoxedA, const SpanBox& boxA, bool bBoxedB, const SpanBox& boxB, const C3dPoint& join,
                      double pointTolerance) {
  if (!bBoxedA || !bBoxedB) return false;
  const double x0 = std::max(boxA.x0, boxB.x0) - kOnReach, x1 = std::min(boxA.x1, boxB.x1) + kOnReach;
  const double y0 = std::max(boxA.y0, boxB.y0) - kOnReach, y1 = std::min(boxA.y1, boxB.y1) + kOnReach;
  const double dx = std::max(join.x - x0, x1 - join.x), dy = std::max(join.y - y0, y1 - join.y);
  const double reach = 0.25 * pointTolerance;
  return dx * dx + dy * dy < reach * reach;
}

}  // namespace

struct CCrossingSplit::Impl {
  // An item of the list's own (the first `listed`, in the order of the
  // list's nodes from head) has its span there; a part cut off has its
  // span in parts, at its number less listed. An item is held in three
  // buffers: its box in itemBoxes, its key and its place among its raw
  // span's parts here, its span and list order in links (GrowItems grows
  // them one at a time).
  struct Item {
    double key;    // grows along the list
    int nextPart;  // the next item of the same raw span, −1 at the end
    int raw;       // the raw span it was cut from
  };
  static_assert(sizeof(Item) == 16);
  struct Link {
    CSpan* span;
    int next;              // in list order, −1 at the end
    bool leadsOn = false;  // ends where the next raw span starts
    bool boxed = false;    // its span IsBoxed, as its box was last made
  };
  static_assert(sizeof(Link) == 16);

  // The spans cut and the parts made of them.
  size_t CutItems() const { return originalOf.size() + (items.size() - listed); }

  // Takes in the spans of list; the buffers of an earlier list are reused.
  void Reset(CLinkList& list) {
    const int count = list.GetCount();
    bFinished = false;
    bCrowded = false;
    items.clear();
    links.clear();
    // The raw boxes take the place of the boxes of an earlier list.
    std::vector<SpanBox>().swap(itemBoxes);
    head = list.GetHeadNode();
    pointParts.clear();
    parts.clear();
    originals.clear();
    originalOf.clear();
    rawBoxes.clear();
    wideRaws.clear();
    Room(static_cast<size_t>(count));
    // The raw boxes become the items' boxes: room for the items' from the
    // start.
    rawBoxes.reserve(static_cast<size_t>(count) + static_cast<size_t>(count) / 8 + 16);
    // Whether each span leads on (settled when the next one is met) and is
    // boxed, read while the spans are at hand. (Not a character type, whose
    // stores the compiler must take to touch every other buffer.)
    enum Flags : uint8_t { kNone = 0, kBoxed = 1, kLeadsOn = 2 };
    std::vector<Flags> flags;
    flags.reserve(static_cast<size_t>(count));
    const CSpan* last = nullptr;
    for (CLinkNode* n = head; n; n = n->pNext) {
      FetchNext(n);
      const CSpan& s = *n->pSpan;
      if (last && LeadsOn(*last, s)) flags.back() = static_cast<Flags>(flags.back() | kLeadsOn);
      rawBoxes.push_back(BoxOfSpan(s));
      flags.push_back(IsBoxed(s) ? kBoxed : kNone);
      last = &s;
    }
    listed = rawBoxes.size();
    FindNeighbours();
    // The items, made once the neighbours are found and the search has
    // given back its buffers (the sort's keys and the items are not held
    // at once), each with its raw span's box, which the raw boxes, back in
    // list order, already are. Room for an eighth more (the parts of the
    // spans cut); beyond it the items grow by a quarter at a time
    // (GrowItems).
    itemBoxes.swap(rawBoxes);
    items.reserve(itemBoxes.capacity());
    links.reserve(itemBoxes.capacity());
    size_t i = 0;
    for (CLinkNode* n = head; n; n = n->pNext, ++i) {
      const int id = static_cast<int>(i);
      items.push_back(Item{static_cast<double>(id), -1, id});
      links.push_back(Link{n->pSpan, id + 1, (flags[i] & kLeadsOn) != 0, (flags[i] & kBoxed) != 0});
    }
    if (!links.empty()) links.back().next = -1;
    kept.assign(listed, 0);
    DropRawBoxes();
  }

  // Every item as a raw span of its own, neighbours found afresh: once the
  // cuts have made many small parts of long spans, their own boxes choose
  // far better than those of the spans they came from.
  void Rebase() {
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
      items[i].raw = i;
      items[i].nextPart = -1;
    }
    // The items' boxes are the raw boxes now, lent to the search (which
    // leaves them in list order).
    wideRaws.clear();
    rawBoxes.swap(itemBoxes);
    FindNeighbours();
    itemBoxes.swap(rawBoxes);
    DropRawBoxes();
  }

  // Once the neighbours are found, a raw span's box is the box of its item
  // until that is first cut (the raw span's first part stays in it): the
  // boxes go, and only those of the raw spans cut are kept, as they are
  // cut. Where each raw span's is kept is set out at the first cut (many
  // offsets have none).
  void DropRawBoxes() {
    std::vector<SpanBox>().swap(rawBoxes);
    if (based > kKeptSpans) {
      std::vector<SpanBox>().swap(cutBoxes);
      std::vector<int>().swap(cutBoxOf);
    } else {
      cutBoxes.clear();
      cutBoxOf.clear();
    }
  }

  // Walks the pairs of near raw spans in the sweep's order, from the pair
  // of places (fromI, fromJ) in the sorted boxes on: take(i, j, p, q) gets
  // the two places and the two spans' numbers, p < q, and returns whether
  // to go on.
  template <class Take>
  void SweepNear(const std::vector<SpanBox>& boxes, int fromI, int fromJ, Take&& take) const {
    const int n = static_cast<int>(boxes.size());
    for (int i = fromI; i < n; ++i) {
      const SpanBox& box = boxes[i];
      const double right = box.x1 + kNearReach;
      for (int j = i == fromI ? fromJ : i + 1; j < n && !(boxes[j].x0 > right); ++j) {
        if (!NearRaws(box, boxes[j])) continue;
        if (!take(i, j, std::min(ids[i], ids[j]), std::max(ids[i], ids[j]))) return;
      }
    }
  }

  // The pairs of raw spans whose boxes lie within kNearReach: the boxes in
  // the order of their left sides, each against those that start before
  // its right side ends. Beyond kStoredPairs pairs they are not kept: the
  // neighbours of a raw span are found from the sorted boxes each time
  // they are asked for (the same ones), so memory stays bounded however
  // crowded the offset is. Pairs of raw spans next to each other in number
  // (spans joined in the list, parts cut one after the other), most of the
  // pairs of a plain offset, are kept as marks of the two spans, not in
  // lists.
  void FindNeighbours() {
    const int n = static_cast<int>(rawBoxes.size());
    based = static_cast<size_t>(n);
    marks.assign(static_cast<size_t>(n), 0);
    // A large split gives back the sort's keys as soon as it has the order.
    const bool bLarge = static_cast<size_t>(n) > kKeptSpans;
    SortByLeft();
    ids.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ids[i] = order[i].id;
    // A large split gives back the sort's keys and sorts the boxes in
    // place, putting them back in list order after the search; a small one
    // keeps a sorted copy.
    if (bLarge) {
      std::vector<KeyedIndex>().swap(scratch);
      std::vector<KeyedIndex>().swap(order);
      PermuteBoxes(rawBoxes, ids);
    } else {
      sorted.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) sorted[i] = rawBoxes[ids[i]];
    }
    const std::vector<SpanBox>& boxes = bLarge ? rawBoxes : sorted;
    pairs.clear();
    // Room for two pairs a span beyond those of spans next in number. A
    // large split keeps no more: beyond them (crowded offsets, such as the
    // fillets at 10^5 with 6 pairs a span in all) the pairs are counted,
    // and put in their lists by a second sweep from the first one not
    // kept, so that the pairs are never held twice over while they grow.
    if (bLarge) pairs.reserve(std::min(4 * static_cast<size_t>(n), 2 * g_storedPairs + 2));
    neighbourStart.assign(static_cast<size_t>(n) + 1, 0);
    bOnDemand = false;
    bool bKeeping = true;
    int fromI = n, fromJ = n;  // where the pairs not kept begin
    size_t found = 0;
    const size_t limit = pairLimit >= 0 ? static_cast<size_t>(pairLimit) * static_cast<size_t>(n) : SIZE_MAX;
    SweepNear(boxes, 0, 1, [&](int i, int j, int p, int q) {
      ++found;
      if (!bOnDemand && found > g_storedPairs) {
        bOnDemand = true;
        std::vector<int>().swap(pairs);
        // Without a limit the count is not needed further.
        if (pairLimit < 0) return false;
      }
      if (!bOnDemand) {
        if (q == p + 1) {
          marks[p] |= kNearAfter;
          marks[q] |= kNearBefore;
        } else {
          ++neighbourStart[p + 1];
          ++neighbourStart[q + 1];
          if (bKeeping && bLarge && pairs.size() == pairs.capacity()) {
            bKeeping = false;
            fromI = i;
            fromJ = j;
          }
          if (bKeeping) {
            pairs.push_back(p);
            pairs.push_back(q);
          }
        }
      }
      if (found > limit) {
        // Crowded beyond the limit: the walk is to be given up.
        bCrowded = true;
        pairs.clear();
        return false;
      }
      return true;
    });
    if (!bOnDemand && bCrowded) {
      // Given up: no lists.
      std::fill(neighbourStart.begin(), neighbourStart.end(), 0);
      neighbours.clear();
    } else if (!bOnDemand) {
      // The neighbour lists: the pairs kept, then those after them found
      // again, in the order the sweep met them.
      for (int i = 0; i < n; ++i) neighbourStart[i + 1] += neighbourStart[i];
      neighbours.resize(static_cast<size_t>(neighbourStart[n]));
      fill.assign(neighbourStart.begin(), neighbourStart.end() - 1);
      for (size_t k = 0; k < pairs.size(); k += 2) {
        neighbours[fill[pairs[k]]++] = pairs[k + 1];
        neighbours[fill[pairs[k + 1]]++] = pairs[k];
      }
      std::vector<int>().swap(pairs);
      SweepNear(boxes, fromI, fromJ, [&](int, int, int p, int q) {
        if (q != p + 1) {
          neighbours[fill[p]++] = q;
          neighbours[fill[q]++] = p;
        }
        return true;
      });
      std::vector<int>().swap(fill);
    }
    if (bLarge) {
      // Asked for later, the neighbours are found from a sorted copy.
      if (bOnDemand) sorted = rawBoxes;
      UnpermuteBoxes(rawBoxes, ids);
    }
    if (bOnDemand) {
      neighbourStart.assign(static_cast<size_t>(n) + 1, 0);
      neighbours.clear();
      // For the search back: the rightmost side of the boxes up to each
      // place, and each raw span's place.
      reachedRight.resize(static_cast<size_t>(n));
      placeOf.resize(static_cast<size_t>(n));
      double most = -HUGE_VAL;
      for (int i = 0; i < n; ++i) {
        if (sorted[i].x1 > most) most = sorted[i].x1;
        reachedRight[i] = most;
        placeOf[ids[i]] = i;
      }
      return;
    }
    // The search's own buffers go once the pairs are found, in every
    // split: the selection and the joins that follow need the memory more
    // than the next split the speed of finding them in place.
    std::vector<SpanBox>().swap(sorted);
    std::vector<int>().swap(ids);
    std::vector<KeyedIndex>().swap(scratch);
    std::vector<KeyedIndex>().swap(order);
    std::vector<int>().swap(counts);
  }

  // Room for more items: a quarter more at a time, one buffer after the
  // other, so that growing holds the items at most one and five eighths
  // times over for a moment (while their boxes, half of each, grow; one
  // buffer of whole items would hold them two and a quarter times over).
  void GrowItems(size_t more) {
    const size_t size = items.size();
    if (size + more <= items.capacity()) return;
    const size_t room = std::max(size + more, size + size / 4 + 16);
    itemBoxes.reserve(room);
    items.reserve(room);
    links.reserve(room);
  }

  // Calls take(other) for every neighbour of raw span raw, as FindNeighbours
  // pairs them.
  template <class Take>
  void ForNeighbours(int raw, Take&& take) const {
    if (!bOnDemand) {
      // Those in its list, then those next in number that are marked (one
      // call of take, which is inlined).
      const uint8_t mark = marks[raw];
      int next[2];
      int marked = 0;
      if (mark & kNearBefore) next[marked++] = raw - 1;
      if (mark & kNearAfter) next[marked++] = raw + 1;
      const int end = neighbourStart[raw + 1];
      for (int k = neighbourStart[raw]; k < end + marked; ++k) take(k < end ? neighbours[k] : next[k - end]);
      return;
    }
    const int n = static_cast<int>(sorted.size());
    const int p = placeOf[raw];
    const SpanBox& box = sorted[p];
    const double right = box.x1 + kNearReach;
    for (int j = p + 1; j < n && !(sorted[j].x0 > right); ++j) {
      if (NearRaws(box, sorted[j])) take(ids[j]);
    }
    // Those before it in the order that reach it: none once every box up
    // to a place ends short of it.
    for (int i = p - 1; i >= 0 && !(box.x0 > reachedRight[i] + kNearReach); --i) {
      if (!(box.x0 > sorted[i].x1 + kNearReach) && NearRaws(sorted[i], box)) take(ids[i]);
    }
  }

  // The raw spans in order, by the left sides of their boxes, the sides'
  // bits turned so that they sort as the numbers do.
  void SortByLeft() {
    const size_t n = rawBoxes.size();
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = KeyedIndex{keysort::OrderedBits(rawBoxes[i].x0), static_cast<int>(i)};
    SortByKey(order, scratch, counts);
  }

  // Takes the items of raw span raw near the gathered box into the pool.
  // Those apart from it along x by more than the reach and a millionth of
  // it are not, told by one difference (beyond that margin the squares
  // BoxesWithin compares tell the same).
  void GatherRaw(int raw, int a, double met) {
    constexpr double kApart = kGatherReach * (1.0 + 1e-6);
    for (int i = raw; i >= 0; i = items[i].nextPart) {
      const SpanBox& b = itemBoxes[i];
      if (b.x0 - gathered.x1 > kApart || gathered.x0 - b.x1 > kApart) continue;
      if (i != a && items[i].key > met && BoxesWithin(b, gathered, kGatherReach)) pool.push_back(i);
    }
  }

  // The items near a's present box, from the first one after the key met.
  // The neighbours are found afresh once the items have tripled since they
  // were found: all the finds together cost about half as much again as
  // the last one. (Found afresh at doubling, the fillets' split at 10^5
  // spans, whose parts keep near their raw spans, paid a find of 231 532
  // items and gathered no faster after it.) Which items a gathering takes
  // does not depend on when the neighbours were found.
  void Gather(int a, double met) {
    if (items.size() >= 3 * based + 32) Rebase();
    at = a;
    gathered = itemBoxes[a];
    pool.clear();
    const int raw = items[a].raw;
    if (marks[raw] & kWide) {
      // a's parts outgrew the box its neighbours were found for: every item.
      for (int i = 0; i >= 0; i = links[i].next) {
        if (i != a && items[i].key > met && BoxesWithin(itemBoxes[i], gathered, kGatherReach)) {
          pool.push_back(i);
        }
      }
    } else {
      GatherRaw(raw, a, met);
      ForNeighbours(raw, [&](int other) {
        if (!(marks[other] & kWide)) GatherRaw(other, a, met);
      });
      for (const int other : wideRaws) GatherRaw(other, a, met);
    }
    // Mostly the two neighbours along the list, put in order in place. Each
    // is read as it was written, the fence keeping the two reads apart: the
    // two read as one would wait for both writes to reach memory.
    if (pool.size() == 2) {
      const int first = pool[0];
      std::atomic_signal_fence(std::memory_order_seq_cst);
      const int second = pool[1];
      if (items[second].key < items[first].key) {
        pool[0] = second;
        pool[1] = first;
      }
    } else if (pool.size() > 2) {
      SortPool();
    }
    next = 0;
  }

  [[gnu::noinline]] void SortPool() {
    std::sort(pool.begin(), pool.end(), [&](int p, int q) { return items[p].key < items[q].key; });
  }

  // A box of raw span raw's parts: the raw span joins those found apart
  // from the rest when it lies beyond the margin of the raw span's box.
  void Takes(int raw, const SpanBox& box) {
    if ((marks[raw] & kWide) || WithinMargin(box, cutBoxes[cutBoxOf[raw]])) return;
    marks[raw] |= kWide;
    wideRaws.push_back(raw);
  }

  int NextNear() {
    const SpanBox& box = itemBoxes[at];
    while (next < pool.size()) {
      const int b = pool[next++];
      if (BoxesWithin(itemBoxes[b], box, kTouchReach)) return b;
    }
    return -1;
  }

  // NextNear's items, those Usable and MayCut leave to the exact test only.
  int NextMayCut(const COffsetEngine& e, bool bJoinsOnly) {
    for (int b = NextNear(); b >= 0; b = NextNear()) {
      if (Usable(*links[b].span) && MayCut(e, b, bJoinsOnly)) return b;
    }
    return -1;
  }

  // False when a and b surely need no cut: every crossing of their line or
  // circle lies off one of them or at their own join, which the exact
  // test would find too. Most pairs met are neighbours that meet only at
  // their join, told here in a few steps; their crossings are worked out
  // apart (MayCutAtCrossings, kept out of line).
  bool MayCut(const COffsetEngine& e, int b, bool bJoinsOnly) const {
    const CSpan& sa = *links[at].span;
    const CSpan& sb = *links[b].span;
    const C3dPoint* join = JoinOf(sa, sb);
    if (join && (CrossOnlyAtJoin(sa, sb, *join, e.m_dPointCoincident) ||
                 MeetOnlyNearJoin(links[at].boxed, itemBoxes[at], links[b].boxed, itemBoxes[b], *join,
                                  e.m_dPointCoincident))) {
      return false;
    }
    return MayCutAtCrossings(e, b, bJoinsOnly);
  }

  [[gnu::noinline]] bool MayCutAtCrossings(const COffsetEngine& e, int b, bool bJoinsOnly) const {
    const CSpan& sa = *links[at].span;
    const CSpan& sb = *links[b].span;
    C3dPoint q[2];
    int n = Crossings(sa, sb, q[0], q[1]);
    if (n == 0) {
      return sa.IsLine() && sb.IsLine() && (BackAlong(e, sa, sb, q[0], q[1]) > 0 || StartsAlong(e, sa, sb, q[0]));
    }
    if (n == 2 && q[0] == q[1]) n = 1;
    if (n == 1 && (sa.IsArc() || sb.IsArc())) return TouchesAtEnd(e, q[0], sa, sb);
    // Surely near an end by the squares, or else as the engine's test says.
    const auto nearEnd = [&](const C3dPoint& p, const CSpan& s) {
      return p.CompareDistance(s.m_ptStart, e.m_dPointCoincident) < 0 ||
             p.CompareDistance(s.m_ptEnd, e.m_dPointCoincident) < 0 || e.IsNearEnd(p, s);
    };
    for (int i = 0; i < n; ++i) {
      if (IsOff(q[i], links[at].boxed, itemBoxes[at]) || IsOff(q[i], links[b].boxed, itemBoxes[b])) continue;
      if (nearEnd(q[i], sa) && nearEnd(q[i], sb) && SparedNearEnds(e, q[i], sa, sb, bJoinsOnly)) continue;
      return true;
    }
    return n == 1 && sa.IsLine() && sb.IsLine() && AlongAtEnd(e, sa, sb, q[0]);
  }

  // Cuts item; the new items follow it in list order. First and count of
  // the new items (count 0 when none).
  // With bSetAside, parts that count as points go to pointParts.
  int CutItem(const COffsetEngine& e, int item, const C3dPoint& p1, const C3dPoint& p2, int& count,
              bool bSetAside = true) {
    count = 0;
    CSpan cut[2];
    bool points[2] = {false, false};
    // A span of the list is kept as it came the first time it is cut.
    const bool bListed = static_cast<size_t>(item) < listed && !kept[item];
    if (bListed) originals.push_back(std::make_unique<CSpan>(*links[item].span));
    const bool bKeepEnd = links[item].leadsOn;
    const C3dPoint end = links[item].span->m_ptEnd;
    const int all = CutSpan(e, *links[item].span, p1, p2, cut, bKeepEnd, bSetAside ? points : nullptr);
    int made = all;
    if (all > 0) {
      made = 0;
      for (int i = 0; i < all; ++i) {
        if (points[i]) {
          pointParts.push_back(PointPart{cut[i], BoxOfSpan(cut[i])});
        } else {
          cut[made++] = cut[i];
        }
      }
    }
    links[item].leadsOn = bKeepEnd && links[item].span->m_ptEnd == end;
    const int after = links[item].next;
    if (bListed) {
      if (made < 0) {
        originals.pop_back();
      } else {
        kept[item] = 1;
        originalOf.push_back(item);
      }
    }
    if (made < 0) return -1;
    const int raw = items[item].raw;
    if (cutBoxOf.empty()) cutBoxOf.assign(based, -1);
    if (cutBoxOf[raw] < 0) {
      cutBoxOf[raw] = static_cast<int>(cutBoxes.size());
      cutBoxes.push_back(itemBoxes[raw]);
    }
    itemBoxes[item] = BoxOfSpan(*links[item].span);
    links[item].boxed = IsBoxed(*links[item].span);
    Takes(raw, itemBoxes[item]);
    if (made == 0) return -1;
    const double from = items[item].key;
    const double to = after >= 0 ? items[after].key : from + 1.0;
    const double step = (to - from) / static_cast<double>(made + 1);
    bool bRenumber = !(step > 0.0);
    Room(items.size() + static_cast<size_t>(made));
    GrowItems(static_cast<size_t>(made));
    const int first = static_cast<int>(items.size());
    int prev = item;
    for (int i = 0; i < made; ++i) {
      parts.push_back(std::make_unique<CSpan>(cut[i]));
      CSpan& part = *parts.back();
      const int id = static_cast<int>(items.size());
      const double key = from + step * static_cast<double>(i + 1);
      bRenumber = bRenumber || !(key > from && key < to);
      const SpanBox box = BoxOfSpan(part);
      itemBoxes.push_back(box);
      items.push_back(Item{key, items[raw].nextPart, raw});
      links.push_back(Link{&part, after, bKeepEnd && part.m_ptEnd == end, IsBoxed(part)});
      items[raw].nextPart = id;
      links[prev].next = id;
      Takes(raw, box);
      prev = id;
    }
    if (bRenumber) Renumber();
    count = made;
    return first;
  }

  void CutAtPoints(const COffsetEngine& e, bool bJoinsOnly, double d) {
    if (pointParts.empty()) return;
    // The point parts by the left sides of their boxes, which are narrow:
    // each item looks up those its box reaches.
    std::sort(pointParts.begin(), pointParts.end(),
              [](const PointPart& a, const PointPart& b) { return a.box.x0 < b.box.x0; });
    double widest = 0.0;
    for (const PointPart& pp : pointParts) widest = std::max(widest, pp.box.x1 - pp.box.x0);
    const double reach = 2.0 * kOnReach;
    const int made = static_cast<int>(items.size());
    C3dPoint p1, p2;
    for (int item = 0; item < made; ++item) {
      const SpanBox box = itemBoxes[item];
      auto pp = std::lower_bound(pointParts.begin(), pointParts.end(), box.x0 - reach - widest,
                                 [](const PointPart& p, double x) { return p.box.x0 < x; });
      for (; pp != pointParts.end() && pp->box.x0 <= box.x1 + reach; ++pp) {
        const SpanBox& pb = pp->box;
        if (pb.x1 < box.x0 - reach || pb.y1 < box.y0 - reach || pb.y0 > box.y1 + reach) continue;
        // The item and the parts cut from it here, which follow it.
        for (int x = item; x >= 0 && (x == item || x >= made); x = links[x].next) {
          const CSpan& span = *links[x].span;
          if (!Usable(span) || !FindCuts(e, span, pp->span, p1, p2, bJoinsOnly, d)) continue;
          int count = 0;
          CutItem(e, x, p1, p2, count, false);
        }
      }
    }
    pointParts.clear();
  }

  void Renumber() {
    double key = 0.0;
    for (int i = 0; i >= 0 && i < static_cast<int>(items.size()); i = links[i].next) items[i].key = key++;
  }

  void Cut(const COffsetEngine& e, int b, const C3dPoint& p1, const C3dPoint& p2) {
    int countA = 0, countB = 0;
    const int firstA = CutItem(e, at, p1, p2, countA);
    const int firstB = CutItem(e, b, p1, p2, countB);
    if (!WithinMargin(itemBoxes[at], gathered)) {
      // a grew beyond the margin: gather afresh behind b.
      Gather(at, items[b].key);
      return;
    }
    // The parts of b come next; those of a follow a, ahead when a lies
    // ahead of b.
    if (countB > 0) {
      pool.insert(pool.begin() + static_cast<std::ptrdiff_t>(next), countB, 0);
      for (int i = 0; i < countB; ++i) pool[next + i] = firstB + i;
    }
    if (countA > 0 && items[at].key > items[b].key) {
      const double key = items[at].key;
      const auto where = std::lower_bound(pool.begin() + static_cast<std::ptrdiff_t>(next), pool.end(), key,
                                          [&](int p, double k) { return items[p].key < k; });
      const size_t pos = static_cast<size_t>(where - pool.begin());
      pool.insert(where, countA, 0);
      for (int i = 0; i < countA; ++i) pool[pos + i] = firstA + i;
    }
  }

  void Finish() {
    if (bFinished) return;
    bFinished = true;
    // The list's own items come in the order of its nodes, which the parts
    // go between: the next node is taken before they do.
    CLinkNode* last = nullptr;
    CLinkNode* ahead = head;
    for (int i = items.empty() ? -1 : 0; i >= 0; i = links[i].next) {
      const size_t at = static_cast<size_t>(i);
      if (at < listed) {
        last = ahead;
        ahead = ahead->pNext;
        continue;
      }
      // The list takes the part's span over; where memory ran out it stays
      // with parts (and is freed with them).
      CLinkNode* inserted = CLinkList::InsertAfter(last, std::move(parts[at - listed]));
      if (inserted) last = inserted;
    }
  }

  void Restore() {
    for (size_t k = 0; k < originals.size(); ++k) *links[originalOf[k]].span = *originals[k];
    originals.clear();
    originalOf.clear();
    bFinished = true;
  }

  // Gives back the memory of the buffers.
  void Release() {
    Impl fresh;
    std::swap(*this, fresh);
  }

  std::vector<Item> items;
  std::vector<SpanBox> itemBoxes;
  std::vector<Link> links;
  CLinkNode* head = nullptr;      // the list's first node
  struct PointPart {
    CSpan span;
    SpanBox box;
  };
  std::vector<PointPart> pointParts;  // parts cut off that count as points
  // Spans of the parts cut off, each in a block of its own: the list takes
  // them over as they are when the split finishes (no second copy).
  std::vector<std::unique_ptr<CSpan>> parts;
  size_t listed = 0;                 // the items that are the list's spans
  std::vector<char> kept;            // those kept as they came
  // Those spans as they came, each in a block of its own from the span
  // cache, as the parts' are: nearly every span of a crowded offset is
  // cut, and a vector of the copies themselves would hold up to twice
  // their room, three times over while it grows.
  std::vector<std::unique_ptr<CSpan>> originals;
  std::vector<int> originalOf;       // the items they belong to
  std::vector<SpanBox> rawBoxes;     // the raw spans' boxes, while their neighbours are found
  std::vector<SpanBox> cutBoxes;     // the boxes of the raw spans cut, as they came
  std::vector<int> cutBoxOf;         // each raw span's in cutBoxes, −1 while it is not cut
  std::vector<int> neighbourStart;   // raw span i's neighbours: from [i] to [i + 1]
  std::vector<int> neighbours;       // of the raw spans, in neighbourStart's ranges
  // Of each raw span: whether its parts outgrew its box (kWide), and
  // whether it is a neighbour of the raw spans numbered one less and one
  // more (FindNeighbours).
  enum Mark : uint8_t { kWide = 1, kNearBefore = 2, kNearAfter = 4 };
  std::vector<uint8_t> marks;
  std::vector<int> wideRaws;         // those marked kWide, met by every gathering
  std::vector<KeyedIndex> order;     // for finding the neighbours
  std::vector<KeyedIndex> scratch;
  std::vector<int> ids;              // the raw spans in the order of sorted
  std::vector<int> counts;
  std::vector<SpanBox> sorted;
  std::vector<int> pairs;
  std::vector<int> fill;
  bool bOnDemand = false;            // too many pairs to keep: found when asked for
  std::vector<double> reachedRight;  // the rightmost box side up to each place
  std::vector<int> placeOf;          // each raw span's place in the order
  size_t based = 0;                  // the items when the neighbours were found
  size_t sizedFor = 0;               // the most spans a split had since the buffers were given back
  long pairLimit = -1;               // neighbours per item allowed, none when negative
  bool bCrowded = false;             // they were more
  bool bBusy = false;
  bool bFinished = true;             // the parts are in the list
  int at = -1;              // the item whose near items are walked
  SpanBox gathered;         // its box when they were gathered
  std::vector<int> pool;    // gathered items in list order
  size_t next = 0;          // the next one to meet
};

CCrossingSplit::CCrossingSplit(CLinkList& list) {
  // One set of buffers per thread serves pass after pass without fresh
  // allocations.
  static thread_local Impl spare;
  if (spare.bBusy) {
    m_owned = std::make_unique<Impl>();
    m = m_owned.get();
  } else {
    m = &spare;
  }
  // Buffers sized for a split of more than twice as many spans (the first
  // passes of a pocket, met by its deeper and shorter ones) are given back.
  const size_t count = static_cast<size_t>(list.GetCount());
  if (count < m->sizedFor / 2) m->Release();
  m->sizedFor = std::max(m->sizedFor, count);
  m->bBusy = true;
  m->pairLimit = -1;
  try {
    m->Reset(list);
  } catch (...) {
    // Memory ran out taking the list in (which it leaves as it came): no
    // destructor runs, so the buffers are given back here, the thread's
    // own set free for the next split.
    m->Release();
    throw;
  }
}

CCrossingSplit::~CCrossingSplit() {
  if (std::uncaught_exceptions() > 0) {
    // Left by a failure (memory ran out): the list as it came, and the
    // buffers given back.
    m->Restore();
    m->Release();
    return;
  }
  // Spans already cut keep their parts even when the walk was left early.
  m->Finish();
  m->parts.clear();
  m->bBusy = false;
  // The buffers of a large split are given back: the selection and the
  // joins that follow need the memory more than the next split its speed.
  // A split is large by the spans it came with or by the items its cuts
  // made: a trimmed offset of a few spans can be cut into many times more.
  if (std::max(m->sizedFor, m->items.size()) > kKeptSpans) m->Release();
}

void SortByKey(std::vector<KeyedIndex>& order, std::vector<KeyedIndex>& scratch, std::vector<int>& counts) {
  keysort::SortByKey(order, scratch, counts, [](const KeyedIndex& item) { return item.key; });
}

void SetCrossingSplitLimits(size_t storedPairs, size_t items) {
  g_storedPairs = storedPairs;
  g_itemLimit = items;
}

void ResetCrossingSplitLimits() { SetCrossingSplitLimits(kStoredPairs, SIZE_MAX); }

int CCrossingSplit::Head() const { return m->items.empty() ? -1 : 0; }
int CCrossingSplit::Next(int item) const { return m->links[item].next; }
const CSpan& CCrossingSplit::Span(int item) const { return *m->links[item].span; }
void CCrossingSplit::Gather(int a) { m->Gather(a, -1.0); }
int CCrossingSplit::NextMayCut(const COffsetEngine& e, bool bJoinsOnly) { return m->NextMayCut(e, bJoinsOnly); }
long CCrossingSplit::Count() const { return static_cast<long>(m->items.size()); }
void CCrossingSplit::LimitNeighbours(long perItem) { m->pairLimit = perItem; }
bool CCrossingSplit::IsCrowded() const { return m->bCrowded; }
void CCrossingSplit::Cut(const COffsetEngine& e, int b, const C3dPoint& p1, const C3dPoint& p2) {
  m->Cut(e, b, p1, p2);
}
void CCrossingSplit::Finish() { m->Finish(); }
void CCrossingSplit::CutAtPoints(const COffsetEngine& e, bool bJoinsOnly, double d) {
  m->CutAtPoints(e, bJoinsOnly, d);
}
void CCrossingSplit::Restore() { m->Restore(); }
bool CCrossingSplit::FewCuts() const { return RunsWorthAsking(2 * m->CutItems(), m->items.size()); }
void CCrossingSplit::CutEnds(std::vector<C3dPoint>& ends) const {
  const size_t count = m->CutItems();
  ends.reserve(ends.size() + 2 * count);
  const auto add = [&ends](const CSpan& s) {
    ends.push_back(s.m_ptStart);
    ends.push_back(s.m_ptEnd);
  };
  for (const int item : m->originalOf) add(*m->links[item].span);
  for (size_t i = m->listed; i < m->items.size(); ++i) add(*m->links[i].span);
}

}  // namespace offsetsel
