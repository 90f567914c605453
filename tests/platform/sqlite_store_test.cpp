// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/sqlite/RecordFile.h"
#include "platform/sqlite/SqliteScoreTable.h"
#include "platform/sqlite/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// Exercises a key-value store kept in a SQLite file, mostly by looking at the file from outside
// while the store is in use or after it is closed. Each test gets a fresh directory, opens the
// store there and collects the lines it reports, since a problem must show as one line while the
// store goes on working. Damaged, unreachable, removed and replaced files are covered, as is the
// score table that shares the file. The last test checks the file URIs used to open such a
// database.
struct SqliteStoreTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<pf::SqliteStore> Open() {
    return pf::SqliteStore::Open(dir.string(), [this](const std::string& l) { reports.push_back(l); });
  }
  fs::path dir;
  std::vector<std::string> reports;
};

TEST_F(SqliteStoreTest, ValuesSurviveAReopenAndAbsentKeysReadZero) {
  {
    auto s = Open();
    EXPECT_EQ(s->Get("altin"), 0);
    s->Set("altin", 100);
    // Overwrites the 100 from the line before; the reopened store must give the last value,
    // negative sign included.
    s->Set("altin", -7);
    s->Set("skor3", 20);
    EXPECT_EQ(s->Get("altin"), -7);
  }
  auto s = Open();
  EXPECT_TRUE(s->persistent());
  EXPECT_EQ(s->Get("altin"), -7);
  EXPECT_EQ(s->Get("skor3"), 20);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SqliteStoreTest, EachSetIsVisibleToAnotherConnectionAtOnce) {
  // The store stays open while the second connection reads, so the value must have been committed
  // by Set itself and not on closing.
  auto s = Open();
  s->Set("dil", 3);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "record.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM record WHERE key='dil'", -1, &q, nullptr);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(q, 0), 3);
  sqlite3_finalize(q);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, TheFileIsReadableByItsOwnerOnly) {
  Open()->Set("a", 1);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "record.db").c_str(), &st), 0);
  // The mask drops the file-type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseIsMovedAsideNeverDeleted) {
  fs::create_directories(dir);
  // A SQLite file begins with a fixed header, which a run of one letter can't match, so it can't
  // be opened as a database.
  std::string garbage(5000, 'g');
  std::ofstream(dir / "record.db") << garbage;
  auto s = Open();
  ASSERT_TRUE(s->persistent());
  s->Set("altin", 5);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("not a valid database"), std::string::npos);
  int moved = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("record.db.bad-", 0) == 0) {
      ++moved;
      std::ifstream in(e.path());
      // The extra parentheses keep this from being parsed as a function declaration.
      std::string content((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(content, garbage);
    }
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(s->Get("altin"), 5);
}

TEST_F(SqliteStoreTest, ADirectoryThatCannotBeMadeLeavesAWorkingSessionStore) {
  fs::create_directories(dir);
  // A plain file where a parent directory is needed makes creating `sub` fail.
  std::ofstream(dir / "file") << "x";
  auto s = pf::SqliteStore::Open((dir / "file" / "sub").string(), [&](const std::string& l) { reports.push_back(l); });
  EXPECT_FALSE(s->persistent());
  s->Set("altin", 9);
  EXPECT_EQ(s->Get("altin"), 9);
  ASSERT_EQ(reports.size(), 1u);
  // The line has to name the option with which another directory can be chosen.
  EXPECT_NE(reports[0].find("--data-dir"), std::string::npos);
}

// The first column of the first row of `sql` on the file at `db`, or -1.
long long Ask(const fs::path& db, const char* sql) {
  sqlite3* h = nullptr;
  sqlite3_stmt* q = nullptr;
  long long out = -1;
  // Read-only opening never creates a file, so a missing database yields -1. The chain stops at
  // the first step that fails.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(h, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    out = sqlite3_column_int64(q, 0);
  // Finalize accepts a null statement. The handle is closed even after a failed open, because
  // SQLite usually still returns one then.
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

// The record and the leaderboard's table share one file: when the path no
// longer leads to it, the next frame writes both anew there, and what was
// put in its place is kept.
TEST_F(SqliteStoreTest, ARecordRemovedOrReplacedIsWrittenAnewWithItsScores) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced);
    fs::remove_all(dir);
    reports.clear();
    auto s = Open();
    auto table = pf::SqliteScoreTable::Open(*s, [&](const std::string& l) { reports.push_back(l); });
    s->Set("altin", 40);
    table->Append("gold", 40);
    const fs::path db = dir / "record.db";
    // The store still has the file open. On POSIX systems its handle goes on working on the
    // nameless file, so writes alone wouldn't reveal the loss.
    fs::remove(db);
    if (replaced) {
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open((dir / "other.db").c_str(), &other), SQLITE_OK);
      sqlite3_exec(other, "CREATE TABLE photos(x)", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      fs::rename(dir / "other.db", db);
    }
    // Stands for the next frame: this call notices that the path no longer leads to the open file
    // and writes the record and scores there again.
    s->Tick();
    EXPECT_TRUE(s->persistent());
    EXPECT_TRUE(table->persistent());
    EXPECT_EQ(Ask(db, "SELECT value FROM record WHERE key = 'altin'"), 40);
    EXPECT_EQ(Ask(db, "SELECT score FROM scores WHERE board = 'gold'"), 40);
    s->Set("altin", 42);
    table->Append("gold", 42);
    EXPECT_EQ(Ask(db, "SELECT value FROM record WHERE key = 'altin'"), 42) << "and writes go on there";
    // Two rows: the 40 carried over into the new file and the 42 added after it.
    EXPECT_EQ(Ask(db, "SELECT count(*) FROM scores"), 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(replaced ? "replaced" : "removed"), std::string::npos) << reports[0];
    int aside = 0;
    // A database moved aside can bring -shm and -wal companions with the same prefix; skipping
    // them counts it once.
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("record.db.bad-", 0) == 0 && !e.path().string().ends_with("-shm") &&
          !e.path().string().ends_with("-wal")) {
        ++aside;
        // The empty table counts 0, whereas Ask gives -1 if the table or the file can't be read,
        // so 0 proves that the foreign database survived.
        EXPECT_EQ(Ask(e.path(), "SELECT count(*) FROM photos"), 0) << "the other file is kept";
      }
    EXPECT_EQ(aside, replaced ? 1 : 0);
  }
}

