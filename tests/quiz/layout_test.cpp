// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"
#include "quiz/BankChoice.h"

namespace {

// Lays `text` out in the label and checks it fits at a readable size.
void Sigar(pf::Label& l, const pf::Rect& r, pf::TextMetrics& m, const std::string& text) {
  l.SetText(text);
  l.Layout(r.w, r.h, m);
  // The chosen size is read back from the label after Layout, so a text that fits only by
  // shrinking below 44 fails here even though it would pass both checks that follow.
  EXPECT_GE(l.laidSize(), 44.f) << text;
  EXPECT_LE(float(l.lines().size()) * m.LineHeight(l.laidSize()), r.h) << text;
  // Checked line by line because the height check says nothing about one long word that wrapping
  // cannot break.
  for (auto& line : l.lines()) EXPECT_LE(m.Width(line, l.laidSize()), r.w) << text;
}

TEST(Yerlesim, EveryQuestionAndOptionOfEveryBankFitsItsLabel) {
  LevelRig o;
  auto& m = o.backend.Metrics();
  pf::Object* soru = o.Find("SoruSistem/Soru");
  pf::Object* secenek = o.Find("SoruSistem/A/Yazi");
  ASSERT_TRUE(soru && secenek);
  std::string uzun;
  while (uzun.size() < 127) uzun += "Which year ";
  // Eleven characters are added at a time, so the loop stops at 132; cutting to 127 and adding the
  // question mark gives a text of exactly 128.
  Sigar(*soru->Get<pf::Label>(), soru->rect, m, uzun.substr(0, 127) + "?");
  // One unbroken run of a wide letter, 30 characters with its prefix, leaves no space to wrap at.
  Sigar(*secenek->Get<pf::Label>(), secenek->rect, m, "A)" + std::string(28, 'M'));
  for (int dil = 1; dil <= 4; ++dil) {
    auto b = *BankFor(dil);
    // 168 entries are eight levels of 21 questions each.
    for (int i = 0; i < 168; ++i) {
      Sigar(*soru->Get<pf::Label>(), soru->rect, m, std::string((*b.Sorular)[i]));
      for (auto& parca : SplitOptions((*b.Cevaplar)[i])) Sigar(*secenek->Get<pf::Label>(), secenek->rect, m, parca);
    }
  }
}

// One question's options read as one set: the four are drawn at one size,
// the largest at which every one of them fits, in both modes.
TEST(Yerlesim, TheFourOptionsOfAQuestionShareTheLargestSizeAtWhichAllFit) {
  LevelRig o;
  auto& m = o.backend.Metrics();
  for (const char* area : {"SoruSistem", "SoruPanel"}) {
    SCOPED_TRACE(area);
    if (std::string(area) == "SoruPanel") {
      o.engine.scenes().Load(scene::kSurvival);
      o.Step();
    }
    // Collected inside the loop, after the scene change, because the labels of the second area
    // belong to another scene.
    std::vector<pf::Label*> labels;
    for (const char* h : {"A", "B", "C", "D"})
      labels.push_back(o.Find(std::string(area) + "/" + h + "/Yazi")->Get<pf::Label>());
    bool shrankOne = false;
    for (int dil = 1; dil <= 4; ++dil) {
      auto b = *BankFor(dil);
      for (int i = 0; i < 168; ++i) {
        auto parcalar = SplitOptions((*b.Cevaplar)[i]);
        float enKucuk = 1e9f, enBuyuk = 0;
        // All four texts are set before the step below, since the shared size depends on the whole
        // set and not on one label.
        for (std::size_t k = 0; k < 4; ++k) {
          labels[k]->SetText(parcalar[k]);
          const pf::Rect& r = labels[k]->object().rect;
          // Each label is asked for the size it could take alone. If three could take 60 and one
          // only 48, all four must be laid out at 48.
          enKucuk = std::min(enKucuk, labels[k]->FittingSize(r.w, r.h, m));
          enBuyuk = std::max(enBuyuk, labels[k]->FittingSize(r.w, r.h, m));
        }
        o.Step();
        // Guards against an empty proof: if all options fitted at the same size anyway, equal
        // sizes would show nothing about sharing.
        shrankOne |= enKucuk < enBuyuk;
        for (pf::Label* l : labels) ASSERT_EQ(l->laidSize(), enKucuk) << dil << " " << i << " " << l->text();
      }
    }
    EXPECT_TRUE(shrankOne) << "some question has an option that needs a smaller size than the others";
  }
}

}  // namespace
