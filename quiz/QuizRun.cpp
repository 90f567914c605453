// SPDX-License-Identifier: MIT
#include "quiz/QuizRun.h"

#include "platform/Context.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "quiz/BankaSecimi.h"
#include "quiz/SecenekleriBol.h"
#include "rules/Rules.h"

bool QuizRun::BankaKur() {
  auto banka = BankaSec(ctx().store.Get(kayit::kDil));
  if (!banka) return false;
  sorular = banka->Sorular;
  cevaplar = banka->Cevaplar;
  dogruCevaplar = banka->DogruCevaplar;
  return true;
}

pf::Label& QuizRun::Etiket(pf::Button& b) { return *b.object().Child(0)->Get<pf::Label>(); }

void QuizRun::SoruGoster(int indeks) {
  kacinciSoru = indeks;
  soruText->SetText(std::string((*sorular)[std::size_t(indeks)]));
  auto parcalar = SecenekleriBol((*cevaplar)[std::size_t(indeks)]);
  for (std::size_t i = 0; i < cevapButonlari.size() && i < parcalar.size(); ++i)
    Etiket(*cevapButonlari[i]).SetText(parcalar[i]);
}

void QuizRun::NormaleDondur() {
  for (pf::Button* b : cevapButonlari) {
    b->interactable = true;
    auto* img = b->object().Get<pf::Image>();
    img->color = normalRenk;
    img->sprite = butonBg;
    ShowMark(*b, nullptr);
  }
}

void QuizRun::ShowMark(pf::Button& b, const Feedback* f) {
  if (pf::Object* m = b.object().Find(kRightMarkName)) m->SetActive(f && *f == Feedback::Correct);
  if (pf::Object* m = b.object().Find(kWrongMarkName)) m->SetActive(f && *f == Feedback::Wrong);
}

int QuizRun::Boya(HangiBtn cevap, Feedback f) {
  int n = 0;
  for (pf::Button* b : cevapButonlari) {
    if (b->object().name() != Letter(cevap)) continue;
    auto* img = b->object().Get<pf::Image>();
    img->sprite = nullptr;
    img->color = Renk(f);
    ShowMark(*b, &f);
    ++n;
  }
  return n;
}

std::string_view QuizRun::DogruHarf() const { return (*dogruCevaplar)[std::size_t(kacinciSoru)]; }

bool QuizRun::DogruMu(HangiBtn cevap) const { return Letter(cevap) == DogruHarf(); }

std::string QuizRun::Secenek(HangiBtn cevap) const {
  auto parcalar = SecenekleriBol((*cevaplar)[std::size_t(kacinciSoru)]);
  return Index(cevap) < parcalar.size() ? parcalar[Index(cevap)] : std::string();
}
