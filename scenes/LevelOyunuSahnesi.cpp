#include <string>

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Basit.h"
#include "services/Gecis.h"
#include "services/Odullu.h"
#include "shell/MenuKontrol.h"
#include "shell/UILang.h"

namespace {

void AksiyonDugmesi(pf::Object& kok, SoruKontrol& sk, std::vector<pf::Button*>& liste, const char* ad, float x,
                    const Metin& m, const std::string& fiyat, void (SoruKontrol::*op)(), Varliklar& v) {
  auto& b = ortak::Dugme(kok, ad, {x, 1600, 300, 210}, v.ikinciButon, m, 56);
  b.object().Find("Yazi")->rect = {16, 20, 268, 100};
  auto& f = b.object().AddChild("Fiyat", {16, 118, 268, 72});
  f.Add<pf::Label>(fiyat, 54.f, renk::kAltin);
  if (op) b.bind(sk, op);
  liste.push_back(&b);
}

// The controller and the advert and leaderboard components it holds.
SoruKontrol& Controller(pf::Object& kok, Varliklar& v) {
  auto& servis = kok.AddChild("Servisler");
  auto& gecis = servis.Add<Gecis>();
  auto& odullu = servis.Add<Odullu>();
  auto& basit = servis.Add<Basit>();
  auto& tik = servis.Add<pf::AudioSource>(&v.ses.tik);

  auto& sk = kok.AddChild("SoruKontrol").Add<SoruKontrol>();
  sk.gecisReklam = &gecis;
  sk.odulluReklam = &odullu;
  sk.basit = &basit;
  sk._ses = &tik;
  odullu.grantToRun = [&sk] { sk.OdulluReklam(RewardedAdvert::Grant); };
  odullu._ses = &tik;
  return sk;
}

// Gold at the top, between the home button and the sound switch.
void GoldBox(pf::Object& kok, SoruKontrol& sk, Varliklar& v) {
  auto& kasa = ortak::UstKutu(kok, "Kasa");
  kasa.AddChild("Sikke", {24, 20, 90, 90}).Add<pf::Image>(renk::kBeyaz, &v.altin).raycastTarget = false;
  auto& altin = kok.AddChild("Altin", {460, 70, 270, 130});
  sk.altinText = &altin.Add<pf::Label>("0", 80.f, renk::kAltin, pf::Label::Align::Left);
}

// One hidden title per level; the run shows its own.
void Titles(pf::Object& kok, SoruKontrol& sk) {
  pf::Object** basliklar[] = {&sk.Yazı1, &sk.Yazı2, &sk.Yazı3, &sk.Yazı4, &sk.Yazı5, &sk.Yazı6, &sk.Yazı7, &sk.Yazı8};
  for (int i = 0; i < rules::kLevelCount; ++i) {
    std::string n = std::to_string(i + 1);
    auto& y = kok.AddChild("Yazı" + n, {190, 230, 700, 110});
    y.Add<pf::Label>("Level " + n, 70.f, renk::kBeyaz);
    y.Add<UILang>("Seviye " + n, "Level " + n, "Nivel " + n, "Niveau " + n);
    y.SetActive(false);
    *basliklar[i] = &y;
  }
}

// Child k is the cell of the k-th answer; child 0 only anchors the strip.
void ProgressStrip(pf::Object& kok, SoruKontrol& sk) {
  auto& progress = kok.AddChild("Progress", {62, 370, 956, 40});
  progress.AddChild("0", {0, 0, 0, 0});
  for (int k = 1; k <= rules::kQuestionsPerRun; ++k)
    progress.AddChild(std::to_string(k), {float(k - 1) * 48.f, 0, 44, 40})
        .Add<pf::Image>(pf::Color{1, 1, 1, 0.16f}, nullptr, 10)
        .raycastTarget = false;
  sk.progressObje = &progress;
}

// The question card and its four answer buttons, hidden under a panel.
void QuestionArea(pf::Object& kok, SoruKontrol& sk, Varliklar& v) {
  auto& soruSistem = kok.AddChild("SoruSistem", {0, 440, pf::kCanvasW, 1130});
  sk.sorusistemObje = &soruSistem;
  soruSistem.AddChild("Kart", {60, 0, 960, 430}).Add<pf::Image>(renk::kBeyaz, &v.panel).raycastTarget = false;
  auto& soru = soruSistem.AddChild("Soru", {100, 30, 880, 370});
  sk.soruText = &soru.Add<pf::Label>("", 64.f, renk::kBeyaz);
  ortak::CevapDugmeleri(soruSistem, sk, v, 470, 165, 145);
}

// The jokers with their prices, then the rewarded advert with its reward;
// the fifty-fifty must be action button 1, which the run turns off.
void Jokers(pf::Object& kok, SoruKontrol& sk, Varliklar& v) {
  AksiyonDugmesi(kok, sk, sk.aksiyonButonlari, "SoruGec", 60, {"Pas", "Skip", "Saltar", "Passer"},
                 std::to_string(rules::kSkipPrice), &SoruKontrol::SoruGec, v);
  AksiyonDugmesi(kok, sk, sk.aksiyonButonlari, "CevapEle", 390, {"%50", "50:50", "50:50", "50:50"},
                 std::to_string(rules::kFiftyFiftyPrice), &SoruKontrol::CevapEle, v);
  AksiyonDugmesi(kok, sk, sk.aksiyonButonlari, "OdulluReklam", 720, {"Reklam", "Watch ad", "Anuncio", "Pub"},
                 std::string("+").append(std::to_string(rules::kAdvertReward)), nullptr, v);
  sk.aksiyonButonlari.back()->bind(sk, &SoruKontrol::OdulluReklam, RewardedAdvert::Show);
}

void NotEnoughGold(pf::Object& kok, SoruKontrol& sk) {
  auto& yetersiz = kok.AddChild("YetersizAltın", {140, 1380, 800, 170});
  yetersiz.Add<pf::Image>(pf::Color{0.85f, 0.22f, 0.26f, 0.95f}, nullptr, 40).raycastTarget = false;
  ortak::Yazi(yetersiz, "Yazi", {30, 15, 740, 140}, 58,
              {"Yeterli altının yok", "Not enough gold", "No tienes suficiente oro", "Pas assez d’or"});
  yetersiz.SetActive(false);
  sk.YetersizAltın = &yetersiz;
}

// The right and wrong panels, each closed by its next-question button.
void AnswerPanels(pf::Object& kok, SoruKontrol& sk, Varliklar& v) {
  auto& dogru =
      ortak::Panel(kok, "DoğruPanel", v, {"Doğru!", "Correct!", "¡Correcto!", "Bonne réponse\u202f!"}, renk::kDogru);
  auto& yanlis = ortak::Panel(kok, "YanlısPanel", v, {"Yanlış!", "Wrong!", "¡Incorrecto!", "Mauvaise réponse\u202f!"},
                              renk::kYanlis);
  for (pf::Object* p : {&dogru, &yanlis}) {
    ortak::Dugme(*p->Find("Kart"), "SonrakiSoru", {150, 560, 600, 200}, v.anaButon,
                 {"Sonraki soru", "Next question", "Siguiente", "Question suivante"}, 72)
        .bind(sk, &SoruKontrol::SonrakiSoru);
  }
  sk.DoğruPanel = &dogru;
  sk.YanlısPanel = &yanlis;
  sk.skorText = dogru.Find("Kart/Skor")->Get<pf::Label>();
  sk.skorText2 = yanlis.Find("Kart/Skor")->Get<pf::Label>();
}

void FinishPanel(pf::Object& kok, SoruKontrol& sk, MenuKontrol& menu, Varliklar& v) {
  auto& bitti = ortak::Panel(kok, "BittiPanel", v,
                             {"Seviye bitti", "Level complete", "Nivel completado", "Niveau terminé"}, renk::kAltin);
  auto& kart = *bitti.Find("Kart");
  ortak::Dugme(kart, "Tekrar", {150, 410, 600, 150}, v.anaButon, {"Tekrar oyna", "Play again", "Otra vez", "Rejouer"})
      .bind(menu, &MenuKontrol::Tekrar);
  ortak::Dugme(kart, "Leveller", {150, 580, 600, 130}, v.ikinciButon, {"Seviyeler", "Levels", "Niveles", "Niveaux"})
      .bind(menu, &MenuKontrol::Leveller);
  ortak::Dugme(kart, "Menü", {150, 730, 600, 130}, v.ikinciButon, {"Ana menü", "Main menu", "Menú", "Menu"})
      .bind(menu, &MenuKontrol::Menü);
  sk.BittiPanel = &bitti;
  sk.skorText3 = kart.Find("Skor")->Get<pf::Label>();
}

}  // namespace

// Built top to bottom in drawing order: later objects lie over earlier ones.
void LevelOyunuSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "LevelOyunu");
  auto& menu = ortak::Menu(e, v, kok);
  ortak::UstCubuk(kok, menu, v, true);
  SoruKontrol& sk = Controller(kok, v);
  GoldBox(kok, sk, v);
  Titles(kok, sk);
  ProgressStrip(kok, sk);
  QuestionArea(kok, sk, v);
  Jokers(kok, sk, v);
  NotEnoughGold(kok, sk);
  AnswerPanels(kok, sk, v);
  FinishPanel(kok, sk, menu, v);
}
