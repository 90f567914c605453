// SPDX-License-Identifier: MIT
#include "platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace pf {

bool OpenLinkWithDesktop(const std::string& url, std::string& why) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    why = "only http and https links are opened";
    return false;
  }
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    why = std::string("cannot start xdg-open: ") + std::strerror(rc);
    return false;
  }
  // xdg-open hands the link over and exits; reap it so no zombie is left.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace pf
