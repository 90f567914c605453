// The answer buttons and the progress strip of a level run.
#include "platform/Engine.h"
#include "platform/Image.h"
#include "quiz/SoruKontrol.h"

void SoruKontrol::NormaleDondur() {
  for (pf::Button* b : cevapButonlari) {
    b->interactable = true;
    auto* img = b->object().Get<pf::Image>();
    img->color = normalRenk;
    img->sprite = butonBg;
  }
}

void SoruKontrol::Efektler(const std::string& dy, const std::string& cevap) {
  if (dy != "d" && dy != "y") return;
  for (pf::Button* b : cevapButonlari) {
    if (b->object().name() != cevap) continue;
    auto* img = b->object().Get<pf::Image>();
    img->sprite = nullptr;
    if (dy == "d") ctx().log().Write("renk");
    img->color = dy == "d" ? dogruRenk : yanlisRenk;
  }
}

void SoruKontrol::Progress(const std::string& dy) {
  if (dy != "d" && dy != "y") return;
  pf::Object* hucre = progressObje->Child(std::size_t(kacSoruSorduk));
  if (!hucre) return;
  auto* img = hucre->Get<pf::Image>();
  img->sprite = nullptr;
  img->color = dy == "d" ? dogruRenk : yanlisRenk;
}
