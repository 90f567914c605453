// SPDX-License-Identifier: MIT
#include "online/Online.h"

namespace online {
namespace {

// Plays two games against one server and checks what each shows of the other, in two languages,
// through a change of name and a relaunch. The members are built in the order they are declared:
// the directory before the database in it, the server before the address made from its port. Both
// players settle after scoring before either opens the leaderboard, so that each list can hold
// both scores.
struct TwoPlayers : ::testing::Test {
  srvtest::TempDir dir;
  srvtest::Server server{"sqlite:" + (dir.path() / "server.db").string(), {"--rate-limit", "0"}};
  std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
};

TEST_F(TwoPlayers, EachSeesTheOtherWithTheRightRanksAndANameChangeShowsForBoth) {
  Player ada(dir.path() / "ada", url, 11), bea(dir.path() / "bea", url, 12);
  ada.Click("EN");
  bea.Click("ES");
  ada.Settle();
  bea.Settle();
  const json a = ada.Services(), b = bea.Services();
  ASSERT_TRUE(a["confirmed"]) << a.dump();
  ASSERT_TRUE(b["confirmed"]) << b.dump();
  EXPECT_NE(a["account"], b["account"]);
  EXPECT_EQ(a.dump().find(ada.Secret()), std::string::npos) << "the driver never tells the secret";

  ada.StartLevel();
  bea.StartLevel();
  ada.AnswerRight(3);
  bea.AnswerRight(5);
  ada.Settle();
  bea.Settle();
  // Each right answer adds 2 to a starting 100: three make 106 and five make 110, which puts Bea
  // first.
  EXPECT_EQ(ada.Gold(), 106);
  EXPECT_EQ(bea.Gold(), 110);
  EXPECT_EQ(OnBoard(server, a["account"])["score"], 106);
  EXPECT_EQ(OnBoard(server, b["account"])["score"], 110);

  ada.ToMenu();
  bea.ToMenu();
  ada.OpenLeaderboard();
  bea.OpenLeaderboard();
  const std::string adaName = a["name"], beaName = b["name"];
  json t = ada.Tree();
  EXPECT_EQ(Label(t, "LeaderboardStatus"), "2 players");
  EXPECT_EQ(Row(t, "LeaderboardRow1"), "1|" + beaName + "|110");
  EXPECT_EQ(Row(t, "LeaderboardRow2"), "2|" + adaName + " (you)|106");
  t = bea.Tree();
  EXPECT_EQ(Label(t, "LeaderboardScreenTitle"), "Clasificación");
  EXPECT_EQ(Label(t, "LeaderboardStatus"), "2 jugadores");
  EXPECT_EQ(Row(t, "LeaderboardRow1"), "1|" + beaName + " (tú)|110");
  EXPECT_EQ(Row(t, "LeaderboardRow2"), "2|" + adaName + "|106");
  EXPECT_EQ(Find(t, "LeaderboardRow2")["a11y"], "2. " + adaName + ", 106 de oro") << "one line for a screen reader";

  // Ada rolls a new name; Bea sees it the next time she looks.
  ada.Click("LeaderboardReroll");
  ada.Settle();
  const std::string renamed = ada.Services()["name"];
  EXPECT_NE(renamed, adaName);
  EXPECT_EQ(Row(ada.Tree(), "LeaderboardRow2"), "2|" + renamed + " (you)|106");
  EXPECT_EQ(Label(ada.Tree(), "LeaderboardName"), "Your name: " + renamed);
  // Her open list dates from before the new name, so it is closed and opened again.
  bea.Click("LeaderboardClose");
  bea.OpenLeaderboard();
  EXPECT_EQ(Row(bea.Tree(), "LeaderboardRow2"), "2|" + renamed + "|106");

  // A relaunch signs in to the same account: nobody new on the board.
  EXPECT_EQ(ada.Quit(), 0);
  // The same directory as the first game, which must have quit by now, so the account kept there
  // is found again. Zero account requests below show that none was asked for.
  Player again(dir.path() / "ada", url, 13);
  again.Settle();
  EXPECT_EQ(again.Services()["account"], a["account"]);
  EXPECT_EQ(again.Services()["requests"]["accounts"], 0);
  srvtest::Client c(server.port());
  EXPECT_EQ(c.Send("GET", "/v1/boards/popquiz_gold").Json()["total"], 2);
}

}  // namespace
}  // namespace online
