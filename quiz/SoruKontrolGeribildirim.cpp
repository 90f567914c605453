// SPDX-License-Identifier: MIT
// The answer buttons and the progress strip of a level run.
#include <algorithm>

#include "platform/Context.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"

void SoruKontrol::Efektler(Feedback dy, HangiBtn cevap) {
  int boyanan = Paint(cevap, dy);
  if (dy == Feedback::Correct)
    for (int i = 0; i < boyanan; ++i) ctx().log.Write("renk");
}

void SoruKontrol::Progress(Feedback dy) {
  if (kacSoruSorduk < 1 || kacSoruSorduk > int(progressCells.size())) return;
  const ProgressCell& hucre = progressCells[std::size_t(kacSoruSorduk - 1)];
  if (hucre.image) {
    hucre.image->sprite = nullptr;
    hucre.image->color = ColourOf(dy);
  }
  if (hucre.mark) hucre.mark->SetText(std::string(Mark(dy)));
  SayProgress();
}

// Between an answer and the next question the one answered is still on
// screen; under a panel the next one is.
void SoruKontrol::SayProgress() {
  if (!progressStrip) return;
  const int onScreen = std::clamp(kacSoruSorduk + (devam ? 1 : 0), 1, rules::kQuestionsPerRun);
  const Text words = WithNumbers(progressSpoken, {onScreen, rules::kQuestionsPerRun, skor, kacSoruSorduk - skor});
  progressStrip->accessibleName = words.In(player ? player->language() : 0);
}
