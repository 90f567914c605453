// SPDX-License-Identifier: MIT
#include "platform/sim/SimGameServices.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace pf {

namespace {

// Plays a game-services backend on a timer. Sign-ins and score reports wait in queues with a due
// time; the frame hook picks out what is due, the worker logs the result and posts it, and the
// main thread then updates the state and runs the completion. The worker touches only the debug
// settings, the engine and what its job captured, so the queues and counters need no lock. The
// leaderboard is an overlay filled from the score table.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kSlack = 1e-6;  // sixtieths of a second add up short of the whole
const Color kText{1, 1, 1, 1};
const Color kDim{0.8f, 0.8f, 0.85f, 1};

}  // namespace

SimGameServices::SimGameServices(Engine& engine, OverlayHost& host, SimServicesDef def, ScoreTable& table)
    : engine_(engine), host_(host), def_(def), table_(table) {
  tick_ = engine_.AddFrameHook([this](double now) { Tick(now); });
}

SimGameServices::~SimGameServices() {
  // The overlay's callback points here.
  CloseLeaderboard();
}

// Matches exactly, case included; on other text `mode` keeps its old value.
bool SimGameServices::ParseMode(const std::string& text, SimServicesDef::Mode& mode) {
  using M = SimServicesDef::Mode;
  if (text == "ok")
    mode = M::Ok;
  else if (text == "fail")
    mode = M::Fail;
  else if (text == "offline")
    mode = M::Offline;
  else
    return false;
  return true;
}

// Runs on both threads, which is why debug_ is atomic and def_ is const.
void SimGameServices::Diagnose(const std::string& line) const {
  if (debug_ && def_.debugOut) def_.debugOut("services: " + line);
}

void SimGameServices::Authenticate(Completion done) {
  // An infinite due time is never reached by Tick, so an offline sign-in stays queued until
  // FinishSignIn.
  double due = def_.mode == SimServicesDef::Mode::Offline ? kNever : engine_.time() + kSignInSeconds;
  signIns_.push_back({due, std::move(done)});
  Diagnose("sign-in requested");
}

void SimGameServices::ReportScore(std::int64_t score, const std::string& board, Completion done) {
  reports_.push_back({engine_.time() + kReportSeconds, score, board, std::move(done)});
  Diagnose("score " + std::to_string(score) + " for " + board + " queued");
}

void SimGameServices::Tick(double now) {
  bool sent = false;
  std::vector<SignIn> signIns;
  std::erase_if(signIns_, [&](SignIn& s) {
    // A report queued at 1.0 is due at 1.2; a frame at 1.1999995 already takes it, as the slack
    // lifts the limit to 1.2000005.
    if (s.due > now + kSlack) return false;
    signIns.push_back(std::move(s));
    return true;
  });
  // Offline sign-ins never get here, so false means the Fail mode.
  for (auto& s : signIns) Send(std::move(s), def_.mode == SimServicesDef::Mode::Ok);
  sent |= !signIns.empty();
  std::vector<PendingReport> reports;
  std::erase_if(reports_, [&](PendingReport& r) {
    if (r.due > now + kSlack) return false;
    reports.push_back(std::move(r));
    return true;
  });
  for (auto& r : reports) Send(std::move(r));
  sent |= !reports.empty();
  // Everything due is posted before the next frame, whatever the scheduler.
  if (sent) worker_.WaitIdle();
}

// The posted step can outlive the client, so it checks `alive` before touching any member. The
// worker's step needs no check: worker_ is destroyed before the other members.
void SimGameServices::Send(SignIn s, bool success) {
  std::weak_ptr<int> alive = life_;
  worker_.Push([this, alive, success, done = std::move(s.done)]() mutable {
    Diagnose(std::string("sign-in ") + (success ? "succeeded" : "failed"));
    engine_.Post([this, alive, success, done = std::move(done)] {
      if (alive.expired()) return;
      // Set before the completion runs, so that it already sees the new state. A failed sign-in
      // also clears an earlier successful one.
      authenticated_ = success;
      if (done) done(success);
    });
  });
}

