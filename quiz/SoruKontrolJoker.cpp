// SPDX-License-Identifier: MIT
// The two jokers and the reward gold of a level run.
#include "platform/Context.h"
#include "platform/Object.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"
#include "services/Odullu.h"

// A joker is bought only for a question the player is looking at: not while
// an answer is being shown, not under a panel, not after the last answer.
bool SoruKontrol::JokerKullanilabilir() const {
  return devam && kacSoruSorduk < rules::kQuestionsPerRun && sorusistemObje->activeSelf();
}

void SoruKontrol::YetersizAltınGoster() {
  YetersizAltın->SetActive(true);
  Invoke(hideNotice_, rules::kNoticeSeconds);
  Ses();
}

void SoruKontrol::YetersizAltınSil() { YetersizAltın->SetActive(false); }

void SoruKontrol::SoruGec() {
  if (!JokerKullanilabilir()) return;
  if (altinSayisi < rules::kSkipPrice) {
    YetersizAltınGoster();
    return;
  }
  ++skor;
  SkorKayit();
  ++kacSoruSorduk;
  altinSayisi = kayit::AltinEkle(altinSayisi, -rules::kSkipPrice);
  AltinKayit();
  altinSayisi = kayit::AltinEkle(altinSayisi, rules::kGoldPerRightAnswer);
  AltinKayit();
  ButonlarıAcKapat(Gate::Close);
  if (auto dogru = FromLetter(DogruHarf())) Efektler(Feedback::Correct, *dogru);
  Progress(Feedback::Correct);
  Invoke(correctPanel_, rules::kPanelDelay);
  Ses();
}

void SoruKontrol::CevapEle() {
  if (!JokerKullanilabilir()) return;
  if (altinSayisi < rules::kFiftyFiftyPrice) {
    YetersizAltınGoster();
    return;
  }
  altinSayisi = kayit::AltinEkle(altinSayisi, -rules::kFiftyFiftyPrice);
  AltinKayit();
  std::vector<pf::Button*> silinenler;
  for (pf::Button* b : cevapButonlari) {
    if (b->object().name() == DogruHarf()) continue;
    b->interactable = false;
    Etiket(*b).SetText("");
    silinenler.push_back(b);
  }
  if (!silinenler.empty()) {
    // One of the three wrong options stays, each as likely as the others.
    pf::Button* kalan = silinenler[std::size_t(ctx().random.Range(0, rules::kOptionCount - 1)) % silinenler.size()];
    kalan->interactable = true;
    if (auto harf = FromLetter(kalan->object().name())) Etiket(*kalan).SetText(Secenek(*harf));
  }
  if (aksiyonButonlari.size() > 1) aksiyonButonlari[1]->interactable = false;
  Ses();
}

void SoruKontrol::OdulluReklam(RewardedAdvert istek) {
  switch (istek) {
    case RewardedAdvert::Show:
      if (odulluReklam) odulluReklam->ReklamGoster();
      break;
    case RewardedAdvert::Grant:
      // Not through AltinKayit: a reward is not reported to the leaderboard.
      altinSayisi = kayit::AltinEkle(altinSayisi, rules::kAdvertReward);
      ctx().store.Set(kayit::kAltin, altinSayisi);
      altinText->SetText(std::to_string(altinSayisi));
      break;
  }
}
