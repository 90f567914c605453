// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/EngineRig.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/MemoryScoreTable.h"
#include "platform/MemoryStore.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimAutomation.h"
#include "platform/sim/SimGameServices.h"
#include "platform/sqlite/SqliteScoreTable.h"
#include "platform/sqlite/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

using Mode = pf::SimServicesDef::Mode;
using Report = pf::SimGameServices::Report;
using nlohmann::json;

// Runs simulated game services (sign-in, score reports, a leaderboard) frame by frame, and checks
// the score tables that hold what they accept. A service test makes a request, then steps frames,
// because a completion arrives on a later frame; the recorder notes its result and whether it ran
// on the thread that built the rig. Accepted scores go into the rig's memory table, and the
// leaderboard shows them from there. The score-table tests instead open a store and a table on one
// directory, then close and reopen them to see what reached the disk.
struct Rig : EngineRig {
  explicit Rig(Mode mode = Mode::Ok) : Rig(pf::SimServicesDef{mode}) {}
  explicit Rig(pf::SimServicesDef def) : host(engine), services(engine, host, std::move(def), table) {}
  // Completions, with whether each ran on the test's (main) thread.
  pf::Completion Recorder() {
    // The lambda holds a pointer to this rig, so the rig has to stay in place and alive until the
    // completion has run.
    return [this](bool ok) { done.push_back({ok, std::this_thread::get_id() == main}); };
  }
  struct Done {
    bool ok;
    bool onMain;
    bool operator==(const Done&) const = default;
  };
  // Members are built in declaration order: `services` takes both `host` and `table`, so they
  // stand before it and are destroyed after it.
  pf::OverlayHost host;
  pf::MemoryScoreTable table;
  pf::SimGameServices services;
  std::thread::id main = std::this_thread::get_id();
  std::vector<Done> done;
};

TEST(SimServices, SignInEndsAfterHalfASecondOnTheMainThread) {
  // A failed sign-in takes as many frames as a successful one; the modes differ in the result
  // passed on and in the state left behind.
  for (auto [mode, success] : {std::pair{Mode::Ok, true}, std::pair{Mode::Fail, false}}) {
    SCOPED_TRACE(success);
    Rig rig(mode);
    rig.services.localUser().Authenticate(rig.Recorder());
    rig.Frames(30);
    EXPECT_TRUE(rig.done.empty()) << "the result is posted, so it lands the frame after";
    rig.Frames(1);
    EXPECT_EQ(rig.done, (std::vector<Rig::Done>{{success, true}}));
    EXPECT_EQ(rig.services.localUser().authenticated(), success);
    EXPECT_EQ(rig.services.stats().pendingSignIns, 0);
  }
}

// No timer settles a sign-in in this mode: thirty seconds pass and both requests are still
// pending. One FinishSignIn call then settles the two together.
TEST(SimServices, OfflineSignInsWaitForTheDriverThenSignOutIsImmediate) {
  Rig rig(Mode::Offline);
  rig.services.localUser().Authenticate(rig.Recorder());
  rig.services.localUser().Authenticate(rig.Recorder());
  rig.Seconds(30);
  EXPECT_TRUE(rig.done.empty());
  EXPECT_EQ(rig.services.stats().pendingSignIns, 2);
  rig.services.FinishSignIn(true);
  // The pending count drops within the call itself, while the completions need one more frame.
  // Checking the count before stepping pins that order.
  EXPECT_EQ(rig.services.stats().pendingSignIns, 0);
  rig.Frames(1);
  EXPECT_EQ(rig.done, (std::vector<Rig::Done>{{true, true}, {true, true}}));
  EXPECT_TRUE(rig.services.localUser().authenticated());
  rig.services.SignOut();
  // No frame is stepped after SignOut, so the state must already have changed when it returns.
  EXPECT_FALSE(rig.services.localUser().authenticated());
  EXPECT_EQ(rig.services.stats().signOuts, 1);
}

