// SPDX-License-Identifier: MIT
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "quiz/Survival.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Gecis.h"
#include "shell/Announcer.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"
#include "shell/SpokenName.h"

namespace {

// Builds the timed quiz screen around one Survival component. The shared parts come first, then
// the services and the controller, then the clock, score, question and answers, and last the two
// closing panels. SonPanel extends the common panel with a replay and a menu button, both bound to
// the menu controller. The controller gets plain pointers to the labels and panels it drives, so
// these must live as long as it does.
pf::Object& SonPanel(pf::Object& kok, const char* ad, Varliklar& v, MenuKontrol& menu, const Metin& baslik,
                     pf::Color renk) {
  auto& p = ortak::Panel(kok, ad, v, baslik, renk);
  // Relies on ortak::Panel naming its card "Kart", as the result is dereferenced at once.
  auto& kart = *p.Find("Kart");
  ortak::Dugme(kart, "Tekrar", {150, 480, 600, 170}, v.anaButon, {"Tekrar oyna", "Play again", "Otra vez", "Rejouer"})
      .bind(menu, &MenuKontrol::Tekrar);
  ortak::Dugme(kart, "Menü", {150, 680, 600, 140}, v.ikinciButon, {"Ana menü", "Main menu", "Menú", "Menu"})
      .bind(menu, &MenuKontrol::Menü);
  return p;
}

}  // namespace

void SurvivalSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "Survival");
  auto& menu = ortak::Menu(e, v, kok);
  KeyControls& keys = ortak::UstCubuk(e, kok, menu, v, true);
  Announcer& speaker = ortak::Speaker(kok);

  auto& servis = kok.AddChild("Servisler");
  auto& gecis = servis.Add<Gecis>();
  auto& dogruSes = servis.Add<pf::AudioSource>(&v.ses.dogru);

  auto& obje = kok.AddChild("SurvivalKontrol");
  auto& s = obje.Add<Survival>();
  s.gecisReklam = &gecis;
  s._ses = &dogruSes;

  ortak::UstKutu(kok, "Saat").Add<SpokenName>(Metin{"Kalan süre", "Time left", "Tiempo restante", "Temps restant"});
  // The clock shows the full time and the score shows zero from the start, before the controller
  // has updated either.
  s.zamanText = &kok.AddChild("Zaman", {330, 70, 420, 130})
                     .Add<pf::Label>(rules::ClockText(rules::kSurvivalSeconds), 90.f, renk::kAltin);
  s.skorText = &kok.AddChild("Skor", {190, 240, 700, 110}).Add<pf::Label>(rules::RunningScore(0), 70.f, renk::kBeyaz);

  auto& panel = kok.AddChild("SoruPanel", {0, 400, pf::kCanvasW, 1200});
  s.SoruPanel = &panel;
  panel.AddChild("Kart", {60, 0, 960, 470}).Add<pf::Image>(renk::kBeyaz, &v.panel).raycastTarget = false;
  s.soruText = &panel.AddChild("Soru", {100, 30, 880, 410}).Add<pf::Label>("", 66.f, renk::kBeyaz);
  // The answers start at 520, 690, 860 and 1030 in the panel; the last ends at 1180, within its
  // height of 1200.
  ortak::CevapDugmeleri(panel, s, v, 520, 170, 150, keys, speaker);

  auto& yanlis = SonPanel(kok, "YanlışPanel", v, menu, {"Yanlış!", "Wrong!", "¡Incorrecto!", "Mauvaise réponse\u202f!"},
                          renk::kYanlisYazi);
  auto& bitti = SonPanel(kok, "BittiPanel", v, menu, {"Oyun bitti", "Game over", "Fin del juego", "Partie terminée"},
                         renk::kAltin);
  s.YanlışPanel = &yanlis;
  s.BittiPanel = &bitti;
  // The score labels were made by ortak::Panel and are reached by path, so a renamed card or label
  // has to be renamed here as well.
  s.skorText2 = yanlis.Find("Kart/Skor")->Get<pf::Label>();
  s.skorText3 = bitti.Find("Kart/Skor")->Get<pf::Label>();

  // Either panel can end the run, so both replay buttons are bound to each of the two keys.
  for (pf::Key k : {pf::Key::Enter, pf::Key::Space})
    keys.Press(k, {bitti.Find("Kart/Tekrar"), yanlis.Find("Kart/Tekrar")});
  // The running score follows each right answer: a sighted player sees it
  // rise beside the mark.
  for (pf::Object* o : {&s.skorText->object(), &yanlis, &bitti}) speaker.Watch(*o);
}
