// SPDX-License-Identifier: MIT
// What a screen reader finds on the game's screens beyond what the labels
// say: the progress of a level run, the options a fifty-fifty took away, and
// the stand-ins' adverts and leaderboard, in the player's language.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/LevelRig.h"
#include "game/Online.h"
#include "platform/Accessible.h"
#include "platform/MemoryStore.h"
#include "quiz/BankChoice.h"

namespace {

using Words = std::vector<std::string>;

// The items a reader reaches, as it names them; "(off)" marks a control
// that cannot be pressed.
Words Reached(pf::Engine& engine) {
  pf::AccessibleScreen reader;
  reader.Look(engine);
  Words out;
  for (const pf::AccessibleItem& it : reader.items()) out.push_back(it.text + (it.interactable ? "" : " (off)"));
  return out;
}

bool Has(const Words& words, const std::string& w) { return std::find(words.begin(), words.end(), w) != words.end(); }

TEST(Reader, ALevelRunsStripSaysTheQuestionOnScreenAndTheMarksSoFar) {
  LevelRig o(1, 100);
  EXPECT_TRUE(Has(Reached(o.engine), "Question 1 of 20. Right: 0, wrong: 0"));
  o.Answer(o.Right());
  EXPECT_TRUE(Has(Reached(o.engine), "Question 1 of 20. Right: 1, wrong: 0")) << "the answered one is still on screen";
  o.Step(0.5);
  EXPECT_FALSE(Has(Reached(o.engine), "Question 2 of 20. Right: 1, wrong: 0")) << "under the panel";
  o.Tap("SonrakiSoru");
  EXPECT_TRUE(Has(Reached(o.engine), "Question 2 of 20. Right: 1, wrong: 0"));
  o.Play(false);
  EXPECT_TRUE(Has(Reached(o.engine), "Question 3 of 20. Right: 1, wrong: 1"));
  o.Tap("SoruGec");
  EXPECT_TRUE(Has(Reached(o.engine), "Question 3 of 20. Right: 2, wrong: 1")) << "a skip is marked right";
  o.Step(0.5);
  o.Tap("SonrakiSoru");
  for (int i = 3; i < rules::kQuestionsPerRun; ++i) o.Play(true);
  EXPECT_EQ(o.Find("Progress")->accessibleName, "Question 20 of 20. Right: 19, wrong: 1");
}

// In each language: the strip, and two blank buttons after a fifty-fifty
// that say they were removed rather than read as their bare letters.
TEST(Reader, TheStripAndTheRemovedOptionsSpeakThePlayersLanguage) {
  struct Case {
    int dil;
    const char* strip;
    const char* removed;
  };
  for (Case c : {Case{rules::kTurkish, "20 sorudan 1. soru. Doğru: 0, yanlış: 0", "elendi"},
                 Case{rules::kEnglish, "Question 1 of 20. Right: 0, wrong: 0", "removed"},
                 Case{rules::kSpanish, "Pregunta 1 de 20. Aciertos: 0, fallos: 0", "eliminada"},
                 Case{rules::kFrench, "Question 1 sur 20. Bonnes réponses\u202f: 0, mauvaises\u202f: 0", "éliminée"}}) {
    SCOPED_TRACE(c.dil);
    LevelRig o(1, 100);
    o.store->Set("dil", c.dil);
    o.engine.scenes().Load(scene::kLevelRun);
    o.Step();
    EXPECT_EQ(o.Find("Progress")->accessibleName, c.strip);
    o.Tap("CevapEle");
    const std::string right((*BankFor(c.dil)->DogruCevaplar)[std::size_t(o.run().kacinciSoru)]);
    Words removed, options;
    for (const char* k : {"A", "B", "C", "D"}) {
      const pf::Object& b = *o.Find(std::string("SoruSistem/") + k);
      if (b.Get<pf::Button>()->interactable)
        options.push_back(k);
      else
        removed.push_back(b.accessibleName);
    }
    ASSERT_EQ(options.size(), 2u);
    EXPECT_TRUE(Has(options, right));
    ASSERT_EQ(removed.size(), 2u);
    const Words reached = Reached(o.engine);
    for (const std::string& r : removed) {
      EXPECT_EQ(r.substr(1), std::string(", ") + c.removed);
      EXPECT_TRUE(Has(reached, r + " (off)")) << r;
    }
    o.Answer(right);
    o.Step(0.5);
    o.Tap("SonrakiSoru");
    for (const char* k : {"A", "B", "C", "D"})
      EXPECT_EQ(o.Find(std::string("SoruSistem/") + k)->accessibleName, "") << "the next question's " << k;
  }
}

// The whole game with its stand-in clients, driven as a tool drives it: the
// adverts and the leaderboard say what they are in the player's language.
struct StandIns {
  explicit StandIns(int dil) : game(Def(dil)) {
    game.Start();
    game.driver().Settle();
  }
  static GameDef Def(int dil) {
    auto record = std::make_unique<pf::MemoryStore>();
    record->Set("dil", dil);
    record->Set("altin", 100);
    record->Set("level", 1);
    GameDef d;
    d.record = std::move(record);
    d.seeded = true;
    d.ads.mode = pf::SimAdsDef::Mode::Ready;
    d.assets = &GameRig::SharedAssets();
    return d;
  }
  std::string Do(const std::string& line) {
    bool done = false;
    return game.driver().Handle(line, done);
  }
  std::string A11y(const std::string& path) {
    const pf::Object* o = game.engine().Find(path);
    return o ? o->accessibleName : "<none>";
  }
  std::string Label(const std::string& path) {
    const pf::Object* o = game.engine().Find(path);
    return o && o->Get<pf::Label>() ? o->Get<pf::Label>()->text() : "<none>";
  }
  Game game;
};

TEST(Reader, TheStandInAdvertsSpeakThePlayersLanguage) {
  StandIns s(rules::kSpanish);
  pf::Engine& e = s.game.engine();
  // Two wrong answers bring the interstitial.
  e.scenes().Load(scene::kLevelRun);
  s.Do("step 0.5");
  s.Do("app");
  for (int i = 0; i < 2 && !e.Find("Advert"); ++i) {
    const auto& run = *e.Find("SoruKontrol")->Get<SoruKontrol>();
    const std::string right((*BankFor(rules::kSpanish)->DogruCevaplar)[std::size_t(run.kacinciSoru)]);
    s.Do(std::string("click SoruSistem/") + (right == "A" ? "B" : "A"));
    if (!e.Find("Advert")) {
      s.Do("step 0.6");
      s.Do("click SonrakiSoru");
    }
  }
  ASSERT_NE(e.Find("Advert"), nullptr);
  EXPECT_NE(s.Do("app").find("Anuncio. Puedes cerrarlo en 3 segundos"), std::string::npos);
  EXPECT_EQ(s.A11y("AdvertCountdown"), "Puedes cerrarlo en 3 segundos");
  s.Do("step 3");
  EXPECT_EQ(s.A11y("AdClose"), "Cerrar el anuncio");
  s.Do("click AdClose");

  e.scenes().Load(scene::kMarket);
  s.Do("step 1");
  s.Do("click Reklam");
  ASSERT_NE(e.Find("Advert"), nullptr);
  EXPECT_NE(s.Do("app").find("Anuncio con recompensa. Tu oro llega en 5 segundos"), std::string::npos);
  s.Do("back");
  s.Do("step 0.1");
}

// The stand-in's leaderboard says what the server's leaderboard screen
// says of the same things, so a player hears one board either way.
TEST(Reader, TheStandInLeaderboardSpeaksAsTheServersDoes) {
  for (int dil = 1; dil <= rules::kLanguageCount; ++dil) {
    SCOPED_TRACE(dil);
    StandIns s(dil);
    s.Do("step 0.1");
    s.Do("click Leaderboard");
    ASSERT_NE(s.game.engine().Find("LeaderboardScreen"), nullptr);
    const pf::net::OnlineTexts& server = online::Texts(online::Language(s.game.player()));
    EXPECT_EQ(s.Label("LeaderboardScreenTitle"), server.title);
    EXPECT_EQ(s.Label("LeaderboardBest"), server.empty) << "no answer changed the gold";
    EXPECT_EQ(s.A11y("LeaderboardClose"), server.close);
  }
}

}  // namespace
