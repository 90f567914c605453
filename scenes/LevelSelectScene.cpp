// SPDX-License-Identifier: MIT
#include <string>

#include "Texts.h"
#include "platform/Image.h"
#include "progress/LevelKontrol.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "shell/Announcer.h"
#include "shell/MenuKontrol.h"
#include "shell/Notice.h"
#include "shell/SpokenName.h"
#include "shell/UILang.h"

namespace {

// Why a level is locked, in words a player can act on.
Text LockHint(int previous) { return WithNumbers(texts::kLevelLockHint, {previous, rules::kUnlockScore}); }

}  // namespace

LevelSelectParts LevelSelectScene(const Kit& k) {
  Assets& v = k.assets;
  ScreenParts screen = parts::Screen(k, "LevelSecimi", true);
  auto& kok = screen.root;
  auto& menu = screen.menu;
  parts::TextLabel(k, kok, "Baslik", {190, 60, 700, 150}, 90, texts::kLevels);

  auto& lk = kok.AddChild("LevelKontrol").Add<LevelKontrol>();
  lk.player = &k.player;
  Announcer& speaker = parts::Speaker(kok);
  std::vector<pf::Object*> kilitler;
  for (int i = 0; i < rules::kLevelCount; ++i) {
    float x = 90.f + float(i % 2) * 470.f, y = 320.f + float(i / 2) * 380.f;
    std::string n = std::to_string(i + 1);
    auto& o = kok.AddChild("Level" + n, {x, y, 430, 340});
    o.Add<pf::Image>(colour::kWhite, &v.panel);
    auto& b = o.Add<pf::Button>();
    b.bind(menu, &MenuKontrol::LevelYukle, i + 1);
    b.interactable = false;

    // The open face: title, star, best score.
    auto& acik = o.AddChild("Acik", {0, 0, 430, 340});
    auto& baslik = acik.AddChild("Baslik", {20, 30, 390, 110});
    const Text name = WithNumbers(texts::kLevelName, {i + 1});
    baslik.Add<pf::Label>(name.en, 72.f);
    baslik.Add<UILang>(name).player = &k.player;
    acik.AddChild("Yildiz", {175, 150, 80, 80}).Add<pf::Image>(colour::kGold, &v.coin).raycastTarget = false;
    auto& puan = acik.AddChild("Puan", {20, 240, 390, 80}).Add<pf::Label>("", 60.f, colour::kGold);
    acik.SetActive(false);

    // The locked face: a padlock drawn from two shapes, the level's number
    // beside it; a press says what opens it.
    auto& kilit = o.AddChild("Kilitli", {0, 0, 430, 340});
    kilit.Add<pf::Image>(colour::kWhite, &v.locked);
    kilit.AddChild("Halka", {95, 60, 110, 130}).Add<pf::Image>(pf::Color{1, 1, 1, 0.55f}, &v.ring).raycastTarget =
        false;
    kilit.AddChild("Govde", {70, 140, 160, 130}).Add<pf::Image>(pf::Color{1, 1, 1, 0.55f}, nullptr, 22).raycastTarget =
        false;
    kilit.AddChild("Numara", {250, 70, 140, 200}).Add<pf::Label>(n, 130.f, colour::kWhite);
    kilit.Add<SpokenName>(WithNumbers(texts::kLevelLocked, {i + 1})).player = &k.player;
    kilitler.push_back(&kilit);
    lk.levelButonlari.push_back({&b, &acik, &puan, &kilit});
  }

  Notice& notice = parts::NoticeBox(k, kok, "Bildirim", {90, 1730, 900, 170});
  speaker.Watch(notice.object());
  for (std::size_t i = 0; i < kilitler.size(); ++i)
    kilitler[i]->Add<pf::Button>().bind(notice, &Notice::Show, LockHint(int(i)));
  return {screen, lk, notice};
}
