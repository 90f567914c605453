// SPDX-License-Identifier: MIT
#include <iterator>
#include <string>

#include "Texts.h"
#include "platform/Image.h"
#include "progress/LevelKontrol.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "shell/Announcer.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"
#include "shell/Notice.h"
#include "shell/SpokenName.h"
#include "shell/UILang.h"

namespace {

constexpr pf::Key kDigits[] = {pf::Key::Num1, pf::Key::Num2, pf::Key::Num3, pf::Key::Num4,
                               pf::Key::Num5, pf::Key::Num6, pf::Key::Num7, pf::Key::Num8};
static_assert(std::size(kDigits) == rules::kLevelCount, "a key for every level");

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
  lk.unplayed = texts::kLevelNew;
  lk.unplayedColour = colour::kFaded;
  lk.playedColour = colour::kGold;
  for (int i = 0; i < rules::kLevelCount; ++i) {
    // Four rows that leave the foot of the screen to the lock hint.
    float x = 90.f + float(i % 2) * 470.f, y = 290.f + float(i / 2) * 345.f;
    std::string n = std::to_string(i + 1);
    auto& o = kok.AddChild("Level" + n, {x, y, 430, 315});
    o.Add<pf::Image>(colour::kWhite, &v.panel);
    auto& b = o.Add<pf::Button>();
    b.bind(menu, &MenuKontrol::LevelYukle, i + 1);
    b.interactable = false;

    // The open face: title, the coin of a level played, the best score
    // ("New" until the level is played, with an empty ring for the coin),
    // and the star that takes the coin's place at a perfect score.
    auto& acik = o.AddChild("Acik", {0, 0, 430, 315});
    auto& baslik = acik.AddChild("Baslik", {20, 22, 390, 110});
    const Text name = WithNumbers(texts::kLevelName, {i + 1});
    baslik.Add<pf::Label>(name.en, 72.f);
    baslik.Add<UILang>(name).player = &k.player;
    auto& sikke = acik.AddChild("Yildiz", {175, 135, 80, 80});
    sikke.Add<pf::Image>(colour::kWhite, &v.coin).raycastTarget = false;
    auto& puan = acik.AddChild("Puan", {20, 218, 390, 80}).Add<pf::Label>("", 60.f, colour::kGold);
    auto& bos = acik.AddChild("Empty", {180, 140, 70, 70});
    bos.Add<pf::Image>(pf::Color{1, 1, 1, 0.35f}, &v.ring).raycastTarget = false;
    auto& tam = acik.AddChild("Perfect", {140, 120, 150, 110});
    tam.Add<pf::Label>("\u2605", 110.f, colour::kGold).shrinkToFit = false;  // ★
    tam.Add<SpokenName>(texts::kLevelPerfect).player = &k.player;
    tam.SetActive(false);
    acik.SetActive(false);

    // The locked face: a padlock drawn from two shapes, the level's number
    // beside it; a press says what opens it.
    auto& kilit = o.AddChild("Kilitli", {0, 0, 430, 315});
    kilit.Add<pf::Image>(colour::kWhite, &v.locked);
    kilit.AddChild("Halka", {95, 48, 110, 130}).Add<pf::Image>(pf::Color{1, 1, 1, 0.55f}, &v.ring).raycastTarget =
        false;
    kilit.AddChild("Govde", {70, 128, 160, 130}).Add<pf::Image>(pf::Color{1, 1, 1, 0.55f}, nullptr, 22).raycastTarget =
        false;
    kilit.AddChild("Numara", {250, 58, 140, 200}).Add<pf::Label>(n, 130.f, colour::kWhite);
    kilit.Add<SpokenName>(WithNumbers(texts::kLevelLocked, {i + 1})).player = &k.player;
    kilitler.push_back(&kilit);
    // Its number on the keyboard presses it as a finger would: an open level
    // starts, a locked one says what opens it.
    screen.keys.Press(kDigits[i], {&o});
    lk.levelButonlari.push_back({&b, &acik, &puan, &kilit, &sikke, &tam, &bos});
  }

  // At the foot, under the last row: the hint covers no level.
  parts::NoticePlace(k, {90, 1680, 900, 200});
  Notice& notice = parts::NoticeBox(k, kok, "Bildirim");
  speaker.Watch(notice.object());
  for (std::size_t i = 0; i < kilitler.size(); ++i)
    kilitler[i]->Add<pf::Button>().bind(notice, &Notice::Show, LockHint(int(i)));
  return {screen, lk, notice};
}
