// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "net/NetRig.h"

namespace {

using pf::net::HttpResponse;
using Lines = std::vector<std::string>;

// The two rigs share one account store and so stand for two launches. Each has a fake server of
// its own, which is why the account is put into the second by hand.
TEST(ServerClient, TheFirstSignInMakesAnAccountInThePlayersLanguageAndTheNextLaunchKeepsIt) {
  pf::MemoryAccountStore disk;
  std::vector<bool> done;
  {
    NetRig rig(&disk, "tr");
    EXPECT_FALSE(rig.client->localUser().authenticated()) << "nobody is signed in before the first sign-in";
    rig.client->localUser().Authenticate(rig.Recorder(done));
    // Authenticate only asks; the request goes out in the next frame, and its answer and
    // completion come in later ones.
    rig.Frames(1);
    ASSERT_EQ(rig.transport.Lines(), Lines{"POST v1/players"});
    EXPECT_EQ(rig.transport.sent[0].body, R"({"lang":"tr"})");
    EXPECT_FALSE(rig.client->localUser().authenticated()) << "no account yet while the first sign-in is out";
    rig.Serve();
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_TRUE(rig.client->localUser().authenticated());
    const pf::AccountRow row = disk.Load("https://games.test/");
    EXPECT_EQ(row.id, "id1");
    EXPECT_EQ(row.secret, "secret-of-player-1");
    EXPECT_EQ(row.name, "tr Otter 1");
    // Another sign-in in the same run needs no request.
    rig.client->localUser().Authenticate(rig.Recorder(done));
    rig.Frames(2);
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
    EXPECT_EQ(rig.transport.sent.size(), 1u);
  }
  NetRig rig(&disk);
  // The same secret lets the fake server find the player, while the other name shows which side
  // wins: the server's name replaces the kept one, in the stats and on disk.
  rig.server.players.push_back({"id1", "secret-of-player-1", "Renamed Elsewhere"});
  EXPECT_FALSE(rig.client->localUser().authenticated()) << "signed in only once asked";
  rig.client->localUser().Authenticate(rig.Recorder(done));
  // Checked before a frame has run, so the kept row alone is enough to count as signed in; the
  // request that follows only confirms it.
  EXPECT_TRUE(rig.client->localUser().authenticated()) << "an account kept from before is the player's at once";
  rig.Frames(1);
  rig.Serve();
  ASSERT_EQ(rig.transport.Lines(), Lines{"GET v1/players/me"});
  EXPECT_EQ(rig.transport.sent[0].bearer, "secret-of-player-1");
  EXPECT_EQ(done.back(), true);
  EXPECT_EQ(rig.Stats().name, "Renamed Elsewhere") << "the name the server knows";
  EXPECT_EQ(disk.Load("https://games.test/").name, "Renamed Elsewhere");
}

TEST(ServerClient, NoAccountIsMadeBeforeThePlayerHasPickedALanguage) {
  NetRig rig(nullptr, "");
  std::vector<bool> done;
  rig.client->localUser().Authenticate(rig.Recorder(done));
  // The sign-in waits without failing: no request goes out and the completion is not called until
  // a language is there.
  rig.Seconds(5);
  EXPECT_TRUE(rig.transport.sent.empty());
  // The client reads the language through a callback into the rig, so a change here reaches it
  // without a restart.
  rig.lang = "fr";
  rig.Frames(1);
  rig.Serve();
  ASSERT_EQ(rig.transport.sent.size(), 1u);
  EXPECT_EQ(rig.transport.sent[0].body, R"({"lang":"fr"})");
  EXPECT_EQ(done, std::vector<bool>{true});
}

TEST(ServerClient, AnAccountBelongsToItsServerAlone) {
  pf::MemoryAccountStore disk;
  pf::AccountRow other;
  other.server = "https://elsewhere.test/";
  other.id = "idX";
  other.secret = "secret-of-another-server";
  other.name = "Far Away";
  disk.Save(other);
  NetRig rig(&disk);
  // With a row kept for this server the first request would be GET v1/players/me. The POST shows
  // that the other server's row was passed over.
  rig.SignIn();
  EXPECT_EQ(rig.transport.Lines(), Lines{"POST v1/players"}) << "another server's secret is never sent here";
  EXPECT_EQ(disk.Load("https://elsewhere.test/"), other);
}

TEST(ServerClient, EachReportIsNumberedKeptUntilAnsweredAndCompletedOnce) {
  NetRig rig;
  rig.SignIn();
  std::vector<bool> done;
  rig.client->ReportScore(10, "popquiz_gold", rig.Recorder(done));
  // Read before the next frame, so the report is in the store before its request exists. A game
  // closed in between still finds it.
  EXPECT_EQ(rig.accounts.Load("https://games.test/").pending, R"({"popquiz_gold":{"score":10,"seq":1}})")
      << "kept before it goes";
  rig.Frames(1);
  // Two more while the first is out: only the newest follows it.
  rig.client->ReportScore(12, "popquiz_gold", rig.Recorder(done));
  // 12 took number 2 and is replaced by 14 with number 3 before it could be sent. The bodies thus
  // carry 1 and 3, and the completion for 12 is still called, with true.
  rig.client->ReportScore(14, "popquiz_gold", rig.Recorder(done));
  rig.Frames(1);
  // Takes two rounds: the first answers number 1, which lets number 3 go out, and the second
  // answers that.
  rig.Serve();
  EXPECT_EQ(done, (std::vector<bool>{true, true, true}));
  ASSERT_EQ(rig.transport.sent.size(), 3u);
  EXPECT_EQ(rig.transport.sent[1].body, R"({"score":10,"seq":1})");
  EXPECT_EQ(rig.transport.sent[2].body, R"({"score":14,"seq":3})");
  EXPECT_EQ(rig.transport.sent[2].bearer, "secret-of-player-1");
  EXPECT_TRUE(rig.Stats().pending.empty());
  EXPECT_EQ(rig.accounts.Load("https://games.test/").pending, "{}");
  EXPECT_EQ(rig.server.players[0].best, 14);
  ASSERT_TRUE(rig.Stats().lastAnswer);
  EXPECT_EQ(rig.Stats().lastAnswer->rank, 1);
  rig.Frames(600);
  EXPECT_EQ(rig.transport.sent.size(), 3u) << "an answered report is not sent again";
}

// After each fault the newest balance reaches the board, and the number a
// retry carries keeps the server from applying a report twice.
struct Fault {
  const char* name;
  HttpResponse answer;
  // Equal bounds mean an exact wait, as for the 429 that asks for 7 seconds. The others allow for
  // jitter between half and the full first pause.
  double least, most;  // seconds before the next try
};

// GoogleTest finds this by its name and the argument's type, and prints the case's name in place
// of raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class Faults : public ::testing::TestWithParam<Fault> {};

// The requests are counted throughout: sent[0] makes the account, sent[1] carries 40 and meets the
// fault, sent[2] carries the newer 42. The 40 is not sent again, since 42 has replaced it.
TEST_P(Faults, TheNewestBalanceGetsThroughOnceAfterAPause) {
  const Fault f = GetParam();
  NetRig rig;
  rig.SignIn();
  std::vector<bool> done;
  rig.client->ReportScore(40, "popquiz_gold", rig.Recorder(done));
  rig.Frames(1);
  // Answers the client directly, so the fake server never sees this report and its board stays
  // empty until the retry.
  rig.Answer(f.answer);
  EXPECT_EQ(done, std::vector<bool>{false});
  const auto s = rig.Stats();
  ASSERT_EQ(s.pending.count("popquiz_gold"), 1u);
  EXPECT_EQ(s.pending.at("popquiz_gold"), (pf::net::Pending{40, 1}));
  // Frames have run since the pause began, and one takes about 0.017 s off it; the 0.02 allows for
  // that.
  EXPECT_GE(s.retryIn, f.least - 0.02);
  EXPECT_LE(s.retryIn, f.most);
  EXPECT_FALSE(s.lastError.empty());
  // Reported while the server is left alone: kept, and said to have failed.
  rig.client->ReportScore(42, "popquiz_gold", rig.Recorder(done));
  rig.Frames(1);
  // The second report fails at once without a request, but stays pending and goes with the retry.
  EXPECT_EQ(done, (std::vector<bool>{false, false}));
  // Stops just short of the shortest pause: 27 frames for 0.5 s, 417 for 7 s. The 3 leaves room
  // for the frames already run above.
  rig.Frames(std::lround(f.least * 60) - 3);
  EXPECT_EQ(rig.transport.sent.size(), 2u) << "no try before the pause is over";
  // Goes on past the longest pause: 34 more frames make 61 for a pause of up to 1 s, and 4 more
  // make 421 for 7 s.
  rig.Frames(std::lround((f.most - f.least) * 60) + 4);
  rig.Serve();
  ASSERT_EQ(rig.transport.sent.size(), 3u);
  EXPECT_EQ(rig.transport.sent[2].body, R"({"score":42,"seq":2})");
  EXPECT_EQ(rig.server.players[0].best, 42);
  EXPECT_TRUE(rig.Stats().pending.empty());
  EXPECT_TRUE(rig.Stats().lastError.empty());
}

// Status 0 stands for no answer at all, and the third number of a response is the wait the server
// asks for, -1 for none. The lambda's names become part of the test names, so they must be unique
// and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ServerClient, Faults,
    ::testing::Values(Fault{"ServerError", FakeServer::Error(500, "the server failed"), 0.5, 1.0},
                      Fault{"Unavailable", FakeServer::Error(503, "the database does not answer"), 0.5, 1.0},
                      Fault{"TooMany", {429, R"({"error":"too many requests, slow down"})", 7, ""}, 7, 7},
                      Fault{"NoAnswer", {0, "", -1, "Connection reset by peer"}, 0.5, 1.0}),
    [](const ::testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

TEST(ServerClient, ARetryAfterALostAnswerCarriesTheSameNumberAndCountsOnce) {
  NetRig rig;
  rig.SignIn();
  rig.client->ReportScore(30, "popquiz_gold", nullptr);
  rig.Frames(1);
  // The server takes the report, but its answer never comes.
  rig.server.Serve(rig.transport.open.front().request);
  rig.transport.Answer({0, "", -1, "Operation timed out"});
  // Two seconds, more than the longest first pause of 1 s, so the retry is out by now.
  rig.Frames(120);
  rig.Serve();
  ASSERT_EQ(rig.transport.sent.size(), 3u);
  EXPECT_EQ(rig.transport.sent[1].body, rig.transport.sent[2].body);
  // The server takes a number only above the last one it saw. The retry carries 1 again, so it is
  // answered but not applied.
  EXPECT_EQ(rig.server.applied, 1);
  EXPECT_TRUE(rig.Stats().pending.empty());
}

TEST(ServerClient, ReportsLeftOverAreSentAfterARelaunchAndNeverLostToARefusedWrite) {
  pf::MemoryAccountStore disk;
  NetRig rig(&disk);
  rig.SignIn();
  rig.client->ReportScore(50, "popquiz_gold", nullptr);
  rig.Frames(1);  // out, and the game is closed before its answer
  // Drops the call together with its completion, so neither server nor client hears of it again
  // and only the stored report is left.
  rig.transport.open.clear();
  rig.Restart();
  EXPECT_EQ(rig.Stats().pending.at("popquiz_gold"), (pf::net::Pending{50, 1}));
  rig.SignIn();
  // The relaunch confirms the kept account first and then sends the kept report, with its old
  // number, in case the server had already taken it.
  EXPECT_EQ(rig.transport.Lines(), (Lines{"POST v1/players", "PUT v1/boards/popquiz_gold/scores/me",
                                          "GET v1/players/me", "PUT v1/boards/popquiz_gold/scores/me"}));
  EXPECT_EQ(rig.transport.sent[3].body, R"({"score":50,"seq":1})");
  EXPECT_EQ(rig.server.players[0].best, 50);
  // The next report takes the next number, also after a relaunch.
  rig.client->ReportScore(52, "popquiz_gold", nullptr);
  // Numbering goes on from what was stored. Starting again at 1 would make the server skip the new
  // report as one already seen.
  EXPECT_EQ(rig.Stats().pending.at("popquiz_gold").seq, 2);
}

TEST(ServerClient, TheServerDownAtTheFirstSignInSaysSoOnceAndTheGoldWaitsForIt) {
  NetRig rig(nullptr, "es");
  std::vector<bool> done;
  rig.client->localUser().Authenticate(rig.Recorder(done));
  rig.Frames(1);
  rig.Answer({0, "", -1, "Couldn't connect to server"});
  EXPECT_EQ(done, std::vector<bool>{false});
  pf::Object* notice = rig.engine.Find("OnlineNotice/OnlineNoticeText");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Get<pf::Label>()->text(), pf::net::OnlineTexts{}.signInFailed);
  EXPECT_EQ(rig.engine.app().TakeAnnounced(), std::vector<std::string>{pf::net::OnlineTexts{}.signInFailed});
  EXPECT_TRUE(rig.client->localUser().authenticated()) << "signed in offline: what is earned is kept";
  rig.client->ReportScore(104, "popquiz_gold", rig.Recorder(done));
  // The next scene's sign-in while the server is left alone fails at once,
  // without a word.
  rig.client->localUser().Authenticate(rig.Recorder(done));
  rig.Frames(1);
  // In order: the first sign-in, the report of 104 and the second sign-in. The last two fail
  // without a request of their own.
  EXPECT_EQ(done, (std::vector<bool>{false, false, false}));
  rig.Seconds(pf::net::OnlineNotice::kSeconds);
  EXPECT_EQ(rig.engine.Find("OnlineNotice"), nullptr) << "the notice goes by itself";
  // Still down at the next try: no second notice.
  rig.Seconds(1);
  // One request after all that waiting: sign-ins and reports made during the pause share a single
  // retry.
  ASSERT_EQ(rig.transport.open.size(), 1u);
  rig.Answer({0, "", -1, "Couldn't connect to server"});
  EXPECT_EQ(rig.engine.Find("OnlineNotice"), nullptr);
  EXPECT_TRUE(rig.engine.app().TakeAnnounced().empty());
  // Back: the account is made in the player's language and the gold goes.
  rig.Seconds(2.5);
  rig.Serve();
  EXPECT_EQ(rig.transport.sent.back().path, "v1/boards/popquiz_gold/scores/me");
  // sent[0] and sent[1] are the two sign-ins that failed and sent[2] the one that worked. The gold
  // follows it as the last request, since a report needs the new account's secret.
  EXPECT_EQ(rig.transport.sent[2].body, R"({"lang":"es"})");
  EXPECT_EQ(rig.server.players.at(0).best, 104);
  EXPECT_TRUE(rig.Stats().confirmed);
}

TEST(ServerClient, SigningOutStopsReportsAndTheNextSignInUsesTheSameAccount) {
  NetRig rig;
  rig.SignIn();
  rig.client->SignOut();
  EXPECT_FALSE(rig.client->localUser().authenticated());
  std::vector<bool> done;
  rig.client->ReportScore(60, "popquiz_gold", rig.Recorder(done));
  rig.Frames(3);
  EXPECT_EQ(done, std::vector<bool>{false});
  // Unlike a report that meets a fault, this one leaves nothing behind to be sent after the next
  // sign-in.
  EXPECT_TRUE(rig.Stats().pending.empty()) << "a report after signing out is not taken";
  rig.SignIn();
  rig.client->ReportScore(62, "popquiz_gold", nullptr);
  rig.Frames(1);
  rig.Serve();
  // The second sign-in adds no request: the account was confirmed earlier in this run and is
  // simply used again.
  EXPECT_EQ(rig.transport.Lines(), (Lines{"POST v1/players", "PUT v1/boards/popquiz_gold/scores/me"}));
  EXPECT_EQ(rig.server.players.size(), 1u);
  EXPECT_EQ(rig.Stats().signOuts, 1);
}

TEST(ServerClient, ARevokedAccountStopsEverythingUntilThePlayerAsksForANewOne) {
  pf::MemoryAccountStore disk;
  NetRig rig(&disk, "fr");
  rig.SignIn();
  rig.client->ReportScore(70, "popquiz_gold", nullptr);
  rig.Frames(1);
  // With no player left to match the secret, the fake server answers the waiting report with 401,
  // which the client takes as revoked and not as a fault to retry.
  rig.server.players.clear();  // the account was deleted on the server
  rig.Serve();
  EXPECT_TRUE(rig.Stats().revoked);
  EXPECT_FALSE(rig.client->localUser().authenticated());
  ASSERT_NE(rig.engine.Find("OnlineNotice"), nullptr);
  EXPECT_EQ(rig.engine.Find("OnlineNotice/OnlineNoticeText")->Get<pf::Label>()->text(), pf::net::OnlineTexts{}.revoked);
  // No new account by itself, however long the game runs or signs in.
  std::vector<bool> done;
  rig.client->localUser().Authenticate(rig.Recorder(done));
  // Far longer than the pauses after a fault, so a client that still retried would have made an
  // account by now.
  rig.Seconds(300);
  rig.Serve();
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_TRUE(rig.server.players.empty());
  EXPECT_EQ(rig.Stats().pending.at("popquiz_gold").score, 70) << "the balance is kept for a new account";
  // The leaderboard offers one; taking it makes one and sends the balance.
  rig.client->ShowLeaderboard("popquiz_gold");
  // Answers what the leaderboard asked for, so that its buttons can be looked for.
  rig.Serve();
  pf::Object* start = rig.engine.Find("LeaderboardNewAccount");
  ASSERT_NE(start, nullptr);
  // The two buttons take turns: a revoked account is offered a new one, a working account a new
  // name. The end of the test checks the reverse.
  EXPECT_EQ(rig.engine.Find("LeaderboardReroll"), nullptr);
  rig.Tap("LeaderboardNewAccount");
  rig.Frames(1);
  rig.Serve();
  EXPECT_FALSE(rig.Stats().revoked);
  ASSERT_EQ(rig.server.players.size(), 1u);
  // The number in the name is the count of players plus one, back to 1 because the list was
  // cleared.
  EXPECT_EQ(rig.server.players[0].name, "fr Otter 1");
  // The kept report goes through under the new account, whose last number on the server is still
  // 0.
  EXPECT_EQ(rig.server.players[0].best, 70);
  EXPECT_EQ(disk.Load("https://games.test/").secret, rig.server.players[0].secret);
  EXPECT_EQ(rig.engine.Find("LeaderboardNewAccount"), nullptr);
  EXPECT_NE(rig.engine.Find("LeaderboardReroll"), nullptr);
}

TEST(ServerClient, ABalanceTheServerRanksOnlyInPartIsReportedAgainOnceItCanAllCount) {
  NetRig rig;
  rig.SignIn();
  rig.client->ReportScore(180, "popquiz_gold", nullptr);
  rig.Frames(1);
  // The best of 100 lies below the 180 reported, which tells the client that part of the balance
  // has not counted yet.
  rig.Answer(FakeServer::Json(200, {{"best", 100}, {"reported", 180}, {"rank", 1}}));
  // 80 gold at 8 a second: 10 s, and a little more.
  rig.Seconds(10);
  EXPECT_EQ(rig.transport.sent.size(), 2u);
  rig.Seconds(0.6);
  ASSERT_EQ(rig.transport.sent.size(), 3u);
  // The same balance under a new number; with number 1 again the server would take it for a repeat
  // and skip it.
  EXPECT_EQ(rig.transport.sent[2].body, R"({"score":180,"seq":2})");
  rig.Answer(FakeServer::Json(200, {{"best", 180}, {"reported", 180}, {"rank", 1}}));
  rig.Seconds(60);
  EXPECT_EQ(rig.transport.sent.size(), 3u) << "counted in full: nothing more to send";
  // A newer balance that comes first takes the place of the second report.
  rig.client->ReportScore(300, "popquiz_gold", nullptr);
  rig.Frames(1);
  rig.Answer(FakeServer::Json(200, {{"best", 200}, {"reported", 300}, {"rank", 1}}));
  // 100 gold are missing after the last answer, so a second report is due in about 12.5 s. This
  // one comes first and is counted in full, and the 30 s below show that the other was dropped.
  rig.client->ReportScore(302, "popquiz_gold", nullptr);
  rig.Frames(1);
  rig.Answer(FakeServer::Json(200, {{"best", 302}, {"reported", 302}, {"rank", 1}}));
  rig.Seconds(30);
  // The sign-in, 180 twice, 300 and 302.
  EXPECT_EQ(rig.transport.sent.size(), 5u);
  // A server whose clock never lets it count: a few more tries, then none.
  rig.client->ReportScore(900, "popquiz_gold", nullptr);
  // 598 gold are missing after each answer, about 75 s of waiting, so every round of 300 s leaves
  // time for the next try. The rounds have to outnumber kMostCatchUps for the count below to show
  // that the tries end.
  for (int i = 0; i < 20; ++i) {
    rig.Frames(1);
    if (!rig.transport.open.empty()) rig.Answer(FakeServer::Json(200, {{"best", 302}, {"reported", 900}, {"rank", 1}}));
    rig.Seconds(300);
  }
  // The five from before, the first report of 900, and the tries that followed it.
  EXPECT_EQ(rig.transport.sent.size(), 5u + 1 + pf::net::ServerGameServices::kMostCatchUps);
}

TEST(ServerClient, NoSecretInTheDiagnosticsOrTheErrors) {
  NetRig rig;
  rig.client->SetDebugLogging(true);
  rig.SignIn();
  rig.client->ReportScore(5, "popquiz_gold", nullptr);
  rig.Frames(1);
  // A fault is needed here, as it fills lastError and adds lines to the diagnostics.
  rig.Answer(FakeServer::Error(500, "boom"));
  const auto s = rig.Stats();
  EXPECT_EQ(s.lastError.find(rig.server.players[0].secret), std::string::npos);
  for (auto& r : rig.transport.sent) EXPECT_EQ(r.path.find(rig.server.players[0].secret), std::string::npos);
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GT(rig.diagnosed.size(), 4u);
  for (auto& line : rig.diagnosed) EXPECT_EQ(line.find(rig.server.players[0].secret), std::string::npos) << line;
}

TEST(Backoff, DoublesUpToItsCeilingWithJitterAndNeverCutsARetryAfter) {
  pf::net::Backoff b({1, 8, 3});
  // The ceiling starts at 1, doubles, and stays at 8 from the fourth failure on. The wait is drawn
  // from its upper half: the third lies between 2 and 4 s.
  const double ceilings[] = {1, 2, 4, 8, 8, 8};
  for (double c : ceilings) {
    const double w = b.Failed();
    EXPECT_GE(w, c / 2);
    EXPECT_LE(w, c);
  }
  // A wait the server asked for is returned as it is, without jitter, even though 30 is above the
  // ceiling of 8.
  EXPECT_EQ(b.Failed(30), 30);
  b.Succeeded();
  // One success forgets the whole row of failures, so the next wait is again at most the first
  // ceiling.
  EXPECT_LE(b.Failed(), 1);
}

}  // namespace
