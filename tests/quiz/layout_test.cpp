#include <gtest/gtest.h>

#include "common/LevelDuzenegi.h"
#include "quiz/BankaSecimi.h"

namespace {

// Lays `text` out in the label and checks it fits at a readable size.
void Sigar(pf::Label& l, const pf::Rect& r, pf::TextMetrics& m, const std::string& text) {
  l.SetText(text);
  l.Layout(r.w, r.h, m);
  EXPECT_GE(l.laidSize(), 44.f) << text;
  EXPECT_LE(float(l.lines().size()) * m.LineHeight(l.laidSize()), r.h) << text;
  for (auto& line : l.lines()) EXPECT_LE(m.Width(line, l.laidSize()), r.w) << text;
}

TEST(Yerlesim, EveryQuestionAndOptionOfEveryBankFitsItsLabel) {
  LevelDuzenegi o;
  auto& m = o.backend.Metrics();
  pf::Object* soru = o.Bul("SoruSistem/Soru");
  pf::Object* secenek = o.Bul("SoruSistem/A/Yazi");
  ASSERT_TRUE(soru && secenek);
  std::string uzun;
  while (uzun.size() < 127) uzun += "Which year ";
  Sigar(*soru->Get<pf::Label>(), soru->rect, m, uzun.substr(0, 127) + "?");
  Sigar(*secenek->Get<pf::Label>(), secenek->rect, m, "A)" + std::string(28, 'M'));
  for (int dil = 1; dil <= 4; ++dil) {
    auto b = *BankaSec(dil);
    for (int i = 0; i < 168; ++i) {
      Sigar(*soru->Get<pf::Label>(), soru->rect, m, std::string((*b.Sorular)[i]));
      for (auto& parca : SecenekleriBol((*b.Cevaplar)[i])) Sigar(*secenek->Get<pf::Label>(), secenek->rect, m, parca);
    }
  }
}

}  // namespace
