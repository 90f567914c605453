// The two jokers and the reward gold of a level run.
#include "platform/Engine.h"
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
  Invoke("YetersizAltınSil", rules::kNoticeSeconds);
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
  ButonlarıAcKapat("k");
  Efektler("d", std::string((*dogruCevaplar)[kacinciSoru]));
  Progress("d");
  Invoke("DoğruPanelAçılışı", rules::kPanelDelay);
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
  std::string dogru((*dogruCevaplar)[kacinciSoru]);
  std::vector<pf::Button*> silinenler;
  for (pf::Button* b : cevapButonlari) {
    if (b->object().name() == dogru) continue;
    b->interactable = false;
    b->object().Child(0)->Get<pf::Label>()->SetText("");
    silinenler.push_back(b);
  }
  if (!silinenler.empty()) {
    pf::Button* kalan = silinenler[std::size_t(ctx().random().Range(0, rules::kOptionCount - 1)) % silinenler.size()];
    kalan->interactable = true;
    auto parcalar = SecenekleriBol((*cevaplar)[kacinciSoru]);
    const std::string& ad = kalan->object().name();
    int k = ad == "A" ? 0 : ad == "B" ? 1 : ad == "C" ? 2 : ad == "D" ? 3 : -1;
    if (k >= 0 && k < int(parcalar.size())) kalan->object().Child(0)->Get<pf::Label>()->SetText(parcalar[k]);
  }
  if (aksiyonButonlari.size() > 1) aksiyonButonlari[1]->interactable = false;
  Ses();
}

void SoruKontrol::OdulluReklam(std::string gosterVeyaOdulVer) {
  if (gosterVeyaOdulVer == "g") {
    if (odulluReklam) odulluReklam->ReklamGoster();
  } else if (gosterVeyaOdulVer == "o") {
    altinSayisi = kayit::AltinEkle(altinSayisi, rules::kAdvertReward);
    ctx().store().Set(kayit::kAltin, altinSayisi);
    altinText->SetText(std::to_string(altinSayisi));
  }
}
