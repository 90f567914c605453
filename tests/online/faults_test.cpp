// SPDX-License-Identifier: MIT
#include <signal.h>

#include <map>
#include <set>

#include "online/FaultProxy.h"
#include "online/Online.h"

namespace online {
namespace {

constexpr const char* kReport = "PUT /v1/boards/popquiz_gold/scores/me";

// A server, the fault proxy in front of it, and one player who speaks
// English, signed in unless the case says otherwise.
struct Rig {
  srvtest::TempDir dir;
  std::string db = "sqlite:" + (dir.path() / "server.db").string();
  std::unique_ptr<srvtest::Server> server = std::make_unique<srvtest::Server>(db, Args());
  FaultProxy proxy{server->port()};
  std::unique_ptr<Player> player;

  static std::vector<std::string> Args() { return {"--rate-limit", "0"}; }
  void Launch() {
    player = std::make_unique<Player>(dir.path() / "game", proxy.url(), 21);
    player->Click("EN");
  }
  void Restart() {
    server = std::make_unique<srvtest::Server>(db, Args());
    proxy.Forward(server->port());
  }
  // Past the longest pause of a failing lane, and whatever it sends then.
  void RetryLater() {
    player->Ask("step 125");
    player->Settle();
    player->Ask("step 1");
    player->Settle();
  }
  // A new account ranks the gold it starts with only as fast as a player
  // can earn it: a moment of real time on, the game's second report of it
  // counts in full.
  void CatchUp() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    player->Settle();
  }
  std::string Notice() { return Label(player->Tree(), "OnlineNoticeText"); }
};

// What reached the server, and what came back, for every report number.
void EachReportOnce(const std::vector<FaultProxy::Seen>& seen) {
  std::map<std::int64_t, std::string> bodyOf;
  std::set<std::int64_t> answered;
  for (const auto& s : seen) {
    if (s.method + " " + s.target != kReport) continue;
    const json body = json::parse(s.body);
    const std::int64_t seq = body.at("seq");
    auto [it, fresh] = bodyOf.emplace(seq, s.body);
    EXPECT_EQ(it->second, s.body) << "report " << seq << " sent again with another score";
    EXPECT_FALSE(answered.count(seq)) << "report " << seq << " sent again after the game had its answer";
    if (s.delivered == 200) answered.insert(seq);
  }
}

struct Case {
  const char* name;
  std::function<void(Rig&)> run;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Faults : public ::testing::TestWithParam<Case> {};

TEST_P(Faults, TheBoardEndsWithTheNewestBalanceAndNoReportCountsTwice) {
  Rig rig;
  GetParam().run(rig);
  Player& p = *rig.player;
  const json s = p.Services();
  ASSERT_FALSE(s["account"].is_null()) << s.dump();
  EXPECT_TRUE(s["pendingReports"].empty()) << s.dump();
  const json mine = OnBoard(*rig.server, s["account"]);
  ASSERT_FALSE(mine.is_null()) << s.dump();
  EXPECT_EQ(mine["score"], p.Gold());
  EachReportOnce(rig.proxy.seen());
}

const Case kCases[] = {
    {"ServerDownAtSignIn",
     [](Rig& r) {
       r.proxy.Set({FaultProxy::Kind::Down});
       r.Launch();
       r.player->Settle();
       EXPECT_EQ(r.Notice(), "The leaderboard can’t be reached. Your gold is kept and sent when it’s back.");
       const json s = r.player->Services();
       EXPECT_TRUE(s["signedIn"]);
       EXPECT_FALSE(s["confirmed"]);
       EXPECT_TRUE(s["account"].is_null());
       EXPECT_NE(s["lastError"].get<std::string>().find("no answer"), std::string::npos);
       r.player->StartLevel();
       r.player->AnswerRight(3);
       r.player->Settle();
       EXPECT_EQ(r.player->Services()["pendingReports"][0]["score"], 106) << "the newest balance, kept";
       // Relaunched before the server is back: still kept.
       EXPECT_EQ(r.player->Quit(), 0);
       r.player = std::make_unique<Player>(r.dir.path() / "game", r.proxy.url(), 22);
       r.player->Settle();
       EXPECT_EQ(r.player->Services()["pendingReports"][0]["score"], 106);
       r.proxy.Clear();
       r.RetryLater();
       // A new account ranks gold from before it only as fast as a player
       // can earn it: the game reports it again once it can all count. How
       // much counts at first depends on how long the account has lived,
       // which a slow machine stretches.
       const int first = OnBoard(*r.server, r.player->Services()["account"])["score"];
       EXPECT_GE(first, 100);
       EXPECT_LE(first, 106);
       r.CatchUp();
     }},
    {"ServerKilledMidRunAndRestarted",
     [](Rig& r) {
       r.Launch();
       r.player->Settle();
       r.player->StartLevel();
       r.player->AnswerRight(2);
       r.player->Settle();
       r.server->Kill();
       r.player->AnswerRight(2);
       r.player->Settle();
       EXPECT_EQ(r.player->Services()["pendingReports"][0]["score"], 108);
       EXPECT_EQ(r.Notice(), "<hidden>") << "a report that fails says nothing on screen";
       r.Restart();
       r.RetryLater();
     }},
    {"ServerError",
     [](Rig& r) {
       r.Launch();
       r.player->Settle();
       r.player->StartLevel();
       r.proxy.Set({FaultProxy::Kind::Status, 500, -1, 0, 2, kReport});
       r.player->AnswerRight(3);
       r.player->Settle();
       r.RetryLater();
     }},
    {"TooManyRequestsWithRetryAfter",
     [](Rig& r) {
       r.Launch();
       r.player->Settle();
       r.player->StartLevel();
       r.proxy.Set({FaultProxy::Kind::Status, 429, 4, 0, 1, kReport});
       r.player->AnswerRight(1);
       r.player->Settle();
       const json s = r.player->Services();
       EXPECT_GE(s["retryIn"].get<double>(), 3.0) << "the server's 4 s, from the answer on";
       const std::size_t before = r.proxy.seen().size();
       r.player->Ask("step 2.5");
       r.player->Settle();
       EXPECT_EQ(r.proxy.seen().size(), before) << "not asked again before Retry-After is up";
       r.player->Ask("step 2");
       r.player->Settle();
     }},
    {"SlowAnswer",
     [](Rig& r) {
       r.Launch();
       r.player->Settle();
       r.player->StartLevel();
       r.proxy.Set({FaultProxy::Kind::Slow, 0, -1, 5, 1, kReport});
       r.player->AnswerRight(1);
       // The game plays on while the answer takes its time.
       const auto start = std::chrono::steady_clock::now();
       r.player->AnswerRight(2);
       r.player->Ask("step 2");
       EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
       EXPECT_EQ(r.player->Services()["inFlight"], 1);
       r.player->Settle();
     }},
    {"DroppedConnection",
     [](Rig& r) {
       r.Launch();
       r.player->Settle();
       r.player->StartLevel();
       r.proxy.Set({FaultProxy::Kind::Drop, 0, -1, 0, 1, kReport});
       r.player->AnswerRight(1);
       r.player->Settle();
       r.player->AnswerRight(1);
       r.RetryLater();
       int tries = 0;
       for (const auto& s : r.proxy.seen())
         tries += s.method + " " + s.target == kReport && s.body.find("\"seq\":1}") != std::string::npos;
       EXPECT_EQ(tries, 1) << "the lost answer's report was replaced by the newer one before the retry";
     }},
    {"RevokedAccount",
     [](Rig& r) {
       r.Launch();
       r.player->Settle();
       r.player->StartLevel();
       r.player->AnswerRight(1);
       r.player->Settle();
       const std::string first = r.player->Services()["account"];
       srvtest::Client c(r.server->port());
       ASSERT_EQ(c.Send("DELETE", "/v1/players/me", "", r.player->Secret()).status, 204);
       r.player->AnswerRight(1);
       r.player->Settle();
       EXPECT_TRUE(r.player->Services()["revoked"]);
       EXPECT_EQ(r.Notice(), "Your leaderboard account is gone. Open the leaderboard to start a new one.");
       // However long it plays and signs in again, no account appears by itself.
       r.player->ToMenu();
       r.RetryLater();
       EXPECT_EQ(c.Send("GET", "/v1/boards/popquiz_gold").Json()["total"], 0);
       EXPECT_EQ(r.player->Services()["requests"]["accounts"], 1);
       r.player->OpenLeaderboard();
       json t = r.player->Tree();
       EXPECT_EQ(Label(t, "LeaderboardName"), "This account is no longer on the leaderboard.");
       r.player->Click("LeaderboardNewAccount");
       r.player->Settle();
       EXPECT_NE(r.player->Services()["account"], first);
       EXPECT_FALSE(r.player->Services()["revoked"]);
       r.CatchUp();
     }},
};

INSTANTIATE_TEST_SUITE_P(Online, Faults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace online
