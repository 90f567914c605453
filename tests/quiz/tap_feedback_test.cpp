#include <gtest/gtest.h>

#include <algorithm>

#include "common/LevelDuzenegi.h"

namespace {

bool Cizildi(const pf::DrawList& list, const pf::Rect& r, const pf::Color& c, const pf::Sprite* sprite) {
  return std::any_of(list.cmds.begin(), list.cmds.end(), [&](const pf::DrawCmd& d) {
    return d.kind == pf::DrawCmd::Kind::Rect && d.rect == r && d.color == c && d.sprite == sprite;
  });
}

// What the player sees, not the component's state: the frame that handles
// the tap must already draw the button flat in its answer colour.
TEST(TapFeedback, TheTappedAnswerIsColouredInTheDrawListOfTheSameFrame) {
  for (bool dogru : {true, false}) {
    SCOPED_TRACE(dogru ? "right answer" : "wrong answer");
    LevelDuzenegi o;
    std::string harf = dogru ? o.Dogru() : o.Yanlis();
    pf::Rect r = o.Bul("SoruSistem/" + harf)->ScreenRect();
    ASSERT_TRUE(Cizildi(o.engine.drawList(), r, renk::kNormal, &o.varliklar.butonBg)) << "idle before the tap";
    std::uint64_t kare = o.engine.frameCount();
    o.Cevapla(harf);
    EXPECT_EQ(o.engine.frameCount(), kare + 1);
    EXPECT_TRUE(Cizildi(o.engine.drawList(), r, dogru ? renk::kDogru : renk::kYanlis, nullptr));
    EXPECT_FALSE(Cizildi(o.engine.drawList(), r, renk::kNormal, &o.varliklar.butonBg));
  }
}

}  // namespace
