// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace pf {

// The data directory, held by one process for as long as it lives, as a
// browser holds its profile: two copies of the game on one record would
// each keep their own values and write them over the other's. The kernel
// lets go of it when the process ends, however it ends.
class DataDirLock {
 public:
  enum class Result { Held, HeldElsewhere, NotLocked };
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // `why` says what went wrong when the result is not Held.
  Result Take(const std::string& dir, std::string& why);
  // The directory with its links resolved, so that SQLite, told to refuse
  // links, meets none on the way to the record.
  const std::string& dir() const { return dir_; }
  // The path SQLite opens `file` in the directory by: the plain one, or a
  // short one through the held directory when the plain one is too long.
  std::string PathFor(const std::string& file) const;

 private:
  int fd_ = -1;
  std::string dir_;
};

}  // namespace pf
