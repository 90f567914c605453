// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "net/NetRig.h"
#include "platform/Accessible.h"
#include "platform/Image.h"

namespace {

// A board of `n` other players, 1000, 990, 980 … gold.
void Crowd(FakeServer& server, int n) {
  // Scores fall by 10 a player: Player 1 has 1000, Player 10 has 910, Player 30 has 710. Beyond
  // 101 players they would go below zero.
  for (int i = 0; i < n; ++i) server.Add("Player " + std::to_string(i + 1), 1000 - 10 * i);
}

// Drives the leaderboard screen from outside: scores go in through the client, and what is checked
// is read back from the engine's objects. Passing the same store to two Screens makes the second
// act as a later launch of the same game.
struct Screen : NetRig {
  explicit Screen(pf::AccountStore* shared = nullptr) : NetRig(shared) {}
  std::string Row(const std::string& name) {
    pf::Object* o = engine.Find(name);
    if (!o) return "<hidden>";
    const std::string path = "LeaderboardScreen/LeaderboardCard/" + name;
    return Text(path + "/Rank") + "|" + Text(path + "/Name") + "|" + Text(path + "/Score");
  }
  // The mark is the row image's alpha above zero. A row that is not on screen counts as unmarked,
  // so Row has to tell whether it is there.
  bool Marked(const std::string& name) {
    pf::Object* o = engine.Find(name);
    return o && o->Get<pf::Image>()->color.a > 0;
  }
  // Reports a score and runs one frame before the server answers. No callback is given; tests
  // judge the outcome by what the screen shows.
  void Report(std::int64_t gold) {
    client->ReportScore(gold, "popquiz_gold", nullptr);
    Frames(1);
    Serve();
  }
  void Open() {
    client->ShowLeaderboard("popquiz_gold");
    Frames(1);
    Serve();
  }
};

TEST(LeaderboardScreen, TheTopTenWithThePlayersOwnRowMarkedAndTheNumberOfPlayers) {
  // The crowd joins before the sign-in, so with 12 others the player becomes number 13, as the
  // name "en Otter 13" shows.
  Screen s;
  Crowd(s.server, 12);
  s.SignIn();
  s.Report(985);  // third, after 1000 and 990
  s.Open();
  EXPECT_EQ(s.Text("LeaderboardScreenTitle"), "Leaderboard");
  EXPECT_EQ(s.Text("LeaderboardStatus"), "13 players");
  EXPECT_EQ(s.Row("LeaderboardRow1"), "1|Player 1|1000");
  EXPECT_EQ(s.Row("LeaderboardRow3"), "3|en Otter 13 (you)|985");
  // The player's own row at rank 3 pushes the others down by one, so rank 10 holds Player 9 with
  // 1000 - 80 = 920.
  EXPECT_EQ(s.Row("LeaderboardRow10"), "10|Player 9|920");
  EXPECT_TRUE(s.Marked("LeaderboardRow3"));
  EXPECT_FALSE(s.Marked("LeaderboardRow2"));
  EXPECT_EQ(s.Row("LeaderboardNear1"), "<hidden>") << "no rows around a player among the top";
  EXPECT_EQ(s.engine.Find("LeaderboardGap"), nullptr);
  EXPECT_EQ(s.Text("LeaderboardName"), "Your name: en Otter 13");
  // Every row reads as one line.
  pf::AccessibleScreen reader;
  reader.Look(s.engine);
  std::vector<std::string> said;
  for (auto& item : reader.items()) said.push_back(item.text);
  SCOPED_TRACE(::testing::PrintToString(said));
  // Spoken lines place "(you)" after the gold, while the visible row has it after the name.
  for (const char* line : {"1. Player 1, 1000 gold", "3. en Otter 13, 985 gold (you)", "10. Player 9, 920 gold",
                           "13 players", "Close", "New name"})
    EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line;
  // The back key closes it, as every overlay.
  s.engine.InjectBack();
  s.Frames(1);
  EXPECT_EQ(s.engine.Find("LeaderboardScreen"), nullptr);
}

TEST(LeaderboardScreen, APlayerBelowTheTopSeesTheirRankAndTheRowsAroundThem) {
  Screen s;
  Crowd(s.server, 30);
  s.SignIn();
  // The screen is opened once, before any score. Both reports below change it while it stays open.
  s.Open();
  EXPECT_EQ(s.Text("LeaderboardEmpty"), "Play a level to get on the board");
  s.Report(805);  // rank 21, between 810 and 800
  EXPECT_EQ(s.Text("LeaderboardEmpty"), "") << "the board is looked at again after a report";
  EXPECT_EQ(s.Text("LeaderboardStatus"), "31 players");
  EXPECT_EQ(s.Row("LeaderboardRow10"), "10|Player 10|910");
  EXPECT_NE(s.engine.Find("LeaderboardGap"), nullptr);
  // The rows around the player are two on either side: rank 21 gives 19 to 23. Player 22 stands at
  // rank 23 because the player's own row comes before it.
  EXPECT_EQ(s.Row("LeaderboardNear1"), "19|Player 19|820");
  EXPECT_EQ(s.Row("LeaderboardNear3"), "21|en Otter 31 (you)|805");
  EXPECT_EQ(s.Row("LeaderboardNear5"), "23|Player 22|790");
  EXPECT_TRUE(s.Marked("LeaderboardNear3"));
  // Just below the top, the rows around join it without a gap or a repeat.
  s.Report(912);
  // 912 falls between Player 9 with 920 and Player 10 with 910, so the rank is 10. Two rows on
  // either side would be 8 to 12, but 8 to 10 are already in the top ten, which leaves only 11 and
  // 12 for the rows below.
  EXPECT_EQ(s.Row("LeaderboardRow10"), "10|en Otter 31 (you)|912");
  EXPECT_EQ(s.Row("LeaderboardNear1"), "11|Player 10|910");
  EXPECT_EQ(s.Row("LeaderboardNear2"), "12|Player 11|900");
  EXPECT_EQ(s.Row("LeaderboardNear3"), "<hidden>");
  EXPECT_EQ(s.engine.Find("LeaderboardGap"), nullptr);
  const pf::Rect ten = s.engine.Find("LeaderboardRow10")->ScreenRect(),
                 next = s.engine.Find("LeaderboardNear1")->ScreenRect();
  EXPECT_FLOAT_EQ(next.y - ten.y, ten.h + 4) << "no empty line where the gap would be";
}

TEST(LeaderboardScreen, OfflineItShowsTheLastBoardSeenWithItsAge) {
  // Declared outside the block so that it outlives the first Screen; it is all that the second
  // launch inherits.
  pf::MemoryAccountStore disk;
  {
    Screen s(&disk);
    Crowd(s.server, 3);
    s.SignIn();
    s.Report(5);
    s.Open();
    EXPECT_EQ(s.Text("LeaderboardStatus"), "4 players");
  }
  // The next launch, twelve minutes on, with the server down.
  Screen s(&disk);
  // The clock moves before the board is asked for: 720 seconds is what later reads as "12
  // minutes".
  s.wall += 12 * 60;
  // Nothing is served after this, so the requests stay open and the loading state can be checked
  // before they are failed.
  s.client->localUser().Authenticate(nullptr);
  s.client->ShowLeaderboard("popquiz_gold");
  s.Frames(1);
  EXPECT_EQ(s.Text("LeaderboardAge"), "Loading…") << "the last board is shown while the new one comes";
  EXPECT_EQ(s.Row("LeaderboardRow4"), "4|en Otter 4 (you)|5");
  while (!s.transport.open.empty()) s.transport.Answer({0, "", -1, "Couldn't connect to server"});
  s.Frames(2);
  EXPECT_EQ(s.Text("LeaderboardStatus"), "Offline: showing the last board seen");
  EXPECT_EQ(s.Text("LeaderboardAge"), "seen 12 minutes ago");
  EXPECT_EQ(s.Row("LeaderboardRow1"), "1|Player 1|1000");
  // No server has answered this launch, so the mark on the player's own row comes from what was
  // stored.
  EXPECT_TRUE(s.Marked("LeaderboardRow4"));
  // The server is back: a new look at the board is live again.
  s.client->ShowLeaderboard("popquiz_gold");
  s.Frames(1);
  s.Serve();
  // The second Screen has a FakeServer of its own with no crowd in it. Its live answer replaces
  // the stored board even though it is empty.
  EXPECT_EQ(s.Text("LeaderboardStatus"), "0 players") << "this server has lost its board";
  EXPECT_EQ(s.Text("LeaderboardEmpty"), "No scores yet");
  EXPECT_EQ(s.Text("LeaderboardAge"), "");
}

TEST(LeaderboardScreen, NothingSeenAndNoServerSaysSo) {
  Screen s;
  s.client->ShowLeaderboard("popquiz_gold");
  s.Frames(1);
  // With no stored board the loading text stands in place of the rows, not in the age line.
  EXPECT_EQ(s.Text("LeaderboardEmpty"), "Loading…");
  s.Answer({0, "", -1, "Couldn't connect to server"});
  EXPECT_EQ(s.Text("LeaderboardStatus"), "The leaderboard cannot be reached right now");
  EXPECT_EQ(s.Row("LeaderboardRow1"), "<hidden>");
  EXPECT_EQ(s.engine.Find("LeaderboardReroll"), nullptr) << "no account, no name to change";
}

TEST(LeaderboardScreen, ANewNameRolledOrTypedAndTheServersWordOnAnother) {
  Screen s;
  // Set before Restart; without this flag the button for typing a name is not offered, as a later
  // test shows.
  s.typing = true;
  s.Restart();
  Crowd(s.server, 1);
  s.SignIn();
  s.Report(5);
  s.Open();
  s.Tap("LeaderboardReroll");
  s.Serve();
  EXPECT_EQ(s.Text("LeaderboardName"), "Your name: Rolled en Otter 2");
  EXPECT_EQ(s.Row("LeaderboardRow2"), "2|Rolled en Otter 2 (you)|5");
  // The cases run in order on one account, so the name carries over from one to the next. The one
  // that succeeds must stay last, or the names expected after it would change.
  struct Case {
    std::string typed;
    pf::net::HttpResponse fault;  // status 0 with no error: none
    std::string message, name;
  };
  // A known reason is put in the game's own words, an unknown one is shown as the server wrote it,
  // and for a 429 or a failed connection the status or error decides the message.
  const Case cases[] = {
      {"Player 1", {}, "That name is taken", "Rolled en Otter 2"},
      {"   ", {}, "The name is empty", "Rolled en Otter 2"},
      {"Quiz Fox", FakeServer::Error(400, "the name holds a bidirectional control character"),
       "The name holds a character that cannot be shown", "Rolled en Otter 2"},
      {"Quiz Fox", FakeServer::Error(400, "a reason of the server's own"), "a reason of the server's own",
       "Rolled en Otter 2"},
      {"Quiz Fox",
       {429, R"({"error":"too many requests, slow down"})", 1, ""},
       "Too many tries; wait a moment",
       "Rolled en Otter 2"},
      {"Quiz Fox",
       {0, "", -1, "Connection refused"},
       "The server does not answer; try again later",
       "Rolled en Otter 2"},
      {"Quiz Fox", {}, "", "Quiz Fox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    s.Tap("LeaderboardTypeName");
    ASSERT_TRUE(s.asked);
    // The test plays the text field by calling the callback that the tap left behind. Three spaces
    // in the table stand for a field handed back empty.
    s.asked(c.typed == "   " ? "" : c.typed);
    // The fault is queued before the frame and the serving, so that it meets this rename.
    if (c.fault.status || !c.fault.error.empty()) s.server.faults.push_back(c.fault);
    s.Frames(1);
    s.Serve();
    EXPECT_EQ(s.Text("LeaderboardMessage"), c.message);
    EXPECT_EQ(s.Text("LeaderboardName"), "Your name: " + c.name);
  }
  EXPECT_EQ(s.Row("LeaderboardRow2"), "2|Quiz Fox (you)|5");
}

TEST(LeaderboardScreen, WithoutATextFieldOnlyARerollIsOffered) {
  Screen s;
  s.SignIn();
  s.Open();
  ASSERT_NE(s.engine.Find("LeaderboardReroll"), nullptr);
  EXPECT_EQ(s.engine.Find("LeaderboardTypeName"), nullptr);
  const pf::Rect r = s.engine.Find("LeaderboardReroll")->ScreenRect();
  EXPECT_FLOAT_EQ(r.x + r.w / 2, pf::kCanvasW / 2) << "one button, in the middle";
}

TEST(LeaderboardScreen, NamesFromTheServerCannotReorderOrBreakTheRow) {
  // The literal is split because \x takes every hex digit that follows: "\x01e" would be the
  // single character 0x1E, and the final e would be lost.
  EXPECT_EQ(pf::net::ShownName("Ab\u202Ecd\n\x01"
                               "e"),
            "Abcde");
  // 0xFF and 0xFE never occur in UTF-8, and each becomes one replacement character.
  EXPECT_EQ(pf::net::ShownName("\xff\xfeok"), "\uFFFD\uFFFDok");
  // The limit counts characters, not bytes: "ÇokUzunBir" is 10 characters but 11 bytes.
  EXPECT_EQ(pf::net::ShownName("ÇokUzunBirİsimBuradaBitmiyorHâlâ", 10), "ÇokUzunBir");
}

}  // namespace
