// SPDX-License-Identifier: MIT
// Runs a program and reports, on one line, how long after the launch it
// printed "first-frame-ms N" (a wall clock read by this parent, so
// both programs are timed alike and finer than the kernel's ticks), the N it
// printed, and its peak resident memory.
// Usage: startwatch PROGRAM [ARGUMENTS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

constexpr char kMarker[] = "first-frame-ms ";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startwatch PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  int out[2];
  if (pipe(out) != 0) {
    std::perror("startwatch: pipe");
    return 1;
  }
  const double launched = NowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("startwatch: fork");
    return 1;
  }
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execvp(argv[1], argv + 1);
    std::perror("startwatch: exec");
    _exit(127);
  }
  close(out[1]);

  std::string pending;
  double seenMs = -1, reportedMs = -1;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) break;
    const double at = NowMs();
    pending.append(buf, std::size_t(n));
    for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
      const std::string line = pending.substr(0, eol);
      if (seenMs < 0 && line.rfind(kMarker, 0) == 0) {
        seenMs = at - launched;
        reportedMs = std::atof(line.c_str() + sizeof kMarker - 1);
      }
    }
  }
  close(out[0]);

  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) {
    std::perror("startwatch: wait4");
    return 1;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("wall-ms %.2f reported-ms %.1f maxrss-kb %ld exit %d\n", seenMs, reportedMs, usage.ru_maxrss, code);
  if (seenMs < 0) {
    std::fprintf(stderr, "startwatch: %s never printed \"%s\"\n", argv[1], kMarker);
    return 1;
  }
  return code;
}
