// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/MemoryStore.h"
#include "platform/headless/HeadlessBackend.h"

// A bare engine on the headless back-end with an in-memory record, stepped
// by hand one 1/60 s frame at a time.
struct EngineRig {
  EngineRig() : engine(Def()) {}
  pf::EngineDef Def() {
    pf::EngineDef d;
    d.backend = &backend;
    d.store = &store;
    d.seeded = true;
    return d;
  }
  void Frames(long n) {
    for (long i = 0; i < n; ++i) engine.Frame(pf::kFrameSeconds);
  }
  void Seconds(double s) { Frames(std::lround(s * 60)); }
  void TapAt(float x, float y) {
    engine.InjectTap(x, y);
    Frames(1);
  }
  // Taps the middle of the named object; fails the test when it is hidden.
  void Tap(const std::string& name) {
    pf::Object* o = engine.Find(name);
    ASSERT_NE(o, nullptr) << name;
    pf::Rect r = o->ScreenRect();
    TapAt(r.x + r.w / 2, r.y + r.h / 2);
  }
  std::string Text(const std::string& name) {
    pf::Object* o = engine.Find(name);
    return o && o->Get<pf::Label>() ? o->Get<pf::Label>()->text() : "<none>";
  }

  pf::HeadlessBackend backend;
  pf::MemoryStore store;
  pf::Engine engine;
};
