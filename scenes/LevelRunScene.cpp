// SPDX-License-Identifier: MIT
#include <string>

#include "Texts.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "progress/UnlockNote.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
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

constexpr pf::Rect kNoticePlace{60, 214, 960, 200};

pf::Button& ActionButton(const Kit& k, pf::Object& kok, const char* ad, float x, const Text& m,
                         const std::string& fiyat, const Text& spoken) {
  ButtonParts b = parts::TextButton(k, kok, ad, {x, 1600, 300, 210}, k.assets.secondButton, m, 56);
  b.label.object().rect = {16, 20, 268, 96};
  parts::Price(b.object, {50, 120, 200, 74}, fiyat);
  b.object.Add<SpokenName>(spoken).player = &k.player;
  return b.button;
}

// The controller and the advert and leaderboard components it holds.
SoruKontrol& Controller(const Kit& k, pf::Object& kok) {
  auto& servis = kok.AddChild("Servisler");
  auto& gecis = servis.Add<Gecis>();
  auto& odullu = servis.Add<Odullu>();
  auto& basit = servis.Add<Basit>();
  auto& tik = servis.Add<pf::AudioSource>(&k.assets.sounds.click);

  auto& sk = kok.AddChild("SoruKontrol").Add<SoruKontrol>();
  sk.player = &k.player;
  sk.gecisReklam = &gecis;
  sk.odulluReklam = &odullu;
  sk.basit = &basit;
  sk._ses = &tik;
  odullu.player = &k.player;
  odullu._ses = &tik;
  return sk;
}

// One hidden title per level; the run shows its own.
void Titles(const Kit& k, pf::Object& kok, SoruKontrol& sk) {
  pf::Object** basliklar[] = {&sk.Yazı1, &sk.Yazı2, &sk.Yazı3, &sk.Yazı4, &sk.Yazı5, &sk.Yazı6, &sk.Yazı7, &sk.Yazı8};
  for (int i = 0; i < rules::kLevelCount; ++i) {
    const Text name = WithNumbers(texts::kLevelName, {i + 1});
    auto& y = kok.AddChild("Yazı" + std::to_string(i + 1), {190, 230, 700, 110});
    y.Add<pf::Label>(name.en, 70.f, colour::kWhite);
    y.Add<UILang>(name).player = &k.player;
    y.SetActive(false);
    *basliklar[i] = &y;
  }
}

// Cell k is the cell of the k-th answer; cell "0" only anchors the strip.
void ProgressStrip(pf::Object& kok, SoruKontrol& sk) {
  auto& progress = kok.AddChild("Progress", {62, 370, 956, 40});
  sk.progressStrip = &progress;
  sk.progressSpoken = texts::kRunProgressSpoken;
  progress.AddChild("0", {0, 0, 0, 0});
  for (int k = 1; k <= rules::kQuestionsPerRun; ++k) {
    auto& hucre = progress.AddChild(std::to_string(k), {float(k - 1) * 48.f, 0, 44, 40});
    auto& image = hucre.Add<pf::Image>(pf::Color{1, 1, 1, 0.16f}, nullptr, 10);
    image.raycastTarget = false;
    auto& isaret = hucre.AddChild("Isaret", {0, 0, 44, 40}).Add<pf::Label>("", 34.f, colour::kWhite);
    isaret.shrinkToFit = false;
    sk.progressCells.push_back({&image, &isaret});
  }
}

// The question card and its four answer buttons, hidden under a panel.
void QuestionArea(const Kit& k, pf::Object& kok, SoruKontrol& sk, KeyControls& keys, Announcer& speaker) {
  auto& soruSistem = kok.AddChild("SoruSistem", {0, 440, pf::kCanvasW, 1130});
  sk.sorusistemObje = &soruSistem;
  soruSistem.AddChild("Kart", {60, 0, 960, 430}).Add<pf::Image>(colour::kWhite, &k.assets.panel).raycastTarget = false;
  auto& soru = soruSistem.AddChild("Soru", {100, 30, 880, 370});
  sk.soruText = &soru.Add<pf::Label>("", 64.f, colour::kWhite);
  parts::AnswerButtons(k, soruSistem, sk, 470, 165, 145, keys, speaker);
}

// The jokers with their prices, then the rewarded advert with its reward.
void Jokers(const Kit& k, pf::Object& kok, SoruKontrol& sk) {
  const std::string pas = std::to_string(rules::kSkipPrice), yari = std::to_string(rules::kFiftyFiftyPrice),
                    odul = std::to_string(rules::kAdvertReward);
  sk.skipButton = &ActionButton(k, kok, "SoruGec", 60, texts::kRunSkip, pas,
                                WithNumbers(texts::kRunSkipSpoken, {rules::kSkipPrice}));
  sk.skipButton->bind(sk, &SoruKontrol::SoruGec);
  sk.fiftyFiftyButton = &ActionButton(k, kok, "CevapEle", 390, texts::kRunFiftyFifty, yari,
                                      WithNumbers(texts::kRunFiftyFiftySpoken, {rules::kFiftyFiftyPrice}));
  sk.fiftyFiftyButton->bind(sk, &SoruKontrol::CevapEle);
  sk.removedSpoken = texts::kRunRemovedSpoken;
  ActionButton(k, kok, "OdulluReklam", 720, texts::kRunAdvert, std::string("+").append(odul),
               WithNumbers(texts::kRunAdvertSpoken, {rules::kAdvertReward}))
      .bind(sk, &SoruKontrol::OdulluReklam, RewardedAdvert::Show);
}

