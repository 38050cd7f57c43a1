// A benchmark case's own peak memory, two ways:
// - resident: the kernel's high-water mark of the process's resident memory
//   is reset when the case starts and read when it ends. Memory an earlier
//   case of the same process freed is reused without raising the mark, so
//   the figure understates by an unknown amount unless the case runs alone
//   in its process;
// - heap, counted: the benchmark's operator new and delete (HeapMeter.cpp)
//   keep the bytes alive while one untimed call runs, and the figure is
//   their peak above what was alive when it began: exact for code that
//   allocates through operator new (ours and the public C++ libraries), not
//   counting what a library takes from malloc itself. Blocks sitting free
//   in our block caches are reused without operator new, so our calls are
//   charged those bytes too (HeapMegabytesWithCaches): an upper bound.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/BlockCache.h"

namespace benchmemory {

// A field of /proc/self/status in MB; 0 when it cannot be read.
inline double StatusMegabytes(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double kb = 0.0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, field, n) == 0) kb = std::atof(line + n);
  }
  std::fclose(f);
  return kb / 1024.0;
}

// Starts a case's own peak; returns the resident memory it starts from.
inline double ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return StatusMegabytes("VmRSS:");
}

// The peak since the last ResetPeak (since the process began where the
// reset is not available), in MB.
inline double PeakMegabytes() {
  const double hwm = StatusMegabytes("VmHWM:");
  if (hwm > 0.0) return hwm;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Starts counting the heap from zero; the count is the benchmark's only
// one, so meters do not nest.
void ArmHeapMeter();
// Stops counting; returns the peak of the bytes alive since ArmHeapMeter
// above those alive then.
long long DisarmHeapMeter();

constexpr double kMegabyte = 1024.0 * 1024.0;

// The heap memory call needs at its peak, in MB.
template <class Call>
double HeapMegabytes(Call&& call) {
  ArmHeapMeter();
  call();
  return static_cast<double>(DisarmHeapMeter()) / kMegabyte;
}

// The same for our code, charged with the bytes free in the block caches
// when the call begins (given in cached too), which it may take without
// the allocator.
template <class Call>
double HeapMegabytesWithCaches(Call&& call, double* cached = nullptr) {
  const double cachedMb = static_cast<double>(BlockCacheFreeBytes()) / kMegabyte;
  if (cached) *cached = cachedMb;
  return HeapMegabytes(call) + cachedMb;
}

// The heap memory call needs at its peak, the call made on a thread of its
// own: the blocks sitting free in the calling thread's caches are not that
// thread's to take, so every block the call uses is counted, in the chunks
// its caches cut (up to one chunk of each block size, 0.7 MB for spans,
// above what it holds at its peak). Blocks that other threads left in the
// shared stacks are taken first and not counted.
template <class Call>
double FreshThreadHeapMegabytes(Call&& call) {
  double megabytes = 0.0;
  std::thread worker([&] { megabytes = HeapMegabytes(call); });
  worker.join();
  return megabytes;
}

}  // namespace benchmemory
