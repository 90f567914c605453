// SPDX-License-Identifier: MIT
#include "platform/net/ServerGameServices.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

#include "platform/Engine.h"
#include "platform/sim/Overlay.h"

namespace pf::net {

namespace {

// How often a row the medium refused is offered again, in frames.
constexpr std::uint64_t kRetryFrames = 30;

// Failures that may pass by themselves. Status 0 means that no answer came, so 0 and 503 are worth
// another try, while 400 is not.
bool Transient(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

}  // namespace

// The members after def_ read def_, because def has been moved from by then. This relies on def_
// being declared before backoff_, screen_ and notice_.
ServerGameServices::ServerGameServices(Engine& engine, OverlayHost& host, HttpTransport& transport,
                                       AccountStore& accounts, ServerServicesDef def)
    : engine_(engine),
      host_(host),
      transport_(transport),
      accounts_(accounts),
      def_(std::move(def)),
      backoff_(def_.backoff),
      screen_(host, def_.look,
              {[this] { Reroll(); },
               [this] {
                 if (!def_.askName || !HasAccount() || revoked_) return;
                 std::weak_ptr<int> alive = life_;
                 def_.askName(row_.name, Texts(), [this, alive](const std::string& typed) {
                   if (!alive.expired()) Rename(typed);
                 });
               },
               [this] { StartNewAccount(); }, nullptr}),
      notice_(engine, def_.look) {
  row_ = accounts_.Load(def_.server);
  // Set whatever Load() returned, so that the row handed to Save() names this server.
  row_.server = def_.server;
  pending_ = ReadPending(row_.pending);
  if (auto b = ReadBoard(row_.board)) lastBoard_ = std::move(*b);
  tick_ = engine_.AddFrameHook([this](double now) { Tick(now); });
}

ServerGameServices::~ServerGameServices() {
  // life_ is the only owner, so this reset expires the weak pointers held by answers and posted
  // work. It comes first, before the screen and the members go.
  life_.reset();
  screen_.Close();
}

std::string ServerGameServices::Language() const {
  // A language the server does not take becomes English, as "de" would. Empty is passed through,
  // because Tick() waits on it before making the first account.
  const std::string l = def_.language ? def_.language() : "en";
  return l == "tr" || l == "es" || l == "fr" || l.empty() ? l : "en";
}

const OnlineTexts& ServerGameServices::Texts() const {
  static const OnlineTexts kDefaults;
  return def_.texts ? def_.texts(Language()) : kDefaults;
}

double ServerGameServices::Monotonic() const {
  if (def_.monotonic) return def_.monotonic();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t ServerGameServices::Now() const {
  return def_.wallClock ? def_.wallClock() : static_cast<std::int64_t>(std::time(nullptr));
}

void ServerGameServices::Post(std::function<void()> fn) {
  std::weak_ptr<int> alive = life_;
  engine_.Post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void ServerGameServices::Diagnose(const std::string& line) const {
  if (diagnosing()) def_.diagnose(line);
}

std::string ServerGameServices::Describe(const HttpResponse& r) const {
  if (r.status == 0) return "no answer (" + r.error + ")";
  std::string why = ReadError(r.body);
  return "HTTP " + std::to_string(r.status) + (why.empty() ? "" : " (" + why + ")");
}

// A first start without a network has no account, so this stays false until the sign-in fails
// once. From then on scores are accepted and kept for later.
bool ServerGameServices::Authenticated() const {
  return wanted_ && !signedOut_ && !revoked_ && (confirmed_ || failedOnce_ || HasAccount());
}

void ServerGameServices::Authenticate(Completion done) {
  wanted_ = true;
  signedOut_ = false;
  if (revoked_ || confirmed_) {
    const bool ok = confirmed_;
    Post([done = std::move(done), ok] {
      if (done) done(ok);
    });
    return;
  }
  signInDone_.push_back(std::move(done));
  Diagnose("sign-in requested");
  // A server being left alone is not asked again for this: the sign-in
  // fails now, and the next try of the lane signs in.
  if (!busy_ && engine_.time() < retryAt_) SignInEnded(false);
}

void ServerGameServices::SignOut() {
  // Tick() sends no sign-in or report while this is set. pending_ and confirmed_ stay as they are,
  // so a later Authenticate() can succeed at once and the kept reports go out.
  signedOut_ = true;
  ++counts_.signOuts;
  // Waiting reports go with the next sign-in; their completions end now.
  for (auto& [board, dones] : reportDone_)
    Complete(dones, false, board, pending_.count(board) ? pending_[board].score : 0);
  reportDone_.clear();
  Diagnose("signed out");
}

void ServerGameServices::ReportScore(std::int64_t score, const std::string& board, Completion done) {
  std::vector<Completion> dones{std::move(done)};
  if (!Authenticated() || score < 0) {
    Complete(dones, false, board, score);
    return;
  }
  // A newer balance replaces the waiting one, even if it is lower, and takes the next number. With
  // 50 kept as report 7, a score of 80 is kept as report 8. The number is part of row_, so Keep()
  // stores both together.
  pending_[board] = {score, ++row_.seq};
  catchUp_.erase(board);
  Keep();
  if (diagnosing())
    Diagnose("score " + std::to_string(score) + " for " + board + " kept as report " + std::to_string(row_.seq));
  if (!busy_ && engine_.time() < retryAt_) {
    Complete(dones, false, board, score);  // kept, and sent with the lane's next try
    return;
  }
  // Completions gather per board until Tick() sends its newest report. Those of a balance that was
  // replaced while waiting end with the result of the one that replaced it.
  auto& waiting = reportDone_[board];
  waiting.insert(waiting.end(), std::make_move_iterator(dones.begin()), std::make_move_iterator(dones.end()));
}

void ServerGameServices::Complete(std::vector<Completion>& dones, bool ok, const std::string& board,
                                  std::int64_t score) {
  for (auto& d : dones) {
    if (counts_.reports.size() >= kKeptReports) {
      counts_.reports.erase(counts_.reports.begin());
      ++counts_.reportsDropped;
    }
    counts_.reports.push_back({board, score, ok});
    Post([d = std::move(d), ok] {
      if (d) d(ok);
    });
  }
  dones.clear();
}

void ServerGameServices::SignInEnded(bool ok) {
  // The list is emptied before the completions are posted, so each one ends once however many
  // paths call this.
  for (auto& d : std::exchange(signInDone_, {}))
    Post([d = std::move(d), ok] {
      if (d) d(ok);
    });
}

void ServerGameServices::Keep() {
  row_.pending = WritePending(pending_);
  if (!accounts_.Save(row_)) unsaved_ = true;
}

void ServerGameServices::Tell(const std::string& text) {
  // On the leaderboard screen the word goes under its buttons instead.
  if (screen_.open()) {
    message_ = text;
    messageAlert_ = true;
    RefreshScreen();
    engine_.app().Announce(text);
  } else {
    notice_.Show(text);
  }
}

// Runs the lane: each call sends at most one request, chosen in the order below. A new account
// comes first, then the first sign-in, the confirmation and the reports.
void ServerGameServices::Tick(double now) {
  // Done before the lane's own tests, so that a busy or paused lane does not hold up saving.
  if (unsaved_ && engine_.frameCount() % kRetryFrames == 0) unsaved_ = !accounts_.Retry();
  if (busy_ || now < retryAt_) return;
  // This has to precede the revoked_ test below, which would otherwise block the one way out of
  // that state.
  if (newAccountAsked_) {
    newAccountAsked_ = false;
    nlohmann::ordered_json body = {{"lang", Language().empty() ? "en" : Language()}};
    return Send(Step::Create, {"POST", "v1/players", body.dump(), ""});
  }
  if (revoked_ || !wanted_ || signedOut_) return;
  if (!catchUp_.empty()) {
    const double real = Monotonic();
    for (auto& [board, c] : catchUp_) {
      if (!c.armed || c.at > real || pending_.count(board)) continue;
      // Disarmed but not erased: ReportAnswered() needs the entry to go on counting the tries. The
      // repeat gets a new number, as it is a new report and not a retry.
      c.armed = false;
      pending_[board] = {c.score, ++row_.seq};
      if (diagnosing())
        Diagnose("score " + std::to_string(c.score) + " for " + board + " reported again, to count in full");
      Keep();
    }
  }
  if (!HasAccount()) {
    // The account's name is made in the player's language: none is made
    // before the player has picked one.
    if (Language().empty()) return;
    nlohmann::ordered_json body = {{"lang", Language()}};
    return Send(Step::Create, {"POST", "v1/players", body.dump(), ""});
  }
  // The account is asked for only if someone waits for the sign-in or there is nothing to report.
  // Otherwise the report goes straight out, and its success confirms the account as well.
  if (!confirmed_ && (!signInDone_.empty() || pending_.empty()))
    return Send(Step::Confirm, {"GET", "v1/players/me", "", row_.secret});
  if (pending_.empty()) return;
  auto it = pending_.begin();
  // The completions move into sending_, so a score reported during the request starts a fresh
  // list. The entry in pending_ stays until the answer, so a lost answer leads to a resend with
  // the same number.
  sending_ = Sending{it->first, it->second, std::move(reportDone_[it->first])};
  reportDone_.erase(it->first);
  nlohmann::ordered_json body = {{"score", it->second.score}, {"seq", it->second.seq}};
  Send(Step::Report, {"PUT", "v1/boards/" + PathSegment(it->first) + "/scores/me", body.dump(), row_.secret});
}

void ServerGameServices::Send(Step step, HttpRequest request) {
  busy_ = true;
  switch (step) {
    case Step::Create: ++counts_.accountsCreated; break;
    case Step::Confirm: ++counts_.signInRequests; break;
    case Step::Report: ++counts_.reportRequests; break;
  }
  if (diagnosing()) Diagnose(request.method + " /" + request.path);
  std::weak_ptr<int> alive = life_;
  transport_.Send(std::move(request), [this, alive, step](HttpResponse r) {
    if (alive.expired()) return;
    busy_ = false;
    Answered(step, r);
  });
}

void ServerGameServices::Answered(Step step, const HttpResponse& r) {
  if (diagnosing()) Diagnose("answer " + Describe(r));
  switch (step) {
    // revoked_ tells an account the player asked for from one made by the first sign-in. It is
    // passed by value, so `asked` still holds after Created() clears the flag.
    case Step::Create: return Created(r, revoked_);
    case Step::Confirm: return Confirmed(r);
    case Step::Report: return ReportAnswered(r);
  }
}

void ServerGameServices::Created(const HttpResponse& r, bool asked) {
  if (r.status == 201) {
    // Reports still in pending_ are not touched here; they go out next under the new account.
    if (auto a = ReadNewAccount(r.body)) {
      row_.id = a->id;
      row_.secret = a->secret;
      row_.name = a->name;
      revoked_ = false;
      confirmed_ = true;
      Keep();
      backoff_.Succeeded();
      told_ = false;
      lastError_.clear();
      if (asked) message_.clear();
      SignInEnded(true);
      if (screen_.open()) FetchBoard();
      RefreshScreen();
      return;
    }
    // Status 0 makes Describe() print the words given here, where `r` itself would only read as
    // HTTP 201.
    return Failing("the new account could not be read", {0, "", -1, "the answer is not an account"});
  }
  if (asked) {
    // Asked for by the player: still without an account, and told why.
    revoked_ = true;
    message_ = r.status == 429 ? Texts().tooMany : Texts().noAnswer;
    messageAlert_ = true;
    RefreshScreen();
  }
  Failing("cannot create an account", r);
}

void ServerGameServices::Confirmed(const HttpResponse& r) {
  if (r.status == 401) return Revoked();
  auto p = r.status == 200 ? ReadPlayer(r.body) : std::nullopt;
  if (!p || p->id != row_.id) {
    if (r.status == 200) return Failing("cannot read the account", {0, "", -1, "the answer is not this account"});
    return Failing("cannot sign in", r);
  }
  if (p->name != row_.name) {
    row_.name = p->name;
    Keep();
  }
  confirmed_ = true;
  backoff_.Succeeded();
  told_ = false;
  lastError_.clear();
  SignInEnded(true);
  RefreshScreen();
}

void ServerGameServices::ReportAnswered(const HttpResponse& r) {
  Sending s = std::move(*sending_);
  sending_.reset();
  auto sent = pending_.find(s.board);
  // A newer balance may have been reported during the request. If report 7 was out and pending_
  // now holds 8, the answer to 7 must neither remove 8 nor plan a catch-up.
  const bool stillNewest = sent != pending_.end() && sent->second.seq == s.report.seq;
  if (r.status == 200) {
    if (stillNewest) {
      pending_.erase(sent);
      Keep();
    }
    lastAnswer_ = ReadReportAnswer(r.body);
    // The server ranks a balance that rose faster than a player can earn
    // only in part, and the rest as time goes by, with the reports that
    // come after it: one comes when it can all count, should the player
    // not report again before.
    if (stillNewest && lastAnswer_ && lastAnswer_->best < lastAnswer_->reported && def_.trustGoldPerSecond > 0) {
      auto it = catchUp_.find(s.board);
      // Tries add up only while the same balance is held back; another balance starts at 0 again.
      // The values 0 to 4 each plan a repeat, so after five repeats the balance is dropped.
      const int tries = it != catchUp_.end() && it->second.score == lastAnswer_->reported ? it->second.tries + 1 : 0;
      // The time the server needs to let the rest count, plus half a second. With 1000 reported,
      // 600 ranked and 8 per second, that is 400 / 8 + 0.5 = 50.5 s. A gap of 4000 gives 500.5 s,
      // which is cut to 300 s, and the next answer plans the remainder.
      const double wait = double(lastAnswer_->reported - lastAnswer_->best) / def_.trustGoldPerSecond + 0.5;
      if (tries < kMostCatchUps)
        catchUp_[s.board] = {lastAnswer_->reported, Monotonic() + std::min(wait, kLongestCatchUp), tries, true};
      else
        catchUp_.erase(s.board);
    } else if (stillNewest) {
      catchUp_.erase(s.board);
    }
    backoff_.Succeeded();
    lastError_.clear();
    Complete(s.done, true, s.board, s.report.score);
    if (!confirmed_) {
      confirmed_ = true;
      told_ = false;
      SignInEnded(true);
    }
    if (screen_.open()) FetchBoard();
    return;
  }
  Complete(s.done, false, s.board, s.report.score);
  if (r.status == 401) return Revoked();
  // A 400 drops the report, while a 503 or a 404 goes on to Failing() and keeps it for a later
  // try. No pause is set for a refusal, so a newer balance can go out on the next tick.
  if (!Transient(r.status) && r.status != 404) {
    // Refused as it stands: sent again, it would only be refused again.
    lastError_ = "the report of " + std::to_string(s.report.score) + " was refused: " + Describe(r);
    Diagnose(lastError_);
    if (stillNewest) pending_.erase(sent);
    Keep();
    return;
  }
  Failing("cannot report", r);
}

void ServerGameServices::Failing(const std::string& what, const HttpResponse& r) {
  // Only failures before the account is confirmed are told to the player, and told_ limits that to
  // once until a success clears it. Later report failures go to the diagnostics alone.
  const bool signingIn = !confirmed_;
  lastError_ = what + ": " + Describe(r);
  const double wait = backoff_.Failed(r.retryAfter);
  // Tick() sends nothing until engine time reaches this: failing at 100 with a wait of 5 holds the
  // lane until 105.
  retryAt_ = engine_.time() + wait;
  failedOnce_ = true;
  Diagnose(lastError_ + "; next try in " + std::to_string(wait) + " s");
  SignInEnded(false);
  for (auto& [board, dones] : reportDone_)
    Complete(dones, false, board, pending_.count(board) ? pending_[board].score : 0);
  reportDone_.clear();
  if (signingIn && !told_) {
    told_ = true;
    Tell(Texts().signInFailed);
  }
  RefreshScreen();
}

void ServerGameServices::Revoked() {
  // A board, name or lane request can each meet the 401, so the player is told only by the first.
  const bool first = !revoked_;
  revoked_ = true;
  confirmed_ = false;
  lastError_ = "the server no longer knows this account (HTTP 401)";
  Diagnose(lastError_);
  SignInEnded(false);
  for (auto& [board, dones] : reportDone_)
    Complete(dones, false, board, pending_.count(board) ? pending_[board].score : 0);
  reportDone_.clear();
  if (first) Tell(Texts().revoked);
  RefreshScreen();
}

void ServerGameServices::StartNewAccount() {
  // Only a revoked account can be replaced. The request itself is left to Tick(), which keeps it
  // to one at a time with the rest of the lane.
  if (!revoked_ || newAccountAsked_) return;
  newAccountAsked_ = true;
  // The player asked: no waiting out the last failure's pause.
  if (!busy_) retryAt_ = 0;
  message_ = Texts().loading;
  messageAlert_ = false;
  RefreshScreen();
}

ServerGameServices::Stats ServerGameServices::stats() const {
  // The counters are copied, and the current state is filled in on top at each call.
  Stats s = counts_;
  s.signedIn = Authenticated();
  s.confirmed = confirmed_;
  s.revoked = revoked_;
  s.signedOut = signedOut_;
  s.account = row_.id;
  s.name = row_.name;
  s.pending = pending_;
  s.lastAnswer = lastAnswer_;
  s.inFlight = transport_.inFlight();
  s.retryIn = retryAt_ > engine_.time() ? retryAt_ - engine_.time() : -1;
  s.lastError = lastError_;
  return s;
}

}  // namespace pf::net
