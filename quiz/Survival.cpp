// SPDX-License-Identifier: MIT
#include "quiz/Survival.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "services/Gecis.h"

// Runs a timed quiz in which Update counts the clock down while CevapKontrol takes the answers. A
// right answer adds a point and some time, then schedules SoruGetir for the next question; a wrong
// one schedules the wrong panel and ends the run. oyunAktif holds back answers between questions,
// while bitti_ is final: once Bitir has set it, the clock, further answers and a pending SoruGetir
// do nothing.
Survival::Survival() = default;

void Survival::Start() {
  if (!LoadBank()) {
    // No language: nothing to ask, so the run is over before it starts.
    Bitir();
    ctx().scenes.Load(scene::kLanguages);
    return;
  }
  SoruGetir();
  skorText->SetText(rules::RunningScore(0));
}

void Survival::Update() {
  // The test is on bitti_ and not on oyunAktif, so the clock keeps running during the pause after
  // a right answer.
  if (bitti_) return;
  zaman -= ctx().world.deltaTime();
  if (zaman <= 0.f) {
    zaman = 0.f;
    BittiPanel->SetActive(true);
    SoruPanel->SetActive(false);
    skorText3->SetText(rules::PanelScore(skor, rules::kSurvivalScoreOutOf));
    Bitir();
  }
  zamanText->SetText(rules::ClockText(zaman));
}

void Survival::SoruGetir() {
  // A question scheduled by a right answer can come due after the time has run out; it must not be
  // drawn over the finish panel.
  if (bitti_) return;
  NormaleDondur();
  if (kacSoruSorduk == rules::kSurvivalMaxAnswers) {
    BittiPanel->SetActive(true);
    skorText3->SetText(rules::PanelScore(skor, rules::kSurvivalScoreOutOf));
    Bitir();
    return;
  }
  ButonlarıAcKapat(Gate::Open);
  ShowQuestion(RastgeleSoru());
}

int Survival::RastgeleSoru() { return ctx().random.Range(0, rules::kSurvivalDraws); }

void Survival::ButonlarıAcKapat(Gate acKapa) { oyunAktif = acKapa == Gate::Open; }

void Survival::Bitir() {
  oyunAktif = false;
  bitti_ = true;
}

void Survival::CevapKontrol(HangiBtn cevap) {
  if (!oyunAktif || bitti_) return;
  ++kacSoruSorduk;
  if (IsRight(cevap)) {
    ++skor;
    zaman += rules::kSecondsPerRightAnswer;
    ButonlarıAcKapat(Gate::Close);
    Efektler(Feedback::Correct, cevap);
    skorText->SetText(rules::RunningScore(skor));
  } else {
    ButonlarıAcKapat(Gate::Close);
    Efektler(Feedback::Wrong, cevap);
  }
}

void Survival::Efektler(Feedback dy, HangiBtn cevap) {
  if (dy == Feedback::Correct && rightChime) rightChime->Play();
  Paint(cevap, dy);
  if (dy == Feedback::Correct) {
    Invoke(nextQuestion_, rules::kPanelDelay);
  } else {
    if (gecisReklam) gecisReklam->ReklamGoster();
    Invoke(wrongPanel_, rules::kPanelDelay);
    // The wrong answer ends the run: the clock stops here, so the finish
    // panel can never come up over the wrong panel.
    Bitir();
  }
}

void Survival::YanlışPanelAçılışı() {
  YanlışPanel->SetActive(true);
  SoruPanel->SetActive(false);
  skorText2->SetText(rules::PanelScore(skor, rules::kSurvivalScoreOutOf));
}