void SimGameServices::Send(PendingReport r) {
  bool success = def_.mode == SimServicesDef::Mode::Ok;
  std::weak_ptr<int> alive = life_;
  worker_.Push([this, alive, success, r = std::move(r)]() mutable {
    Diagnose("score " + std::to_string(r.score) + " for " + r.board + (success ? " accepted" : " refused"));
    engine_.Post([this, alive, success, r = std::move(r)] {
      if (alive.expired()) return;
      // Stored on the main thread: the table reports its own trouble
      // through the game's log, which is not for other threads.
      if (success) table_.Append(r.board, r.score);
      // After 300 reports the list holds the last 256 and reportsDropped is 44.
      if (counts_.reports.size() >= kKeptReports) {
        counts_.reports.erase(counts_.reports.begin());
        ++counts_.reportsDropped;
      }
      counts_.reports.push_back({r.board, r.score, success});
      // Runs last, so a completion that reads stats() or opens the leaderboard finds its own score
      // there.
      if (r.done) r.done(success);
    });
  });
}

void SimGameServices::FinishSignIn(bool success) {
  // The queue is emptied before anything is sent, so Tick can't send an entry again and the
  // pending count drops to 0 at once. Due times are ignored.
  for (auto& s : std::exchange(signIns_, {})) Send(std::move(s), success);
  worker_.WaitIdle();
}

void SimGameServices::SignOut() {
  authenticated_ = false;
  ++counts_.signOuts;
  Diagnose("signed out");
}

void SimGameServices::CloseLeaderboard() {
  if (leaderboard_) host_.Close(leaderboard_);
}

void SimGameServices::ShowLeaderboard(const std::string& board) {
  ++counts_.leaderboardShows;
  // The old screen goes first: its onClosed zeroes leaderboard_, which after Open would wipe out
  // the new id.
  CloseLeaderboard();
  std::vector<ScoreTable::Row> rows = table_.Rows(board);
  Diagnose("leaderboard " + board + " with " + std::to_string(rows.size()) + " scores");
  const StandInTexts words = def_.texts ? def_.texts() : StandInTexts{};
  OverlayDef d;
  d.name = "LeaderboardScreen";
  d.title = words.leaderboard;
  d.closeName = "LeaderboardClose";
  d.closeSpoken = words.closeLeaderboard;
  // Rows and words are captured by value, since the builder may run after this call's locals are
  // gone.
  d.content = [rows = std::move(rows), words](Object& panel) {
    float y = OverlayHost::kContentTop;
    std::string best = words.noScores;
    if (!rows.empty()) {
      auto top = std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.score < b.score; });
      best = WithNumber(words.best, top->score);
    }
    panel.AddChild("LeaderboardBest", {60, y, kCanvasW - 120, 120}).Add<Label>(best, 64.f, kText);
    y += 180;
    std::size_t shown = std::min(rows.size(), kLeaderboardRows);
    for (std::size_t i = 0; i < shown; ++i, y += 100) {
      // Reads from the back: with 12 rows, the ten shown are rows 11 down to 2. The best score
      // above is searched among all rows, so it may not be listed here.
      const auto& row = rows[rows.size() - 1 - i];
      Object& o = panel.AddChild("LeaderboardRow" + std::to_string(i), {60, y, kCanvasW - 120, 90});
      o.Add<Label>(std::to_string(row.score), 52.f, kDim);
      o.accessibleName = WithNumber(words.row, row.score);
    }
  };
  d.onClosed = [this] { leaderboard_ = 0; };
  leaderboard_ = host_.Open(std::move(d));
}

SimGameServices::Stats SimGameServices::stats() const {
  // counts_ doesn't track these two fields; they are filled in from the live state.
  Stats s = counts_;
  s.signedIn = authenticated_;
  s.pendingSignIns = static_cast<int>(signIns_.size());
  return s;
}

}  // namespace pf
