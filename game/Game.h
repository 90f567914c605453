// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/Reporter.h"
#include "platform/AccountStore.h"
#include "platform/Engine.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/net/Http.h"
#include "platform/net/ServerGameServices.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimGameServices.h"
#include "progress/Player.h"
#include "progress/RecordGuard.h"
#include "scenes/Assets.h"

// How a game is put together. What is left empty gets the choice of a test
// or a headless run: a virtual clock, a record and a leaderboard in memory,
// and the simulated advertising and game-services clients.
struct GameDef {
  // Draws and plays the game; null: a headless back-end on a virtual clock,
  // which the driver steps.
  pf::Backend* backend = nullptr;
  // With a back-end of its own, set to put the game on the driver's clock:
  // it runs before each frame the driver steps. Unset, the driver only
  // answers questions and the host's clock drives the frames.
  std::function<void(pf::Engine&)> beforeDrivenFrame;
  // The record where it is kept, already open; null: a record in memory.
  std::unique_ptr<pf::Store> record;
  // Opens the leaderboard's table beside the record; null, or a null
  // answer: a table in memory.
  std::function<std::unique_ptr<pf::ScoreTable>(pf::Store& kept, const Reporter& report)> openScores;
  // Where trouble with the record and the table is told; the game adds its
  // log. Hand the same one to a record opened before the game.
  Reporter report;

  std::uint32_t seed = 0;
  bool seeded = false;  // false: a random seed
  float windowAspect = 9.f / 16.f;
  pf::SimAdsDef ads;
  pf::SimServicesDef services;
  // The game-services server, as ParseServerAddress gave it; empty: the
  // stand-in above.
  std::string server;
  // Carries requests to the server (the desktop's libcurl, the page's fetch).
  std::function<std::unique_ptr<pf::net::HttpTransport>(pf::Engine&)> openTransport;
  // Keeps the server's account beside the record; null, or a null answer:
  // in memory.
  std::function<std::unique_ptr<pf::AccountStore>(pf::Store& kept, const Reporter& report)> openAccounts;
  // A real text field for a typed name, where the platform has one.
  decltype(pf::net::ServerServicesDef::askName) askName;
  // Lines of the server's client for whoever runs the game.
  std::function<void(const std::string&)> diagnose;
  // Clients of a test's own, used instead of the simulated ones.
  pf::AdClient* adClient = nullptr;
  pf::GameServicesClient* servicesClient = nullptr;
  // The looks and sounds, to share between games of one program (making
  // the music takes a while); null: the game makes its own when first asked.
  Assets* assets = nullptr;
};

// The whole game, put together in one place for every program that runs it:
// the desktop and browser entry points, the benchmarks and the tests. The
// engine reads the record through a range guard, the online clients are
// installed for as long as the game lives, and the driver answers commands.
class Game {
 public:
  explicit Game(GameDef def);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Registers the seven scenes and asks for the first; call once.
  void Start();
  // Tells a line of trouble wherever the definition asked, and in the log.
  void Report(const std::string& line) { def_.report(line); }

  pf::Engine& engine() { return engine_; }
  // The record as the game reads it, range-checked.
  pf::Store& record() { return guard_; }
  // What the record means; the one owner of every key.
  Player& player() { return player_; }
  // The record as it is kept, unchecked.
  pf::Store& kept() { return *kept_; }
  // On the virtual clock or a driven window it drives the game; otherwise
  // it only answers.
  pf::Automation& driver() { return *driver_; }
  // The virtual clock; null when the game has a back-end of its own.
  pf::HeadlessBackend* headless() { return headless_.get(); }
  // The simulated clients; null where a test brought its own, or where the
  // game has a server.
  pf::SimAdClient* ads() { return ads_.get(); }
  pf::SimGameServices* services() { return services_.get(); }
  // The server's client; null without a server.
  pf::net::ServerGameServices* online() { return online_.get(); }
  // What the simulated clients put over the game; null where a test brought
  // its own clients.
  pf::OverlayHost* overlays() { return host_.get(); }
  // The leaderboard's table; null where a test brought its own clients.
  pf::ScoreTable* scores() { return scores_.get(); }
  Assets& assets();

 private:
  void InstallOnline();
  void InstallServer();

  GameDef def_;
  std::unique_ptr<pf::HeadlessBackend> headless_;
  std::unique_ptr<pf::Store> kept_;
  RecordGuard guard_;
  Player player_{guard_};
  pf::Engine engine_;
  std::unique_ptr<pf::OverlayHost> host_;
  std::unique_ptr<pf::ScoreTable> scores_;
  std::unique_ptr<pf::SimAdClient> ads_;
  std::unique_ptr<pf::SimGameServices> services_;
  std::unique_ptr<pf::net::HttpTransport> transport_;
  std::unique_ptr<pf::AccountStore> accounts_;
  std::unique_ptr<pf::net::ServerGameServices> online_;
  std::unique_ptr<pf::Automation> driver_;
  std::unique_ptr<Assets> ownAssets_;
};
