// SPDX-License-Identifier: MIT
#include "platform/sqlite/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/sqlite/RecordFile.h"

namespace pf {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataDirLock::Result DataDirLock::Take(const std::string& dir, std::string& why) {
  char resolved[PATH_MAX];
  dir_ = ::realpath(dir.c_str(), resolved) ? resolved : dir;
  // The directory itself is locked, not a file in it: the lock then holds
  // whatever becomes of record.db, and a read-only directory can be held too.
  fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    why = std::strerror(errno);
    return Result::NotLocked;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Result::Held;
  bool elsewhere = errno == EWOULDBLOCK;
  why = std::strerror(errno);
  if (elsewhere) {
    ::close(fd_);
    fd_ = -1;
  }
  return elsewhere ? Result::HeldElsewhere : Result::NotLocked;
}

std::string DataDirLock::PathFor(const std::string& file) const {
  std::string plain = dir_ + "/" + file;
  // Room for the -wal and -shm names SQLite makes from it.
  if (plain.size() + 8 <= LongestSqlitePath() || fd_ < 0) return plain;
  return ShortName(fd_, file);
}

}  // namespace pf
