// SPDX-License-Identifier: MIT
#include "platform/sqlite/RecordFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string_view>

namespace pf {

namespace {

std::string Errno() { return std::strerror(errno); }

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One file of the record: absent, or a regular file that is then made the
// owner's alone. Opened without following a link and without waiting, so a
// FIFO or a device put in its place can neither hang nor feed the game.
bool InspectOne(const std::string& path, bool& present, off_t& size, std::string& why) {
  struct stat st {};
  present = false;
  size = 0;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    why = BaseName(path) + ": " + Errno();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = BaseName(path) + " is " + KindOf(st.st_mode) + ", not a regular file";
    return false;
  }
  present = true;
  size = st.st_size;
  if ((st.st_mode & 0177) == 0) return true;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A file we may not even read is SQLite's to report; its mode is not ours to mend.
  if (fd < 0) return true;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd, st.st_mode & 0600);
  ::close(fd);
  return true;
}

// Lower case, runs of blanks as one, none beside punctuation: the same
// definition however a tool spaced it.
std::string Normalised(const char* sql) {
  std::string out;
  bool blank = false;
  for (const char* p = sql; p && *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (std::isspace(c)) {
      blank = true;
      continue;
    }
    bool punct = c == '(' || c == ')' || c == ',';
    if (blank && !out.empty() && !punct && out.back() != '(' && out.back() != ',') out += ' ';
    blank = false;
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

// The unix VFS under another name, except that a full path is taken as it is
// instead of having its links resolved: a /proc/self/fd name then stays
// short, whatever the length of the directory it stands for.
struct ShortNameVfs {
  sqlite3_vfs vfs;
  sqlite3_vfs* base;
};

int FullPathAsGiven(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  auto* self = reinterpret_cast<ShortNameVfs*>(vfs);
  auto n = std::strlen(name);
  if (name[0] != '/' || n + 1 > static_cast<std::size_t>(size))
    return self->base->xFullPathname(self->base, name, size, out);
  std::memcpy(out, name, n + 1);
  return SQLITE_OK;
}

const char* ShortNameVfsName() {
  static const char* name = []() -> const char* {
    sqlite3_vfs* base = sqlite3_vfs_find("unix");
    if (!base) return nullptr;
    static ShortNameVfs shortNames{*base, base};
    shortNames.vfs.zName = "popquiz-short-names";
    shortNames.vfs.pNext = nullptr;
    shortNames.vfs.xFullPathname = FullPathAsGiven;
    return sqlite3_vfs_register(&shortNames.vfs, 0) == SQLITE_OK ? shortNames.vfs.zName : nullptr;
  }();
  return name;
}

constexpr char kShortPrefix[] = "/proc/self/fd/";
// The files SQLite keeps beside a database, which belong with it: the
// write-ahead log, its index, and a rollback journal another program left.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

bool MakePrivateDirs(const std::string& dir, std::string& why) {
  if (dir.empty()) {
    why = "no directory given";
    return false;
  }
  for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    std::string prefix = dir.substr(0, end);
    if (!prefix.empty() && prefix.back() != '/') {
      if (::mkdir(prefix.c_str(), 0700) == 0) {
        // The umask may have taken the owner's own bits.
        (void)::chmod(prefix.c_str(), 0700);
      } else if (errno != EEXIST) {
        why = prefix + ": " + Errno();
        return false;
      } else {
        struct stat st {};
        if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
          why = prefix + " is not a directory";
          return false;
        }
      }
    }
    if (end == std::string::npos) return true;
  }
}

std::optional<FileState> InspectRecordFile(const std::string& path, std::string& why) {
  FileState s;
  if (!InspectOne(path, s.present, s.size, why)) return std::nullopt;
  for (const char* ext : kCompanions) {
    bool present = false;
    off_t size = 0;
    if (!InspectOne(path + ext, present, size, why)) return std::nullopt;
    if (ext == std::string_view("-wal")) s.walSize = size;
    if (ext == std::string_view("-journal")) s.journalSize = size;
  }
  return s;
}

bool CreateRecordFile(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return true;
    why = Errno();
    return false;
  }
  (void)::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