TEST(SimServices, ScoresAreStoredInOrderOnlyWhenTheServiceTakesThem) {
  struct Case {
    Mode mode;
    bool ok;
  };
  for (Case c : {Case{Mode::Ok, true}, Case{Mode::Fail, false}, Case{Mode::Offline, false}}) {
    SCOPED_TRACE(int(c.mode));
    Rig rig(c.mode);
    // Not signed in: the game decides whether to report, the client sends.
    rig.services.ReportScore(40, "gold", rig.Recorder());
    rig.services.ReportScore(10, "gold", rig.Recorder());
    rig.services.ReportScore(25, "speed", rig.Recorder());
    // Nothing may arrive during the first 12 frames; the 13th delivers all three results together.
    rig.Frames(12);
    EXPECT_TRUE(rig.done.empty());
    rig.Frames(1);
    // The parentheses pick the count constructor: three equal entries, each with this mode's
    // result and the main-thread flag.
    EXPECT_EQ(rig.done, (std::vector<Rig::Done>(3, {c.ok, true})));
    std::vector<std::int64_t> gold;
    for (auto& r : rig.table.Rows("gold")) gold.push_back(r.score);
    // The 25 went to "speed", so "gold" holds 40 and 10 in the order they were reported, not
    // sorted. A refused score leaves no row at all.
    EXPECT_EQ(gold, (c.ok ? std::vector<std::int64_t>{40, 10} : std::vector<std::int64_t>{}));
    // The statistics list refused reports too, each with its outcome, so they can differ from the
    // table.
    EXPECT_EQ(rig.services.stats().reports,
              (std::vector<Report>{{"gold", 40, c.ok}, {"gold", 10, c.ok}, {"speed", 25, c.ok}}));
  }
}

TEST(SimServices, TheLeaderboardListsTheBoardsNewestScoresAndClosesEitherWay) {
  Rig rig;
  rig.services.ShowLeaderboard("gold");
  EXPECT_EQ(rig.Text("LeaderboardBest"), "No scores yet");
  rig.Tap("LeaderboardClose");
  EXPECT_EQ(rig.engine.Find("LeaderboardScreen"), nullptr);
  // Twelve scores for a list of ten rows. The first two, 5 and 90, fall off the list, but 90 still
  // has to count as the best.
  for (int s : {5, 90, 12, 3, 4, 6, 7, 8, 9, 11, 13, 14}) rig.services.ReportScore(s, "gold", nullptr);
  // A higher score on another board: if boards were mixed, the best would read 999 instead of 90.
  rig.services.ReportScore(999, "speed", nullptr);
  // Reports take some frames to land in the table, so the board is opened after they have had time
  // to arrive.
  rig.Seconds(0.3);
  rig.services.ShowLeaderboard("gold");
  ASSERT_NE(rig.engine.Find("LeaderboardScreen"), nullptr);
  EXPECT_EQ(rig.Text("LeaderboardScreenTitle"), "Leaderboard");
  EXPECT_EQ(rig.Text("LeaderboardBest"), "Best 90");
  std::vector<std::string> rows;
  // Rows are numbered from 0 without gaps, and the first missing number ends the loop. The count
  // is therefore checked along with the texts.
  for (int i = 0; rig.engine.Find("LeaderboardRow" + std::to_string(i)); ++i)
    rows.push_back(rig.Text("LeaderboardRow" + std::to_string(i)));
  // Newest first, not highest first: 12 was reported before 3 and so comes last, although it is
  // larger than eight of the others.
  EXPECT_EQ(rows, (std::vector<std::string>{"14", "13", "11", "9", "8", "7", "6", "4", "3", "12"}));
  EXPECT_NE(rig.engine.Find("LeaderboardClose"), nullptr) << "a leaderboard needs no countdown";
  rig.engine.InjectBack();
  rig.Frames(1);
  // The press that closed the board is used up by it and must not still read as down for the game.
  EXPECT_FALSE(rig.engine.BackKeyDown());
  EXPECT_EQ(rig.engine.Find("LeaderboardScreen"), nullptr);
  EXPECT_EQ(rig.services.stats().leaderboardShows, 2);
}

TEST(SimServices, TheLeaderboardSpeaksTheWordsItIsGiven) {
  pf::SimServicesDef def;
  // The words come from a function rather than a fixed value, so the definition carries a callable
  // that builds them.
  def.texts = [] {
    pf::StandInTexts t;
    t.leaderboard = "Classement";
    t.closeLeaderboard = "Fermer le classement";
    t.noScores = "Pas encore de scores";
    t.best = "Meilleur\u202f: {1}";
    t.row = "{1} or";
    return t;
  };
  Rig rig(def);
  rig.services.ShowLeaderboard("gold");
  EXPECT_EQ(rig.Text("LeaderboardScreenTitle"), "Classement");
  EXPECT_EQ(rig.Text("LeaderboardBest"), "Pas encore de scores");
  EXPECT_EQ(rig.engine.Find("LeaderboardClose")->accessibleName, "Fermer le classement");
  EXPECT_TRUE(rig.engine.Find("LeaderboardScreenTitle")->accessibleFocus);
  rig.Tap("LeaderboardClose");
  rig.services.ReportScore(120, "gold", nullptr);
  rig.Seconds(0.3);
  rig.services.ShowLeaderboard("gold");
  EXPECT_EQ(rig.Text("LeaderboardBest"), "Meilleur\u202f: 120");
  // The visible row is the bare number; the `row` pattern "{1} or" goes into the accessible name
  // alone.
  EXPECT_EQ(rig.Text("LeaderboardRow0"), "120");
  EXPECT_EQ(rig.engine.Find("LeaderboardRow0")->accessibleName, "120 or") << "a bare number says what it counts";
}

