#include "quiz/Survival.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "quiz/BankaSecimi.h"
#include "quiz/CevapButonlari.h"
#include "rules/Rules.h"
#include "services/Gecis.h"

Survival::Survival() {
  Operation("SoruGetir", [this] { SoruGetir(); });
  Operation("YanlışPanelAçılışı", [this] { YanlışPanelAçılışı(); });
}

std::string Survival::Puan(int s) { return rules::PanelScore(s, rules::kSurvivalScoreOutOf); }

void Survival::Start() {
  if (auto banka = BankaSec(ctx().store().Get(kayit::kDil))) {
    sorular = banka->Sorular;
    cevaplar = banka->Cevaplar;
    dogruCevaplar = banka->DogruCevaplar;
  }
  if (!sorular) {
    // No language: nothing to ask, so the run is over before it starts.
    oyunAktif = false;
    bitti_ = true;
    ctx().scenes().Load(sahne::kDilSecimi);
    return;
  }
  SoruGetir();
  skorText->SetText(rules::RunningScore(0));
}

void Survival::Update() {
  if (bitti_) return;
  zaman -= ctx().deltaTime();
  if (zaman <= 0.f) {
    zaman = 0.f;
    oyunAktif = false;
    BittiPanel->SetActive(true);
    SoruPanel->SetActive(false);
    skorText3->SetText(Puan(skor));
    bitti_ = true;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", double(zaman));
  zamanText->SetText(buf);
}

void Survival::SoruGetir() {
  if (bitti_) return;
  NormaleDondur();
  if (kacSoruSorduk == rules::kSurvivalMaxAnswers) {
    BittiPanel->SetActive(true);
    skorText3->SetText(Puan(skor));
    Bitir();
    return;
  }
  ButonlarıAcKapat("a");
  kacinciSoru = RastGeleSoru();
  soruText->SetText(std::string((*sorular)[kacinciSoru]));
  cevap::SecenekleriYaz(cevapButonlari, (*cevaplar)[kacinciSoru]);
}

int Survival::RastGeleSoru() { return ctx().random().Range(0, rules::kSurvivalDraws); }

void Survival::ButonlarıAcKapat(const std::string& acKapa) {
  if (acKapa == "a") oyunAktif = true;
  if (acKapa == "k") oyunAktif = false;
}

void Survival::Bitir() {
  oyunAktif = false;
  bitti_ = true;
}

void Survival::CevapKontrol(std::string cevap) {
  if (!oyunAktif || bitti_) return;
  ++kacSoruSorduk;
  if (cevap == (*dogruCevaplar)[kacinciSoru]) {
    ++skor;
    zaman += rules::kSecondsPerRightAnswer;
    ButonlarıAcKapat("k");
    Efektler("d", cevap);
    skorText->SetText(rules::RunningScore(skor));
  } else {
    ButonlarıAcKapat("k");
    Efektler("y", cevap);
  }
}

void Survival::Efektler(const std::string& dy, const std::string& harf) {
  if (dy != "d" && dy != "y") return;
  if (dy == "d" && _ses) _ses->Play();
  cevap::Boya(cevapButonlari, harf, dy == "d" ? dogruRenk : yanlisRenk);
  if (dy == "d") {
    Invoke("SoruGetir", rules::kPanelDelay);
  } else {
    if (gecisReklam) gecisReklam->ReklamGoster();
    Invoke("YanlışPanelAçılışı", rules::kPanelDelay);
    // The wrong answer ends the run: the clock stops here, so the finish
    // panel can never come up over the wrong panel.
    Bitir();
  }
}

void Survival::NormaleDondur() { cevap::NormaleDondur(cevapButonlari, normalRenk, butonBg); }

void Survival::YanlışPanelAçılışı() {
  YanlışPanel->SetActive(true);
  SoruPanel->SetActive(false);
  skorText2->SetText(Puan(skor));
}
