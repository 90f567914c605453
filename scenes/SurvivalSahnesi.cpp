#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "quiz/Survival.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Gecis.h"
#include "shell/MenuKontrol.h"

namespace {

pf::Object& SonPanel(pf::Object& kok, const char* ad, Varliklar& v, MenuKontrol& menu, const Metin& baslik,
                     pf::Color renk) {
  auto& p = ortak::Panel(kok, ad, v, baslik, renk);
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
  ortak::UstCubuk(kok, menu, v, true);

  auto& servis = kok.AddChild("Servisler");
  auto& gecis = servis.Add<Gecis>();
  auto& dogruSes = servis.Add<pf::AudioSource>(&v.ses.dogru);

  auto& obje = kok.AddChild("SurvivalKontrol");
  auto& s = obje.Add<Survival>();
  s.gecisReklam = &gecis;
  s._ses = &dogruSes;

  ortak::UstKutu(kok, "Saat");
  s.zamanText = &kok.AddChild("Zaman", {330, 70, 420, 130})
                     .Add<pf::Label>(rules::ClockText(rules::kSurvivalSeconds), 90.f, renk::kAltin);
  s.skorText = &kok.AddChild("Skor", {190, 240, 700, 110}).Add<pf::Label>(rules::RunningScore(0), 70.f, renk::kBeyaz);

  auto& panel = kok.AddChild("SoruPanel", {0, 400, pf::kCanvasW, 1200});
  s.SoruPanel = &panel;
  panel.AddChild("Kart", {60, 0, 960, 470}).Add<pf::Image>(renk::kBeyaz, &v.panel).raycastTarget = false;
  s.soruText = &panel.AddChild("Soru", {100, 30, 880, 410}).Add<pf::Label>("", 66.f, renk::kBeyaz);
  ortak::CevapDugmeleri(panel, s, v, 520, 170, 150);

  auto& yanlis = SonPanel(kok, "YanlışPanel", v, menu, {"Yanlış!", "Wrong!", "¡Incorrecto!", "Mauvaise réponse\u202f!"},
                          renk::kYanlis);
  auto& bitti = SonPanel(kok, "BittiPanel", v, menu, {"Oyun bitti", "Game over", "Fin del juego", "Partie terminée"},
                         renk::kAltin);
  s.YanlışPanel = &yanlis;
  s.BittiPanel = &bitti;
  s.skorText2 = yanlis.Find("Kart/Skor")->Get<pf::Label>();
  s.skorText3 = bitti.Find("Kart/Skor")->Get<pf::Label>();
}
