// SPDX-License-Identifier: MIT
// The desktop game left alone on one screen: the game's own loop on the SDL
// back-end, with the simulated online clients, for a returning English
// player. Reports the process's CPU over the measured stretch (IdleWindow.h).
// Run it where the game runs (a display, or xvfb-run).
// Usage: idle_desktop SCENE SECONDS [WARMUP_SECONDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/IdleWindow.h"
#include "game/Game.h"
#include "platform/sdl/SdlBackend.h"
#include "rules/Rules.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: idle_desktop SCENE SECONDS [WARMUP_SECONDS]\n");
    return 2;
  }
  const int scene = std::atoi(argv[1]);
  IdleWindow window(argc > 3 ? std::atof(argv[3]) : 1.0, std::atof(argv[2]));

  std::string error;
  auto backend = pf::SdlBackend::Create(pf::SdlBackendDef{}, error);
  if (!backend) {
    std::fprintf(stderr, "idle_desktop: %s\n", error.c_str());
    return 1;
  }
  GameDef def;
  def.backend = backend.get();
  def.seed = 1;
  def.seeded = true;
  Game game(std::move(def));
  pf::Engine& engine = game.engine();
  game.player().ChooseLanguage(rules::kEnglish);
  game.player().ChooseLevel(1);
  game.player().GrantWelcomeGold();
  game.Start();
  engine.scenes().Load(scene);

  double last = backend->Now();
  bool running = true;
  while (running && !engine.app().quitRequested()) {
    const double now = backend->Now();
    const double dt = std::min(now - last, 0.1);
    last = now;
    engine.SetWindowAspect(backend->CanvasAspectOfWindow());
    engine.Frame(dt);
    running = window.Frame();
  }
  if (engine.scenes().Active() != scene) {
    std::fprintf(stderr, "idle_desktop: scene %d did not stay on screen\n", scene);
    return 1;
  }
  window.Report("game");
  return 0;
}
