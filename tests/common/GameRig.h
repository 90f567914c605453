// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Fakes.h"
#include "game/Game.h"
#include "rules/Rules.h"

// The whole game on the headless back-end with an in-memory record and the
// tests' own online clients, stepped by hand one 1/60 s frame at a time.
struct GameRig {
  explicit GameRig(std::uint32_t seed = 1, std::unique_ptr<pf::Store> s = nullptr)
      : game(Def(seed, std::move(s))),
        engine(game.engine()),
        driver(game.driver()),
        backend(*game.headless()),
        store(&game.record()),
        assets(game.assets()) {}

  // Starts the game as a launch would.
  void Start() {
    RegisterScenes();
    driver.Settle();
    Step();  // the background loop starts the frame after the first
  }
  void RegisterScenes() { game.Start(); }
  // A player who already picked a language (English unless told otherwise).
  void StartWithLanguage(int dil = 2) {
    store->Set("dil", dil);
    Start();
  }
  void Step(double saniye = pf::kFrameSeconds) { driver.StepFrames(std::lround(saniye * 60.0)); }
  // Taps the middle of the named object; fails the test when it is hidden.
  void Tap(const std::string& path) {
    pf::Object* o = engine.Find(path);
    ASSERT_NE(o, nullptr) << "no visible object " << path;
    pf::Rect r = o->ScreenRect();
    engine.InjectPress(r.x + r.w / 2, r.y + r.h / 2);
    Step();
  }
  void Back() {
    engine.InjectBack();
    Step();
  }
  int Scene() { return engine.scenes().Active(); }
  pf::Object* Find(const std::string& path) { return engine.Find(path); }
  std::string Command(const std::string& line) {
    bool done = false;
    return driver.Handle(line, done);
  }

  GameDef Def(std::uint32_t seed, std::unique_ptr<pf::Store> disk) {
    GameDef d;
    d.record = std::move(disk);
    d.seed = seed;
    d.seeded = true;
    d.windowAspect = 1.6f;  // a landscape window: the camera must still end up 9:16
    d.adClient = &ads;
    d.servicesClient = &services;
    d.assets = &SharedAssets();
    return d;
  }
  // Made once per test program: synthesising the music is the slow part.
  static Assets& SharedAssets() {
    static Assets v;
    return v;
  }

  FakeAds ads;
  FakeServices services;
  Game game;
  pf::Engine& engine;
  pf::Automation& driver;
  pf::HeadlessBackend& backend;
  pf::Store* store;  // what the game reads: the record, range-checked
  Assets& assets;
};

// The whole game on its own stand-ins for the online clients (adverts that
// fill at once, with their overlays), a first launch, spoken to through
// the driver as a tool would.
struct SimGame {
  SimGame() : game(Def()) {
    game.Start();
    game.driver().Settle();
  }
  static GameDef Def() {
    GameDef def;
    def.seeded = true;
    def.ads.mode = pf::SimAdsDef::Mode::Ready;
    def.assets = &GameRig::SharedAssets();
    return def;
  }
  std::string Ask(const std::string& line) {
    bool done = false;
    return game.driver().Handle(line, done);
  }
  pf::Engine& engine() { return game.engine(); }
  Game game;
};
