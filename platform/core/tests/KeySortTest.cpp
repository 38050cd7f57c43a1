// Items sorted by key, equal keys in the order they came, whatever the
// key's width. Addresses handed back highest first, whatever windows of
// memory they lie in: the order is the one a sort of all of them gives,
// and the room reserved is all that is gathered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/KeySort.h"

namespace {

// Stand-ins for blocks: never read, only ordered.
const void* At(uint64_t address) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)); }

std::vector<uint64_t> HandedBack(const std::vector<uint64_t>& addresses) {
  keysort::CAddressOrder order;
  EXPECT_TRUE(order.Reserve(addresses.size()));
  for (const uint64_t a : addresses) EXPECT_TRUE(order.Add(At(a)));
  EXPECT_EQ(order.Count(), addresses.size());
  std::vector<uint64_t> back;
  order.VisitHighestFirst([&](void* p) { back.push_back(reinterpret_cast<std::uintptr_t>(p)); });
  EXPECT_EQ(order.Count(), 0u);
  return back;
}

// count blocks of size bytes from each base, shuffled together.
std::vector<uint64_t> Blocks(const std::vector<uint64_t>& bases, int count, uint64_t size) {
  std::vector<uint64_t> all;
  for (const uint64_t base : bases) {
    for (int i = 0; i < count; ++i) all.push_back(base + static_cast<uint64_t>(i) * size);
  }
  std::shuffle(all.begin(), all.end(), std::mt19937_64(7));
  return all;
}

TEST(AddressOrder, HandsBackEveryAddressHighestFirst) {
  const uint64_t k4G = uint64_t{1} << 32;
  std::vector<uint64_t> spread;
  for (uint64_t w = 0; w < 12; ++w) spread.push_back(0x550000000000ULL + w * 5 * k4G);
  const struct Case {
    std::string name;
    std::vector<uint64_t> addresses;
  } cases[] = {
      {"one block", {0x7f0000001000ULL}},
      {"two blocks", {0x1000, 0x7f0000001000ULL}},
      {"spans in one window", Blocks({0x55af74e3d440ULL}, 20000, 168)},
      {"nodes of chunks far apart in a window", Blocks({0x55af00000010ULL, 0x55afffff0000ULL}, 5000, 32)},
      {"heap and mapped chunks", Blocks({0x55af74e3d440ULL, 0x7f3766c01000ULL, 0x7f3766e00008ULL}, 7000, 168)},
      {"across a window's end", Blocks({0x1fffff000ULL}, 9000, 168)},
      {"odd strides", Blocks({0x12345ULL, 0x7f0000000003ULL}, 3000, 13)},
      {"more windows than are kept apart", Blocks(spread, 900, 168)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> expected = c.addresses;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    EXPECT_EQ(HandedBack(c.addresses), expected);
  }
}

TEST(AddressOrder, GathersNoMoreThanTheRoomReserved) {
  keysort::CAddressOrder order;
  ASSERT_TRUE(order.Reserve(2));
  EXPECT_TRUE(order.Add(At(0x30)));
  EXPECT_TRUE(order.Add(At(0x10)));
  EXPECT_FALSE(order.Add(At(0x20)));
  std::vector<uintptr_t> back;
  order.VisitHighestFirst([&](void* p) { back.push_back(reinterpret_cast<std::uintptr_t>(p)); });
  EXPECT_EQ(back, (std::vector<uintptr_t>{0x30, 0x10}));
  ASSERT_TRUE(order.Reserve(0));
  EXPECT_FALSE(order.Add(At(0x10)));
  order.VisitHighestFirst([&](void*) { ADD_FAILURE(); });
}

// Keys of 32 bits (span numbers: the contour's number above, the span's
// below, rising in stretches of 65 536) and of 64: sorted as a stable
// sort by the key sorts them, below and above the count where the radix
// sort takes over.
TEST(SortByKey, SortsKeysOfAnyWidthKeepingTheOrderOfEqualOnes) {
  using Item = std::pair<uint32_t, int>;
  const auto numbers = [](int count, int contours) {
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
      const uint32_t contour = static_cast<uint32_t>(1 + i * contours / count);
      items.emplace_back(contour << 16 | static_cast<uint16_t>(i), i);
    }
    return items;
  };
  std::vector<Item> random;
  std::mt19937_64 gen(11);
  for (int i = 0; i < 50000; ++i) random.emplace_back(static_cast<uint32_t>(gen() % 1000) << 21, i);
  // Fewer than the radix sort takes: the runs they come in merged.
  const auto waves = [](int count, int period, int levels) {
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
      const int phase = i % (2 * period);
      const int level = (phase < period ? phase : 2 * period - phase) * levels / period;
      items.emplace_back(static_cast<uint32_t>(level + i / (2 * period)), i);
    }
    return items;
  };
  std::vector<Item> few;
  for (int i = 0; i < 3000; ++i) few.emplace_back(static_cast<uint32_t>(gen() % 50), i);
  std::vector<Item> falling;
  for (int i = 0; i < 1000; ++i) falling.emplace_back(static_cast<uint32_t>(5000 - 3 * i - i % 3), i);
  const struct Case {
    std::string name;
    std::vector<Item> items;
  } cases[] = {
      {"none", {}},
      {"one", numbers(1, 1)},
      {"a few", numbers(300, 1)},
      {"in order", numbers(2000, 2)},
      {"falling, none equal", falling},
      {"rising and falling runs, long and short, equal keys at their turns", waves(4000, 700, 700)},
      {"runs of a few", waves(3001, 5, 3)},
      {"many equal", few},
      {"stretches of one contour", numbers(200000, 1)},
      {"stretches of three contours", numbers(300000, 3)},
      {"high bits only, many equal", random},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Item> expected = c.items;
    std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
    std::vector<Item> narrow = c.items, scratch;
    std::vector<int> counts;
    keysort::SortByKey(narrow, scratch, counts, [](const Item& item) { return item.first; });
    EXPECT_EQ(narrow, expected);
    std::vector<Item> wide = c.items;
    keysort::SortByKey(wide, scratch, counts, [](const Item& item) { return uint64_t{item.first} << 31 | 5; });
    EXPECT_EQ(wide, expected);
  }
}

}  // namespace
