// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"
#include "quiz/Survival.h"

namespace {

// One row of the table: the key name sent to the driver and the button it must press. Each button
// has two rows, so "2" and "b" both stand for B.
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
    LevelRig o;
    o.engine.scenes().Load(scene);
    o.Step();
    // Both controllers are read as a QuizRun, which lets the same checks on count and score serve
    // the two scenes.
    auto& run = *o.Find(scene == 3 ? "SoruKontrol" : "SurvivalKontrol")->Get<QuizRun>();
    std::string right(ScEN().DogruCevaplar[std::size_t(run.kacinciSoru)]);
    EXPECT_EQ(o.Command(std::string("key ") + k.key), R"({"ok":true})");
    EXPECT_EQ(run.kacSoruSorduk, 1);
    // The key's letter is fixed while the right one depends on the question. Key "2" answers B, so
    // the score is 1 if B is right and 0 otherwise; the count above is 1 either way.
    EXPECT_EQ(run.skor, right == k.letter ? 1 : 0);
    std::string area = scene == 3 ? "SoruSistem/" : "SoruPanel/";
    EXPECT_EQ(o.ImageAt(area + k.letter).sprite, nullptr) << "the pressed button shows the answer";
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
  LevelRig o(1, 100);
  o.Command("key 1");
  // No time passes between the two keys, so this one arrives before the panel does.
  o.Command("key 2");
  EXPECT_EQ(o.run().kacSoruSorduk, 1) << "the second key came while the answer was shown";
  o.Step(0.5);
  // Key 1 answers A whether or not A is right, so either panel may be up.
  ASSERT_TRUE(o.Find("DoğruPanel") || o.Find("YanlısPanel"));
  o.Command("key 3");
  EXPECT_EQ(o.run().kacSoruSorduk, 1) << "the panel covers the answers";
  o.Command("key enter");
  ASSERT_EQ(o.Find("SonrakiSoru"), nullptr) << "Enter pressed Next question";
  o.Tap("CevapEle");
  // Only the removed options get their key. An option still in play is passed over, because its
  // key would answer the question and raise the count to 2.
  for (const char* k : {"1", "2", "3", "4"}) {
    // The digit becomes its button's letter by distance from '1': "3" is 2 past it, which gives
    // 'C'.
    std::string harf(1, char('A' + (*k - '1')));
    if (o.Find("SoruSistem/" + harf)->Get<pf::Button>()->interactable) continue;
    o.Command(std::string("key ") + k);
    EXPECT_EQ(o.run().kacSoruSorduk, 1) << "the removed option " << harf << " takes no key";
  }
}

TEST(Keys, EnterAndSpacePressThePanelsFirstButton) {
  LevelRig o;
  o.Answer(o.Wrong());
  o.Step(0.5);
  o.Command("key space");
  EXPECT_NE(o.Find("SoruSistem"), nullptr) << "Space closed the wrong panel";
  // The wrong answer above was the first of the run's 20 questions, so the loop plays the other 19
  // to bring up BittiPanel.
  for (int i = 1; i < 20; ++i) o.Play(true);
  ASSERT_NE(o.Find("BittiPanel"), nullptr);
  o.Command("key enter");
  o.Step();
  EXPECT_EQ(o.Scene(), scene::kLevelRun);
  EXPECT_EQ(o.run().kacSoruSorduk, 0) << "Enter played the level again";

  o.engine.scenes().Load(scene::kSurvival);
  o.Step();
  auto& s = *o.Find("SurvivalKontrol")->Get<Survival>();
  std::string right(ScEN().DogruCevaplar[std::size_t(s.kacinciSoru)]);
  o.Tap(std::string("SoruPanel/") + (right == "A" ? "B" : "A"));
  o.Step(0.5);
  // Survival spells this panel with "ş", the level run's is "YanlısPanel". A lookup under the
  // wrong spelling finds nothing, and the nullptr check after Enter would then pass without
  // proving anything; this assertion rules that out.
  ASSERT_NE(o.Find("YanlışPanel"), nullptr);
  o.Command("key enter");
  o.Step();
  EXPECT_EQ(o.Find("YanlışPanel"), nullptr) << "Enter played survival again";
  // The controller is looked up afresh, not read through s, which belongs to the run that Enter
  // replaced.
  EXPECT_EQ(o.Find("SurvivalKontrol")->Get<Survival>()->kacSoruSorduk, 0);

  o.engine.scenes().Load(scene::kMainMenu);
  o.Step();
  o.Command("key enter");
  EXPECT_EQ(o.Scene(), scene::kGameMode) << "on the main menu Enter plays";
  o.Tap("Leveller");
  o.Command("key enter");
  o.Command("key space");
  EXPECT_EQ(o.Scene(), scene::kLevelSelect) << "the level list has no first button";
}

