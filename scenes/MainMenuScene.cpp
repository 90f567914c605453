// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "platform/Image.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "services/Basit.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"

MainMenuParts MainMenuScene(const Kit& k) {
  Assets& v = k.assets;
  ScreenParts screen = parts::Screen(k, "AnaMenu", false);
  auto& kok = screen.root;
  auto& menu = screen.menu;
  KeyControls& keys = screen.keys;
  // The balance where the player decides what to do with it.
  GoldBoxParts gold = parts::GoldBox(k, kok);

  auto& logo = kok.AddChild("Logo", {140, 270, 800, 300});
  logo.Add<pf::Image>(pf::Color{1, 1, 1, 0.08f}, nullptr, 60).raycastTarget = false;
  logo.AddChild("Baslik", {0, 20, 800, 180}).Add<pf::Label>("Pop Quiz", 150.f, colour::kGold);
  parts::TextLabel(k, logo, "AltBaslik", {0, 190, 800, 90}, 50, texts::kMenuSubtitle, colour::kFaded);

  struct Satir {
    const char* ad;
    Text metin;
    void (MenuKontrol::*komut)();
    const pf::Sprite* resim;
  };
  const Satir satirlar[] = {
      {"OyunModu", texts::kMenuPlay, &MenuKontrol::OyunModu, &v.mainButton},
      {"Market", texts::kMarket, &MenuKontrol::Market, &v.secondButton},
      {"Diller", texts::kMenuLanguage, &MenuKontrol::Diller, &v.secondButton},
      {"MoreGames", texts::kMenuMoreGames, &MenuKontrol::MoreGames, &v.secondButton},
      {"Quit", texts::kMenuQuit, &MenuKontrol::Quit, &v.secondButton},
  };
  // Without Quit the rows close up and the block is centred where the full
  // menu stood, so no hole is left where the button would be.
  float y = 650;
  if (!k.engine.app().canQuit) y += (150.f + 36.f) / 2;
  pf::Object* play = nullptr;
  for (auto& s : satirlar) {
    if (s.komut == &MenuKontrol::Quit && !k.engine.app().canQuit) continue;
    float h = s.resim == &v.mainButton ? 200.f : 150.f;
    ButtonParts b =
        parts::TextButton(k, kok, s.ad, {170, y, 740, h}, *s.resim, s.metin, s.resim == &v.mainButton ? 88.f : 62.f);
    b.button.bind(menu, s.komut);
    if (s.komut == &MenuKontrol::OyunModu) play = &b.object;
    y += h + 36;
  }

  // Signed in at launch; the leaderboard carries the gold balance.
  auto& basit = kok.AddChild("Basit").Add<Basit>();
  // Two halves of one width, their names given the whole of it: neither may
  // shrink below the other.
  ButtonParts lider =
      parts::TextButton(k, kok, "Leaderboard", {170, y, 360, 150}, v.secondButton, texts::kMenuLeaderboard, 50);
  lider.button.bind(basit, &Basit::OnShowLeaderBoard);
  // In the look of the buttons that work: the grey is the locked levels'.
  ButtonParts cikis = parts::TextButton(k, kok, "LogOut", {550, y, 360, 150}, v.secondButton, texts::kMenuSignOut, 50);
  cikis.button.bind(basit, &Basit::OnLogOut);
  for (ButtonParts* b : {&lider, &cikis}) b->label.object().rect = {12, 8, 336, 134};

  // Over the logo: the buttons fill the rest.
  parts::NoticePlace(k, {120, 262, 840, 316});
  // Enter or Space plays, as the largest button invites.
  for (pf::Key key : {pf::Key::Enter, pf::Key::Space}) keys.Press(key, {play});
  return {screen, gold, basit};
}
