/*
 * Builds the level selection screen: background, camera and menu controller first, then the top
 * bar, the title and a grid with one card per level. Each card has a button bound to its level and
 * two faces stacked on the same spot. Every card starts locked, and LevelKontrol is given just its
 * button, so keep the child order that the comments below number.
 */
#include <string>

#include "platform/Image.h"
#include "progress/LevelKontrol.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "shell/MenuKontrol.h"
#include "shell/UILang.h"

void LevelSecimiSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "LevelSecimi");
  auto& menu = ortak::Menu(e, v, kok);
  ortak::UstCubuk(kok, menu, v, true);
  ortak::Yazi(kok, "Baslik", {190, 60, 700, 150}, 90, {"Seviyeler", "Levels", "Niveles", "Niveaux"});

  auto& lk = kok.AddChild("LevelKontrol").Add<LevelKontrol>();
  for (int i = 0; i < rules::kLevelCount; ++i) {
    // Two columns filled row by row: level 4 has i = 3, hence column 1 and row 1, at x 560 and y
    // 700.
    float x = 90.f + float(i % 2) * 470.f, y = 320.f + float(i / 2) * 380.f;
    std::string n = std::to_string(i + 1);
    auto& o = kok.AddChild("Level" + n, {x, y, 430, 340});
    o.Add<pf::Image>(renk::kBeyaz, &v.panel);
    auto& b = o.Add<pf::Button>();
    b.bind(menu, &MenuKontrol::LevelYukle, i + 1);
    b.interactable = false;

    // Child 0, the open face: title, star, best score (child 2).
    auto& acik = o.AddChild("Acik", {0, 0, 430, 340});
    auto& baslik = acik.AddChild("Baslik", {20, 30, 390, 110});
    baslik.Add<pf::Label>("Level " + n, 72.f);
    baslik.Add<UILang>("Seviye " + n, "Level " + n, "Nivel " + n, "Niveau " + n);
    acik.AddChild("Yildiz", {175, 150, 80, 80}).Add<pf::Image>(renk::kAltin, &v.altin).raycastTarget = false;
    acik.AddChild("Puan", {20, 240, 390, 80}).Add<pf::Label>("", 60.f, renk::kAltin);
    acik.SetActive(false);

    // Child 1, the locked face: a padlock drawn from two shapes.
    auto& kilit = o.AddChild("Kilitli", {0, 0, 430, 340});
    kilit.Add<pf::Image>(renk::kBeyaz, &v.kilitli);
    kilit.AddChild("Halka", {160, 60, 110, 130}).Add<pf::Image>(pf::Color{1, 1, 1, 0.55f}, &v.halka).raycastTarget =
        false;
    kilit.AddChild("Govde", {135, 140, 160, 130}).Add<pf::Image>(pf::Color{1, 1, 1, 0.55f}, nullptr, 22).raycastTarget =
        false;
    // Pushed in loop order, so index i holds the button of level i + 1.
    lk.levelButonlari.push_back(&b);
  }
}