TEST(SimServices, ADayOfReportsKeepsTheNewestAndCountsTheRest) {
  Rig rig;
  pf::Automation driver(rig.engine, rig.backend);
  // The null stands in the place of the ad client, as this test drives the services and nothing
  // else.
  pf::AddSimCommands(driver, nullptr, &rig.services);
  // Ten more than are kept, so scores 1 to 10 are dropped and the oldest report left is 11.
  const int n = int(pf::SimGameServices::kKeptReports) + 10;
  for (int s = 1; s <= n; ++s) rig.services.ReportScore(s, "gold", nullptr);
  rig.Seconds(0.3);
  auto stats = rig.services.stats();
  ASSERT_EQ(stats.reports.size(), pf::SimGameServices::kKeptReports);
  EXPECT_EQ(stats.reports.front().score, 11);
  EXPECT_EQ(stats.reports.back().score, n);
  bool done = false;
  json answer = json::parse(driver.Handle("services", done));
  // The driver's answer carries the number dropped beside the kept list, so the two add up to the
  // n reports made.
  EXPECT_EQ(answer["reportsDropped"], 10);
  EXPECT_EQ(answer["reports"].size(), pf::SimGameServices::kKeptReports);
}

TEST(SimServices, BackClosesTheTopOverlayFirstWhenBothClientsHaveOneOpen) {
  Rig rig;
  // This client shares the rig's overlay host with the services. That shared host is what lets one
  // back press be settled between overlays of two clients.
  pf::SimAdClient ads(rig.engine, rig.host, {});
  rig.services.ShowLeaderboard("gold");
  auto ad = ads.CreateInterstitial("i");
  ad->Load({});
  // The load has to be finished and the worker idle before Show, or there would be no advert to
  // put over the leaderboard.
  ads.FinishPendingLoads();
  ads.WaitIdle();
  ad->Show();
  rig.engine.InjectBack();
  rig.Frames(1);
  // The advert was opened last, so the first press closes it and leaves the leaderboard; the
  // second press reaches the leaderboard.
  EXPECT_EQ(rig.engine.Find("Advert"), nullptr);
  EXPECT_NE(rig.engine.Find("LeaderboardScreen"), nullptr);
  rig.engine.InjectBack();
  rig.Frames(1);
  EXPECT_EQ(rig.engine.Find("LeaderboardScreen"), nullptr);
  EXPECT_FALSE(rig.engine.BackKeyDown());
}

TEST(SimServices, DebugLinesGoWhereTheProgramSaysOnlyWhenSwitchedOnAndNeverToTheGamesLog) {
  for (bool on : {false, true}) {
    Rig rig;
    // The lock and the list are declared before `services`, whose debug callback refers to them,
    // so they are destroyed after it.
    std::mutex m;  // the worker says how its jobs ended
    std::vector<std::string> said;
    pf::SimServicesDef def;
    def.debugOut = [&](const std::string& line) {
      std::lock_guard lock(m);
      said.push_back(line);
    };
    // A second service object with its own debug output, on the rig's engine, host and table. The
    // rig's own one gets no requests here.
    pf::SimGameServices services(rig.engine, rig.host, def, rig.table);
    services.SetDebugLogging(on);
    ::testing::internal::CaptureStderr();
    services.localUser().Authenticate(nullptr);
    services.ReportScore(1, "gold", nullptr);
    rig.Seconds(1);
    // Waits for the worker to finish before the captured output and the list are read, so that a
    // late line can't slip past the checks.
    services.WaitIdle();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::lock_guard lock(m);
    if (on) {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.front(), "services: sign-in requested");
    } else {
      EXPECT_TRUE(said.empty());
    }
    EXPECT_TRUE(rig.engine.log().lines().empty());
  }
}

