// The kept pieces of one offset as chains: each piece is followed by the one
// that starts where it ends. Pieces cut at one crossing share the point
// exactly; where the raw offset's joins were left open by a little (offsets
// of neighbours whose curves meet off the spans, or ends within the join
// tolerance), the end and the start nearest to it are made one point, so
// that the passes close. Pieces kept within the selection's tolerance that
// run beside the offset's own and share its joins go first; chains of such
// pieces that stay open, meeting the offset's own nowhere, go last.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "OffsetSelect.h"

namespace offsetsel {

namespace {

struct Cell {
  int64_t x, y;
  bool operator<(const Cell& c) const { return x != c.x ? x < c.x : y < c.y; }
  bool operator==(const Cell& c) const { return x == c.x && y == c.y; }
};

constexpr double kShare = 0.25;
// Depths inside the clearance that differ by no more than this are taken
// as one: the rounding of an offset point's distance from its curve.
constexpr double kSameDepth = 1e-9;

// Ends farther apart than this along an axis make a chord whose share is
// above nothing.
constexpr double kFarApart = 1e-300;

bool IsFinite(const C3dPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Cell CellOf(const C3dPoint& p, double size) {
  return Cell{static_cast<int64_t>(std::floor(p.x / size)), static_cast<int64_t>(std::floor(p.y / size))};
}

// The point two pieces meet at: an arc's own end where one of them is an
// arc and the other a line, else the middle of the two.
C3dPoint MeetingPoint(const CSpan& before, const CSpan& after) {
  C3dPoint p;
  if (before.IsArc() && !after.IsArc()) {
    p = before.m_ptEnd;
  } else if (!before.IsArc() && after.IsArc()) {
    p = after.m_ptStart;
  } else {
    p = CSpan::MidPointOf(before.m_ptEnd, after.m_ptStart);
  }
  p.z = 0.5 * (before.m_ptEnd.z + after.m_ptStart.z);
  return p;
}

// Whether p lies on the line through from and to, beyond from as seen
// from to (within CSpan::kTol of the line).
bool OnLineBeyond(const C3dPoint& from, const C3dPoint& to, const C3dPoint& p) {
  const double length = from.Distance(to);
  if (!(length > 0.0)) return false;
  const double ux = (from.x - to.x) / length, uy = (from.y - to.y) / length;
  const double dx = p.x - from.x, dy = p.y - from.y;
  return dx * ux + dy * uy > 0.0 && std::fabs(dy * ux - dx * uy) <= CSpan::kTol;
}

// A piece's ends, read once from its span.
struct Ends {
  double sx, sy, ex, ey;
};

// For each piece, the first one (by number) that starts, or ends (bEnds),
// at the same point: itself where none before it does.
std::vector<int> FirstAtSamePoint(const std::vector<Ends>& ends, bool bEnds) {
  const auto x = [&](size_t i) { return bEnds ? ends[i].ex : ends[i].sx; };
  const auto y = [&](size_t i) { return bEnds ? ends[i].ey : ends[i].sy; };
  const size_t count = ends.size();
  size_t size = 16;
  while (size < 2 * count) size <<= 1;
  std::vector<int> table(size, -1), first(count);
  for (size_t i = 0; i < count; ++i) {
    const double px = x(i), py = y(i);
    // −0 hashed as +0, which it equals.
    uint64_t h = std::bit_cast<uint64_t>(px + 0.0) * 0x9E3779B97F4A7C15ull;
    h ^= std::bit_cast<uint64_t>(py + 0.0) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    for (size_t slot = h & (size - 1);; slot = (slot + 1) & (size - 1)) {
      if (table[slot] < 0) {
        table[slot] = static_cast<int>(i);
        first[i] = static_cast<int>(i);
        break;
      }
      const size_t q = static_cast<size_t>(table[slot]);
      if (x(q) == px && y(q) == py) {
        first[i] = table[slot];
        break;
      }
    }
  }
  return first;
}

}  // namespace

int CloseJoins(const COffsetEngine& e, CLinkNode* first, const std::function<double(const CSpan&)>& depth) {
  // The pieces' spans lie apart in memory: their ends are read once, in
  // list order, and the searches below use the copies.
  std::vector<CLinkNode*> all;
  std::vector<Ends> ends;
  size_t listed = 0;
  for (const CLinkNode* n = first; n; n = n->pNext) ++listed;
  all.reserve(listed);
  ends.reserve(listed);
  for (CLinkNode* n = first; n; n = n->pNext) {
    if (n->pNext) {
      __builtin_prefetch(n->pNext->pSpan);
      __builtin_prefetch(n->pNext->pNext);
    }
    const CSpan& s = *n->pSpan;
    if (IsFinite(s.m_ptStart) && IsFinite(s.m_ptEnd)) {
      all.push_back(n);
      ends.push_back(Ends{s.m_ptStart.x, s.m_ptStart.y, s.m_ptEnd.x, s.m_ptEnd.y});
    }
  }
  const double reach = e.m_dPointCoincident;
  if (all.empty() || !(reach > 0.0)) return 0;

  // Where offsets cross at a very flat angle, the parts of each beyond the
  // crossings lie inside the others' clearance by less than the
  // selection's tolerance and are kept too: ways beside the offset's own
  // that leave it and come back at its joins, each the deeper inside the
  // farther it strays. Where pieces start, or end, at one point, those
  // whose middle lies deeper inside than another's go.
  const size_t total = all.size();
  std::vector<char> gone(total, 0);
  // Whether another piece starts at the piece's start.
  std::vector<char> startShared(total, 0);
  std::vector<double> deep;  // depth(piece), when asked
  const auto depthOf = [&](size_t i) {
    if (deep[i] < 0.0) deep[i] = std::max(0.0, depth(*all[i]->pSpan));
    return deep[i];
  };
  std::vector<int> sharing;
  std::vector<double> least;
  for (const bool bEnds : {false, true}) {
    const std::vector<int> firstAt = FirstAtSamePoint(ends, bEnds);
    bool bShared = false;
    for (size_t i = 0; i < total && !bShared; ++i) bShared = firstAt[i] != static_cast<int>(i);
    if (!bShared) continue;
    deep.resize(total, -1.0);
    sharing.assign(total, 0);
    least.assign(total, HUGE_VAL);
    for (size_t i = 0; i < total; ++i) ++sharing[firstAt[i]];
    for (size_t i = 0; i < total; ++i) {
      if (sharing[firstAt[i]] > 1) least[firstAt[i]] = std::min(least[firstAt[i]], depthOf(i));
    }
    for (size_t i = 0; i < total; ++i) {
      if (sharing[firstAt[i]] > 1 && depthOf(i) > least[firstAt[i]] + kSameDepth) gone[i] = 1;
      if (!bEnds) startShared[i] = sharing[firstAt[i]] > 1;
    }
  }
  std::vector<int> from;  // the kept pieces' numbers among all
  std::vector<CSpan*> dropped;
  from.reserve(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    if (gone[i]) {
      dropped.push_back(all[i]->pSpan);
    } else {
      from.push_back(static_cast<int>(i));
    }
  }
  std::vector<char>().swap(gone);
  const int count = static_cast<int>(from.size());
  const auto spanOf = [&](int piece) -> CSpan& { return *all[from[piece]]->pSpan; };
  const auto startOf = [&](int piece) { return C3dPoint(ends[from[piece]].sx, ends[from[piece]].sy, 0.0); };
  const auto endOf = [&](int piece) { return C3dPoint(ends[from[piece]].ex, ends[from[piece]].ey, 0.0); };

  // The starts (as they were before any join was mended) by the cells of
  // a grid as wide as the reach, sorted when first asked.
  struct Start {
    Cell cell;
    int piece;
  };
  std::vector<Start> starts;
  // Calls met(piece) for the pieces starting in the nine cells about p.
  const auto startsNear = [&](const C3dPoint& p, const auto& met) {
    if (starts.empty()) {
      starts.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) starts[i] = Start{CellOf(startOf(i), reach), i};
      std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.piece < b.piece);
      });
    }
    const Cell at = CellOf(p, reach);
    // The three cells of one column follow each other in the sorted starts.
    for (int64_t dx = -1; dx <= 1; ++dx) {
      const Cell low{at.x + dx, at.y - 1};
      auto it = std::lower_bound(starts.begin(), starts.end(), low,
                                 [](const Start& s, const Cell& k) { return s.cell < k; });
      for (; it != starts.end() && it->cell.x == low.x && it->cell.y <= at.y + 1; ++it) met(it->piece);
    }
  };

  // Every end's nearest start within the reach.
  struct Link {
    double gap;
    int from, to;
  };
  std::vector<Link> links;
  links.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const Ends& own = ends[from[i]];
    if (i + 1 < count) {
      // Mostly the next piece starts where this one ends, and no other
      // piece starts there: none can come nearer, nor as near with a
      // smaller number.
      const Ends& after = ends[from[i + 1]];
      if (own.ex == after.sx && own.ey == after.sy && !startShared[from[i + 1]] &&
          std::max(std::fabs(own.sx - own.ex), std::fabs(own.sy - own.ey)) > kFarApart) {
        links.push_back(Link{0.0, i, i + 1});
        continue;
      }
    }
    const C3dPoint end = endOf(i);
    // No farther than a quarter of either piece's chord, so that the ends
    // of short pieces meet their own neighbours.
    const double chord = startOf(i).Distance(end);
    int best = -1;
    double bestGap = std::min(reach, kShare * chord);
    startsNear(end, [&](int piece) {
      const C3dPoint nextStart = startOf(piece);
      const double gap = end.Distance(nextStart);
      if (gap > 0.0 && (piece == i || gap >= kShare * nextStart.Distance(endOf(piece)))) return;
      if (gap < bestGap || (gap == bestGap && best >= 0 && piece < best)) {
        bestGap = gap;
        best = piece;
      }
    });
    if (best < 0 && own.ex == own.sx && own.ey == own.sy && spanOf(i).m_ptEnd == spanOf(i).m_ptStart) {
      best = i, bestGap = 0.0;
    }
    if (best < 0) {
      // The gap may be a bit of a line cut off within the point tolerance,
      // whatever the pieces' lengths: then the end lies on the next
      // line's way back from its start, or that start on the way on from
      // the end along the piece's own line.
      bestGap = reach;
      startsNear(end, [&](int piece) {
        if (piece == i) return;
        const C3dPoint nextStart = startOf(piece);
        const double gap = end.Distance(nextStart);
        if (!(gap > 0.0) || gap >= bestGap) return;
        if ((spanOf(piece).IsLine() && OnLineBeyond(nextStart, endOf(piece), end)) ||
            (spanOf(i).IsLine() && OnLineBeyond(end, startOf(i), nextStart))) {
          bestGap = gap;
          best = piece;
        }
      });
    }
    if (best >= 0) links.push_back(Link{bestGap, i, best});
  }
  // The nearest pairs first: a start follows one end only. The joins met
  // exactly keep their order ahead of the others.
  const auto open = std::stable_partition(links.begin(), links.end(), [](const Link& l) { return l.gap == 0.0; });
  std::stable_sort(open, links.end(), [](const Link& a, const Link& b) { return a.gap < b.gap; });
  std::vector<int> next(static_cast<size_t>(count), -1), prev(static_cast<size_t>(count), -1);
  // Makes the end of one piece and the start of the other one point.
  const auto meet = [&](int from, int to) {
    CSpan& before = spanOf(from);
    CSpan& after = spanOf(to);
    const C3dPoint p = MeetingPoint(before, after);
    before.m_ptEnd = p;
    after.m_ptStart = p;
    if (after.IsLine()) after.m_ptCentre = p;
    before.CalcAngles();
    after.CalcAngles();
  };
  for (const Link& link : links) {
    if (prev[link.to] >= 0) continue;
    next[link.from] = link.to;
    prev[link.to] = link.from;
    if (link.gap != 0.0) meet(link.from, link.to);
  }

  // The pieces as the selection kept them, before any join was mended, and
  // how deep inside the clearance they lie.
  const auto asKept = [&](int piece) {
    CSpan s = spanOf(piece);
    const Ends& kept = ends[from[piece]];
    if (s.m_ptStart.x == kept.sx && s.m_ptStart.y == kept.sy && s.m_ptEnd.x == kept.ex && s.m_ptEnd.y == kept.ey) {
      return s;
    }
    s.m_ptStart.x = kept.sx;
    s.m_ptStart.y = kept.sy;
    s.m_ptEnd.x = kept.ex;
    s.m_ptEnd.y = kept.ey;
    if (s.IsLine()) s.m_ptCentre = s.m_ptStart;
    s.CalcAngles();
    return s;
  };
  const auto depthKept = [&](int piece) {
    const size_t at = static_cast<size_t>(from[piece]);
    const double known = at < deep.size() ? deep[at] : -1.0;
    return known >= 0.0 ? known : depth(asKept(piece));
  };

  // Two pieces from one point whose ends lie within the reach of each
  // other run side by side (two offsets parting at a crossing by less
  // than the tolerance, the piece between their ends too short to keep).
  // Where the one that follows a piece leads nowhere and the other starts
  // a chain of its own, the first is the same way twice over: it goes, and
  // the other follows in its place.
  std::vector<char> placed(static_cast<size_t>(count), 0);
  std::vector<CSpan*> twice;
  // Where the crossing was cut a hair apart on the two offsets, the other
  // piece starts within the length tolerance of the first, not at its
  // start, and a bit of a third offset that strays inside the clearance may
  // already lead into it. When the piece leading nowhere lies inside the
  // clearance, the one before it and the other do not, and the bit begins
  // a chain inside the clearance, the bit is cut off (a way beside, it goes
  // below) and the other follows in the first's place.
  const auto twinBeside = [&](int lone) {
    int twin = -1;
    const C3dPoint at = startOf(lone);
    startsNear(at, [&](int piece) {
      if (twin >= 0 || piece == lone || placed[piece] || !(startOf(piece).Distance(at) <= CSpan::kTol)) return;
      const int bit = prev[piece];
      if (bit >= 0 && (prev[bit] >= 0 || (endOf(bit) == startOf(piece)) || !(depthKept(bit) > kSameDepth))) return;
      if (depthKept(piece) <= kSameDepth) twin = piece;
    });
    if (twin >= 0 && (depthKept(prev[lone]) > kSameDepth || !(depthKept(lone) > kSameDepth))) twin = -1;
    return twin;
  };
  for (int i = 0; i < count; ++i) {
    if (next[i] >= 0 || prev[i] < 0) continue;
    const CSpan& lone = spanOf(i);
    int twin = -1;
    startsNear(lone.m_ptStart, [&](int piece) {
      const CSpan& other = spanOf(piece);
      if (twin >= 0 || piece == i || prev[piece] >= 0 || placed[piece]) return;
      if (other.m_ptStart.x != lone.m_ptStart.x || other.m_ptStart.y != lone.m_ptStart.y) return;
      if (other.m_ptEnd.Distance(lone.m_ptEnd) < reach) twin = piece;
    });
    const bool bApart = twin < 0;
    if (bApart) twin = twinBeside(i);
    if (twin < 0) continue;
    if (prev[twin] >= 0) {
      next[prev[twin]] = -1;
      spanOf(prev[twin]) = asKept(prev[twin]);
    }
    next[prev[i]] = twin;
    prev[twin] = prev[i];
    if (bApart) {
      spanOf(twin).m_ptStart.x = ends[from[twin]].sx;
      spanOf(twin).m_ptStart.y = ends[from[twin]].sy;
      meet(prev[i], twin);
    }
    prev[i] = -1;
    placed[i] = 1;
    twice.push_back(&spanOf(i));
  }

  // A chain that stays open with every piece inside the clearance is a way
  // beside the offset's own that meets it nowhere exactly: the part of an
  // offset past a flat crossing with its neighbour's, cut off where a third
  // offset crosses it within the point tolerance of the pass's corner (the
  // bit of the third up to the corner too short to keep), and ending where
  // its way on lies deeper inside than the selection's margin. The depths
  // are those of the pieces as the selection kept them, before any join
  // was mended.
  std::vector<CSpan*> beside;
  for (int i = 0; i < count; ++i) {
    if (prev[i] >= 0 || placed[i]) continue;
    bool bInside = true;
    for (int k = i; k >= 0 && bInside; k = next[k]) {
      bInside = depthKept(k) > kSameDepth;
    }
    if (!bInside) continue;
    for (int k = i; k >= 0; k = next[k]) {
      placed[k] = 1;
      beside.push_back(&spanOf(k));
    }
  }

  // The pieces in chain order: chains from their first pieces, then the
  // closed ones from their first piece in list order; those that go last.
  std::vector<CSpan*> order;
  order.reserve(static_cast<size_t>(count));
  const auto follow = [&](int i) {
    for (; i >= 0 && !placed[i]; i = next[i]) {
      placed[i] = 1;
      order.push_back(&spanOf(i));
    }
  };
  for (int i = 0; i < count; ++i) {
    if (prev[i] < 0) follow(i);
  }
  for (int i = 0; i < count; ++i) follow(i);
  const size_t kept = order.size();
  order.insert(order.end(), twice.begin(), twice.end());
  order.insert(order.end(), beside.begin(), beside.end());
  order.insert(order.end(), dropped.begin(), dropped.end());
  for (size_t i = 0; i < all.size(); ++i) all[i]->pSpan = order[i];
  for (size_t i = kept; i < all.size(); ++i) CLinkList::DeleteNode(all[i]);
  return static_cast<int>(all.size() - kept);
}

}  // namespace offsetsel
