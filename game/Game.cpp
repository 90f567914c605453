// SPDX-License-Identifier: MIT
#include "game/Game.h"

#include <random>

#include "Texts.h"
#include "game/Online.h"
#include "platform/MemoryScoreTable.h"
#include "platform/MemoryStore.h"
#include "platform/net/NetAutomation.h"
#include "platform/sim/SimAutomation.h"
#include "rules/Rules.h"
#include "scenes/Scenes.h"

namespace {

std::unique_ptr<pf::HeadlessBackend> OwnBackend(const GameDef& def) {
  return def.backend ? nullptr : std::make_unique<pf::HeadlessBackend>();
}

std::unique_ptr<pf::Store> Kept(GameDef& def) {
  return def.record ? std::move(def.record) : std::make_unique<pf::MemoryStore>();
}

pf::EngineDef EngineDefOf(const GameDef& def, pf::Backend& backend, pf::Store& record) {
  pf::EngineDef d;
  d.backend = &backend;
  d.store = &record;
  d.seed = def.seed;
  d.seeded = def.seeded;
  d.windowAspect = def.windowAspect;
  return d;
}

// The stand-ins' words from the catalogue, in the language of a record code.
pf::StandInTexts StandInWords(int language) {
  using T = pf::StandInTexts;
  static const std::pair<std::string T::*, const Text*> kWords[] = {
      {&T::advert, &texts::kStandinAdvert},
      {&T::rewardedAdvert, &texts::kStandinRewardedAdvert},
      {&T::closeAdvert, &texts::kStandinCloseAdvert},
      {&T::closesInOne, &texts::kStandinClosesInOne},
      {&T::closesInMany, &texts::kStandinClosesInMany},
      {&T::rewardInOne, &texts::kStandinRewardInOne},
      {&T::rewardInMany, &texts::kStandinRewardInMany},
      // The board says what the server's leaderboard screen says.
      {&T::leaderboard, &texts::kOnlineTitle},
      {&T::closeLeaderboard, &texts::kOnlineClose},
      {&T::noScores, &texts::kOnlineEmpty},
      {&T::best, &texts::kStandinBest},
      {&T::row, &texts::kStandinRowSpoken},
  };
  T t;
  for (const auto& [field, text] : kWords) t.*field = text->In(language);
  return t;
}

}  // namespace

Game::Game(GameDef def)
    : def_(std::move(def)),
      headless_(OwnBackend(def_)),
      kept_(Kept(def_)),
      guard_(*kept_, def_.report),
      engine_(EngineDefOf(def_, headless_ ? *headless_ : *def_.backend, guard_)) {
  guard_.onSet = [this](std::string_view key) { player_.RecordChanged(key); };
  def_.report.Attach(&engine_.log());
  InstallOnline();
  if (headless_)
    driver_ = std::make_unique<pf::Automation>(engine_, *headless_);
  else if (def_.beforeDrivenFrame)
    driver_ = std::make_unique<pf::Automation>(engine_, [this] { def_.beforeDrivenFrame(engine_); });
  else
    driver_ = std::make_unique<pf::Automation>(engine_);
  if (ads_ || services_) pf::AddSimCommands(*driver_, ads_.get(), services_.get());
  // The server's client answers "services" in place of the stand-in's.
  if (online_) pf::net::AddServerCommands(*driver_, *online_);
}

// The simulated clients share one overlay host, so the back key always
// closes the overlay on top; a test's own clients need none.
void Game::InstallOnline() {
  if (!def_.adClient || !def_.servicesClient) host_ = std::make_unique<pf::OverlayHost>(engine_);
  if (def_.adClient) {
    engine_.SetAds(def_.adClient);
  } else {
    // The shipped ad unit pays out the game's own reward.
    pf::SimAdsDef ads = def_.ads;
    ads.rewardAmount = rules::kAdvertReward;
    ads.texts = [this] { return StandInWords(player_.language()); };
    ads_ = std::make_unique<pf::SimAdClient>(engine_, *host_, ads);
    engine_.SetAds(ads_.get());
  }
  if (def_.servicesClient) {
    engine_.SetGameServices(def_.servicesClient);
  } else if (!def_.server.empty() && def_.openTransport) {
    InstallServer();
  } else {
    if (def_.openScores) scores_ = def_.openScores(*kept_, def_.report);
    if (!scores_) scores_ = std::make_unique<pf::MemoryScoreTable>();
    pf::SimServicesDef services = def_.services;
    services.texts = [this] { return StandInWords(player_.language()); };
    services_ = std::make_unique<pf::SimGameServices>(engine_, *host_, services, *scores_);
    engine_.SetGameServices(services_.get());
  }
}

void Game::InstallServer() {
  transport_ = def_.openTransport(engine_);
  if (def_.openAccounts) accounts_ = def_.openAccounts(*kept_, def_.report);
  if (!accounts_) accounts_ = std::make_unique<pf::MemoryAccountStore>();
  pf::net::ServerServicesDef d;
  d.server = def_.server;
  d.language = [this] { return online::Language(player_); };
  d.texts = [](const std::string& language) -> const pf::net::OnlineTexts& { return online::Texts(language); };
  d.look = online::Look(assets());
  d.backoff.seed = def_.seeded ? def_.seed : std::random_device{}();
  d.askName = def_.askName;
  d.diagnose = def_.diagnose;
  online_ = std::make_unique<pf::net::ServerGameServices>(engine_, *host_, *transport_, *accounts_, d);
  engine_.SetGameServices(online_.get());
}

Game::~Game() {
  guard_.onSet = nullptr;  // the Player goes before the guard
  engine_.SetAds(nullptr);
  engine_.SetGameServices(nullptr);
  // The client before what it sends through and keeps its account in.
  online_.reset();
  transport_.reset();
  accounts_.reset();
  // The record and the table may still have something to tell as they close.
  def_.report.Attach(nullptr);
}

void Game::Start() { RegisterScenes(Kit{engine_, assets(), player_}); }

Assets& Game::assets() {
  if (def_.assets) return *def_.assets;
  if (!ownAssets_) ownAssets_ = std::make_unique<Assets>();
  return *ownAssets_;
}
