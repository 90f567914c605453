// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"
#include "quiz/BankChoice.h"
#include "quiz/Survival.h"

namespace {

// What a frame showed, as a screen reader hears it at the start of the next.
std::vector<std::string> Heard(GameRig& o) {
  // The step comes first because words reach the reader one frame late; the take then empties the
  // list, so the next call returns only what is new.
  o.Step();
  return o.engine.app().TakeAnnounced();
}

using Words = std::vector<std::string>;

TEST(Announcer, ALevelRunSaysRightOrWrongThenThePanelAndTheNotice) {
  LevelRig o;
  o.Step();
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{}) << "a screen as it starts is no news";
  o.Answer(o.Right());
  EXPECT_EQ(Heard(o), Words{"Right"});
  o.Step(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Correct! Score = (1/20)"});
  o.Tap("SonrakiSoru");
  // A wrong answer leaves the score alone, so the panel that follows still says 1/20.
  o.Answer(o.Wrong());
  EXPECT_EQ(Heard(o), Words{"Wrong"});
  o.Step(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Wrong! Score = (1/20)"});
  o.Tap("SonrakiSoru");
  o.Tap("SoruGec");
  EXPECT_EQ(Heard(o), Words{"Not enough gold"});
}

TEST(Announcer, SurvivalSaysTheMarkWithTheRunningScore) {
  LevelRig o;
  o.engine.scenes().Load(scene::kSurvival);
  o.Step(2);
  // Words from the load and the two seconds after it are thrown away here, or they would stand in
  // the list compared below.
  o.engine.app().TakeAnnounced();
  auto& s = *o.Find("SurvivalKontrol")->Get<Survival>();
  std::string right(ScEN().DogruCevaplar[std::size_t(s.kacinciSoru)]);
  o.Tap("SoruPanel/" + right);
  EXPECT_EQ(Heard(o), Words{"Right. Score=1"});
  o.Step(0.5);
  // Survival goes on to its next question without a tap, so kacinciSoru has moved and the right
  // letter must be read again.
  right = std::string(ScEN().DogruCevaplar[std::size_t(s.kacinciSoru)]);
  o.Tap(std::string("SoruPanel/") + (right == "A" ? "B" : "A"));
  EXPECT_EQ(Heard(o), Words{"Wrong"});
  o.Step(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Wrong! Score = (1/200)"});
}

TEST(Announcer, ItSpeaksThePlayersLanguage) {
  LevelRig o;
  // Stored before the load, so the run starts in Turkish and its right letter has to come from
  // BankFor(1). "Score =" stays the same in this language.
  o.store->Set("dil", 1);
  o.engine.scenes().Load(scene::kLevelRun);
  o.Step(2);
  o.engine.app().TakeAnnounced();
  std::string right((*BankFor(1)->DogruCevaplar)[std::size_t(o.run().kacinciSoru)]);
  o.Answer(right);
  EXPECT_EQ(Heard(o), Words{"Doğru"});
  o.Step(0.5);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), Words{"Doğru! Score = (1/20)"});
}

}  // namespace