// The URI names the very file, whatever the path holds, and also when the
// path starts with "//", which a URI would read as a host.
TEST_F(SqliteStoreTest, AFileUriNamesAnyAbsolutePathExactly) {
  // These names hold characters with a meaning in URIs: unescaped, "?" would start the query, "#"
  // the fragment and "%" an escape. The last name has letters outside ASCII.
  for (const char* sub : {"plain", "100% sure? #1 & co", "a;b=c+d@e:f", "t\u00fcrk\u00e7e"}) {
    fs::create_directories(dir / sub);
    const std::string file = (dir / sub / "record.db").string();
    sqlite3* w = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &w), SQLITE_OK);
    sqlite3_exec(
        w, "CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO record VALUES('dil', 3)",
        nullptr, nullptr, nullptr);
    sqlite3_close(w);
    // `file` is absolute, so the extra slash gives a path that starts with "//".
    for (const std::string& path : {file, "/" + file}) {
      // The query is added after the path has been converted, so this "?" keeps its meaning while
      // one inside the path must not.
      std::string why, uri = pf::FileUri(path) + "?immutable=1";
      sqlite3* db = pf::OpenRecordDatabase(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, 0, why);
      ASSERT_NE(db, nullptr) << uri << ": " << why;
      sqlite3_stmt* q = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM record", -1, &q, nullptr), SQLITE_OK) << uri;
      ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
      EXPECT_EQ(sqlite3_column_int(q, 0), 3);
      // SQLite reports the file it really opened; for the doubled slash too, that has to be the
      // plain path.
      EXPECT_STREQ(sqlite3_db_filename(db, "main"), file.c_str()) << uri;
      sqlite3_finalize(q);
      sqlite3_close(db);
    }
  }
}

}  // namespace
