// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioSource.h"
#include "quiz/QuizRun.h"
#include "rules/Rules.h"

class Gecis;

// The timed mode: 60 seconds, +3 for each right answer, over at the first
// wrong one. Nothing is stored and no gold changes hands.
class Survival : public QuizRun {
 public:
  Survival();

  // Wired in the scene.
  Gecis* gecisReklam = nullptr;
  pf::Object* SoruPanel = nullptr;
  pf::Object* YanlışPanel = nullptr;
  pf::Object* BittiPanel = nullptr;
  pf::Label* zamanText = nullptr;
  pf::Label* skorText = nullptr;
  pf::Label* skorText2 = nullptr;
  pf::Label* skorText3 = nullptr;
  pf::AudioSource* rightChime = nullptr;  // the chime of a right answer

  void Start() override;
  void Update() override;
  void CevapKontrol(HangiBtn cevap) override;

  // The run as it stands, for tests and tools.
  bool oyunAktif = true;
  float zaman = rules::kSurvivalSeconds;
  bool bitti() const { return bitti_; }

 private:
  void SoruGetir();
  int RastgeleSoru();
  void Efektler(Feedback dy, HangiBtn cevap);
  void ButonlarıAcKapat(Gate acKapa);
  void YanlışPanelAçılışı();
  void Bitir();

  bool bitti_ = false;  // by time, at the wrong answer or after the last answer

  // The delayed calls the rules name.
  const pf::Op nextQuestion_ = Operation("SoruGetir", [this] { SoruGetir(); });
  const pf::Op wrongPanel_ = Operation("YanlışPanelAçılışı", [this] { YanlışPanelAçılışı(); });
};
