// SPDX-License-Identifier: MIT
#pragma once

#include <sys/times.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

// What an open, untouched window costs: the CPU of this process (every
// thread, user and system, in the kernel's clock ticks) over a stretch of
// frames that starts after a warm-up, so start-up is left out. Call Frame()
// once a frame; it answers false when the stretch is over.
class IdleWindow {
 public:
  IdleWindow(double warmupSeconds, double seconds) : warmup_(warmupSeconds), seconds_(seconds), start_(Now()) {}

  bool Frame() {
    const double t = Now() - start_;
    if (!measuring_) {
      if (t < warmup_) return true;
      measuring_ = true;
      from_ = t;
      ticks_ = Ticks();
      return true;
    }
    ++frames_;
    if (t - from_ < seconds_) return true;
    elapsed_ = t - from_;
    ticks_ = Ticks() - ticks_;
    return false;
  }

  // One line, read by the benchmark script.
  void Report(const char* what) const {
    std::printf("idle %s cpu-ticks %lld seconds %.2f frames %lld tick-hz %ld\n", what, ticks_, elapsed_, frames_,
                sysconf(_SC_CLK_TCK));
    std::fflush(stdout);
  }

 private:
  static double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  }
  static long long Ticks() {
    tms t{};
    times(&t);
    return static_cast<long long>(t.tms_utime + t.tms_stime);
  }

  double warmup_, seconds_, start_;
  bool measuring_ = false;
  double from_ = 0, elapsed_ = 0;
  long long ticks_ = 0, frames_ = 0;
};
