// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Contrast.h"
#include "common/LevelRig.h"
#include "quiz/Survival.h"

namespace {

// Checks what an answer looks like on screen by searching the engine's draw list instead of asking
// the components. A button's rectangle is noted before the tap, the tap draws one frame, and the
// commands of that frame are then matched against the rectangle, the answer colour and the mark.
// The first test covers the colour in the level run, and the second covers the marks in both modes
// through a parameter. The searches compare rectangles and colours exactly, so a button that moved
// or changed size would not be found.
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
    LevelRig o;
    std::string harf = dogru ? o.Right() : o.Wrong();
    // Taken before the tap, so the checks afterwards also require the button to stay in place.
    pf::Rect r = o.Find("SoruSistem/" + harf)->ScreenRect();
    ASSERT_TRUE(Cizildi(o.engine.drawList(), r, colour::kIdle, &o.assets.answerButton)) << "idle before the tap";
    std::uint64_t kare = o.engine.frameCount();
    o.Answer(harf);
    // Exactly one frame for the tap; otherwise the colour could have appeared a frame late without
    // being noticed.
    EXPECT_EQ(o.engine.frameCount(), kare + 1);
    EXPECT_TRUE(Cizildi(o.engine.drawList(), r, dogru ? colour::kRight : colour::kWrong, nullptr));
    // The idle picture must be gone, not just painted over by the answer colour.
    EXPECT_FALSE(Cizildi(o.engine.drawList(), r, colour::kIdle, &o.assets.answerButton));
  }
}

// The marks a frame draws inside `r`: the texts that are exactly ✓ or ✗.
std::vector<std::size_t> Marks(const pf::DrawList& list, const pf::Rect& r) {
  // Positions are returned, not copies, because the contrast check needs to know where in the list
  // the mark is drawn.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.cmds.size(); ++i) {
    const pf::DrawCmd& d = list.cmds[i];
    if (d.kind != pf::DrawCmd::Kind::Text || (d.text != kRightMark && d.text != kWrongMark)) continue;
    // A mark belongs to the area that holds its centre, so a text box reaching over the edge still
    // counts for one button: x 100 and width 40 give 120.
    const float cx = d.rect.x + d.rect.w / 2, cy = d.rect.y + d.rect.h / 2;
    if (r.Contains(cx, cy)) out.push_back(i);
  }
  return out;
}

// What differs between the two modes: the scene to load, the object that holds the buttons A to D,
// and the object that holds the run.
struct Mode {
  const char* name;
  int scene;
  const char* area;
  const char* controller;
};

class FeedbackMarks : public ::testing::TestWithParam<Mode> {};

// In a colour-blind eye the two tints may look alike: the mark tells them
// apart, in the frame of the tap, and the tinted button keeps its shape.
TEST_P(FeedbackMarks, RightAndWrongAreMarkedOnThePressedButtonNotOnlyColoured) {
  const Mode& m = GetParam();
  for (bool dogru : {true, false}) {
    SCOPED_TRACE(dogru ? "right answer" : "wrong answer");
    LevelRig o;
    o.engine.scenes().Load(m.scene);
    o.Step();
    // Fetched by the type QuizRun, which both controllers answer to, so one test body serves both
    // modes.
    auto& run = *o.Find(m.controller)->Get<QuizRun>();
    std::string right(ScEN().DogruCevaplar[std::size_t(run.kacinciSoru)]);
    std::string harf = dogru ? right : (right == "A" ? "B" : "A");
    pf::Rect r = o.Find(std::string(m.area) + "/" + harf)->ScreenRect();
    // A reference, not a copy: after the tap the checks below read the new frame through it.
    const auto& list = o.engine.drawList();
    EXPECT_TRUE(Marks(list, {0, 0, pf::kCanvasW, pf::kCanvasH}).empty()) << "no mark before the answer";
    o.Tap(std::string(m.area) + "/" + harf);

    // Matched by place and colour only, which leaves the corner radius free to be compared below.
    auto tint = std::find_if(list.cmds.begin(), list.cmds.end(), [&](const pf::DrawCmd& d) {
      return d.kind == pf::DrawCmd::Kind::Rect && d.rect == r && d.color == (dogru ? colour::kRight : colour::kWrong);
    });
    ASSERT_NE(tint, list.cmds.end());
    EXPECT_EQ(tint->radius, o.assets.answerButton.radius) << "rounded like the idle picture, and the same size";
    auto marks = Marks(list, r);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(list.cmds[marks[0]].text, dogru ? kRightMark : kWrongMark);
    EXPECT_GE(contrast::Lowest(list, marks[0]), 4.5) << "the mark stands out from the tint";
    // The whole canvas is searched, so a stray mark on another button would raise the count.
    EXPECT_EQ(Marks(list, {0, 0, pf::kCanvasW, pf::kCanvasH}).size(), m.scene == 3 ? 2u : 1u)
        << "on the pressed button, and in the level run's progress cell";
    if (m.scene == 3) {
      auto cell = Marks(list, o.Find("Progress/1")->ScreenRect());
      ASSERT_EQ(cell.size(), 1u);
      EXPECT_EQ(list.cmds[cell[0]].text, list.cmds[marks[0]].text);
    }
    o.Step(0.5);
    // The level run waits behind a panel for this button. Where no such button exists, nothing has
    // to be tapped.
    if (pf::Object* s = o.Find("SonrakiSoru")) o.Tap(s->Path());
    // Only the button's area is searched, so a mark in the progress strip does not matter here.
    EXPECT_TRUE(Marks(list, r).empty()) << "the next question starts unmarked";
  }
}

// The last argument names each case after its mode, so a failure reads LevelRun or Survival and
// not a bare index.
INSTANTIATE_TEST_SUITE_P(BothModes, FeedbackMarks,
                         ::testing::Values(Mode{"LevelRun", 3, "SoruSistem", "SoruKontrol"},
                                           Mode{"Survival", 4, "SoruPanel", "SurvivalKontrol"}),
                         [](const ::testing::TestParamInfo<Mode>& i) { return std::string(i.param.name); });

}  // namespace
