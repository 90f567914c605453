// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/sqlite/DataDirLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// The record on disk: one row per key. A set that can be written is
// committed before it returns; one that meets a lock held by another
// process, or any other refusal, is kept and tried again on later frames,
// so the frame loop never waits more than a few milliseconds. Reads come
// from a copy in memory, so a value whose write failed stays readable for
// the rest of the run.
//
// The file is held and known by what it is, not by its path: before every
// write, and on every frame, the path must still lead to the file that was
// opened. When it does not (the file was removed or replaced, its directory
// removed or renamed), the whole record is written anew at the path, and
// the player is told in one line.
class SqliteStore : public Store {
 public:
  // A table of its own that another part of the game keeps in the record's
  // file, over the record's one connection, so that the file is reached one
  // way only: when the record is opened late or written anew, every table
  // goes with it.
  class Tenant {
   public:
    virtual ~Tenant() = default;
    // The record's database is open. `fresh`: the file was made just now,
    // so whatever the table keeps in memory belongs in it.
    virtual void Attach(sqlite3* db, bool fresh) = 0;
    // It is about to close: every statement made on it is finalised.
    virtual void Detach() = 0;
  };

  // Holds `dir` for this process and opens or creates `dir`/record.db in it.
  // A file that is damaged or not this game's record is moved aside, never
  // deleted or written into. Problems are written to `report` (one line
  // each); the store then keeps working in memory, and keeps trying to
  // reach the file when it may become writable (a lock, a read-only file).
  // An empty `dir` keeps the record in memory. Returns null, after
  // reporting it, only when another copy of the game holds the record.
  static std::unique_ptr<SqliteStore> Open(const std::string& dir, std::function<void(const std::string&)> report);
  ~SqliteStore() override;

  std::optional<std::int64_t> Find(std::string_view key) override;
  void Set(std::string_view key, int value) override;
  std::vector<std::pair<std::string, std::int64_t>> All() override;
  void Tick() override;
  std::vector<std::string> Flush(double maxSeconds) override;
  bool persistent() const { return db_ != nullptr; }
  // The record's file, as the player would name it.
  const std::string& path() const { return shown_; }
  // A tenant is attached at once when the database is open, and whenever
  // it is opened again; it must be removed before it goes.
  void AddTenant(Tenant& tenant);
  void RemoveTenant(Tenant& tenant);
  // Runs when a record that could not be read at start at last can be: its
  // values replace what the session made without them, and the game should
  // go on from them.
  std::function<void()> onReload;

 private:
  // Later: not now, but perhaps on a later frame (a lock, a read-only file
  // or directory, a file that cannot be made yet).
  enum class Outcome { Ok, Refused, Damaged, Foreign, Later, HeldElsewhere };
  SqliteStore() = default;
  // Opens the record at its path, making it when it is absent; on Ok what
  // it holds is in disk_, and fresh_ says whether it was just made.
  Outcome Connect(int busyMs, std::string& why);
  Outcome ConnectedFile(std::string& why);
  // Takes the database Connect opened for the session's record.
  void Adopt();
  void StartLate(Outcome first, const std::string& why);
  bool WaitToRead(std::string& why);
  void TryAgain();
  // The path no longer leads to the file held: the record goes there anew.
  void Renew();
  bool MoveAsideAndTell(const std::string& what);
  void Close();
  int Write(const std::string& key, std::int64_t value);
  // Writes every unsaved value, in one transaction when there are several.
  int SavePending();
  void AfterSave(int rc);
  bool LoadReadOnly(int busyMs);
  // Reads every row of `q` (key, value) into `out`; a key that is not plain
  // text and a value that is not an integer are reported and left out.
  int ReadRows(sqlite3_stmt* q, std::map<std::string, std::int64_t, std::less<>>& out);
  void Report(const std::string& line) {
    if (report_) report_(line);
  }
  std::string Shown(const std::string& sqlitePath) const;

  DataDirLock lock_;
  std::string path_, shown_;
  std::function<void(const std::string&)> report_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, std::int64_t, std::less<>> values_, disk_;
  std::set<std::string> unsaved_;  // set in memory while the disk refused them
  std::vector<Tenant*> tenants_;
  std::set<std::string, std::less<>> reported_;  // rows already reported as unusable
  bool fresh_ = false;
  bool retry_ = false;   // no connection now, but one is tried for on later frames
  bool unread_ = false;  // started without the record, which could not be read
  bool busy_ = false;    // the last failure to connect was another program's lock
  bool haveWal_ = false;
  dev_t walDev_ = 0;  // the -wal this connection writes, to know it from another's
  ino_t walIno_ = 0;
  int lastError_ = 0;
  int backoff_ = 0, waitTicks_ = 0;  // frames between tries of a lasting failure
};

// $XDG_DATA_HOME/popquiz, else ~/.local/share/popquiz, from absolute paths
// only: a relative or empty XDG_DATA_HOME or HOME is ignored (and said, when
// set), and a HOME without an absolute path is the passwd entry's. Empty,
// after saying so, when no absolute place is left.
std::string DefaultDataDir(const std::string& app, const std::function<void(const std::string&)>& report);

}  // namespace pf
