// SPDX-License-Identifier: MIT
#pragma once

#include <set>

#include "Bankalar.h"
#include "GameSettings.h"
#include "common/GameRig.h"
#include "platform/Image.h"
#include "quiz/SoruKontrol.h"
#include "quiz/SplitOptions.h"

// A level run of the English bank, started the way the level button does.
struct LevelRig : GameRig {
  explicit LevelRig(int level = 1, int altin = 0, std::uint32_t seed = 1) : GameRig(seed) {
    store->Set("altin", altin);
    store->Set("level", level);
    StartWithLanguage(2);
    services.FinishSignIn(true);
    engine.scenes().Load(scene::kLevelRun);
    Step();
    engine.log().Take();
  }
  SoruKontrol& run() { return *Find("SoruKontrol")->Get<SoruKontrol>(); }
  std::string Right() { return std::string(ScEN().DogruCevaplar[std::size_t(run().kacinciSoru)]); }
  std::string Wrong() { return Right() == "A" ? "B" : "A"; }
  void Answer(const std::string& harf) { Tap("SoruSistem/" + harf); }
  // Answers, waits for the panel and closes it (unless it was the last).
  void Play(bool dogru) {
    Answer(dogru ? Right() : Wrong());
    Step(0.5);
    if (Find("SonrakiSoru")) Tap("SonrakiSoru");
  }
  pf::Image& ImageAt(const std::string& path) { return *Find(path)->Get<pf::Image>(); }
  std::string TextAt(const std::string& path) { return Find(path)->Get<pf::Label>()->text(); }
};
