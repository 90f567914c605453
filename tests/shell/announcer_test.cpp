// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelDuzenegi.h"
#include "quiz/BankChoice.h"
#include "quiz/Survival.h"

namespace {

// What a frame showed, as a screen reader hears it at the start of the next.
std::vector<std::string> Heard(OyunDuzenegi& o) {
  o.Adim();
  return o.engine.app().TakeAnnounced();
}

using Words = std::vector<std::string>;

TEST(Announcer, ALevelRunSaysRightOrWrongThenThePanelAndTheNotice) {
  LevelDuzenegi o;
  o.Adim();
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{}) << "a screen as it starts is no news";
  o.Cevapla(o.Dogru());
  EXPECT_EQ(Heard(o), Words{"Right"});
  o.Adim(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Correct! Score = (1/20)"});
  o.Tikla("SonrakiSoru");
  o.Cevapla(o.Yanlis());
  EXPECT_EQ(Heard(o), Words{"Wrong"});
  o.Adim(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Wrong! Score = (1/20)"});
  o.Tikla("SonrakiSoru");
  o.Tikla("SoruGec");
  EXPECT_EQ(Heard(o), Words{"Not enough gold"});
}

TEST(Announcer, SurvivalSaysTheMarkWithTheRunningScore) {
  LevelDuzenegi o;
  o.engine.scenes().Load(scene::kSurvival);
  o.Adim(2);
  o.engine.app().TakeAnnounced();
  auto& s = *o.Bul("SurvivalKontrol")->Get<Survival>();
  std::string right(ScEN().DogruCevaplar[std::size_t(s.kacinciSoru)]);
  o.Tikla("SoruPanel/" + right);
  EXPECT_EQ(Heard(o), Words{"Right. Score=1"});
  o.Adim(0.5);
  right = std::string(ScEN().DogruCevaplar[std::size_t(s.kacinciSoru)]);
  o.Tikla(std::string("SoruPanel/") + (right == "A" ? "B" : "A"));
  EXPECT_EQ(Heard(o), Words{"Wrong"});
  o.Adim(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Wrong! Score = (1/200)"});
}

TEST(Announcer, ItSpeaksThePlayersLanguage) {
  LevelDuzenegi o;
  o.store->Set("dil", 1);
  o.engine.scenes().Load(scene::kLevelRun);
  o.Adim(2);
  o.engine.app().TakeAnnounced();
  std::string right((*BankFor(1)->DogruCevaplar)[std::size_t(o.sk().kacinciSoru)]);
  o.Cevapla(right);
  EXPECT_EQ(Heard(o), Words{"Doğru"});
  o.Adim(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Doğru! Score = (1/20)"});
}

}  // namespace
