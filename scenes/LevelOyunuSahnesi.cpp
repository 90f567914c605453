// SPDX-License-Identifier: MIT
#include <string>

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "progress/UnlockNote.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Basit.h"
#include "services/Gecis.h"
#include "services/Odullu.h"
#include "shell/Announcer.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"
#include "shell/Notice.h"
#include "shell/SpokenName.h"
#include "shell/UILang.h"

namespace {

// Builds the screen of a level run. Each helper adds one group of objects under the common root
// and leaves pointers to the parts that change in the SoruKontrol, which the answer, joker and
// next-question buttons call back into. The controller therefore has to exist before the groups
// that fill it, and the key and speech wiring comes last because it follows pointers set by the
// panels. The finish panel's buttons go to the menu component instead.
void AksiyonDugmesi(pf::Object& kok, SoruKontrol& sk, std::vector<pf::Button*>& liste, const char* ad, float x,
                    const Metin& m, const std::string& fiyat, const Metin& spoken, void (SoruKontrol::*op)(),
                    Varliklar& v) {
  auto& b = ortak::Dugme(kok, ad, {x, 1600, 300, 210}, v.ikinciButon, m, 56);
  // The caption keeps to the upper part, from 20 to 116, which leaves the price its own strip from
  // 120 to 194 on a button 210 high.
  b.object().Find("Yazi")->rect = {16, 20, 268, 96};
  ortak::Price(b.object(), {50, 120, 200, 74}, fiyat, v);
  b.object().Add<SpokenName>(spoken);
  // A null `op` leaves the button unbound, for a command that takes an argument and so doesn't fit
  // this pointer type; the caller binds it afterwards.
  if (op) b.bind(sk, op);
  // The order of the calls fixes each button's index in the list.
  liste.push_back(&b);
}

// The controller and the advert and leaderboard components it holds.
SoruKontrol& Controller(pf::Object& kok, Varliklar& v) {
  auto& servis = kok.AddChild("Servisler");
  auto& gecis = servis.Add<Gecis>();
  auto& odullu = servis.Add<Odullu>();
  auto& basit = servis.Add<Basit>();
  // One click source serves both the controller and the rewarded advert.
  auto& tik = servis.Add<pf::AudioSource>(&v.ses.tik);

  auto& sk = kok.AddChild("SoruKontrol").Add<SoruKontrol>();
  sk.gecisReklam = &gecis;
  sk.odulluReklam = &odullu;
  sk.basit = &basit;
  sk._ses = &tik;
  // The advert button calls this same method with Show; the advert component comes back through
  // here with Grant, so the reward passes through the run's controller. `sk` is captured by
  // reference and must live as long as the callback.
  odullu.grantToRun = [&sk] { sk.OdulluReklam(RewardedAdvert::Grant); };
  odullu._ses = &tik;
  return sk;
}

// Gold at the top, between the home button and the sound switch.
void GoldBox(pf::Object& kok, SoruKontrol& sk, Varliklar& v) { sk.altinText = &ortak::GoldBox(kok, v); }

// One hidden title per level; the run shows its own.
void Titles(pf::Object& kok, SoruKontrol& sk) {
  // Addresses of the controller's fields, so that the loop can fill them by index. The table needs
  // an entry for every level: raising kLevelCount means adding a field and a line here too.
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
  for (int k = 1; k <= rules::kQuestionsPerRun; ++k) {
    // Cells 44 wide in steps of 48 leave gaps of 4. The 20th starts at 912 and ends at 956,
    // exactly the strip's width, so another count of questions needs new measures.
    auto& hucre = progress.AddChild(std::to_string(k), {float(k - 1) * 48.f, 0, 44, 40});
    hucre.Add<pf::Image>(pf::Color{1, 1, 1, 0.16f}, nullptr, 10).raycastTarget = false;
    auto& isaret = hucre.AddChild("Isaret", {0, 0, 44, 40}).Add<pf::Label>("", 34.f, renk::kBeyaz);
    isaret.shrinkToFit = false;
  }
  sk.progressObje = &progress;
}

// The question card and its four answer buttons, hidden under a panel.
void QuestionArea(pf::Object& kok, SoruKontrol& sk, Varliklar& v, KeyControls& keys, Announcer& speaker) {
  // Card, question and answers are all children of this object, so switching it off hides them
  // together. The jokers hang from the root and are not affected.
  auto& soruSistem = kok.AddChild("SoruSistem", {0, 440, pf::kCanvasW, 1130});
  sk.sorusistemObje = &soruSistem;
  soruSistem.AddChild("Kart", {60, 0, 960, 430}).Add<pf::Image>(renk::kBeyaz, &v.panel).raycastTarget = false;
  auto& soru = soruSistem.AddChild("Soru", {100, 30, 880, 370});
  sk.soruText = &soru.Add<pf::Label>("", 64.f, renk::kBeyaz);
  ortak::CevapDugmeleri(soruSistem, sk, v, 470, 165, 145, keys, speaker);
}

// The jokers with their prices, then the rewarded advert with its reward;
// the fifty-fifty must be action button 1, which the run turns off.
void Jokers(pf::Object& kok, SoruKontrol& sk, Varliklar& v) {
  // The printed prices and the spoken ones below come from the same rules, so what is seen and
  // what is heard agree.
  const std::string pas = std::to_string(rules::kSkipPrice), yari = std::to_string(rules::kFiftyFiftyPrice),
                    odul = std::to_string(rules::kAdvertReward);
  AksiyonDugmesi(
      kok, sk, sk.aksiyonButonlari, "SoruGec", 60, {"Pas", "Skip", "Saltar", "Passer"}, pas,
      WithNumbers({"Pas, {} altın", "Skip, {} gold", "Saltar, {} de oro", "Passer, {} or"}, {rules::kSkipPrice}),
      &SoruKontrol::SoruGec, v);
  // "50:50" is spelled out for the spoken name, and the placeholder takes the price: "Fifty-fifty,
  // 25 gold".
  AksiyonDugmesi(kok, sk, sk.aksiyonButonlari, "CevapEle", 390, {"%50", "50:50", "50:50", "50:50"}, yari,
                 WithNumbers({"Yarı yarıya, {} altın", "Fifty-fifty, {} gold", "Cincuenta por ciento, {} de oro",
                              "Cinquante-cinquante, {} or"},
                             {rules::kFiftyFiftyPrice}),
                 &SoruKontrol::CevapEle, v);
  AksiyonDugmesi(kok, sk, sk.aksiyonButonlari, "OdulluReklam", 720, {"Reklam", "Watch ad", "Anuncio", "Pub"},
                 std::string("+").append(odul),
                 WithNumbers({"Reklam izle, {} altın kazan", "Watch an advert, earn {} gold",
                              "Mira un anuncio, gana {} de oro", "Regarde une pub, gagne {} or"},
                             {rules::kAdvertReward}),
                 nullptr, v);
  // Relies on the advert button being the last one appended; a button added in between would get
  // this command instead.
  sk.aksiyonButonlari.back()->bind(sk, &SoruKontrol::OdulluReklam, RewardedAdvert::Show);
}

// Hidden until the controller shows it. It stands just above the joker row, from 1380 to 1550, in
// the same place as the general notice, so the two would overlap if both were up.
void NotEnoughGold(pf::Object& kok, SoruKontrol& sk) {
  auto& yetersiz = kok.AddChild("YetersizAltın", {140, 1380, 800, 170});
  yetersiz.Add<pf::Image>(pf::Color{0.74f, 0.12f, 0.16f, 0.96f}, nullptr, 40).raycastTarget = false;
  ortak::Yazi(yetersiz, "Yazi", {30, 15, 740, 140}, 58,
              {"Yeterli altının yok", "Not enough gold", "No tienes suficiente oro", "Pas assez d’or"});
  yetersiz.SetActive(false);
  sk.YetersizAltın = &yetersiz;
}

// The right and wrong panels, each closed by its next-question button.
void AnswerPanels(pf::Object& kok, SoruKontrol& sk, Varliklar& v) {
  // French puts a narrow space before the exclamation mark; this one is also non-breaking, so the
  // mark can't slip alone onto the next line. The escape keeps it visible in the source.
  auto& dogru = ortak::Panel(kok, "DoğruPanel", v, {"Doğru!", "Correct!", "¡Correcto!", "Bonne réponse\u202f!"},
                             renk::kDogruYazi);
  auto& yanlis = ortak::Panel(kok, "YanlısPanel", v, {"Yanlış!", "Wrong!", "¡Incorrecto!", "Mauvaise réponse\u202f!"},
                              renk::kYanlisYazi);
  // Both buttons carry the same name inside their panel's card, and the key wiring finds them by
  // that path.
  for (pf::Object* p : {&dogru, &yanlis}) {
    ortak::Dugme(*p->Find("Kart"), "SonrakiSoru", {70, 560, 760, 200}, v.anaButon,
                 {"Sonraki soru", "Next question", "Siguiente", "Question suivante"}, 72)
        .bind(sk, &SoruKontrol::SonrakiSoru);
  }
  sk.DoğruPanel = &dogru;
  sk.YanlısPanel = &yanlis;
  // Each panel has its own score label, so the controller holds one pointer for each. The path
  // depends on ortak::Panel naming these parts Kart and Skor.
  sk.skorText = dogru.Find("Kart/Skor")->Get<pf::Label>();
  sk.skorText2 = yanlis.Find("Kart/Skor")->Get<pf::Label>();
}

// The score, what it did for the next level, and where to go from here.
void FinishPanel(pf::Object& kok, SoruKontrol& sk, MenuKontrol& menu, Varliklar& v) {
  auto& bitti = ortak::Panel(kok, "BittiPanel", v,
                             {"Seviye bitti", "Level complete", "Nivel completado", "Niveau terminé"}, renk::kAltin);
  auto& kart = *bitti.Find("Kart");
  // This card is resized to hold a note and three buttons: the lowest ends at 1090, 30 above the
  // card's edge.
  kart.rect = {90, 360, 900, 1120};
  // The trailing underscore is needed because `not` is a reserved word in C++.
  auto& not_ = kart.AddChild("Not", {40, 430, 820, 130});
  auto& note = not_.Add<UnlockNote>();
  note.text = &not_.Add<pf::Label>("", 58.f, renk::kDogruYazi);
  note.unlockedColor = renk::kDogruYazi;
  note.shortColor = renk::kBeyaz;
  note.unlocked = {"Seviye {1} açıldı!", "Level {1} unlocked!", "¡Nivel {1} desbloqueado!",
                   "Niveau {1} débloqué\u202f!"};
  // {1} is the level and {2} the missing points. They are numbered because the order differs:
  // Turkish names the level first, the other languages the points. One point has a text of its
  // own, since all but Turkish change a word for the plural.
  note.shortOne = {"Seviye {1} için {2} puan eksik kaldı", "{2} point short of unlocking Level {1}",
                   "Te faltó {2} punto para desbloquear el Nivel {1}",
                   "Il te manquait {2} point pour débloquer le Niveau {1}"};
  note.shortMany = {"Seviye {1} için {2} puan eksik kaldı", "{2} points short of unlocking Level {1}",
                    "Te faltaron {2} puntos para desbloquear el Nivel {1}",
                    "Il te manquait {2} points pour débloquer le Niveau {1}"};
  // Level and score are read when the run ends, not now while the screen is being built, when
  // there is no result yet.
  sk.onFinish = [&sk, &note] { note.Write(sk.level, sk.skor); };
  ortak::Dugme(kart, "Tekrar", {150, 590, 600, 170}, v.anaButon, {"Tekrar oyna", "Play again", "Otra vez", "Rejouer"},
               72)
      .bind(menu, &MenuKontrol::Tekrar);
  ortak::Dugme(kart, "Leveller", {150, 785, 600, 140}, v.ikinciButon, {"Seviyeler", "Levels", "Niveles", "Niveaux"})
      .bind(menu, &MenuKontrol::Leveller);
  ortak::Dugme(kart, "Menü", {150, 950, 600, 140}, v.ikinciButon, {"Ana menü", "Main menu", "Menú", "Menu"})
      .bind(menu, &MenuKontrol::Menü);
  sk.BittiPanel = &bitti;
  sk.skorText3 = kart.Find("Skor")->Get<pf::Label>();
}

// The keys a player reaches for, and what a screen reader hears.
void KeysAndWords(SoruKontrol& sk, KeyControls& keys, Announcer& speaker, Notice& notice) {
  // Follows the panel pointers at once, so AnswerPanels and FinishPanel must have run. Enter and
  // Space get all three buttons as targets: the next question on the answer panels, another run on
  // the finish panel. Renaming a button means changing its path here.
  pf::Object* sonraki[] = {sk.DoğruPanel->Find("Kart/SonrakiSoru"), sk.YanlısPanel->Find("Kart/SonrakiSoru"),
                           sk.BittiPanel->Find("Kart/Tekrar")};
  for (pf::Key k : {pf::Key::Enter, pf::Key::Space}) keys.Press(k, {sonraki[0], sonraki[1], sonraki[2]});
  for (pf::Object* o : {sk.DoğruPanel, sk.YanlısPanel, sk.BittiPanel, sk.YetersizAltın, &notice.object()})
    speaker.Watch(*o);
}

}  // namespace

// Built top to bottom in drawing order: later objects lie over earlier ones.
void LevelOyunuSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "LevelOyunu");
  auto& menu = ortak::Menu(e, v, kok);
  KeyControls& keys = ortak::UstCubuk(e, kok, menu, v, true);
  Announcer& speaker = ortak::Speaker(kok);
  // Everything below that takes `sk` stores into it or binds to it, so it is made first.
  SoruKontrol& sk = Controller(kok, v);
  GoldBox(kok, sk, v);
  Titles(kok, sk);
  ProgressStrip(kok, sk);
  QuestionArea(kok, sk, v, keys, speaker);
  Jokers(kok, sk, v);
  NotEnoughGold(kok, sk);
  Notice& notice = ortak::NoticeBox(kok, "Bildirim", {140, 1380, 800, 170});
  // Uses the advert component that Controller has put into `sk`, and the notice made just before.
  ortak::AdvertNotices(*sk.odulluReklam, notice);
  AnswerPanels(kok, sk, v);
  FinishPanel(kok, sk, menu, v);
  KeysAndWords(sk, keys, speaker, notice);
}