// Gives each test an empty directory of its own. The process id and the test name are in the path,
// so parallel runs don't share files, and a leftover from an earlier run is removed first.
struct ScoreTableTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-scores-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The record in `where`, and its score table; the record outlives the table.
  struct Pair {
    std::unique_ptr<pf::SqliteStore> record;
    std::unique_ptr<pf::SqliteScoreTable> table;
    // Arrow and star lead to the table, so `opened->Append` adds a score while
    // `opened.record->Set` writes to the record.
    pf::SqliteScoreTable* operator->() { return table.get(); }
    pf::SqliteScoreTable& operator*() { return *table; }
  };
  Pair Open(const fs::path& where) {
    auto report = [this](const std::string& l) { reports.push_back(l); };
    Pair p{pf::SqliteStore::Open(where.string(), report), nullptr};
    // The table is opened on the record's store, so the record has to be opened first.
    p.table = pf::SqliteScoreTable::Open(*p.record, report);
    return p;
  }
  // Returns the rows in table order, oldest first, as copies that stay valid after the table is
  // closed.
  static std::vector<std::int64_t> Scores(pf::ScoreTable& t, const std::string& board) {
    std::vector<std::int64_t> out;
    for (auto& r : t.Rows(board)) out.push_back(r.score);
    return out;
  }
  fs::path dir;
  std::vector<std::string> reports;
};

