// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

#include "common/EngineRig.h"
#include "platform/AccountStore.h"
#include "platform/net/Http.h"
#include "platform/net/ServerGameServices.h"
#include "platform/sim/Overlay.h"

// The server's rules as far as the client meets them (docs/API.md), kept in
// memory: accounts, one board with bests and report numbers, and the
// answers a test asks for instead, to stand for faults.
struct FakeServer {
  struct Player {
    std::string id, secret, name;
    std::int64_t best = -1, reported = -1, lastSeq = 0;
    int reached = 0;  // when the best was reached, for ties
  };
  std::vector<Player> players;
  std::deque<pf::net::HttpResponse> faults;  // answered instead of serving, oldest first
  int applied = 0;                           // reports that changed a board
  int clock = 0;
  std::string board = "popquiz_gold";

  Player* Bearer(const std::string& secret) {
    for (auto& p : players)
      if (!secret.empty() && p.secret == secret) return &p;
    return nullptr;
  }
  Player& Add(const std::string& name, std::int64_t best) {
    const std::string n = std::to_string(players.size() + 1);
    players.push_back({"id" + n, "secret-of-player-" + n, name, best, best, 0, ++clock});
    return players.back();
  }
  // Board order: best first, the earlier first among equals.
  std::vector<const Player*> Ranked() const {
    std::vector<const Player*> out;
    for (auto& p : players)
      if (p.best >= 0) out.push_back(&p);
    std::stable_sort(out.begin(), out.end(),
                     [](auto* a, auto* b) { return a->best != b->best ? a->best > b->best : a->reached < b->reached; });
    return out;
  }
  int RankOf(const Player& p) const {
    int rank = 1;
    for (auto* q : Ranked())
      if (q->best > p.best) ++rank;
    return rank;
  }
  static nlohmann::json Entry(const Player& p, int rank) {
    return {{"rank", rank}, {"id", p.id}, {"name", p.name}, {"score", p.best}};
  }
  static pf::net::HttpResponse Json(int status, const nlohmann::json& j) { return {status, j.dump(), -1, ""}; }
  static pf::net::HttpResponse Error(int status, const std::string& why) { return Json(status, {{"error", why}}); }

  pf::net::HttpResponse Serve(const pf::net::HttpRequest& r) {
    if (!faults.empty()) {
      pf::net::HttpResponse f = faults.front();
      faults.pop_front();
      return f;
    }
    const nlohmann::json body = r.body.empty() ? nlohmann::json::object() : nlohmann::json::parse(r.body);
    const std::string boardPath = "v1/boards/" + board;
    if (r.method == "POST" && r.path == "v1/players") {
      Player& p = Add(body.value("lang", std::string("en")) + " Otter " + std::to_string(players.size() + 1), -1);
      return Json(201, {{"id", p.id}, {"secret", p.secret}, {"name", p.name}});
    }
    if (r.path.rfind("v1/players/me", 0) == 0 || r.path.rfind(boardPath + "/scores/me", 0) == 0) {
      Player* me = Bearer(r.bearer);
      if (!me) return Error(401, "unknown secret");
      if (r.method == "GET" && r.path == "v1/players/me") return Json(200, {{"id", me->id}, {"name", me->name}});
      if (r.method == "POST" && r.path == "v1/players/me/name") {
        me->name = "Rolled " + me->name;
        return Json(200, {{"id", me->id}, {"name", me->name}});
      }
      if (r.method == "PATCH" && r.path == "v1/players/me") {
        const std::string name = body.value("name", std::string());
        if (name.empty()) return Error(400, "the name is empty");
        for (auto& p : players)
          if (&p != me && p.name == name) return Error(409, "that name is taken");
        me->name = name;
        return Json(200, {{"id", me->id}, {"name", me->name}});
      }
      if (r.method == "PUT" && r.path == boardPath + "/scores/me") {
        const std::int64_t score = body.at("score"), seq = body.value("seq", std::int64_t(0));
        if (seq == 0 || seq > me->lastSeq) {
          me->lastSeq = std::max(me->lastSeq, seq);
          me->reported = score;
          if (score > me->best) {
            me->best = score;
            me->reached = ++clock;
          }
          ++applied;
        }
        return Json(200, {{"best", me->best}, {"reported", me->reported}, {"rank", RankOf(*me)}});
      }
      if (r.method == "GET" && r.path.rfind(boardPath + "/scores/me?around=", 0) == 0) {
        if (me->best < 0) return Error(404, "no score on this board yet");
        const int around = std::stoi(r.path.substr(r.path.find('=') + 1));
        auto ranked = Ranked();
        const int at = int(std::find(ranked.begin(), ranked.end(), me) - ranked.begin());
        nlohmann::json entries = nlohmann::json::array();
        for (int i = std::max(0, at - around); i <= std::min(int(ranked.size()) - 1, at + around); ++i)
          entries.push_back(Entry(*ranked[std::size_t(i)], RankOf(*ranked[std::size_t(i)])));
        return Json(200, {{"rank", RankOf(*me)}, {"score", me->best}, {"total", ranked.size()}, {"entries", entries}});
      }
    }
    if (r.method == "GET" && r.path.rfind(boardPath + "?limit=", 0) == 0) {
      const std::size_t limit = std::stoul(r.path.substr(r.path.find('=') + 1));
      auto ranked = Ranked();
      nlohmann::json entries = nlohmann::json::array();
      for (std::size_t i = 0; i < std::min(limit, ranked.size()); ++i)
        entries.push_back(Entry(*ranked[i], RankOf(*ranked[i])));
      return Json(200, {{"total", ranked.size()}, {"entries", entries}});
    }
    return Error(404, "no such route");
  }
};

