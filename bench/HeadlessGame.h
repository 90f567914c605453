// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "game/Game.h"
#include "rules/Rules.h"

// The game as `popquiz --headless` builds it, with the simulated online
// clients of the desktop game, so their per-frame hooks count in the cost.
struct HeadlessGame {
  HeadlessGame() : game(Def()), engine(game.engine()), driver(game.driver()), backend(*game.headless()) {}

  // A returning English-speaking player with level 1 chosen, in `scene`,
  // after the adverts have filled and sign-in has finished.
  void Start(int scene) {
    Player& player = game.player();
    player.ChooseLanguage(rules::kEnglish);
    player.ChooseLevel(1);
    player.GrantWelcomeGold();
    game.Start();
    driver.Settle();
    if (scene != engine.scenes().Active()) engine.scenes().Load(scene);
    Step(2.0);
    game.ads()->WaitIdle();
    game.services()->WaitIdle();
    Step(2 * pf::kFrameSeconds);
  }
  void Step(double seconds) { driver.StepFrames(std::lround(seconds * 60.0)); }
  void Frame() {
    backend.Advance(pf::kFrameSeconds);
    engine.Frame(pf::kFrameSeconds);
  }

  // Synthesising the music takes long; one set serves every game.
  static Assets& SharedAssets() {
    static Assets v;
    return v;
  }
  static GameDef Def() {
    GameDef d;
    d.seed = 1;
    d.seeded = true;
    d.assets = &SharedAssets();
    return d;
  }

  Game game;
  pf::Engine& engine;
  pf::Automation& driver;
  pf::HeadlessBackend& backend;
};
