// A standard allocator over the sized block caches: the small arrays that
// many objects of a drawing hold (a polyline's span pointers) take a block
// of their rounded size instead of allocator memory with its header.
#pragma once

#include <cstddef>
#include <new>

#include "core/BlockCache.h"

template <class T>
class CBlockAllocator {
 public:
  using value_type = T;

  CBlockAllocator() = default;
  template <class U>
  CBlockAllocator(const CBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(CSizedBlockCache::New(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { CSizedBlockCache::Delete(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const CBlockAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static_assert(alignof(T) <= CSizedBlockCache::kGrain, "blocks are aligned to the cache's grain");
};
