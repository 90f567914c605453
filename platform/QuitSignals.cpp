// SPDX-License-Identifier: MIT
#include "platform/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace pf {

namespace {

volatile std::sig_atomic_t signalled = 0;
int nothing = -1;  // /dev/null, put in standard input's place

void OnQuitSignal(int) {
  signalled = 1;
  // Only async-signal-safe calls here: a read of the driver's next command
  // then meets the end of its input, after the one it is in is interrupted.
  if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
}

}  // namespace

void CatchQuitSignals() {
  nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocked read returns, so the driver's loop ends.
  sa.sa_flags = SA_RESETHAND;
  for (int s : {SIGHUP, SIGQUIT, SIGINT, SIGTERM}) sigaction(s, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool QuitSignalled() { return signalled != 0; }

}  // namespace pf
