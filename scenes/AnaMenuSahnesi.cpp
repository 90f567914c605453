// SPDX-License-Identifier: MIT
#include "platform/Image.h"
#include "progress/AltinEtiketi.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Basit.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"

void AnaMenuSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "AnaMenu");
  auto& menu = ortak::Menu(e, v, kok);
  KeyControls& keys = ortak::UstCubuk(e, kok, menu, v, false);
  // The balance where the player decides what to do with it.
  ortak::GoldBox(kok, v).object().Add<AltinEtiketi>();

  auto& logo = kok.AddChild("Logo", {140, 270, 800, 300});
  logo.Add<pf::Image>(pf::Color{1, 1, 1, 0.08f}, nullptr, 60).raycastTarget = false;
  logo.AddChild("Baslik", {0, 20, 800, 180}).Add<pf::Label>("Pop Quiz", 150.f, renk::kAltin);
  ortak::Yazi(
      logo, "AltBaslik", {0, 190, 800, 90}, 50,
      {"Film ve müzik bilgi yarışması", "Film and music trivia", "Trivia de cine y música", "Quiz cinéma et musique"},
      renk::kSoluk);

  struct Satir {
    const char* ad;
    Metin metin;
    void (MenuKontrol::*komut)();
    const pf::Sprite* resim;
  };
  const Satir satirlar[] = {
      {"OyunModu", {"Oyna", "Play", "Jugar", "Jouer"}, &MenuKontrol::OyunModu, &v.anaButon},
      {"Market", {"Market", "Market", "Tienda", "Boutique"}, &MenuKontrol::Market, &v.ikinciButon},
      {"Diller", {"Dil", "Language", "Idioma", "Langue"}, &MenuKontrol::Diller, &v.ikinciButon},
      {"MoreGames",
       {"Diğer oyunlar", "More games", "Más juegos", "Plus de jeux"},
       &MenuKontrol::MoreGames,
       &v.ikinciButon},
      {"Quit", {"Çıkış", "Quit", "Salir", "Quitter"}, &MenuKontrol::Quit, &v.ikinciButon},
  };
  // Without Quit the rows close up and the block is centred where the full
  // menu stood, so no hole is left where the button would be.
  float y = 650;
  if (!e.app().canQuit) y += (150.f + 36.f) / 2;
  for (auto& s : satirlar) {
    if (s.komut == &MenuKontrol::Quit && !e.app().canQuit) continue;
    float h = s.resim == &v.anaButon ? 200.f : 150.f;
    ortak::Dugme(kok, s.ad, {170, y, 740, h}, *s.resim, s.metin, s.resim == &v.anaButon ? 88.f : 62.f)
        .bind(menu, s.komut);
    y += h + 36;
  }

  // Signed in at launch; the leaderboard carries the gold balance.
  auto& basit = kok.AddChild("Basit").Add<Basit>();
  // Two halves of one width, their names given the whole of it: neither may
  // shrink below the other.
  auto& lider = ortak::Dugme(kok, "Leaderboard", {170, y, 360, 150}, v.ikinciButon,
                             {"Liderlik tablosu", "Leaderboard", "Clasificación", "Classement"}, 50);
  lider.bind(basit, &Basit::OnShowLeaderBoard);
  auto& cikis = ortak::Dugme(kok, "LogOut", {550, y, 360, 150}, v.kilitli,
                             {"Çıkış yap", "Sign out", "Cerrar sesión", "Déconnexion"}, 50);
  cikis.bind(basit, &Basit::OnLogOut);
  for (pf::Button* b : {&lider, &cikis}) b->object().Find("Yazi")->rect = {12, 8, 336, 134};

  // Enter or Space plays, as the largest button invites.
  for (pf::Key k : {pf::Key::Enter, pf::Key::Space}) keys.Press(k, {kok.Find("OyunModu")});
}
