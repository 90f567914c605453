// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AccountStore.h"
#include "platform/FrameHook.h"
#include "platform/GameServices.h"
#include "platform/net/Backoff.h"
#include "platform/net/Http.h"
#include "platform/net/LeaderboardScreen.h"
#include "platform/net/OnlineNotice.h"
#include "platform/net/OnlineTexts.h"
#include "platform/net/ServerAnswers.h"
#include "platform/sim/SimGameServices.h"

namespace pf {
class Engine;
class OverlayHost;
}  // namespace pf

namespace pf::net {

struct ServerServicesDef {
  // The base address, as ParseServerAddress gave it; it also names the
  // account kept for it.
  std::string server;
  // The player's language as the server takes it: "tr", "en", "es" or "fr";
  // empty while the player has not picked one, when no account is made.
  std::function<std::string()> language;
  // The words for a language; null: the defaults.
  std::function<const OnlineTexts&(const std::string& language)> texts;
  OnlineLook look;
  BackoffDef backoff;
  // How fast the server lets a best climb (docs/API.md, "The trust bound"):
  // a balance it held back is reported again once it can all count. That
  // is the server's time, which passes whatever the game's clock does.
  double trustGoldPerSecond = 8;
  // Seconds of real time, steady; null: the system's steady clock.
  std::function<double()> monotonic;
  // Seconds since 1970, for the age of the last board seen; null: the
  // system clock.
  std::function<std::int64_t()> wallClock;
  // Asks the player to type a name in a real text field, where the
  // platform has one; `entered` runs on the main thread with what was
  // typed, or not at all when the player gave up. Null: re-roll only.
  std::function<void(const std::string& current, const OnlineTexts& texts,
                     std::function<void(const std::string& typed)> entered)>
      askName;
  // Lines for whoever runs the game, when debug logging is on; never a secret.
  std::function<void(const std::string&)> diagnose;
};

// The game-services client of our own server (see docs/API.md).
//
// - Signing in means having an account: the first sign-in creates one in
//   the player's language and keeps it in the AccountStore; later ones ask
//   the server whether it still knows it. The player counts as signed in
//   from the first sign-in on, also while the server cannot be reached, so
//   that what they earn offline is kept; until they sign out, or until the
//   server says it no longer knows the account (401). Then nothing is
//   reported and nothing is made anew unless the player asks for a new
//   account on the leaderboard screen.
// - Reports: only the newest balance of a board matters (the board keeps
//   the best), so it is kept in the AccountStore, numbered, until the server
//   has answered it; a retry carries the same number and cannot count twice.
//   A failing server is left alone for a while (Backoff, Retry-After).
// - One request of the sign-in and report lane is out at a time; the
//   leaderboard and name changes go beside it.
class ServerGameServices : public GameServicesClient {
 public:
  using Report = SimGameServices::Report;
  struct Stats {
    bool signedIn = false, confirmed = false, revoked = false, signedOut = false;
    std::string account, name;  // never the secret
    std::map<std::string, Pending> pending;
    std::optional<ReportAnswer> lastAnswer;
    int inFlight = 0;
    double retryIn = -1;  // seconds until the next try of a failing lane; negative: none waiting
    std::string lastError;
    std::vector<Report> reports;  // completions, the newest kKeptReports
    int reportsDropped = 0;
    int accountsCreated = 0, signInRequests = 0, reportRequests = 0, boardRequests = 0, nameRequests = 0;
    int leaderboardShows = 0, signOuts = 0;
  };
  static constexpr std::size_t kKeptReports = 256;
  static constexpr int kNearAround = 2;  // rows above and below the player
  static constexpr double kLongestCatchUp = 300;
  // A balance is reported again at most this many times: clocks that
  // disagree must not make a stream of reports.
  static constexpr int kMostCatchUps = 5;

  // Everything handed in must outlive the client.
  ServerGameServices(Engine& engine, OverlayHost& host, HttpTransport& transport, AccountStore& accounts,
                     ServerServicesDef def);
  ~ServerGameServices() override;
  ServerGameServices(const ServerGameServices&) = delete;
  ServerGameServices& operator=(const ServerGameServices&) = delete;

