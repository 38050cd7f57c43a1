// A benchmark case's own peak memory: the kernel's high-water mark of the
// process's resident memory is reset when the case starts and read when it
// ends. Memory an earlier case of the same process freed is reused without
// raising the mark: run a case alone in its process to read it for that
// case alone.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace benchmemory
