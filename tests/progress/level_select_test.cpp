// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/GameRig.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "quiz/BankChoice.h"
#include "quiz/SoruKontrol.h"

namespace {

// Runs the level selection screen on a GameRig and reads its cards back: which levels are open,
// what words and symbols an open card carries, and what a tap on a locked card announces. Tests
// that need earlier progress write it to the store before StartWithLanguage, then tap "OyunModu"
// and "Leveller" to reach the screen. Durum rows vary the stored progress, Kilit rows the language
// and the locked level. This array is indexed by the language code and gives the Kilit rows the
// first part of their test names.
const char* const kLanguageNames[] = {"", "Tr", "En", "Es", "Fr"};

struct Durum {
  const char* name;
  int acik;               // stored acikLeveller, 0 = absent
  std::vector<int> skor;  // skor1..
  // Differs from acik where that is absent or negative: both 0 and -3 must give 1, so level 1 is
  // open whatever was stored.
  int beklenenAcik;
};

// GoogleTest builds the full test name from this, so a row's name must be unique and hold only
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<Durum>& info) { return info.param.name; }

class LevelSecimi : public ::testing::TestWithParam<Durum> {};

TEST_P(LevelSecimi, UnlocksAndLabelsTheReachedLevelsOnly) {
  const Durum& d = GetParam();
  GameRig o;
  // For 0 the key is left out, not stored as 0, so the row covers a record without that entry.
  if (d.acik != 0) o.store->Set("acikLeveller", d.acik);
  // Store keys count from 1 and the vector from 0: skor[0] becomes "skor1".
  for (std::size_t i = 0; i < d.skor.size(); ++i) o.store->Set("skor" + std::to_string(i + 1), d.skor[i]);
  o.StartWithLanguage();
  o.Tap("OyunModu");
  o.Tap("Leveller");
  EXPECT_EQ(o.store->Get("acikLeveller"), d.beklenenAcik);
  for (int k = 1; k <= 8; ++k) {
    pf::Object* b = o.Find("Level" + std::to_string(k));
    // Stops the test before the pointer is used in the checks below.
    ASSERT_NE(b, nullptr);
    bool acik = k <= d.beklenenAcik;
    EXPECT_EQ(b->Get<pf::Button>()->interactable, acik) << k;
    // Child 0 is the open face and child 1 the locked one; exactly one of them may be active.
    EXPECT_EQ(b->Child(0)->activeSelf(), acik) << k;
    EXPECT_EQ(b->Child(1)->activeSelf(), !acik) << k;
    // A stored best, 0 too, is a level played; none is one never played.
    const bool played = std::size_t(k - 1) < d.skor.size();
    // The label is reached by position, so a new child placed before it in the open face would
    // break this lookup.
    std::string yazi = b->Child(0)->Child(2)->Get<pf::Label>()->text();
    // Being locked outweighs a stored score: with three levels open and skor4 = 12, card 4 still
    // has no text, while card 3 with a stored 0 reads "(0/20)".
    EXPECT_EQ(yazi, !acik ? "" : played ? "(" + std::to_string(d.skor[std::size_t(k - 1)]) + "/20)" : "New") << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LevelSecimi,
                         ::testing::Values(Durum{"NothingStored", 0, {}, 1}, Durum{"NegativeUnlockCount", -3, {5}, 1},
                                           Durum{"AllEightOpen", 8, {20, 1, 2, 3, 4, 5, 6, 13}, 8},
                                           Durum{"ThreeOpenAndAFourthScore", 3, {14, 10, 0, 12}, 3}),
                         CaseName);

// What a tree shows of one open level: the coin, the star, the words.
struct Face {
  // The cards tested have one of these each: ring for never played, coin for played, star for 20
  // out of 20.
  bool coin, star, ring;
  std::string words;
  // EXPECT_EQ needs this; it compares the words as well as the three symbols.
  bool operator==(const Face&) const = default;
};
// A symbol counts as shown if its object is found under the open face. The words are read without
// a null check, so the level asked for must have a "Puan" label.
Face FaceOf(GameRig& o, int level) {
  const std::string open = "Level" + std::to_string(level) + "/Acik/";
  return {o.Find(open + "Yildiz") != nullptr, o.Find(open + "Perfect") != nullptr, o.Find(open + "Empty") != nullptr,
          o.Find(open + "Puan")->Get<pf::Label>()->text()};
}
// GoogleTest finds this through the namespace of Face, so the two have to stay in the same one.
void PrintTo(const Face& f, std::ostream* out) {
  *out << (f.coin ? "coin " : "") << (f.star ? "star " : "") << (f.ring ? "ring " : "") << '"' << f.words << '"';
}

// Never played, played (if only to 0/20) and perfect look apart, and not by
// colour alone; a run that counted only wrong answers has been played.
TEST(LevelSecimi, NeverPlayedPlayedAndPerfectLookApart) {
  GameRig o;
  // Level 4 is open but gets no skor4, which makes it the one never played.
  o.store->Set("acikLeveller", 4);
  o.store->Set("skor1", 20);
  o.store->Set("skor2", 7);
  o.store->Set("skor3", 0);
  o.StartWithLanguage(3);
  o.Tap("OyunModu");
  o.Tap("Leveller");
  EXPECT_EQ(FaceOf(o, 1), (Face{false, true, false, "(20/20)"}));
  EXPECT_EQ(FaceOf(o, 2), (Face{true, false, false, "(7/20)"}));
  EXPECT_EQ(FaceOf(o, 3), (Face{true, false, false, "(0/20)"}));
  EXPECT_EQ(FaceOf(o, 4), (Face{false, false, true, "Nuevo"}));
  EXPECT_EQ(o.Find("Level1/Acik/Perfect")->accessibleName, "Perfecto") << "a reader hears the star too";

  o.Command("key 4");
  ASSERT_EQ(o.Scene(), scene::kLevelRun);
  auto& run = *o.Find("SoruKontrol")->Get<SoruKontrol>();
  // The letter has to come from bank 3, the language the rig was started in. The tap then takes B
  // if A is right and A otherwise, which is wrong either way.
  const std::string right((*BankFor(3)->DogruCevaplar)[std::size_t(run.kacinciSoru)]);
  o.Tap(std::string("SoruSistem/") + (right == "A" ? "B" : "A"));
  ASSERT_EQ(run.kacSoruSorduk, 1);
  EXPECT_EQ(run.skor, 0);
  // The run is left after one question, so the coin below has to come from an unfinished run with
  // a score of 0.
  o.Back();
  ASSERT_EQ(o.Scene(), scene::kLevelSelect);
  EXPECT_TRUE(FaceOf(o, 4).coin) << "level 4 has been played";
}

TEST(LevelSecimi, LockedLevelsIgnoreTaps) {
  GameRig o;
  o.StartWithLanguage();
  o.Tap("OyunModu");
  o.Tap("Leveller");
  o.Tap("Level2");
  EXPECT_EQ(o.Scene(), scene::kLevelSelect);
  // A refused tap must not record a level either; the key changes only with the tap on the open
  // level.
  EXPECT_EQ(o.store->Get("level"), 0);
  o.Tap("Level1");
  EXPECT_EQ(o.Scene(), scene::kLevelRun);
  EXPECT_EQ(o.store->Get("level"), 1);
}

struct Kilit {
  // level is the locked card to tap. It must be at least 2, because the test opens all the levels
  // before it.
  int dil, level;
  const char* neden;  // what a tap on the locked card says
};

class KilitliLevel : public ::testing::TestWithParam<Kilit> {};

// A locked card tells which level it is and what opens it, in the
// player's language, and lets the player stay where they are.
TEST_P(KilitliLevel, ShowsItsNumberAndATapSaysWhatOpensIt) {
  const Kilit& k = GetParam();
  GameRig o;
  // Makes the tapped card the first locked one: for level 4, three are open and the reason names
  // Level 3.
  o.store->Set("acikLeveller", k.level - 1);
  o.StartWithLanguage(k.dil);
  o.Tap("OyunModu");
  o.Tap("Leveller");
  const std::string kart = "Level" + std::to_string(k.level) + "/Kilitli";
  EXPECT_EQ(o.Find(kart + "/Numara")->Get<pf::Label>()->text(), std::to_string(k.level));
  EXPECT_EQ(o.Find("Bildirim"), nullptr);
  // Throws away what was announced on the way here, so the comparison after the tap sees the
  // reason alone.
  o.engine.app().TakeAnnounced();
  o.Tap(kart);
  o.Step();  // what a frame showed is told at the start of the next
  ASSERT_NE(o.Find("Bildirim"), nullptr);
  EXPECT_EQ(o.Find("Bildirim/Yazi")->Get<pf::Label>()->text(), k.neden);
  // Comparing the whole list also proves that the reason is spoken once, with nothing beside it.
  EXPECT_EQ(o.engine.app().TakeAnnounced(), std::vector<std::string>{k.neden});
  EXPECT_EQ(o.Scene(), scene::kLevelSelect);
  EXPECT_EQ(o.store->Get("level"), 0);
  o.Step(2);
  EXPECT_EQ(o.Find("Bildirim"), nullptr) << "the reason goes by itself";
}

// The Turkish rows name levels 3, 6 and 1 because the ending after the number changes with it:
// ’te, ’da and ’de.
INSTANTIATE_TEST_SUITE_P(Table, KilitliLevel,
                         ::testing::Values(Kilit{2, 4, "Score 10 in Level 3 to unlock"},
                                           Kilit{1, 4, "Açmak için Seviye 3’te 10\u00a0puan al"},
                                           Kilit{1, 7, "Açmak için Seviye 6’da 10\u00a0puan al"},
                                           Kilit{1, 2, "Açmak için Seviye 1’de 10\u00a0puan al"},
                                           Kilit{3, 4, "Consigue 10\u00a0puntos en el Nivel 3 para desbloquearlo"},
                                           Kilit{4, 8, "Obtiens 10\u00a0points au Niveau 7 pour le débloquer"}),
                         [](const ::testing::TestParamInfo<Kilit>& i) {
                           // Gives names such as "Tr4", so no two rows may share both language and
                           // level.
                           return std::string(kLanguageNames[i.param.dil]) + std::to_string(i.param.level);
                         });

}  // namespace
