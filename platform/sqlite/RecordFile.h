// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace pf {

// How the record's database file is met on disk. Whatever lies at the path
// may have been put there by another program: nothing here follows a link,
// blocks on a FIFO or a device, or runs code kept in the file's schema.

// The tables the game writes, as SQLite keeps their definitions.
inline constexpr const char* kRecordTableSql = "CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
inline constexpr const char* kScoresTableSql =
    "CREATE TABLE scores(id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL)";
// The game-services account, one row per server.
inline constexpr const char* kAccountTableSql =
    "CREATE TABLE account(server TEXT PRIMARY KEY, id TEXT NOT NULL, secret TEXT NOT NULL, name TEXT NOT NULL,"
    " seq INTEGER NOT NULL, pending TEXT NOT NULL, board TEXT NOT NULL, board_seen INTEGER NOT NULL)";
// Every table a file of the game's may hold. Anything else in the file (and
// any other definition of these) makes it another program's.
struct KnownTable {
  const char* name;
  const char* sql;
};
inline constexpr KnownTable kKnownTables[] = {
    {"record", kRecordTableSql}, {"scores", kScoresTableSql}, {"account", kAccountTableSql}};

// Creates `dir` and every missing parent readable by the owner only, whatever
// the umask. False with `why` set when it cannot.
bool MakePrivateDirs(const std::string& dir, std::string& why);

struct FileState {
  bool present = false;
  off_t size = 0;
  off_t walSize = 0;      // 0 when there is no -wal file
  off_t journalSize = 0;  // the same for a rollback journal
};

// Looks at `path` and its -wal, -shm and -journal files without following
// links or waiting on anything. Each must be absent or a regular file; a
// file open to others is made the owner's alone. Nullopt with `why` set
// otherwise.
std::optional<FileState> InspectRecordFile(const std::string& path, std::string& why);

// Creates `path` empty, owner only, unless something is already there.
bool CreateRecordFile(const std::string& path, std::string& why);

// Renames `path`, and the files SQLite keeps beside it, to
// `path`.bad-SECONDS, with a counter appended when that name is taken, so
// that no bad file ever replaces another. Returns the new name of the
// database (the stem of its companions' names when only they were there).
std::optional<std::string> MoveAside(const std::string& path, std::string& why);

// A file: URI that names the absolute `path` exactly, whatever it contains.
std::string FileUri(const std::string& path);

// Opens the database with links refused and its schema inert: no trigger
// fires, no view is expanded, no function of the schema runs unless it is
// harmless. `busyMs` is how long a lock held elsewhere is waited for.
sqlite3* OpenRecordDatabase(const std::string& pathOrUri, int flags, int busyMs, std::string& why);

// What the schema of an open database is, for the game: nothing yet, only
// our tables, or something else (another program's data, a table of another
// shape, a view or a trigger); `what` names the first object that is not
// ours, or SQLite's error when the schema cannot be read.
enum class Schema { Empty, Ours, Foreign, Unreadable };
struct SchemaCheck {
  Schema kind = Schema::Unreadable;
  std::set<std::string, std::less<>> tables;  // the known tables it holds
  int error = 0;                              // SQLite's, when unreadable
  std::string what;
  bool Has(std::string_view table) const { return tables.count(table) != 0; }
};
SchemaCheck ClassifySchema(sqlite3* db);
// The same for the database file alone, as its last checkpoint left it: a
// -wal beside it is neither read nor touched, so that a log that is not
// this file's own is never applied to it.
SchemaCheck ClassifyFileAlone(const std::string& path);

// A file that SQLite cannot read as a database, as opposed to one it
// cannot reach.
bool IsDamage(int sqliteError);

// How long a write waits for a lock held by another process: a few
// milliseconds, so that a frame never stalls; what is refused is tried again.
inline constexpr int kBusyMs = 4;
// At start, before the first frame, a lock gets longer to pass.
inline constexpr int kOpenBusyMs = 1000;

// The name a file is opened under when its path is longer than SQLite takes:
// the directory is reached through `dirFd`, which must stay open for as long
// as the database is.
std::string ShortName(int dirFd, const std::string& file);
std::size_t LongestSqlitePath();

}  // namespace pf
