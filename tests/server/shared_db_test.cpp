// SPDX-License-Identifier: MIT
// Two server processes on one PostgreSQL database: each sees the other's
// accounts, scores, names and deletions, also after its notices broke off;
// and a database that stops answering is reported, never shown.
#include <thread>

#include "Harness.h"
#include "gtest/gtest.h"

namespace srvtest {
namespace {

using namespace std::chrono_literals;
const std::string kScores = "/v1/boards/popquiz_gold/scores/me";

class SharedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = FreshDb(Db::kPostgres, dir_);
    a_ = std::make_unique<Server>(db_, std::vector<std::string>{"--rate-limit", "0"});
    b_ = std::make_unique<Server>(db_, std::vector<std::string>{"--rate-limit", "0"});
    ca_ = std::make_unique<Client>(a_->port());
    cb_ = std::make_unique<Client>(b_->port());
  }
  TempDir dir_;
  std::string db_;
  std::unique_ptr<Server> a_, b_;
  std::unique_ptr<Client> ca_, cb_;
};

TEST_F(SharedDatabase, EachServerSeesTheOthersWrites) {
  const json p = ca_->Create().Json(), q = cb_->Create().Json();
  const std::string ps = p["secret"], qs = q["secret"];
  ASSERT_EQ(ca_->Report(ps, 70).status, 200);
  // B signs in A's player at once: the account is in the database.
  EXPECT_EQ(cb_->Send("GET", "/v1/players/me", {}, ps).Json()["name"], p["name"]);
  EXPECT_TRUE(Eventually([&] { return cb_->Send("GET", kScores, {}, ps).Json().value("rank", 0) == 1; }));

  // B's player goes above; A's ranks follow, and each writer's own rank is exact at once.
  EXPECT_EQ(cb_->Report(qs, 90).Json()["rank"], 1);
  EXPECT_TRUE(Eventually([&] { return ca_->Send("GET", kScores, {}, ps).Json().value("rank", 0) == 2; }));
  EXPECT_TRUE(Eventually([&] {
    const json top = ca_->Send("GET", "/v1/boards/popquiz_gold").Json();
    return top["total"] == 2 && top["entries"][0]["id"] == q["id"] && top["entries"][0]["name"] == q["name"];
  }));

  // Names: a rename on A shows on B's board; a name taken on A is taken on B.
  ASSERT_EQ(ca_->Send("PATCH", "/v1/players/me", R"({"name": "Öykü"})", ps).status, 200);
  EXPECT_TRUE(
      Eventually([&] { return cb_->Send("GET", "/v1/boards/popquiz_gold").Json()["entries"][1]["name"] == "Öykü"; }));
  EXPECT_EQ(cb_->Send("PATCH", "/v1/players/me", R"({"name": "ÖYKÜ"})", qs).status, 409);

  // A deletion on B: gone from A's board, and its secret no longer signs in there.
  ASSERT_EQ(cb_->Send("DELETE", "/v1/players/me", {}, qs).status, 204);
  EXPECT_TRUE(Eventually([&] { return ca_->Send("GET", "/v1/players/me", {}, qs).status == 401; }));
  EXPECT_TRUE(Eventually([&] { return ca_->Send("GET", kScores, {}, ps).Json().value("rank", 0) == 1; }));
  EXPECT_EQ(ca_->Send("GET", "/v1/boards/popquiz_gold").Json()["total"], 1);
}

TEST_F(SharedDatabase, AServerWhoseNoticesBrokeOffCatchesUp) {
  const json p = ca_->Create().Json(), q = ca_->Create().Json();
  const std::string ps = p["secret"], qs = q["secret"];
  ASSERT_EQ(ca_->Report(ps, 50).status, 200);
  ASSERT_TRUE(Eventually([&] { return cb_->Send("GET", "/v1/boards/popquiz_gold").Json()["total"] == 1; }));
  // Both servers' listening connections are cut, and writes go on meanwhile.
  PgExec(db_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'LISTEN popquiz'");
  ASSERT_EQ(ca_->Report(qs, 80).status, 200);
  ASSERT_EQ(ca_->Send("DELETE", "/v1/players/me", {}, ps).status, 204);
  EXPECT_TRUE(Eventually([&] {
    const json top = cb_->Send("GET", "/v1/boards/popquiz_gold").Json();
    return top["total"] == 1 && top["entries"][0]["id"] == q["id"];
  }));
  EXPECT_TRUE(Eventually([&] { return cb_->Send("GET", "/v1/players/me", {}, ps).status == 401; }));
}

TEST_F(SharedDatabase, ADatabaseThatStopsAnsweringIsReportedNotShown) {
  const json p = ca_->Create().Json();
  const std::string ps = p["secret"];
  ASSERT_EQ(ca_->Report(ps, 5).status, 200);
  const std::string base = db_.substr(0, db_.rfind('/') + 1) + "popquiz";
  PgExec(base, "DROP DATABASE " + db_.substr(db_.rfind('/') + 1) + " WITH (FORCE)");
  EXPECT_TRUE(Eventually([&] { return ca_->Send("GET", "/healthz").status == 503; }));
  Reply r = ca_->Report(ps, 6);
  EXPECT_EQ(r.status, 503) << a_->Stderr();
  EXPECT_EQ(r.Json(), (json{{"error", "the database is not answering; try again in a moment"}}));
  // What is in memory is still served.
  EXPECT_EQ(ca_->Send("GET", kScores, {}, ps).status, 200);
  Reply m = ca_->Send("GET", "/metrics");
  EXPECT_EQ(m.body.find("popquiz_db_errors_total 0"), std::string::npos);
  EXPECT_TRUE(a_->Running());
  EXPECT_TRUE(b_->Running());
}

}  // namespace
}  // namespace srvtest