// The right and wrong panels, each closed by its next-question button;
// returns those buttons.
std::vector<pf::Object*> AnswerPanels(const Kit& k, pf::Object& kok, SoruKontrol& sk) {
  PanelParts dogru = parts::Panel(k, kok, "DoğruPanel", texts::kRunCorrect, colour::kRightText);
  PanelParts yanlis = parts::Panel(k, kok, "YanlısPanel", texts::kWrong, colour::kWrongText);
  std::vector<pf::Object*> sonraki;
  for (PanelParts* p : {&dogru, &yanlis}) {
    ButtonParts b = parts::TextButton(k, p->card, "SonrakiSoru", {70, 560, 760, 200}, k.assets.mainButton,
                                      texts::kRunNextQuestion, 72);
    b.button.bind(sk, &SoruKontrol::SonrakiSoru);
    sonraki.push_back(&b.object);
  }
  sk.DoğruPanel = &dogru.root;
  sk.YanlısPanel = &yanlis.root;
  sk.skorText = &dogru.score;
  sk.skorText2 = &yanlis.score;
  return sonraki;
}

// The score, what it did for the next level, and where to go from here;
// returns the play-again button.
pf::Object& FinishPanel(const Kit& k, pf::Object& kok, SoruKontrol& sk, MenuKontrol& menu) {
  const Assets& v = k.assets;
  PanelParts bitti = parts::Panel(k, kok, "BittiPanel", texts::kRunLevelComplete, colour::kGold);
  pf::Object& kart = bitti.card;
  kart.rect = {90, 360, 900, 1120};
  auto& not_ = kart.AddChild("Not", {40, 430, 820, 130});
  auto& note = not_.Add<UnlockNote>();
  note.player = &k.player;
  note.text = &not_.Add<pf::Label>("", 58.f, colour::kRightText);
  note.unlockedColor = colour::kRightText;
  note.shortColor = colour::kWhite;
  note.unlocked = texts::kRunUnlocked;
  note.shortOne = texts::kRunShortOne;
  note.shortMany = texts::kRunShortMany;
  sk.onFinish = [&sk, &note] { note.Write(sk.level, sk.skor); };
  ButtonParts tekrar = parts::TextButton(k, kart, "Tekrar", {150, 590, 600, 170}, v.mainButton, texts::kPlayAgain, 72);
  tekrar.button.bind(menu, &MenuKontrol::Tekrar);
  parts::TextButton(k, kart, "Leveller", {150, 785, 600, 140}, v.secondButton, texts::kLevels)
      .button.bind(menu, &MenuKontrol::Leveller);
  parts::TextButton(k, kart, "Menü", {150, 950, 600, 140}, v.secondButton, texts::kMainMenu)
      .button.bind(menu, &MenuKontrol::Menü);
  sk.BittiPanel = &bitti.root;
  sk.skorText3 = &bitti.score;
  return tekrar.object;
}

}  // namespace

// Built top to bottom in drawing order: later objects lie over earlier ones.
LevelRunParts LevelRunScene(const Kit& k) {
  ScreenParts screen = parts::Screen(k, "LevelOyunu", true);
  auto& kok = screen.root;
  auto& menu = screen.menu;
  KeyControls& keys = screen.keys;
  Announcer& speaker = parts::Speaker(kok);
  SoruKontrol& sk = Controller(k, kok);
  // Gold at the top, between the home button and the sound switch.
  parts::GoldBox(k, kok);
  Titles(k, kok, sk);
  ProgressStrip(kok, sk);
  QuestionArea(k, kok, sk, keys, speaker);
  Jokers(k, kok, sk);
  // Under the gold, over the title and the strip: every control stays in
  // reach while a notice is up.
  parts::NoticePlace(k, kNoticePlace);
  Notice& yetersiz = parts::NoticeBox(k, kok, "YetersizAltın");
  sk.onNotEnoughGold = [&yetersiz] { yetersiz.Show(texts::kRunNotEnoughGold); };
  AdvertNoticeParts advert = parts::AdvertNotices(k, kok, *sk.odulluReklam);
  std::vector<pf::Object*> sonraki = AnswerPanels(k, kok, sk);
  sonraki.push_back(&FinishPanel(k, kok, sk, menu));
  // The keys a player reaches for, and what a screen reader hears.
  for (pf::Key key : {pf::Key::Enter, pf::Key::Space}) keys.Press(key, sonraki);
  for (pf::Object* o : {sk.DoğruPanel, sk.YanlısPanel, sk.BittiPanel, &yetersiz.object(), &advert.notice.object(),
                        &advert.reward.object()})
    speaker.Watch(*o);
  return {screen, sk, advert.notice, advert.reward, speaker};
}
