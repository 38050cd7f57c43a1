// Sorting by 64-bit keys, items of equal keys kept in the order they came:
// a radix sort for many items, a merge sort for few. And addresses handed
// back highest first, sorted in the room they take.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace keysort {

// Below this many items the radix sort's counts (six passes of 2 048
// digits, cleared and summed whether used or not) cost more than a merge
// sort of the items themselves.
inline constexpr size_t kRadixFrom = 4096;
// The radix sort's digits and passes, and the counts it takes.
inline constexpr int kDigitBits = 11;
inline constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;
inline constexpr size_t kCounts = static_cast<size_t>(kPasses) << kDigitBits;

// The bits of v turned so that, compared as unsigned numbers, they sort as
// the numbers do (−0 just before 0).
inline uint64_t OrderedBits(double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// The radix passes: sorts the n items at items by key(item), a uint64_t
// of at most kDigits · 11 bits, equal keys in the order they came, 11 bits
// a pass, passing over the digits that every key shares. scratch holds n
// more items and counts kDigits << 11 counts of 0; returns where the
// sorted items lie (items or scratch).
template <int kDigits, class T, class Key>
T* SortByDigits(T* items, T* scratch, size_t n, int* counts, Key keyOf) {
  constexpr int kBits = kDigitBits;
  constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;
  // Widened before any shift: a narrower key shifted by its width or
  // more is undefined, and gives wrong digits.
  const auto key = [&](const T& item) { return static_cast<uint64_t>(keyOf(item)); };
  for (size_t i = 0; i < n; ++i) {
    const uint64_t bits = key(items[i]);
#pragma GCC unroll 8
    for (int pass = 0; pass < kDigits; ++pass) {
      ++counts[(static_cast<size_t>(pass) << kBits) + ((bits >> (pass * kBits)) & kMask)];
    }
  }
  for (int pass = 0; pass < kDigits && n > 0; ++pass) {
    int* count = counts + (static_cast<size_t>(pass) << kBits);
    // A digit that all keys share leaves the order as it is.
    if (static_cast<size_t>(count[(key(items[0]) >> (pass * kBits)) & kMask]) == n) continue;
    int at = 0;
    for (size_t digit = 0; digit <= kMask; ++digit) {
      const int c = count[digit];
      count[digit] = at;
      at += c;
    }
    for (size_t i = 0; i < n; ++i) scratch[count[(key(items[i]) >> (pass * kBits)) & kMask]++] = items[i];
    std::swap(items, scratch);
  }
  return items;
}

// Runs shorter than this are lengthened by insertion before the merges.
inline constexpr size_t kShortestRun = 16;

// Sorts few items by key(item), equal keys in the order they came, by
// merging the runs they come in (scratch and starts are working room). A
// run whose keys fall throughout, no two equal, is turned round; a run
// shorter than kShortestRun takes the items after it by insertion, each
// put after the keys not above its own. The runs are merged in pairs,
// each merge taking from the earlier run where keys are equal.
template <class T, class Key>
void SortFewByKey(std::vector<T>& items, std::vector<T>& scratch, std::vector<int>& starts, Key key) {
  const size_t n = items.size();
  if (n < 2) return;
  starts.clear();
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    if (j < n && key(items[j]) < key(items[j - 1])) {
      while (j < n && key(items[j]) < key(items[j - 1])) ++j;
      std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(j));
    } else {
      while (j < n && !(key(items[j]) < key(items[j - 1]))) ++j;
    }
    for (const size_t end = std::min(n, i + kShortestRun); j < end; ++j) {
      T item = items[j];
      size_t k = j;
      for (; k > i && key(item) < key(items[k - 1]); --k) items[k] = items[k - 1];
      items[k] = item;
    }
    starts.push_back(static_cast<int>(i));
    i = j;
  }
  if (starts.size() == 1) return;
  starts.push_back(static_cast<int>(n));
  scratch.resize(n);
  const auto before = [&](const T& a, const T& b) { return key(a) < key(b); };
  T* from = items.data();
  T* to = scratch.data();
  while (starts.size() > 2) {
    size_t kept = 0;
    for (size_t r = 0; r + 1 < starts.size(); r += 2) {
      const size_t a = static_cast<size_t>(starts[r]);
      const size_t b = static_cast<size_t>(starts[r + 1]);
      const size_t c = r + 2 < starts.size() ? static_cast<size_t>(starts[r + 2]) : b;
      std::merge(from + a, from + b, from + b, from + c, to + a, before);
      starts[kept++] = static_cast<int>(a);
    }
    starts[kept++] = static_cast<int>(n);
    starts.resize(kept);
    std::swap(from, to);
  }
  if (from != items.data()) items.swap(scratch);
}

// Sorts items by key(item), a uint64_t, equal keys in the order they came
// (SortByDigits over all 64 bits; few items by SortFewByKey). scratch and
// counts are working room, kept by a caller that sorts again.
template <class T, class Key>
void SortByKey(std::vector<T>& items, std::vector<T>& scratch, std::vector<int>& counts, Key key) {
  const size_t n = items.size();
  if (n < kRadixFrom) {
    SortFewByKey(items, scratch, counts, key);
    return;
  }
  scratch.resize(n);
  counts.assign(kCounts, 0);
  if (SortByDigits<kPasses>(items.data(), scratch.data(), n, counts.data(), key) != items.data()) items.swap(scratch);
}