std::optional<std::string> MoveAside(const std::string& path, std::string& why) {
  const std::string stem = path + ".bad-" + std::to_string(std::time(nullptr));
  auto taken = [](const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
  };
  for (int n = 1; n < 10000; ++n) {
    std::string aside = n == 1 ? stem : stem + "-" + std::to_string(n);
    if (taken(aside) || std::any_of(std::begin(kCompanions), std::end(kCompanions),
                                    [&](const char* ext) { return taken(aside + ext); }))
      continue;
    // A -wal whose database is gone is moved under the name alone.
    const bool alone = !taken(path);
    const std::string from = alone ? path + "-wal" : path, to = alone ? aside + "-wal" : aside;
    // An exclusive rename: a bad file that appeared meanwhile is not replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) continue;
      if (errno != EINVAL && errno != ENOSYS && !(alone && errno == ENOENT)) {
        why = Errno();
        return std::nullopt;
      }
      // A file system without exclusive renames; the name was free a moment ago.
      if (errno != ENOENT && ::rename(from.c_str(), to.c_str()) != 0) {
        why = Errno();
        return std::nullopt;
      }
    }
    for (const char* ext : kCompanions)
      if (!taken(aside + ext)) ::rename((path + ext).c_str(), (aside + ext).c_str());
    return aside;
  }
  why = "every name for it is taken";
  return std::nullopt;
}

std::string FileUri(const std::string& path) {
  std::string uri = path.empty() || path[0] != '/' ? "file:" : "file://";
  for (char c : path) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      uri += hex;
    }
  }
  return uri;
}

sqlite3* OpenRecordDatabase(const std::string& pathOrUri, int flags, int busyMs, std::string& why) {
  const char* vfs = nullptr;
  if (pathOrUri.find(kShortPrefix) != std::string::npos && !(vfs = ShortNameVfsName())) {
    why = "the path is too long for SQLite";
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(pathOrUri.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, vfs) != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  // Before the first statement reads the schema: what another program put
  // there is data to look at, never code to run.
  struct Setting {
    int op, value;
    const char* name;
  };
  for (Setting s :
       {Setting{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, "triggers"}, Setting{SQLITE_DBCONFIG_ENABLE_VIEW, 0, "views"},
        Setting{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, "functions in the schema"},
        Setting{SQLITE_DBCONFIG_DEFENSIVE, 1, "changes to the schema by hand"}}) {
    int now = -1;
    if (sqlite3_db_config(db, s.op, s.value, &now) != SQLITE_OK || now != s.value) {
      why = std::string("this SQLite cannot turn off ") + s.name;
      sqlite3_close(db);
      return nullptr;
    }
  }
  sqlite3_busy_timeout(db, busyMs);
  return db;
}

SchemaCheck ClassifySchema(sqlite3* db) {
  SchemaCheck out;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &q, nullptr) != SQLITE_OK) {
    out.kind = Schema::Unreadable;
    out.error = sqlite3_errcode(db);
    out.what = sqlite3_errmsg(db);
    return out;
  }
  int rc;
  out.kind = Schema::Empty;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    auto text = [q](int i) {
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
      return std::string(t ? t : "");
    };
    std::string type = text(0), name = text(1), table = text(2), sql = Normalised(text(3).c_str());
    const KnownTable* known = nullptr;
    for (const KnownTable& k : kKnownTables)
      if (table == k.name) known = &k;
    // A table as the game makes it, the index SQLite makes for its key
    // (which has no SQL of its own), or SQLite's own statistics.
    bool ours = (known && type == "table" && name == known->name && sql == Normalised(known->sql)) ||
                (known && type == "index" && name.rfind("sqlite_autoindex_" + table + "_", 0) == 0 &&
                 sqlite3_column_type(q, 3) == SQLITE_NULL) ||
                (type == "table" && name.rfind("sqlite_stat", 0) == 0);
    if (!ours) {
      out.kind = Schema::Foreign;
      out.what = type + " " + name;
      break;
    }
    if (known && type == "table") out.tables.insert(name);
    if (out.kind == Schema::Empty) out.kind = Schema::Ours;
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    out.kind = Schema::Unreadable;
    out.error = rc;
    out.what = sqlite3_errmsg(db);
  }
  sqlite3_finalize(q);
  return out;
}

SchemaCheck ClassifyFileAlone(const std::string& path) {
  std::string why;
  // Immutable: no lock is taken, and nothing beside the file is opened.
  sqlite3* db = OpenRecordDatabase(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, 0, why);
  if (!db) {
    SchemaCheck out;
    out.what = why;
    return out;
  }
  SchemaCheck out = ClassifySchema(db);
  sqlite3_close(db);
  return out;
}

bool IsDamage(int sqliteError) {
  int primary = sqliteError & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ShortName(int dirFd, const std::string& file) { return kShortPrefix + std::to_string(dirFd) + "/" + file; }

std::size_t LongestSqlitePath() {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  return vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
}

}  // namespace pf
