// The benchmark's own operator new and delete: every form of them (plain,
// array, sized, nothrow, aligned) takes malloc's memory (aligned_alloc's
// for the aligned forms), and while the heap meter is armed it keeps the
// bytes alive (malloc_usable_size of each block) and their peak. Disarmed,
// a call pays one relaxed load and a branch. The public libraries the
// benchmarks compare with (GEOS, Clipper, Boost.Geometry) are C++ and
// allocate through these too; what a library takes by calling malloc
// itself is not counted.
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "BenchMemory.h"

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Count(void* p) {
  const auto bytes = static_cast<long long>(malloc_usable_size(p));
  const long long live = g_live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void Uncount(void* p) {
  g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

// malloc (aligned_alloc for align above the default), with the new handler
// asked until it gives up as ::operator new does; null on failure when
// nothrow.
void* Allocate(std::size_t size, std::size_t align, bool nothrow) {
  if (size == 0) size = 1;
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    // aligned_alloc takes whole multiples of the alignment; a size that
    // would wrap round when rounded up cannot be had.
    if (size > SIZE_MAX - align) {
      if (nothrow) return nullptr;
      throw std::bad_alloc();
    }
    size = (size + align - 1) / align * align;
  }
  for (;;) {
    void* p = align > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? std::aligned_alloc(align, size) : std::malloc(size);
    if (p) {
      if (g_armed.load(std::memory_order_relaxed)) Count(p);
      return p;
    }
    const std::new_handler handler = std::get_new_handler();
    if (!handler) {
      if (nothrow) return nullptr;
      throw std::bad_alloc();
    }
    if (nothrow) {
      try {
        handler();
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    } else {
      handler();
    }
  }
}

void Release(void* p) noexcept {
  if (!p) return;
  if (g_armed.load(std::memory_order_relaxed)) Uncount(p);
  std::free(p);
}

constexpr std::size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

}  // namespace

namespace benchmemory {

void ArmHeapMeter() {
  g_live.store(0, std::memory_order_relaxed);
  g_peak.store(0, std::memory_order_relaxed);
  g_armed.store(true, std::memory_order_seq_cst);
}

long long DisarmHeapMeter() {
  g_armed.store(false, std::memory_order_seq_cst);
  return g_peak.load(std::memory_order_relaxed);
}

}  // namespace benchmemory

void* operator new(std::size_t size) { return Allocate(size, kPlain, false); }
void* operator new[](std::size_t size) { return Allocate(size, kPlain, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain, true); }
void* operator new(std::size_t size, std::align_val_t align) {
  return Allocate(size, static_cast<std::size_t>(align), false);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return Allocate(size, static_cast<std::size_t>(align), false);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align), true);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align), true);
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
