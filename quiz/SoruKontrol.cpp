// SPDX-License-Identifier: MIT
#include "quiz/SoruKontrol.h"

#include <algorithm>

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"
#include "services/Gecis.h"

// Runs one level from its first draw to the finish panel. Start loads the bank and draws a
// question; CevapKontrol judges the answer, closes the gate and schedules a panel. When that
// opens, PanelAç either prepares the next question behind it or ends the run, and SonrakiSoru
// uncovers what was prepared. The gate `devam` and the count kacSoruSorduk decide whether an
// answer is taken.
SoruKontrol::SoruKontrol() = default;

void SoruKontrol::Start() {
  level = player ? player->chosenLevel() : 0;
  ctx().log.Write("yüklenen dil " + std::to_string(player ? player->language() : 0));
  BolumAdi();
  // Without a bank or a level there is nothing to draw from: send the
  // player where the missing choice is made.
  if (!LoadBank()) {
    // The gate starts open, so it is shut here: an answer arriving before the scene changes would
    // be judged against a bank that was not loaded.
    devam = false;
    ctx().scenes.Load(scene::kLanguages);
    return;
  }
  if (level < 1 || level > rules::kLevelCount) {
    devam = false;
    ctx().scenes.Load(scene::kLevelSelect);
    return;
  }
  SoruGetir();
}

void SoruKontrol::BolumAdi() {
  pf::Object* basliklar[] = {Yazı1, Yazı2, Yazı3, Yazı4, Yazı5, Yazı6, Yazı7, Yazı8};
  if (level >= 1 && level <= rules::kLevelCount && basliklar[level - 1]) basliklar[level - 1]->SetActive(true);
}

void SoruKontrol::SoruGetir() {
  if (fiftyFiftyButton) fiftyFiftyButton->interactable = true;
  NormaleDondur();
  ButonlarıAcKapat(Gate::Open);
  int indeks = RastgeleSoru();
  // No question is left, so the gate opened just above is closed again and the screen keeps its
  // last question.
  if (indeks < 0) {
    ButonlarıAcKapat(Gate::Close);
    return;
  }
  ShowQuestion(indeks);
  SayProgress();
}

int SoruKontrol::RastgeleSoru() {
  // A run asks each of its level's 20 questions once; a draw past that would
  // never end.
  if (int(sorulanSorular.size()) >= rules::kQuestionsPerRun) return -1;
  // Each level owns a block of kSlotsPerLevel entries: level 1 starts at 0, level 3 at twice that
  // number.
  int alt = rules::kSlotsPerLevel * (level - 1);
  int aday;
  do {
    aday = ctx().random.Range(alt, alt + rules::kQuestionsPerRun);
  } while (std::find(sorulanSorular.begin(), sorulanSorular.end(), aday) != sorulanSorular.end());
  // Remembered at the draw, so the loop above rejects it for the rest of the run.
  sorulanSorular.push_back(aday);
  ctx().log.Write(std::to_string(aday) + " bu sayı eklendi");
  return aday;
}

void SoruKontrol::ButonlarıAcKapat(Gate AcKapat) { devam = AcKapat == Gate::Open; }

void SoruKontrol::CevapKontrol(HangiBtn cevap) {
  // A second tap while the panel is pending finds the gate closed and counts for nothing.
  if (!devam || kacSoruSorduk >= rules::kQuestionsPerRun) return;
  ++kacSoruSorduk;
  // Comes before judging, so that a level whose answers are all wrong still counts as played.
  if (player) player->MarkPlayed(level);
  if (IsRight(cevap)) {
    PaceAdvert(dogruCevapSayisi, rules::kRightAnswersPerAdvert);
    // Raised before the saving and the labels below, so both run with this point included.
    ++skor;
    SkorKayit();
    AltinKayit(rules::kGoldPerRightAnswer);
    ButonlarıAcKapat(Gate::Close);
    Efektler(Feedback::Correct, cevap);
    Progress(Feedback::Correct);
    Invoke(correctPanel_, rules::kPanelDelay);
  } else {
    PaceAdvert(yanlisCevapSayisi, rules::kWrongAnswersPerAdvert);
    ButonlarıAcKapat(Gate::Close);
    Efektler(Feedback::Wrong, cevap);
    Progress(Feedback::Wrong);
    Invoke(wrongPanel_, rules::kPanelDelay);
  }
  UpdateUI();
}

// The count restarts at every request, whether or not an advert was ready.
void SoruKontrol::PaceAdvert(int& counter, int every) {
  // With `every` at 3 the counter goes 0, 1, 2, and the third call resets it and asks for the
  // advert. Right and wrong answers bring separate counters.
  if (counter < every - 1) {
    ++counter;
    return;
  }
  counter = 0;
  if (gecisReklam) gecisReklam->ReklamGoster();
}

void SoruKontrol::UpdateUI() {
  for (pf::Label* l : {skorText, skorText2, skorText3})
    if (l) l->SetText(std::to_string(skor));
}

// A part the scene did not wire is left alone rather than dereferenced.
void SoruKontrol::PanelAç(pf::Object* panel, pf::Label* yazi) {
  // CevapKontrol has already counted the answer behind this panel, so the test is true on the
  // panel of the last one.
  const bool son = kacSoruSorduk >= rules::kQuestionsPerRun;
  if (son) {
    if (BittiPanel) BittiPanel->SetActive(true);
    if (panel) panel->SetActive(false);
    // The finish panel replaces the right or wrong one, so the score goes to its label instead.
    yazi = skorText3;
  } else if (panel) {
    panel->SetActive(true);
  }
  if (sorusistemObje) sorusistemObje->SetActive(false);
  if (yazi) yazi->SetText(rules::PanelScore(skor, rules::kQuestionsPerRun));
  if (!son) {
    // Draws the next question while its object is hidden, and reopens the gate with it.
    SoruGetir();
  } else if (onFinish) {
    onFinish();
  }
}

void SoruKontrol::DoğruPanelAçılışı() { PanelAç(DoğruPanel, skorText); }
void SoruKontrol::YanlışPanelAçılışı() { PanelAç(YanlısPanel, skorText2); }

// Only swaps what is visible. Drawing here as well would use up a question that was never seen.
void SoruKontrol::SonrakiSoru() {
  for (pf::Object* o : {DoğruPanel, YanlısPanel})
    if (o) o->SetActive(false);
  if (sorusistemObje) sorusistemObje->SetActive(true);
  Click();
}

void SoruKontrol::Click() {
  if (_ses) _ses->Play();
}
