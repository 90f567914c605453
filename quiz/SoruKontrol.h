// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

#include "platform/AudioSource.h"
#include "quiz/QuizRun.h"
#include "texts/Text.h"

class Basit;

// One cell of the progress strip: its colour and its mark.
struct ProgressCell {
  pf::Image* image = nullptr;
  pf::Label* mark = nullptr;
};
class Gecis;
class Odullu;

// The rules' "g" and "o" of OdulluReklam: show the rewarded advert, or
// grant the gold it earned.
enum class RewardedAdvert { Show, Grant };

// One level run: 20 questions of one level, judged, scored, paid in gold
// and recorded the moment anything changes. The gold is the player's, held
// by the Player alone; the run only spends and earns it.
class SoruKontrol : public QuizRun {
 public:
  SoruKontrol();

  // Wired in the scene.
  Gecis* gecisReklam = nullptr;
  Odullu* odulluReklam = nullptr;
  // The jokers' buttons: the fifty-fifty is off once used on a question.
  pf::Button* skipButton = nullptr;
  pf::Button* fiftyFiftyButton = nullptr;
  pf::Label* skorText = nullptr;
  pf::Label* skorText2 = nullptr;
  pf::Label* skorText3 = nullptr;
  pf::Object* DoğruPanel = nullptr;
  pf::Object* YanlısPanel = nullptr;
  pf::Object* BittiPanel = nullptr;
  // A joker asked for without the gold it costs: the scene says so in its
  // not-enough-gold notice.
  std::function<void()> onNotEnoughGold;
  // Cell i shows the answer i + 1 of the run.
  std::vector<ProgressCell> progressCells;
  // The strip, named for a screen reader after the question on screen and
  // the marks so far, by `progressSpoken` ({1} of {2}, {3} right, {4} wrong).
  pf::Object* progressStrip = nullptr;
  Text progressSpoken;
  // What a screen reader says after the letter of an option the fifty-fifty
  // took away, instead of the blank button's name.
  Text removedSpoken;
  pf::Object* sorusistemObje = nullptr;
  pf::AudioSource* _ses = nullptr;
  Basit* basit = nullptr;
  // Told once the finish panel is up, for what the scene adds to it.
  std::function<void()> onFinish;
  pf::Object *Yazı1 = nullptr, *Yazı2 = nullptr, *Yazı3 = nullptr, *Yazı4 = nullptr, *Yazı5 = nullptr, *Yazı6 = nullptr,
             *Yazı7 = nullptr, *Yazı8 = nullptr;

  void Start() override;
  void CevapKontrol(HangiBtn cevap) override;
  void SonrakiSoru();
  void SoruGec();
  void CevapEle();
  void OdulluReklam(RewardedAdvert istek);

  // The run as it stands, for tests and tools.
  std::vector<int> sorulanSorular;
  int yanlisCevapSayisi = 0;
  int dogruCevapSayisi = 0;
  int level = 0;
  bool devam = true;

 private:
  void BolumAdi();
  void SoruGetir();
  int RastgeleSoru();
  void ButonlarıAcKapat(Gate AcKapat);
  void PaceAdvert(int& counter, int every);
  void UpdateUI();
  void DoğruPanelAçılışı();
  void YanlışPanelAçılışı();
  void PanelAç(pf::Object* panel, pf::Label* yazi);
  void ShowNotEnoughGold();
  bool JokerAvailable() const;
  void Click();

  // Feedback (answer buttons and progress strip).
  void Efektler(Feedback dy, HangiBtn cevap);
  void Progress(Feedback dy);
  void SayProgress();

  // Records (best score and unlocks, gold).
  void SkorKayit();
  // Changes the gold by `miktar` and reports the balance to the leaderboard.
  void AltinKayit(int miktar);

  // The delayed calls the rules name.
  const pf::Op correctPanel_ = Operation("DoğruPanelAçılışı", [this] { DoğruPanelAçılışı(); });
  const pf::Op wrongPanel_ = Operation("YanlışPanelAçılışı", [this] { YanlışPanelAçılışı(); });
};
