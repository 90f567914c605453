// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>

namespace pf {

// The record, held by one process for as long as it lives, as a browser
// holds its profile: two copies of the game on one record would each keep
// their own values and write them over the other's. It is held twice over,
// and the kernel lets go of both when the process ends, however it ends:
//  - by the directory's name, through an abstract socket named after it:
//    nothing done on disk takes that away, so a directory that is removed
//    and made again, renamed away or cannot be listed is still this game's;
//  - by the file itself, through a lock on its inode: one file reached by
//    two names (a hard link, another way into the same directory) is one
//    game's too.
class DataDirLock {
 public:
  enum class Result { Held, HeldElsewhere, NotLocked };
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Holds `dir` (which must exist) by its name. `why` says what went wrong
  // when the result is not Held.
  Result Take(const std::string& dir, std::string& why);
  // Holds `file` of the directory, a regular file, by its inode.
  Result TakeFile(const std::string& file, std::string& why);
  void ReleaseFile();
  // Whether the directory's path still leads to the file held: false once
  // it was removed or replaced, or its directory was removed or renamed.
  bool FileStillThere() const;
  // Reaches the directory by its path again, after it was made anew.
  void Reopen();

  // The directory with its links resolved, so that SQLite, told to refuse
  // links, meets none on the way to the record.
  const std::string& dir() const { return dir_; }
  // The path SQLite opens `file` in the directory by: the plain one, or a
  // short one through the held directory when the plain one is too long.
  std::string PathFor(const std::string& file) const;

 private:
  Result TakeName(std::string& why);

  int name_ = -1;   // the socket that holds the directory's name
  int dirFd_ = -1;  // the directory itself, for short names
  int fileFd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::string dir_, file_;
};

}  // namespace pf