TEST(Keys, MSwitchesTheSoundAndItsFacesEvenUnderAPanel) {
  LevelRig o;
  o.Answer(o.Right());
  // Half a second brings the panel up, so the key is tried while the sound switch lies behind it.
  o.Step(0.5);
  ASSERT_NE(o.Find("DoğruPanel"), nullptr);
  o.Command("key m");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 0.f);
  // Just one of the two faces can be found at a time: Mute while the volume is 0, Volume while it
  // is 1. Both are checked after each press, so a face left behind fails the test.
  EXPECT_EQ(o.Find("SesAnahtari/Volume"), nullptr);
  EXPECT_NE(o.Find("SesAnahtari/Mute"), nullptr);
  o.Command("key m");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 1.f);
  EXPECT_NE(o.Find("SesAnahtari/Volume"), nullptr);
  EXPECT_EQ(o.Find("SesAnahtari/Mute"), nullptr);
}

// One row: the key pressed on screen `from` and what must hold a step later. A key that does
// nothing there has `to` equal to `from` and level 0.
struct ScreenKey {
  const char* name;
  int from;
  const char* key;
  int to;             // the scene that follows
  int level;          // the level stored for the run; 0: none chosen
  bool hint = false;  // a locked level says what opens it
};

class ScreenKeys : public ::testing::TestWithParam<ScreenKey> {};

// The mode screen takes 1 and 2, or L and S; the level select takes a
// level's number, as a tap on that level would.
TEST_P(ScreenKeys, PressTheControlTheyStandFor) {
  const ScreenKey& c = GetParam();
  GameRig o;
  // Stored before the level list is loaded. With 3 here, key 3 starts its level while key 8 meets
  // a locked one.
  o.store->Set("acikLeveller", 3);
  o.StartWithLanguage();
  o.engine.scenes().Load(c.from);
  o.Step();
  // The driver answers ok even for a key the screen has no use for, such as 3 on the mode screen,
  // so only the checks below tell whether it acted.
  EXPECT_EQ(o.Command(std::string("key ") + c.key), R"({"ok":true})");
  o.Step();
  EXPECT_EQ(o.Scene(), c.to);
  EXPECT_EQ(o.store->Get("level"), c.level);
  // Checked both ways: the locked level must bring the notice up, and the other rows must not.
  EXPECT_EQ(o.Find("Bildirim") != nullptr, c.hint);
}

// Cases are named by `name`, not by key, because gtest needs unique names and key "1" is used on
// both the mode screen and the level list.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenKeys,
    ::testing::Values(ScreenKey{"ModeOne", scene::kGameMode, "1", scene::kLevelSelect, 0},
                      ScreenKey{"ModeL", scene::kGameMode, "l", scene::kLevelSelect, 0},
                      ScreenKey{"ModeTwo", scene::kGameMode, "2", scene::kSurvival, 0},
                      ScreenKey{"ModeS", scene::kGameMode, "s", scene::kSurvival, 0},
                      ScreenKey{"ModeThree", scene::kGameMode, "3", scene::kGameMode, 0},
                      ScreenKey{"LevelOne", scene::kLevelSelect, "1", scene::kLevelRun, 1},
                      ScreenKey{"LevelThree", scene::kLevelSelect, "3", scene::kLevelRun, 3},
                      ScreenKey{"LockedEight", scene::kLevelSelect, "8", scene::kLevelSelect, 0, true},
                      ScreenKey{"LevelsTakeNoLetter", scene::kLevelSelect, "l", scene::kLevelSelect, 0}),
    [](const ::testing::TestParamInfo<ScreenKey>& i) { return std::string(i.param.name); });

}  // namespace
