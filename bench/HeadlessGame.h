#pragma once

#include <cmath>

#include "platform/Engine.h"
#include "platform/MemoryScoreTable.h"
#include "platform/MemoryStore.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimGameServices.h"
#include "progress/RecordGuard.h"
#include "rules/Rules.h"
#include "scenes/Sahneler.h"

// The game as `popquiz --headless` builds it, but with the simulated online
// clients of the desktop game, so their per-frame hooks count in the cost.
struct HeadlessGame {
  HeadlessGame() : engine(Def(backend, guard)), driver(engine, backend) {
    engine.SetAds(&ads);
    engine.SetGameServices(&services);
  }
  ~HeadlessGame() {
    engine.SetAds(nullptr);
    engine.SetGameServices(nullptr);
  }

  // A returning English-speaking player with level 1 chosen, in `scene`,
  // after the adverts have filled and sign-in has finished.
  void Start(int scene) {
    store.Set(kayit::kDil, 2);
    store.Set(kayit::kLevel, 1);
    store.Set(kayit::kAltin, 100);
    SahneleriKaydet(engine, Assets());
    driver.Settle();
    if (scene != engine.scenes().Active()) engine.scenes().Load(scene);
    Step(2.0);
    ads.WaitIdle();
    services.WaitIdle();
    Step(2 * pf::kFrameSeconds);
  }
  void Step(double seconds) { driver.StepFrames(std::lround(seconds * 60.0)); }
  void Frame() {
    backend.Advance(pf::kFrameSeconds);
    engine.Frame(pf::kFrameSeconds);
  }

  // Synthesising the music takes long; one set serves every game.
  static Varliklar& Assets() {
    static Varliklar v;
    return v;
  }
  static pf::EngineDef Def(pf::HeadlessBackend& b, pf::Store& s) {
    pf::EngineDef d;
    d.backend = &b;
    d.store = &s;
    d.seed = 1;
    d.seeded = true;
    return d;
  }

  pf::HeadlessBackend backend;
  pf::MemoryStore store;
  RecordGuard guard{store, nullptr};
  pf::Engine engine;
  pf::Automation driver;
  pf::OverlayHost host{engine};
  pf::MemoryScoreTable table;
  pf::SimAdClient ads{engine, host, pf::SimAdsDef{}};
  pf::SimGameServices services{engine, host, pf::SimServicesDef{}, table};
};