// Requests kept until the test lets them through: answered by the fake
// server, each answer reaching the client in the next frame as a real
// transport's would.
struct HeldTransport : pf::net::HttpTransport {
  explicit HeldTransport(pf::Engine& e) : engine(e) {}
  struct Call {
    pf::net::HttpRequest request;
    pf::net::HttpDone done;
  };
  void Send(pf::net::HttpRequest r, pf::net::HttpDone d) override {
    sent.push_back(r);
    open.push_back({std::move(r), std::move(d)});
  }
  int inFlight() const override { return int(open.size()); }
  bool WaitAnswered(double) override { return open.empty(); }
  // Answers every open call, in the order they were sent.
  void AnswerAll(FakeServer& server) {
    for (auto& c : std::exchange(open, {})) Deliver(std::move(c), server.Serve(c.request));
  }
  void Answer(pf::net::HttpResponse r) {
    ASSERT_FALSE(open.empty());
    Call c = std::move(open.front());
    open.pop_front();
    Deliver(std::move(c), std::move(r));
  }
  void Deliver(Call c, pf::net::HttpResponse r) {
    engine.Post([done = std::move(c.done), r = std::move(r)]() mutable { done(std::move(r)); });
  }
  // The requests sent so far as "METHOD path".
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto& r : sent) out.push_back(r.method + " " + r.path);
    return out;
  }
  pf::Engine& engine;
  std::deque<Call> open;
  std::vector<pf::net::HttpRequest> sent;
};

// The client on a bare engine, its answers served by hand, frame by frame.
struct NetRig : EngineRig {
  explicit NetRig(pf::AccountStore* shared = nullptr, std::string language = "en")
      : host(engine), transport(engine), accounts(shared ? *shared : own), lang(std::move(language)) {
    Restart();
  }
  // A new client on the same account store, as after a relaunch.
  void Restart() {
    client.reset();
    pf::net::ServerServicesDef d;
    d.server = "https://games.test/";
    d.language = [this] { return lang; };
    d.wallClock = [this] { return wall; };
    d.monotonic = [this] { return engine.time(); };
    d.backoff.seed = 7;
    d.diagnose = [this](const std::string& line) { diagnosed.push_back(line); };
    if (typing) d.askName = [this](const std::string&, const pf::net::OnlineTexts&, auto entered) { asked = entered; };
    client = std::make_unique<pf::net::ServerGameServices>(engine, host, transport, accounts, d);
  }
  // Lets every open request through the fake server, and their answers in,
  // with the completions they bring (one frame later again).
  void Serve() {
    for (int i = 0; i < 8 && !transport.open.empty(); ++i) {
      transport.AnswerAll(server);
      Frames(1);
    }
    Frames(1);
  }
  // Answers the oldest open request with `r`, and runs the frames that bring
  // the answer and its completions in.
  void Answer(pf::net::HttpResponse r) {
    transport.Answer(std::move(r));
    Frames(2);
  }
  pf::Completion Recorder(std::vector<bool>& into) {
    return [&into](bool ok) { into.push_back(ok); };
  }
  pf::net::ServerGameServices::Stats Stats() { return client->stats(); }
  void SignIn() {
    client->localUser().Authenticate(nullptr);
    Frames(1);
    Serve();
  }

  pf::OverlayHost host;
  HeldTransport transport;
  pf::MemoryAccountStore own;
  pf::AccountStore& accounts;
  FakeServer server;
  std::string lang;
  std::int64_t wall = 1'700'000'000;
  bool typing = false;
  std::function<void(const std::string&)> asked;
  std::vector<std::string> diagnosed;
  std::unique_ptr<pf::net::ServerGameServices> client;
};
