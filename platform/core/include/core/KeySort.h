// Sorting by 64-bit keys, items of equal keys kept in the order they came:
// a radix sort for many items, a merge sort for few.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// Sorts items by key(item), a uint64_t, equal keys in the order they came:
// 11 bits a pass, passing over the digits that every key shares. scratch
// and counts are working room, kept by a caller that sorts again.
template <class T, class Key>
void SortByKey(std::vector<T>& items, std::vector<T>& scratch, std::vector<int>& counts, Key key) {
  const size_t n = items.size();
  if (n < kRadixFrom) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    return;
  }
  scratch.resize(n);
  constexpr int kBits = kDigitBits;
  constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;
  counts.assign(kCounts, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t bits = key(items[i]);
#pragma GCC unroll 8
    for (int pass = 0; pass < kPasses; ++pass) {
      ++counts[(static_cast<size_t>(pass) << kBits) + ((bits >> (pass * kBits)) & kMask)];
    }
  }
  for (int pass = 0; pass < kPasses; ++pass) {
    int* count = counts.data() + (static_cast<size_t>(pass) << kBits);
    // A digit that all keys share leaves the order as it is.
    if (static_cast<size_t>(count[(key(items[0]) >> (pass * kBits)) & kMask]) == n) continue;
    int at = 0;
    for (size_t digit = 0; digit <= kMask; ++digit) {
      const int c = count[digit];
      count[digit] = at;
      at += c;
    }
    for (size_t i = 0; i < n; ++i) scratch[count[(key(items[i]) >> (pass * kBits)) & kMask]++] = items[i];
    items.swap(scratch);
  }
}

}  // namespace keysort
