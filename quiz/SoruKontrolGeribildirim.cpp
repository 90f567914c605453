// SPDX-License-Identifier: MIT
// The answer buttons and the progress strip of a level run.
#include "platform/Context.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "quiz/SoruKontrol.h"

void SoruKontrol::Efektler(Feedback dy, HangiBtn cevap) {
  int boyanan = Boya(cevap, dy);
  if (dy == Feedback::Correct)
    for (int i = 0; i < boyanan; ++i) ctx().log.Write("renk");
}

void SoruKontrol::Progress(Feedback dy) {
  pf::Object* hucre = progressObje->Child(std::size_t(kacSoruSorduk));
  if (!hucre) return;
  auto* img = hucre->Get<pf::Image>();
  img->sprite = nullptr;
  img->color = Renk(dy);
  if (pf::Object* isaret = hucre->Find("Isaret"))
    if (auto* l = isaret->Get<pf::Label>()) l->SetText(std::string(Mark(dy)));
}
