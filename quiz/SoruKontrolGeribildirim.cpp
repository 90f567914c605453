// The answer buttons and the progress strip of a level run.
#include "platform/Engine.h"
#include "platform/Image.h"
#include "quiz/SoruKontrol.h"

void SoruKontrol::NormaleDondur() { cevap::NormaleDondur(cevapButonlari, normalRenk, butonBg); }

void SoruKontrol::Efektler(const std::string& dy, const std::string& harf) {
  if (dy != "d" && dy != "y") return;
  int boyanan = cevap::Boya(cevapButonlari, harf, dy == "d" ? dogruRenk : yanlisRenk);
  if (dy == "d")
    for (int i = 0; i < boyanan; ++i) ctx().log().Write("renk");
}

void SoruKontrol::Progress(const std::string& dy) {
  if (dy != "d" && dy != "y") return;
  pf::Object* hucre = progressObje->Child(std::size_t(kacSoruSorduk));
  if (!hucre) return;
  auto* img = hucre->Get<pf::Image>();
  img->sprite = nullptr;
  img->color = dy == "d" ? dogruRenk : yanlisRenk;
}
