// SPDX-License-Identifier: MIT
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// Milliseconds since the kernel started this process, so exec and dynamic
// loading count too. The start is kept in clock ticks (10 ms on most
// kernels); -1 when /proc cannot tell.
inline double ProcessAgeMs() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char line[1024];
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  // The name in parentheses may hold spaces; fields count from its end.
  const char* p = read ? std::strrchr(line, ')') : nullptr;
  unsigned long long ticks = 0;
  if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                        &ticks) != 1)
    return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(ticks) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}