  LocalUser& localUser() override { return user_; }
  void ReportScore(std::int64_t score, const std::string& board, Completion done) override;
  void SetDebugLogging(bool on) override { debug_ = on; }
  void ShowLeaderboard(const std::string& board) override;
  void SignOut() override;

  // What the leaderboard screen's buttons do.
  void Reroll();
  void Rename(const std::string& name);
  void StartNewAccount();

  Stats stats() const;
  HttpTransport& transport() { return transport_; }
  const std::string& server() const { return def_.server; }
  bool leaderboardOpen() const { return screen_.open(); }

 private:
  class User : public LocalUser {
   public:
    explicit User(ServerGameServices& owner) : owner_(owner) {}
    void Authenticate(Completion done) override { owner_.Authenticate(std::move(done)); }
    bool authenticated() const override { return owner_.Authenticated(); }

   private:
    ServerGameServices& owner_;
  };
  // What a lane request was for.
  enum class Step { Create, Confirm, Report };

  void Authenticate(Completion done);
  bool Authenticated() const;
  bool HasAccount() const { return !row_.id.empty(); }
  void Tick(double now);
  void Send(Step step, HttpRequest request);
  void Answered(Step step, const HttpResponse& r);
  void Created(const HttpResponse& r, bool asked);
  void Confirmed(const HttpResponse& r);
  void ReportAnswered(const HttpResponse& r);
  // The lane failed with something worth another try later.
  void Failing(const std::string& what, const HttpResponse& r);
  void Revoked();
  void SignInEnded(bool ok);
  void Complete(std::vector<Completion>& dones, bool ok, const std::string& board, std::int64_t score);
  void Keep();
  void Tell(const std::string& text);
  void Diagnose(const std::string& line) const;
  bool diagnosing() const { return debug_ && def_.diagnose; }
  std::string Describe(const HttpResponse& r) const;
  const OnlineTexts& Texts() const;
  std::string Language() const;
  std::int64_t Now() const;
  double Monotonic() const;
  void Post(std::function<void()> fn);

  // The leaderboard (ServerBoard.cpp).
  void FetchBoard();
  void BoardAnswered(bool top, const HttpResponse& r);
  void NameAnswered(const HttpResponse& r);
  void RefreshScreen();
  LeaderboardView View() const;

  Engine& engine_;
  OverlayHost& host_;
  HttpTransport& transport_;
  AccountStore& accounts_;
  const ServerServicesDef def_;
  User user_{*this};
  bool debug_ = false;
  Backoff backoff_;

  AccountRow row_;
  std::map<std::string, Pending> pending_;
  bool unsaved_ = false;
  bool wanted_ = false;  // asked to sign in this session
  bool signedOut_ = false;
  bool confirmed_ = false;   // the server knows the account, this session
  bool failedOnce_ = false;  // a sign-in failed this session: signed in offline
  bool revoked_ = false;
  bool newAccountAsked_ = false;
  bool told_ = false;
  bool busy_ = false;
  double retryAt_ = 0;
  std::vector<Completion> signInDone_;
  std::map<std::string, std::vector<Completion>> reportDone_;  // waiting for the next send
  struct Sending {
    std::string board;
    Pending report;
    std::vector<Completion> done;
  };
  std::optional<Sending> sending_;
  std::optional<ReportAnswer> lastAnswer_;
  struct CatchUp {
    std::int64_t score;
    double at;  // on the monotonic clock
    int tries = 0;
    bool armed = true;
  };
  std::map<std::string, CatchUp> catchUp_;  // balances the server has yet to rank in full
  std::string lastError_;
  Stats counts_;

  // The leaderboard.
  std::string board_;
  std::optional<Board> lastBoard_;
  std::optional<Board> fetchedTop_;
  std::optional<std::vector<BoardRow>> fetchedNear_;
  int boardFetches_ = 0;
  bool boardFailed_ = false, boardLive_ = false;
  bool nameBusy_ = false;
  std::string message_;
  bool messageAlert_ = false;

  LeaderboardScreen screen_;
  OnlineNotice notice_;
  FrameHook tick_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pf::net