// Addresses gathered (up to the count reserved) and handed back highest
// first. Each is kept as two 32-bit words; once all are in, those of one
// 4 GB window of memory (one high word) are put together, and each
// window's low words sorted by radix in the room its addresses took: no
// room beyond that but 24 kB of stack for the counts.
class CAddressOrder {
 public:
  // Room for count addresses; false when it cannot be had.
  bool Reserve(size_t count) {
    m_words.reset();
    m_count = m_room = 0;
    try {
      m_words.reset(new uint32_t[2 * count]);
    } catch (const std::bad_alloc&) {
      return false;
    }
    m_room = count;
    return true;
  }
  // False when the room reserved is full.
  bool Add(const void* p) {
    if (m_count == m_room) return false;
    const auto bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    m_words[2 * m_count] = static_cast<uint32_t>(bits);
    m_words[2 * m_count + 1] = static_cast<uint32_t>(bits >> 32);
    ++m_count;
    return true;
  }
  size_t Count() const { return m_count; }

  // visit(p) for every address added, highest first; the addresses are
  // then spent (Reserve again to gather more).
  template <class Visit>
  void VisitHighestFirst(Visit visit) {
    const size_t n = m_count;
    m_count = 0;
    uint32_t* const w = m_words.get();
    // The windows, their counts and where their addresses go.
    std::array<uint32_t, kWindows> highs{};
    std::array<size_t, kWindows> counts{};
    size_t windows = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t high = w[2 * i + 1];
      size_t k = 0;
      while (k < windows && highs[k] != high) ++k;
      if (k == windows) {
        if (windows == kWindows) return VisitSpread(n, visit);
        highs[windows++] = high;
      }
      ++counts[k];
    }
    // Windows in address order, each address moved into its window's part.
    for (size_t k = 1; k < windows; ++k) {
      for (size_t j = k; j > 0 && highs[j - 1] > highs[j]; --j) {
        std::swap(highs[j - 1], highs[j]);
        std::swap(counts[j - 1], counts[j]);
      }
    }
    std::array<size_t, kWindows> next{};
    std::array<size_t, kWindows> end{};
    size_t at = 0;
    for (size_t k = 0; k < windows; ++k) {
      next[k] = at;
      at += counts[k];
      end[k] = at;
    }
    if (windows > 1) {
      const auto windowOf = [&](uint32_t high) {
        size_t k = 0;
        while (highs[k] != high) ++k;
        return k;
      };
      for (size_t k = 0; k < windows; ++k) {
        while (next[k] < end[k]) {
          uint32_t low = w[2 * next[k]], high = w[2 * next[k] + 1];
          for (size_t to = windowOf(high); to != k; to = windowOf(high)) {
            std::swap(low, w[2 * next[to]]);
            std::swap(high, w[2 * next[to] + 1]);
            ++next[to];
          }
          w[2 * next[k]] = low;
          w[2 * next[k] + 1] = high;
          ++next[k];
        }
      }
    }
    for (size_t k = windows; k-- > 0;) {
      const size_t m = counts[k];
      // The low words to the front of the window's room, the rest of it
      // the sort's scratch.
      uint32_t* keys = w + 2 * (end[k] - m);
      uint32_t* const scratch = keys + m;
      uint32_t lowest = keys[0], bits = 0;
      for (size_t j = 0; j < m; ++j) {
        const uint32_t low = keys[2 * j];
        keys[j] = low;
        lowest = std::min(lowest, low);
        bits |= low;
      }
      keys = SortLowWords(keys, scratch, m, lowest, std::countr_zero(bits | (uint32_t{1} << 31)));
      const uint64_t high = static_cast<uint64_t>(highs[k]) << 32;
      for (size_t j = m; j-- > 0;) visit(reinterpret_cast<void*>(static_cast<std::uintptr_t>(high | keys[j])));
    }
  }

 private:
  // Beyond this many windows the addresses are sorted whole.
  static constexpr size_t kWindows = 8;
  static constexpr int kLowPasses = (32 + kDigitBits - 1) / kDigitBits;

  // Sorts the m words, none below lowest, by their distance from lowest
  // (of which the bits below `from` are 0 in all); returns where the
  // sorted words lie (keys or scratch).
  static uint32_t* SortLowWords(uint32_t* keys, uint32_t* scratch, size_t m, uint32_t lowest, int from) {
    std::array<int, static_cast<size_t>(kLowPasses) << kDigitBits> counts{};
    return SortByDigits<kLowPasses>(keys, scratch, m, counts.data(),
                                    [=](uint32_t key) { return static_cast<uint64_t>((key - lowest) >> from); });
  }

  // Addresses over more windows than kWindows: sorted whole where the room
  // can be had, else handed back as they came.
  template <class Visit>
  void VisitSpread(size_t n, Visit& visit) {
    const auto address = [&](size_t i) {
      return (static_cast<uint64_t>(m_words[2 * i + 1]) << 32) | m_words[2 * i];
    };
    std::vector<uint64_t> all;
    try {
      all.resize(n);
    } catch (const std::bad_alloc&) {
      for (size_t i = 0; i < n; ++i) visit(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address(i))));
      return;
    }
    for (size_t i = 0; i < n; ++i) all[i] = address(i);
    std::sort(all.begin(), all.end(), std::greater<>());
    for (const uint64_t a : all) visit(reinterpret_cast<void*>(static_cast<std::uintptr_t>(a)));
  }

  std::unique_ptr<uint32_t[]> m_words;
  size_t m_count = 0;
  size_t m_room = 0;
};

}  // namespace keysort
