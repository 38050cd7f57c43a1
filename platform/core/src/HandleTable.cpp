#include "core/HandleTable.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
  void* data;
  size_t size;
  uint32_t kind;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<LONG, Block> blocks;
  LONG next = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

// Enough for every record that can be in flight at once; a full table means
// handles are being leaked.
constexpr size_t kMaxHandles = 1 << 20;

}  // namespace

LONG CHandleTable::Add(void* data, size_t size, uint32_t kind) {
  if (!data) return 0;
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (t.blocks.size() >= kMaxHandles) return 0;
  // Numbers are not reused until the counter wraps, so a stale handle does
  // not find a newer block.
  while (t.blocks.contains(t.next)) t.next = t.next == std::numeric_limits<LONG>::max() ? 1 : t.next + 1;
  const LONG handle = t.next;
  t.next = handle == std::numeric_limits<LONG>::max() ? 1 : handle + 1;
  t.blocks.emplace(handle, Block{data, size, kind});
  return handle;
}

bool CHandleTable::Remove(LONG handle) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.blocks.erase(handle) > 0;
}

void* CHandleTable::Resolve(LONG handle, uint32_t kind, size_t minSize, size_t* size) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  const auto it = t.blocks.find(handle);
  if (it == t.blocks.end() || it->second.kind != kind || it->second.size < minSize) return nullptr;
  if (size) *size = it->second.size;
  return it->second.data;
}

size_t CHandleTable::Count() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.blocks.size();
}
