// SPDX-License-Identifier: MIT
#pragma once

#include <set>

#include "Bankalar.h"
#include "GameSettings.h"
#include "common/OyunDuzenegi.h"
#include "platform/Image.h"
#include "quiz/SoruKontrol.h"
#include "quiz/SplitOptions.h"

// A level run of the English bank, started the way the level button does.
struct LevelDuzenegi : OyunDuzenegi {
  explicit LevelDuzenegi(int level = 1, int altin = 0, std::uint32_t seed = 1) : OyunDuzenegi(seed) {
    store->Set("altin", altin);
    store->Set("level", level);
    DilSecilmisBaslat(2);
    servisler.GirisiBitir(true);
    engine.scenes().Load(scene::kLevelRun);
    Adim();
    engine.log().Take();
  }
  SoruKontrol& sk() { return *Bul("SoruKontrol")->Get<SoruKontrol>(); }
  std::string Dogru() { return std::string(ScEN().DogruCevaplar[std::size_t(sk().kacinciSoru)]); }
  std::string Yanlis() { return Dogru() == "A" ? "B" : "A"; }
  void Cevapla(const std::string& harf) { Tikla("SoruSistem/" + harf); }
  // Answers, waits for the panel and closes it (unless it was the last).
  void Oyna(bool dogru) {
    Cevapla(dogru ? Dogru() : Yanlis());
    Adim(0.5);
    if (Bul("SonrakiSoru")) Tikla("SonrakiSoru");
  }
  pf::Image& Resim(const std::string& path) { return *Bul(path)->Get<pf::Image>(); }
  std::string Yazi(const std::string& path) { return Bul(path)->Get<pf::Label>()->text(); }
};
