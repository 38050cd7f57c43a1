// Addresses handed back highest first, whatever windows of memory they lie
// in: the order is the one a sort of all of them gives, and the room
// reserved is all that is gathered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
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

}  // namespace
