// SPDX-License-Identifier: MIT
#include "platform/sqlite/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sqlite/RecordFile.h"

namespace pf {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// 128 bits of FNV-1a, as hex: the same in every build and version of the
// game, so that any two copies of it meet under the same name.
std::string NameOf(const std::string& dir) {
  std::uint64_t a = 14695981039346656037ull, b = 0x6c62272e07bb0142ull;
  for (unsigned char c : dir) {
    a = (a ^ c) * 1099511628211ull;
    b = (b ^ c) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
  }
  char out[64];
  std::snprintf(out, sizeof out, "popquiz-data-dir-%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return out;
}

}  // namespace

DataDirLock::~DataDirLock() {
  ReleaseFile();
  CloseFd(dirFd_);
  CloseFd(name_);
}

DataDirLock::Result DataDirLock::Take(const std::string& dir, std::string& why) {
  char resolved[PATH_MAX];
  dir_ = ::realpath(dir.c_str(), resolved) ? resolved : dir;
  Reopen();
  return TakeName(why);
}

DataDirLock::Result DataDirLock::TakeName(std::string& why) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string name = NameOf(dir_);
  // A leading NUL: a name in the kernel's abstract namespace, not a file.
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  const auto len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = std::strerror(errno);
    return Result::NotLocked;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd, 16) == 0) {
    name_ = fd;
    return Result::Held;
  }
  const int bound = errno;
  ::close(fd);
  if (bound != EADDRINUSE) {
    why = std::strerror(bound);
    return Result::NotLocked;
  }
  // Anyone may take a name there: a program of another user (but root,
  // who may well play on this record) must not keep the player out.
  fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ucred peer{};
  socklen_t size = sizeof peer;
  const bool known = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
                     ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
  if (fd >= 0) ::close(fd);
  if (known && peer.uid != ::geteuid() && peer.uid != 0) {
    why = "another user's program holds the name it is held by";
    return Result::NotLocked;
  }
  why = std::strerror(EADDRINUSE);
  return Result::HeldElsewhere;
}

void DataDirLock::Reopen() {
  CloseFd(dirFd_);
  // A path handle needs no right to list the directory, only to enter it.
  dirFd_ = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

DataDirLock::Result DataDirLock::TakeFile(const std::string& file, std::string& why) {
  ReleaseFile();
  file_ = dir_ + "/" + file;
  int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = fd < 0 ? std::strerror(errno) : "not a regular file";
    if (fd >= 0) ::close(fd);
    return Result::NotLocked;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool elsewhere = errno == EWOULDBLOCK;
    why = std::strerror(errno);
    ::close(fd);
    return elsewhere ? Result::HeldElsewhere : Result::NotLocked;
  }
  fileFd_ = fd;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return Result::Held;
}

void DataDirLock::ReleaseFile() {
  CloseFd(fileFd_);
  dev_ = 0;
  ino_ = 0;
}

bool DataDirLock::FileStillThere() const {
  if (fileFd_ < 0) return true;
  struct stat st {};
  return ::lstat(file_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

std::string DataDirLock::PathFor(const std::string& file) const {
  std::string plain = dir_ + "/" + file;
  // Room for the -wal and -shm names SQLite makes from it.
  if (plain.size() + 8 <= LongestSqlitePath() || dirFd_ < 0) return plain;
  return ShortName(dirFd_, file);
}

}  // namespace pf
