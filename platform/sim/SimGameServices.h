// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameHook.h"
#include "platform/GameServices.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/StandInTexts.h"
#include "platform/sim/Worker.h"

namespace pf {

class Engine;

struct SimServicesDef {
  // Ok: sign-in and reports succeed; Fail: both fail; Offline: sign-in
  // waits for the driver and reports fail.
  enum class Mode { Ok, Fail, Offline } mode = Mode::Ok;
  // Where the client's own debug lines go once the game switches its debug
  // logging on: the SDK's console, not the game's log. Called from the
  // client's thread too. Unset, they are not written anywhere.
  std::function<void(const std::string&)> debugOut;
  // The words of the leaderboard's screen, asked for as it opens, so they
  // follow the player's language; unset: English.
  std::function<StandInTexts()> texts;
};

// The game-services SDK's stand-in. Results are worked out on a thread of
// its own and handed to the main thread with Engine::Post, where every
// completion runs. Scores go to `table`, which the leaderboard reads back.
class SimGameServices : public GameServicesClient {
 public:
  struct Report {
    std::string board;
    std::int64_t score;
    bool ok;
    bool operator==(const Report&) const = default;
  };
  struct Stats {
    bool signedIn = false;
    int pendingSignIns = 0;
    std::vector<Report> reports;  // the newest kKeptReports, in the order they completed
    int reportsDropped = 0;       // older ones that made room
    int leaderboardShows = 0;
    int signOuts = 0;
  };
  static constexpr double kSignInSeconds = 0.5;
  static constexpr double kReportSeconds = 0.2;
  static constexpr std::size_t kLeaderboardRows = 10;
  static constexpr std::size_t kKeptReports = 256;

  // `engine`, `host` and `table` must outlive the client.
  SimGameServices(Engine& engine, OverlayHost& host, SimServicesDef def, ScoreTable& table);
  ~SimGameServices() override;
  SimGameServices(const SimGameServices&) = delete;
  SimGameServices& operator=(const SimGameServices&) = delete;
  // "ok", "fail" or "offline".
  static bool ParseMode(const std::string& text, SimServicesDef::Mode& mode);

  LocalUser& localUser() override { return user_; }
  void ReportScore(std::int64_t score, const std::string& board, Completion done) override;
  void SetDebugLogging(bool on) override { debug_ = on; }
  void ShowLeaderboard(const std::string& board) override;
  void SignOut() override;

  // Hooks for the driver and for tests.
  // Every sign-in still waiting ends now; its completion runs next frame.
  void FinishSignIn(bool success);
  void WaitIdle() { worker_.WaitIdle(); }
  Stats stats() const;

 private:
  class User : public LocalUser {
   public:
    explicit User(SimGameServices& owner) : owner_(owner) {}
    void Authenticate(Completion done) override { owner_.Authenticate(std::move(done)); }
    bool authenticated() const override { return owner_.authenticated_; }

   private:
    SimGameServices& owner_;
  };
  struct SignIn {
    double due;
    Completion done;
  };
  struct PendingReport {
    double due;
    std::int64_t score;
    std::string board;
    Completion done;
  };

  void Authenticate(Completion done);
  void Tick(double now);
  void Send(SignIn s, bool success);
  void Send(PendingReport r);
  void Diagnose(const std::string& line) const;
  void CloseLeaderboard();

  Engine& engine_;
  OverlayHost& host_;
  const SimServicesDef def_;
  ScoreTable& table_;
  User user_{*this};
  std::atomic<bool> debug_ = false;  // read by the worker too

  // Main thread only.
  bool authenticated_ = false;
  std::vector<SignIn> signIns_;
  std::vector<PendingReport> reports_;
  Stats counts_;
  OverlayHost::Id leaderboard_ = 0;
  FrameHook tick_;
  // Results already posted to the main thread when the client goes are
  // dropped with it.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  Worker worker_;  // last: stopped before the rest goes
};

}  // namespace pf
