// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"
#include "quiz/BankChoice.h"

namespace {

// Plays full runs of twenty questions and compares the note on the finish panel, and what is
// announced with it, with what the run did for the next level. Each row gives the record before
// the run and the number of right answers; the record is stored first and the run scene loaded
// again, so that the run starts from it. The last test repeats the opened and the fell-short note
// in three more languages.
struct Bitis {
  const char* name;
  // The shortfall is counted from the total needed, not from the old best: enIyi 9 and dogru 9
  // still leave one point to go.
  int level, acik, enIyi, dogru;
  // Empty where no note is due; it can't be null, since the test reads its first character.
  const char* not_;  // the finish panel's note
};

class UnlockNote : public ::testing::TestWithParam<Bitis> {};

// The finish panel says what the run did for the next level: opened it, or
// by how many points it fell short, and nothing when there was nothing to open.
TEST_P(UnlockNote, TheFinishPanelSaysWhatTheRunDidForTheNextLevel) {
  const Bitis& b = GetParam();
  LevelRig o(b.level);
  o.store->Set("acikLeveller", b.acik);
  o.store->Set("skor" + std::to_string(b.level), b.enIyi);
  o.engine.scenes().Load(scene::kLevelRun);
  o.Step();
  // Drops what was announced before the first answer.
  o.engine.app().TakeAnnounced();
  // The right answers come first and wrong ones fill up the twenty.
  for (int i = 0; i < 20; ++i) o.Play(i < b.dogru);
  ASSERT_NE(o.Find("BittiPanel"), nullptr);
  EXPECT_EQ(o.TextAt("BittiPanel/Kart/Not"), b.not_);
  // What a frame showed is announced at the start of the next, so the finish panel needs one more
  // step.
  o.Step();
  auto said = o.engine.app().TakeAnnounced();
  ASSERT_FALSE(said.empty());
  std::string score = "Score = (" + std::to_string(b.dogru) + "/20)";
  // Seven right gives "Level complete. Score = (7/20). " and then the note; without a note the
  // second separator goes too.
  EXPECT_EQ(said.back(), "Level complete. " + score + (*b.not_ ? std::string(". ") + b.not_ : std::string()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnlockNote,
    ::testing::Values(Bitis{"TenOpensTheNext", 1, 1, 0, 10, "Level 2 unlocked!"},
                      Bitis{"TwentyOpenItOnce", 3, 3, 4, 20, "Level 4 unlocked!"},
                      Bitis{"SevenAreThreeShort", 1, 1, 0, 7, "3\u00a0points short of unlocking Level 2"},
                      Bitis{"NineAreOneShort", 2, 2, 9, 9, "1\u00a0point short of unlocking Level 3"},
                      Bitis{"NoneAreTenShort", 1, 1, 0, 0, "10\u00a0points short of unlocking Level 2"},
                      Bitis{"NextWasOpenBefore", 2, 5, 12, 3, ""}, Bitis{"TheLastLevelOpensNothing", 8, 8, 0, 4, ""}),
    [](const ::testing::TestParamInfo<Bitis>& i) { return std::string(i.param.name); });

TEST(UnlockNote, ItSpeaksThePlayersLanguage) {
  struct Dil {
    int dil;
    const char* acildi;
    const char* eksik;
  };
  for (Dil d : {Dil{1, "Seviye 2 açıldı!", "Seviye 2 için 2\u00a0puan eksik kaldı"},
                Dil{3, "¡Nivel 2 desbloqueado!", "Te faltaron 2\u00a0puntos para desbloquear el Nivel 2"},
                Dil{4, "Niveau 2 débloqué\u202f!", "Il te manquait 2\u00a0points pour débloquer le Niveau 2"}}) {
    // Two points either side of the 10 needed, so one run opens level 2 and the other falls short
    // by exactly the 2 in the text.
    for (int dogru : {12, 8}) {
      LevelRig o;
      o.store->Set("dil", d.dil);
      // The rig's run began before the language was changed; loading the scene again starts one in
      // the new language.
      o.engine.scenes().Load(scene::kLevelRun);
      o.Step();
      for (int i = 0; i < 20; ++i) {
        std::string right((*BankFor(d.dil)->DogruCevaplar)[std::size_t(o.run().kacinciSoru)]);
        o.Answer(i < dogru ? right : (right == "A" ? "B" : "A"));
        o.Step(0.5);
        // The button isn't there after every answer, so it is looked up before the tap.
        if (o.Find("SonrakiSoru")) o.Tap("SonrakiSoru");
      }
      EXPECT_EQ(o.TextAt("BittiPanel/Kart/Not"), dogru >= 10 ? d.acildi : d.eksik);
    }
  }
}

}  // namespace
