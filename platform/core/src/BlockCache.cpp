#include "core/BlockCache.h"

#include <mutex>

namespace {

std::mutex g_countsMutex;
BlockCacheCount* g_counts = nullptr;

}  // namespace

void AddBlockCacheCount(BlockCacheCount& count) noexcept {
  const std::lock_guard<std::mutex> lock(g_countsMutex);
  count.next = g_counts;
  g_counts = &count;
}

std::size_t BlockCacheFreeBytes() {
  // Entries are only ever added at the front, so the list from the head
  // read under the lock stays whole while it is walked.
  BlockCacheCount* first;
  {
    const std::lock_guard<std::mutex> lock(g_countsMutex);
    first = g_counts;
  }
  std::size_t bytes = 0;
  for (const BlockCacheCount* c = first; c; c = c->next) bytes += c->freeBytes();
  return bytes;
}
