// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelDuzenegi.h"
#include "quiz/Survival.h"

namespace {

struct AnswerKey {
  const char* key;
  const char* letter;
};

class AnswerKeys : public ::testing::TestWithParam<AnswerKey> {};

// A key answers exactly as a tap on its button does, in both modes.
TEST_P(AnswerKeys, ANumberOrALetterAnswersWithItsButton) {
  const AnswerKey& k = GetParam();
  for (int scene : {3, 4}) {
    SCOPED_TRACE(scene == 3 ? "level run" : "survival");
    LevelDuzenegi o;
    o.engine.scenes().Load(scene);
    o.Adim();
    auto& run = *o.Bul(scene == 3 ? "SoruKontrol" : "SurvivalKontrol")->Get<QuizRun>();
    std::string right(ScEN().DogruCevaplar[std::size_t(run.kacinciSoru)]);
    EXPECT_EQ(o.Komut(std::string("key ") + k.key), R"({"ok":true})");
    EXPECT_EQ(run.kacSoruSorduk, 1);
    EXPECT_EQ(run.skor, right == k.letter ? 1 : 0);
    std::string area = scene == 3 ? "SoruSistem/" : "SoruPanel/";
    EXPECT_EQ(o.Resim(area + k.letter).sprite, nullptr) << "the pressed button shows the answer";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerKeys,
                         ::testing::Values(AnswerKey{"1", "A"}, AnswerKey{"2", "B"}, AnswerKey{"3", "C"},
                                           AnswerKey{"4", "D"}, AnswerKey{"a", "A"}, AnswerKey{"b", "B"},
                                           AnswerKey{"c", "C"}, AnswerKey{"d", "D"}),
                         [](const ::testing::TestParamInfo<AnswerKey>& i) { return std::string(i.param.key); });

// Keys meet the rules a tap meets: nothing behind a panel, nothing on a
// removed option, nothing while an answer is being shown.
TEST(Keys, AnAnswerKeyActsOnlyWhereAFingerCouldAnswer) {
  LevelDuzenegi o(1, 100);
  o.Komut("key 1");
  o.Komut("key 2");
  EXPECT_EQ(o.sk().kacSoruSorduk, 1) << "the second key came while the answer was shown";
  o.Adim(0.5);
  ASSERT_TRUE(o.Bul("DoğruPanel") || o.Bul("YanlısPanel"));
  o.Komut("key 3");
  EXPECT_EQ(o.sk().kacSoruSorduk, 1) << "the panel covers the answers";
  o.Komut("key enter");
  ASSERT_EQ(o.Bul("SonrakiSoru"), nullptr) << "Enter pressed Next question";
  o.Tikla("CevapEle");
  for (const char* k : {"1", "2", "3", "4"}) {
    std::string harf(1, char('A' + (*k - '1')));
    if (o.Bul("SoruSistem/" + harf)->Get<pf::Button>()->interactable) continue;
    o.Komut(std::string("key ") + k);
    EXPECT_EQ(o.sk().kacSoruSorduk, 1) << "the removed option " << harf << " takes no key";
  }
}

TEST(Keys, EnterAndSpacePressThePanelsFirstButton) {
  LevelDuzenegi o;
  o.Cevapla(o.Yanlis());
  o.Adim(0.5);
  o.Komut("key space");
  EXPECT_NE(o.Bul("SoruSistem"), nullptr) << "Space closed the wrong panel";
  for (int i = 1; i < 20; ++i) o.Oyna(true);
  ASSERT_NE(o.Bul("BittiPanel"), nullptr);
  o.Komut("key enter");
  o.Adim();
  EXPECT_EQ(o.Sahne(), scene::kLevelRun);
  EXPECT_EQ(o.sk().kacSoruSorduk, 0) << "Enter played the level again";

  o.engine.scenes().Load(scene::kSurvival);
  o.Adim();
  auto& s = *o.Bul("SurvivalKontrol")->Get<Survival>();
  std::string right(ScEN().DogruCevaplar[std::size_t(s.kacinciSoru)]);
  o.Tikla(std::string("SoruPanel/") + (right == "A" ? "B" : "A"));
  o.Adim(0.5);
  ASSERT_NE(o.Bul("YanlışPanel"), nullptr);
  o.Komut("key enter");
  o.Adim();
  EXPECT_EQ(o.Bul("YanlışPanel"), nullptr) << "Enter played survival again";
  EXPECT_EQ(o.Bul("SurvivalKontrol")->Get<Survival>()->kacSoruSorduk, 0);

  o.engine.scenes().Load(scene::kMainMenu);
  o.Adim();
  o.Komut("key enter");
  EXPECT_EQ(o.Sahne(), scene::kGameMode) << "on the main menu Enter plays";
  o.Tikla("Leveller");
  o.Komut("key enter");
  o.Komut("key space");
  EXPECT_EQ(o.Sahne(), scene::kLevelSelect) << "the level list has no first button";
}

TEST(Keys, MSwitchesTheSoundAndItsFacesEvenUnderAPanel) {
  LevelDuzenegi o;
  o.Cevapla(o.Dogru());
  o.Adim(0.5);
  ASSERT_NE(o.Bul("DoğruPanel"), nullptr);
  o.Komut("key m");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 0.f);
  EXPECT_EQ(o.Bul("SesAnahtari/Volume"), nullptr);
  EXPECT_NE(o.Bul("SesAnahtari/Mute"), nullptr);
  o.Komut("key m");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 1.f);
  EXPECT_NE(o.Bul("SesAnahtari/Volume"), nullptr);
  EXPECT_EQ(o.Bul("SesAnahtari/Mute"), nullptr);
}

}  // namespace
