// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "common/Contrast.h"
#include "common/OyunDuzenegi.h"
#include "quiz/BankChoice.h"
#include "quiz/QuizRun.h"
#include "quiz/Survival.h"
#include "shell/Announcer.h"
#include "shell/UILang.h"

namespace {

const char* const kLanguages[] = {"", "tr", "en", "es", "fr"};

// A player with two levels behind them and a little gold, in one language.
struct Player : OyunDuzenegi {
  explicit Player(int dil) : dil(dil) {
    store->Set("acikLeveller", 3);
    store->Set("skor1", 14);
    store->Set("skor2", 10);
    store->Set("altin", 30);
    DilSecilmisBaslat(dil);
    servisler.GirisiBitir(true);
  }
  QuizRun& run() {
    pf::Object* o = Bul("SoruKontrol");
    if (!o) o = Bul("SurvivalKontrol");
    return *o->Get<QuizRun>();
  }
  std::string Right() { return std::string((*BankFor(dil)->DogruCevaplar)[std::size_t(run().kacinciSoru)]); }
  // A wrong option still on offer (the fifty-fifty leaves one).
  std::string Wrong() {
    for (const AnswerButton& a : run().cevapButonlari)
      if (pf::Button* b = a.button; b->interactable && b->object().name() != Right()) return b->object().name();
    return Right();
  }
  void Answer(const std::string& area, bool right) { Tikla(area + "/" + (right ? Right() : Wrong())); }
  int dil;
};

// Every screen and every message a player meets, walked in one language;
// `look` sees each of them as drawn.
void Walk(Player& p, const std::function<void(const std::string&)>& look) {
  look("main menu");
  p.Tikla("OyunModu");
  look("mode");
  p.Tikla("Leveller");
  look("levels");
  p.Tikla("Level5/Kilitli");
  ASSERT_NE(p.Bul("Bildirim"), nullptr);
  look("levels, lock hint");
  p.Adim(2.1);
  p.Tikla("Level1");
  look("level run");
  p.Answer("SoruSistem", true);
  look("right answer");
  p.Adim(0.5);
  look("correct panel");
  p.Tikla("SonrakiSoru");
  p.Answer("SoruSistem", false);
  look("wrong answer");
  p.Adim(0.5);
  look("wrong panel");
  p.Tikla("SonrakiSoru");
  p.Tikla("SoruGec");
  look("not enough gold");
  p.Adim(2.1);
  p.reklamlar.odulluler.back()->hazir = false;
  p.Tikla("OdulluReklam");
  ASSERT_NE(p.Bul("Bildirim"), nullptr);
  look("no advert");
  p.Adim(2.1);
  p.Tikla("CevapEle");
  look("fifty-fifty");
  for (int i = 0; i < 40 && !p.Bul("BittiPanel"); ++i) {
    p.Answer("SoruSistem", false);
    p.Adim(0.5);
    if (pf::Object* s = p.Bul("SonrakiSoru")) p.Tikla(s->Path());
  }
  ASSERT_NE(p.Bul("BittiPanel"), nullptr);
  look("finish panel");
  p.engine.scenes().Load(scene::kSurvival);
  p.Adim();
  look("survival");
  p.Answer("SoruPanel", true);
  look("survival, right answer");
  p.Adim(0.5);
  p.Answer("SoruPanel", false);
  p.Adim(0.5);
  look("survival, wrong panel");
  p.engine.scenes().Load(scene::kSurvival);
  p.Adim();
  dynamic_cast<Survival&>(p.run()).zaman = 0.01f;
  p.Adim(0.1);
  ASSERT_NE(p.Bul("BittiPanel"), nullptr);
  look("survival, out of time");
  p.engine.scenes().Load(scene::kMarket);
  p.Adim();
  look("market");
  p.reklamlar.odulluler.back()->hazir = false;
  p.Tikla("Reklam");
  ASSERT_NE(p.Bul("Bildirim"), nullptr);
  look("market, no advert");
  p.engine.scenes().Load(scene::kLanguages);
  p.Adim();
  look("languages");
}

TEST(Legibility, EveryTextReadsAgainstWhatLiesUnderItInEveryLanguage) {
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      auto faults = contrast::Faults(p.engine.drawList());
      std::string all;
      for (auto& f : faults) all += "\n  " + f;
      EXPECT_TRUE(faults.empty()) << kLanguages[dil] << ", " << where << ":" << all;
    });
  }
}

// A fixed label that cannot fit its box at the size it asks for shrinks,
// and one that shrinks far below its neighbours looks broken: every such
// label gets room enough in every language.
TEST(Legibility, FixedLabelsKeepTheSizeTheyAskForInEveryLanguage) {
  constexpr float kLeast = 0.85f;
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      for (pf::Object* o : p.engine.ActiveObjects()) {
        auto* l = o->Get<pf::Label>();
        if (!l || !o->Get<UILang>() || l->text().empty()) continue;
        EXPECT_GE(l->laidSize(), kLeast * l->size) << kLanguages[dil] << ", " << where << ": \"" << l->text()
                                                   << "\" at " << l->laidSize() << " of " << l->size << " px";
      }
    });
  }
}

// A screen reader names each control by its words: a label, or for an icon,
// a padlock or a mark, its accessible name. A symbol alone is no name.
bool Sayable(const std::string& words) {
  for (unsigned char c : words)
    if (std::isalnum(c) || (c >= 0xC3 && c <= 0xC5)) return true;  // Latin letters, with their accents
  return false;
}

TEST(Legibility, EveryControlHasANameAScreenReaderCanSay) {
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      for (pf::Object* o : p.engine.ActiveObjects()) {
        auto* b = o->Get<pf::Button>();
        if (!b || !b->interactable) continue;
        EXPECT_TRUE(Sayable(Announcer::Words(*o)))
            << kLanguages[dil] << ", " << where << ": " << o->Path() << " says \"" << Announcer::Words(*o) << "\"";
      }
    });
  }
}

// The stand-ins' screens and the first launch, which speak no language yet.
TEST(Legibility, TheFirstLaunchAndTheOnlineScreensReadToo) {
  GameDef def;
  def.seeded = true;
  def.ads.mode = pf::SimAdsDef::Mode::Ready;
  def.assets = &OyunDuzenegi::OrtakVarliklar();
  Game game(std::move(def));
  game.Start();
  game.driver().Settle();
  bool done = false;
  auto look = [&](const std::string& where) {
    auto faults = contrast::Faults(game.engine().drawList());
    std::string all;
    for (auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << where << ":" << all;
  };
  look("first launch");
  game.driver().Handle("click EN", done);
  game.driver().Handle("services signin ok", done);
  game.driver().Handle("click Leaderboard", done);
  game.driver().Handle("step 0.1", done);
  ASSERT_NE(game.engine().Find("LeaderboardScreen"), nullptr);
  look("leaderboard");
  game.driver().Handle("back", done);
  game.driver().Handle("click Market", done);
  game.driver().Handle("step 1", done);
  game.driver().Handle("click Reklam", done);
  ASSERT_NE(game.engine().Find("Advert"), nullptr);
  look("advert, counting down");
  game.driver().Handle("step 6", done);
  look("advert, with its close button");
}

}  // namespace
