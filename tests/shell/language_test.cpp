// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/GameRig.h"
#include "platform/Label.h"
#include "shell/UILang.h"

namespace {

// The path must lead to an active object with a Label; neither lookup is checked for null.
std::string TextAt(GameRig& o, const std::string& path) { return o.Find(path)->Get<pf::Label>()->text(); }

TEST(Diller, APickIsStoredLoggedAndLeadsToTheMenuInThatLanguage) {
  const std::tuple<const char*, int, const char*> durumlar[] = {
      {"TR", 1, "Oyna"}, {"EN", 2, "Play"}, {"ES", 3, "Jugar"}, {"FR", 4, "Jouer"}};
  for (auto& [buton, kod, oyna] : durumlar) {
    // A new rig for each language, since the first start shows the language screen only while none
    // is stored.
    GameRig o;
    o.Start();
    // Empties the log of what starting wrote, so the comparison below sees the pick alone: one
    // line holding the code, "3" for ES.
    o.engine.log().Take();
    o.Tap(buton);
    EXPECT_EQ(o.store->Get("dil"), kod);
    EXPECT_EQ(o.engine.log().Take(), std::vector<std::string>{std::to_string(kod)});
    EXPECT_EQ(o.Scene(), scene::kMainMenu);
    EXPECT_EQ(TextAt(o, "OyunModu/Yazi"), oyna);
  }
}

TEST(Diller, PickingTheStoredLanguageAgainStoresAndLogsIt) {
  GameRig o;
  o.StartWithLanguage(3);
  o.Tap("Diller");
  o.engine.log().Take();
  // Code 3 is already stored, so the log line proves that the pick is carried out even when it
  // changes nothing.
  o.Tap("ES");
  EXPECT_EQ(o.engine.log().Take(), std::vector<std::string>{"3"});
  EXPECT_EQ(o.Scene(), scene::kMainMenu);
}

TEST(UILang, WithoutALanguageTheScreenShowsItsOwnText) {
  GameRig o;
  o.Start();
  EXPECT_EQ(TextAt(o, "Baslik"), "Dil seç\nChoose a language\nElige un idioma\nChoisis une langue");
}

TEST(UILang, EveryFixedLabelOfEveryScreenHasItsFourTexts) {
  GameRig o;
  o.store->Set("acikLeveller", 8);
  o.StartWithLanguage();
  for (int sahne : scene::kAll) {
    o.engine.scenes().Load(sahne);
    o.Step();
    // Only active objects are visited, so a label inside a panel that is not up on the freshly
    // loaded screen is not checked here.
    for (pf::Object* ob : o.engine.ActiveObjects())
      if (auto* u = ob->Get<UILang>()) {
        EXPECT_FALSE(u->TR.empty() || u->EN.empty() || u->ES.empty() || u->FR.empty()) << ob->Path();
        EXPECT_EQ(ob->Get<pf::Label>()->text(), u->EN) << ob->Path();
      }
  }
}

TEST(UILang, AnEmptyTextEmptiesItsLabel) {
  GameRig o;
  o.store->Set("dil", 1);
  auto& ob = o.engine.CreateRoot("etiket");
  auto& l = ob.Add<pf::Label>("sahne", 40.f);
  // Language 1 selects the first text, which is empty. The label starts out as "sahne", so it ends
  // up empty only if UILang writes the empty text instead of skipping it.
  ob.Add<UILang>("", "en", "es", "fr").player = &o.game.player();
  o.Step();
  EXPECT_EQ(l.text(), "");
}

}  // namespace
