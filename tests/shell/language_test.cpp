// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/OyunDuzenegi.h"
#include "platform/Label.h"
#include "shell/UILang.h"

namespace {

std::string Yazi(OyunDuzenegi& o, const std::string& path) { return o.Bul(path)->Get<pf::Label>()->text(); }

TEST(Diller, APickIsStoredLoggedAndLeadsToTheMenuInThatLanguage) {
  const std::tuple<const char*, int, const char*> durumlar[] = {
      {"TR", 1, "Oyna"}, {"EN", 2, "Play"}, {"ES", 3, "Jugar"}, {"FR", 4, "Jouer"}};
  for (auto& [buton, kod, oyna] : durumlar) {
    OyunDuzenegi o;
    o.Baslat();
    o.engine.log().Take();
    o.Tikla(buton);
    EXPECT_EQ(o.store->Get("dil"), kod);
    EXPECT_EQ(o.engine.log().Take(), std::vector<std::string>{std::to_string(kod)});
    EXPECT_EQ(o.Sahne(), scene::kMainMenu);
    EXPECT_EQ(Yazi(o, "OyunModu/Yazi"), oyna);
  }
}

TEST(Diller, PickingTheStoredLanguageAgainStoresAndLogsIt) {
  OyunDuzenegi o;
  o.DilSecilmisBaslat(3);
  o.Tikla("Diller");
  o.engine.log().Take();
  o.Tikla("ES");
  EXPECT_EQ(o.engine.log().Take(), std::vector<std::string>{"3"});
  EXPECT_EQ(o.Sahne(), scene::kMainMenu);
}

TEST(UILang, WithoutALanguageTheScreenShowsItsOwnText) {
  OyunDuzenegi o;
  o.Baslat();
  EXPECT_EQ(Yazi(o, "Baslik"), "Dil seç\nChoose a language\nElige un idioma\nChoisis une langue");
}

TEST(UILang, EveryFixedLabelOfEveryScreenHasItsFourTexts) {
  OyunDuzenegi o;
  o.store->Set("acikLeveller", 8);
  o.DilSecilmisBaslat();
  for (int sahne : scene::kAll) {
    o.engine.scenes().Load(sahne);
    o.Adim();
    for (pf::Object* ob : o.engine.ActiveObjects())
      if (auto* u = ob->Get<UILang>()) {
        EXPECT_FALSE(u->TR.empty() || u->EN.empty() || u->ES.empty() || u->FR.empty()) << ob->Path();
        EXPECT_EQ(ob->Get<pf::Label>()->text(), u->EN) << ob->Path();
      }
  }
}

TEST(UILang, AnEmptyTextEmptiesItsLabel) {
  OyunDuzenegi o;
  o.store->Set("dil", 1);
  auto& ob = o.engine.CreateRoot("etiket");
  auto& l = ob.Add<pf::Label>("sahne", 40.f);
  ob.Add<UILang>("", "en", "es", "fr").player = &o.game.player();
  o.Adim();
  EXPECT_EQ(l.text(), "");
}

}  // namespace
