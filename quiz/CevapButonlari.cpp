/*
 * Fills, resets and colours a row of answer buttons. Options are matched to buttons by position,
 * while colouring finds them by object name, so the order of the list and the names must agree.
 */
#include "quiz/CevapButonlari.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace cevap {

std::vector<std::string> SecenekleriBol(std::string_view s) {
  std::vector<std::string> parcalar;
  std::size_t bas = 0;
  for (;;) {
    auto tire = s.find('-', bas);
    // Without a further hyphen the rest is the last part: "x--y" gives "x", "" and "y", and an
    // empty string gives one empty part.
    parcalar.emplace_back(s.substr(bas, tire == std::string_view::npos ? std::string_view::npos : tire - bas));
    if (tire == std::string_view::npos) return parcalar;
    bas = tire + 1;
  }
}

void SecenekleriYaz(const std::vector<pf::Button*>& butonlar, std::string_view secenekler) {
  auto parcalar = SecenekleriBol(secenekler);
  // The shorter list ends the loop; buttons beyond it keep their old text.
  for (std::size_t i = 0; i < butonlar.size() && i < parcalar.size(); ++i)
    butonlar[i]->object().Child(0)->Get<pf::Label>()->SetText(parcalar[i]);
}

void NormaleDondur(const std::vector<pf::Button*>& butonlar, pf::Color normal, const pf::Sprite* resim) {
  for (pf::Button* b : butonlar) {
    b->interactable = true;
    auto* img = b->object().Get<pf::Image>();
    img->color = normal;
    img->sprite = resim;
  }
}

int Boya(const std::vector<pf::Button*>& butonlar, const std::string& harf, pf::Color renk) {
  int n = 0;
  for (pf::Button* b : butonlar) {
    if (b->object().name() != harf) continue;
    auto* img = b->object().Get<pf::Image>();
    img->sprite = nullptr;
    img->color = renk;
    ++n;
  }
  return n;
}

}  // namespace cevap
