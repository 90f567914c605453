// SPDX-License-Identifier: MIT
// The answer buttons and the progress strip of a level run.
#include "platform/Context.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "quiz/SoruKontrol.h"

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
}
