// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sqlite/RecordFile.h"
#include "platform/sqlite/SqliteAccountTable.h"
#include "platform/sqlite/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own directory, named by process and test, so that parallel runs do not share
// a record. The store and the table both report into the one list, which the tests read for what
// was said and how often.
struct AccountTableTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-account-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only cleared, not created: a test that writes the file before a store opens it has to make
    // the directory itself.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::function<void(const std::string&)> Reports() {
    return [this](const std::string& l) { reports.push_back(l); };
  }
  // Uses a connection of its own. A failed ASSERT leaves this helper, not the test that called it.
  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "record.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  fs::path dir;
  std::vector<std::string> reports;
};

// The secret repeats "s3cr3t" so that the lock test can search the reports for it.
pf::AccountRow Row() {
  return {"https://games.test/",
          "id1",
          "s3cr3t-s3cr3t-s3cr3t",
          "Brave Otter",
          9,
          R"({"b":{"score":4,"seq":9}})",
          "{}",
          1700000000};
}

TEST_F(AccountTableTest, TheAccountIsKeptBesideTheRecordAndTheRecordStillOpens) {
  {
    auto record = pf::SqliteStore::Open(dir.string(), Reports());
    record->Set("altin", 140);
    auto table = pf::SqliteAccountTable::Open(*record, Reports());
    ASSERT_TRUE(table->persistent());
    EXPECT_TRUE(table->Save(Row()));
    // Differs in server and id, so the loads below show that one server's row does not replace
    // another's.
    pf::AccountRow other = Row();
    other.server = "https://other.test/";
    other.id = "id2";
    EXPECT_TRUE(table->Save(other));
  }
  // The record's own checks take the table for ours: nothing is moved aside.
  auto record = pf::SqliteStore::Open(dir.string(), Reports());
  EXPECT_EQ(record->Get("altin"), 140);
  auto table = pf::SqliteAccountTable::Open(*record, Reports());
  EXPECT_EQ(table->Load("https://games.test/"), Row());
  EXPECT_EQ(table->Load("https://other.test/").id, "id2");
  EXPECT_EQ(table->Load("https://nowhere.test/").id, "");
  EXPECT_TRUE(reports.empty()) << reports.front();
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos);
}

TEST_F(AccountTableTest, AnAccountTableOfAnotherShapeIsNotOurs) {
  // SQLite creates a missing file but not a missing directory.
  fs::create_directories(dir);
  Exec("CREATE TABLE account(server TEXT, secret TEXT)");
  auto record = pf::SqliteStore::Open(dir.string(), Reports());
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports[0].find("table account"), std::string::npos) << reports[0];
  bool aside = false;
  for (auto& e : fs::directory_iterator(dir)) aside |= e.path().filename().string().rfind("record.db.bad-", 0) == 0;
  EXPECT_TRUE(aside) << "moved aside, never written into";
}

TEST_F(AccountTableTest, ASaveThatMeetsALockIsKeptAndWrittenOnceTheLockIsGone) {
  auto record = pf::SqliteStore::Open(dir.string(), Reports());
  auto table = pf::SqliteAccountTable::Open(*record, Reports());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "record.db").c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, before anything is written, so the save on the other connection
  // cannot get it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(table->Save(Row()));
  // The row is answered although its write failed, so the table has to hold it in memory until
  // Retry succeeds.
  EXPECT_EQ(table->Load(Row().server), Row()) << "still the one used";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].find("s3cr3t"), std::string::npos) << "no secret in a report";
  EXPECT_FALSE(table->Retry());
  EXPECT_EQ(reports.size(), 1u) << "said once";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(table->Retry());
  // A new table on the same record cannot answer from the old one's memory, so this load proves
  // the write.
  table.reset();
  EXPECT_EQ(pf::SqliteAccountTable::Open(*record, Reports())->Load(Row().server), Row());
}

}  // namespace