TEST_F(ScoreTableTest, RowsSurviveReopeningBesideTheRecord) {
  {
    // The inner scope closes the table and the record, so the reads below come from the file and
    // not from memory.
    auto opened = Open(dir);
    ASSERT_TRUE(opened->persistent());
    opened->Append("gold", 5);
    opened.record->Set("altin", 30);
    opened->Append("o'brien", -7);  // bound, not spliced into the statement
    opened->Append("gold", 9);
  }
  auto opened = Open(dir);
  EXPECT_EQ(Scores(*opened, "gold"), (std::vector<std::int64_t>{5, 9}));
  EXPECT_EQ(Scores(*opened, "o'brien"), (std::vector<std::int64_t>{-7}));
  EXPECT_EQ(opened.record->Get("altin"), 30);
  // The message is evaluated just when the check fails, and then there is a first report to print.
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// What a leaderboard shows of a board, its best and its newest, whatever
// the table and however long the game has been reporting.
TEST_F(ScoreTableTest, ABoardKeepsItsBestAndItsNewestRowsInMemoryAndOnDisk) {
  constexpr std::size_t kept = pf::ScoreTable::kKeptRows;
  const std::int64_t n = 1000;
  auto fill = [&](pf::ScoreTable& t) {
    t.Append("speed", 7);
    // The fifth score becomes the best, 1000000. It is far too old to be among the newest rows, so
    // it can survive only by being kept as the best.
    for (std::int64_t s = 1; s <= n; ++s) t.Append("gold", s == 5 ? 1000000 : s);
  };
  auto check = [&](pf::ScoreTable& t, const char* which) {
    std::vector<std::int64_t> gold = Scores(t, "gold");
    EXPECT_GE(gold.size(), kept + 1) << which;
    // The upper bound leaves room for trimming in batches: the best, plus between one and two
    // times the kept number of newer rows.
    EXPECT_LE(gold.size(), 2 * kept + 1) << which;
    EXPECT_EQ(gold.front(), 1000000) << which << ": the best stays";
    EXPECT_EQ(gold.back(), n) << which;
    // This index is the first of the last `kept` rows. If `kept` were 100, the last hundred scores
    // would be 901 to 1000 and this one 901.
    EXPECT_EQ(gold[gold.size() - kept], n - std::int64_t(kept) + 1) << which << ": the newest stay, in order";
    EXPECT_EQ(Scores(t, "speed"), std::vector<std::int64_t>{7}) << which << ": other boards are left alone";
  };
  pf::MemoryScoreTable memory;
  fill(memory);
  check(memory, "memory");
  std::vector<std::int64_t> shown;
  {
    auto table = Open(dir);
    ASSERT_TRUE(table->persistent());
    fill(*table);
    check(*table, "sqlite");
    shown = Scores(*table, "gold");
  }
  EXPECT_EQ(Scores(*Open(dir), "gold"), shown) << "the file keeps what the session showed";

  // A file from a game that kept every score: trimmed when it is opened.
  fs::create_directories(dir / "old");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "old/record.db").string().c_str(), &db), SQLITE_OK);
  // One transaction around the thousand inserts means a single commit instead of one for each row.
  std::string sql = "BEGIN; CREATE TABLE scores(id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL);";
  for (std::int64_t s = 1; s <= n; ++s)
    sql += "INSERT INTO scores(board, score) VALUES('gold', " + std::to_string(s) + ");";
  ASSERT_EQ(sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  auto old = Open(dir / "old");
  std::vector<std::int64_t> gold = Scores(*old, "gold");
  // Exactly `kept`, with no extra row for the best: here the best, 1000, is also the newest.
  EXPECT_EQ(gold.size(), kept);
  EXPECT_EQ(gold.front(), n - std::int64_t(kept) + 1) << "the best is among the newest here";
  sqlite3_stmt* q = nullptr;
  // Counts through the raw connection opened earlier, so the answer comes from the database and
  // not from the table object's rows.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM scores", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(q, 0), std::int64_t(kept)) << "and on disk";
  sqlite3_finalize(q);
  sqlite3_close(db);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// Another program writes when the table is first made: the scores wait for
// it, with one line, and go in with the next one once it is done.
TEST_F(ScoreTableTest, ATableLockedOutWhenItIsMadeIsMadeWithALaterScore) {
  fs::create_directories(dir);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "record.db").c_str(), &other), SQLITE_OK);
  // In WAL mode a writer doesn't block readers. BEGIN IMMEDIATE takes the write lock, so the
  // existing record table can be read while a new scores table can't be created.
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA journal_mode=WAL; CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "BEGIN IMMEDIATE",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto opened = Open(dir);
  ASSERT_TRUE(opened.record->persistent()) << "the record itself can be read";
  EXPECT_FALSE(opened->persistent());
  // Kept in memory for now, as the other connection still holds the write lock.
  opened->Append("gold", 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone, this append makes the table and also writes the score that was waiting, in
  // the original order.
  opened->Append("gold", 2);
  EXPECT_TRUE(opened->persistent());
  EXPECT_EQ(Scores(*opened, "gold"), (std::vector<std::int64_t>{1, 2}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("locked"), std::string::npos) << reports[0];
  // The table goes before the record it was opened on, and both are closed so that the last check
  // reads the file afresh.
  opened.table.reset();
  opened.record.reset();
  EXPECT_EQ(Scores(*Open(dir), "gold"), (std::vector<std::int64_t>{1, 2})) << "both reached the file";
}

TEST_F(ScoreTableTest, AnUnreachablePathIsReportedOnceAndScoresStayInMemory) {
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  // A regular file stands where a parent directory is needed, so the directory can't be created.
  auto table = Open(dir / "file" / "sub");
  // Opening involves both the store and the table, yet the one cause gives one line. The appends
  // below add none.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find((dir / "file").string()), std::string::npos) << reports[0];
  EXPECT_FALSE(table->persistent());
  table->Append("gold", 1);
  table->Append("gold", 2);
  EXPECT_EQ(Scores(*table, "gold"), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(reports.size(), 1u);
}

TEST(SimServices, DriverCommandsAnswerInTheirOwnShape) {
  Rig rig(Mode::Offline);
  pf::Automation driver(rig.engine, rig.backend);
  pf::AddSimCommands(driver, nullptr, &rig.services);
  auto ask = [&](const std::string& line) {
    bool done = false;
    return json::parse(driver.Handle(line, done));
  };
  // Whole objects are compared, so an unexpected field fails too: `reportsDropped` is absent while
  // nothing has been dropped.
  EXPECT_EQ(ask("services"), json::parse(R"({"ok":true,"signedIn":false,"pendingSignIns":0,"reports":[],
                                            "leaderboardShows":0,"signOuts":0})"));
  rig.services.localUser().Authenticate(nullptr);
  EXPECT_EQ(ask("services")["pendingSignIns"], 1);
  EXPECT_EQ(ask("services signin ok"), json::parse(R"({"ok":true})"));
  rig.Frames(1);
  rig.services.ReportScore(70, "gold", nullptr);
  rig.Seconds(0.3);
  rig.services.ShowLeaderboard("gold");
  rig.services.SignOut();
  // The report is listed with ok false because this mode refuses scores, even though the player
  // was signed in when it was sent.
  EXPECT_EQ(ask("services"), json::parse(R"({"ok":true,"signedIn":false,"pendingSignIns":0,
      "reports":[{"board":"gold","score":70,"ok":false}],"leaderboardShows":1,"signOuts":1})"));
  rig.services.localUser().Authenticate(nullptr);
  // The ok here says that the command was carried out; the failed sign-in shows in `signedIn`
  // after the next frame.
  EXPECT_EQ(ask("services signin fail")["ok"], true);
  rig.Frames(1);
  EXPECT_EQ(ask("services")["signedIn"], false);
  // A missing argument, an unknown argument, an unknown verb, and `ads` on a driver that was given
  // no ad client: each needs an error text.
  for (const char* bad : {"services signin", "services signin maybe", "services dance", "ads"}) {
    json j = ask(bad);
    EXPECT_EQ(j["ok"], false) << bad;
    EXPECT_TRUE(j["error"].is_string() && !j["error"].get<std::string>().empty()) << bad;
  }
}

}  // namespace
