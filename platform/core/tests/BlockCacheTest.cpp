// The sized block caches: a freed block comes back for an object of the
// same rounded size, never for another size, and objects too large for a
// cache take plain memory that is handed back to the allocator. The count
// of free bytes sees a thread's own stack and uncut chunk, and what ended
// threads left. A block given back last is handed out after the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "core/BlockCache.h"

namespace {

TEST(SizedBlockCache, FreedBlockReturnsForItsRoundedSizeOnly) {
  void* a = CSizedBlockCache::New(84);  // rounded up to 88
  std::memset(a, 0x5A, 84);
  CSizedBlockCache::Delete(a, 84);
  void* other = CSizedBlockCache::New(96);
  EXPECT_NE(other, a);
  void* again = CSizedBlockCache::New(88);
  EXPECT_EQ(again, a);
  CSizedBlockCache::Delete(again, 88);
  CSizedBlockCache::Delete(other, 96);
}

TEST(SizedBlockCache, RoundedSizes) {
  EXPECT_EQ(CSizedBlockCache::Rounded(1), 8u);
  EXPECT_EQ(CSizedBlockCache::Rounded(160), 160u);
  EXPECT_EQ(CSizedBlockCache::Rounded(161), 168u);
  EXPECT_EQ(CSizedBlockCache::Rounded(CSizedBlockCache::kLargest), CSizedBlockCache::kLargest);
  EXPECT_EQ(CSizedBlockCache::Rounded(CSizedBlockCache::kLargest + 1), CSizedBlockCache::kLargest + 1);
}

// Blocks freed by a thread that then ends stay usable: the next thread
// draws on them and can write all of each.
TEST(SizedBlockCache, BlocksOutliveTheThreadThatFreedThem) {
  constexpr int kBlocks = 1000;
  std::thread([] {
    void* blocks[kBlocks];
    for (void*& b : blocks) b = CSizedBlockCache::New(240);
    for (void* b : blocks) CSizedBlockCache::Delete(b, 240);
  }).join();
  std::thread([] {
    void* blocks[kBlocks];
    for (void*& b : blocks) {
      b = CSizedBlockCache::New(240);
      std::memset(b, 0x33, 240);
    }
    for (void* b : blocks) CSizedBlockCache::Delete(b, 240);
  }).join();
  void* large = CSizedBlockCache::New(CSizedBlockCache::kLargest + 8);
  std::memset(large, 0, CSizedBlockCache::kLargest + 8);
  CSizedBlockCache::Delete(large, CSizedBlockCache::kLargest + 8);
}

// A block given back last comes out again after every block that was free
// before it, even one freed later.
TEST(SizedBlockCache, BlockGivenLastComesOutLast) {
  std::thread([] {
    constexpr std::size_t kSize = 2056;
    void* blocks[4];
    for (void*& b : blocks) b = CBlockCache<kSize>::Take();
    // The rest of the chunk is not in the stack yet: these are all it holds.
    CBlockCache<kSize>::Give(blocks[0]);
    CBlockCache<kSize>::GiveLast(blocks[1]);
    CBlockCache<kSize>::Give(blocks[2]);
    CBlockCache<kSize>::GiveLast(blocks[3]);
    EXPECT_EQ(CBlockCache<kSize>::Take(), blocks[2]);
    EXPECT_EQ(CBlockCache<kSize>::Take(), blocks[0]);
    EXPECT_EQ(CBlockCache<kSize>::Take(), blocks[1]);
    EXPECT_EQ(CBlockCache<kSize>::Take(), blocks[3]);
    for (void* b : blocks) CBlockCache<kSize>::Give(b);
  }).join();
}

// Sizes no other test here uses, so that the counts move by these blocks
// alone.
TEST(BlockCacheFreeBytes, CountsTheThreadsStackAndUncutChunk) {
  constexpr std::size_t kSize = 1032;
  const std::size_t before = BlockCacheFreeBytes();
  void* a = CBlockCache<kSize>::Take();  // cuts a chunk of 64 blocks
  EXPECT_EQ(BlockCacheFreeBytes() - before, 63 * kSize);
  void* b = CBlockCache<kSize>::Take();
  EXPECT_EQ(BlockCacheFreeBytes() - before, 62 * kSize);
  CBlockCache<kSize>::Give(a);
  CBlockCache<kSize>::Give(b);
  EXPECT_EQ(BlockCacheFreeBytes() - before, 64 * kSize);
  // Plain memory of objects too large for a cache is not kept.
  void* large = CSizedBlockCache::New(CSizedBlockCache::kLargest + 8);
  CSizedBlockCache::Delete(large, CSizedBlockCache::kLargest + 8);
  EXPECT_EQ(BlockCacheFreeBytes() - before, 64 * kSize);
}

TEST(BlockCacheFreeBytes, CountsWhatAnEndedThreadLeft) {
  constexpr std::size_t kSize = 504;
  const std::size_t before = BlockCacheFreeBytes();
  std::thread([] {
    void* blocks[100];
    for (void*& b : blocks) b = CSizedBlockCache::New(kSize);  // two chunks of 64
    for (void* b : blocks) CSizedBlockCache::Delete(b, kSize);
  }).join();
  EXPECT_EQ(BlockCacheFreeBytes() - before, 128 * kSize);
  // This thread draws the shared stack into its own: still counted once.
  void* again = CSizedBlockCache::New(kSize);
  EXPECT_EQ(BlockCacheFreeBytes() - before, 127 * kSize);
  CSizedBlockCache::Delete(again, kSize);
  EXPECT_EQ(BlockCacheFreeBytes() - before, 128 * kSize);
}

// The chunks a thread cuts hold little more than the most blocks it had
// at one time, at every count: doubling chunks would hold up to twice
// as many (16 320 blocks for 8 200).
TEST(BlockCacheFreeBytes, ChunksHoldLittleMoreThanTheBlocksTaken) {
  constexpr std::size_t kSize = 488;
  // A thread of its own takes so many blocks and gives them back; each
  // takes the blocks that the ones before it left first.
  const auto takeOnThread = [](std::size_t taken) {
    std::thread([taken] {
      std::vector<void*> blocks(taken);
      for (void*& b : blocks) b = CSizedBlockCache::New(kSize);
      for (void* b : blocks) CSizedBlockCache::Delete(b, kSize);
    }).join();
  };
  const std::size_t before = BlockCacheFreeBytes();
  for (const std::size_t taken : {100u, 1000u, 8200u, 50000u}) {
    takeOnThread(taken);
    // What the ended threads left: every block of the chunks they cut.
    const std::size_t cut = (BlockCacheFreeBytes() - before) / kSize;
    EXPECT_GE(cut, taken);
    EXPECT_LE(cut, taken + std::max<std::size_t>(64, taken / 8)) << taken;
    // Taken again by the next threads, not cut anew.
    takeOnThread(taken);
    EXPECT_EQ((BlockCacheFreeBytes() - before) / kSize, cut) << taken;
  }
}

}  // namespace
