// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Damage.h"

namespace {

// Checks which parts of the canvas pf::Damage marks for redrawing when one draw list follows
// another. Box and Line build commands, the fixture feeds its list to the tracker, and Covered and
// Touched ask the two opposite questions: does what changed lie inside the damage, and is what
// stayed clear of it. A tracker's first update is a full frame, so a test primes it once before it
// changes anything. At the end, a coarse screen model replays random frames and compares partial
// redraws with whole ones.
pf::DrawCmd Box(float x, float y, float w, float h, pf::Color c = {1, 1, 1, 1}) {
  pf::DrawCmd cmd;
  cmd.rect = {x, y, w, h};
  cmd.color = c;
  return cmd;
}

// Two characters at size 40 get a box 40 * 0.6 * 2 = 48 wide and 50 high. The command only refers
// to the text, so the caller's string must outlive it, and a test can change the words in place.
pf::DrawCmd Line(std::string_view text, float x, float y, float size = 40) {
  pf::DrawCmd cmd;
  cmd.kind = pf::DrawCmd::Kind::Text;
  cmd.rect = {x, y, size * 0.6f * float(text.size()), size * 1.25f};
  cmd.text = text;
  cmd.size = size;
  return cmd;
}

// Shared edges count as inside, so a rectangle is inside itself.
bool Inside(const pf::Rect& inner, const pf::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Inside one damaged rectangle, as far as it lies on the canvas.
bool Covered(const pf::Damage& d, pf::Rect r) {
  // Clipped first, because damage need not reach past the canvas: a box from x 1000 to 1200 has to
  // be covered only up to 1080. One rectangle must hold all that is left; two that cover it
  // together do not count.
  const float x1 = std::min(r.x + r.w, pf::kCanvasW), y1 = std::min(r.y + r.h, pf::kCanvasH);
  r.x = std::max(r.x, 0.f), r.y = std::max(r.y, 0.f), r.w = x1 - r.x, r.h = y1 - r.y;
  for (const pf::Rect& x : d.rects())
    if (Inside(r, x)) return true;
  return false;
}

bool Touched(const pf::Damage& d, const pf::Rect& r) {
  for (const pf::Rect& x : d.rects())
    if (pf::Damage::Overlap(r, x)) return true;
  return false;
}

struct DamageTest : ::testing::Test {
  pf::Damage damage;
  pf::DrawList list;
  // At scale 1 an output pixel is as large as a canvas pixel.
  void Update() { damage.Update(list, 1.f); }
};

TEST_F(DamageTest, FirstFrameAndInvalidatedFramesAreFullAndAnUnchangedFrameIsNothing) {
  list.cmds = {Box(0, 0, 1080, 1920), Box(100, 100, 200, 80)};
  Update();
  EXPECT_TRUE(damage.full());
  EXPECT_FALSE(damage.Steady(0)) << "nothing is known to stay before a second frame";
  Update();
  EXPECT_TRUE(damage.none());
  EXPECT_TRUE(damage.Steady(1));
  damage.Invalidate();
  Update();
  EXPECT_TRUE(damage.full());
}

TEST_F(DamageTest, AnotherAspectIsAFullFrameAndAWiderPictureIsTrackedBesideTheCanvas) {
  list.cmds = {Box(-400, 0, 1880, 1920), Box(100, 100, 200, 80)};
  Update();
  Update();
  ASSERT_TRUE(damage.none());
  // A picture 1920 high is now 1920 wide as well, and (1920 - 1080) / 2 = 420, which is the limit
  // checked below.
  list.aspect = 1.f;  // the picture now shows 420 canvas pixels more on each side
  Update();
  EXPECT_TRUE(damage.full()) << "the whole picture moved in the window";
  list.cmds[1].rect.x = -300;  // out of the canvas, still in the picture
  Update();
  ASSERT_FALSE(damage.full());
  EXPECT_TRUE(Touched(damage, {-300, 100, 200, 80}));
  for (const pf::Rect& r : damage.rects()) EXPECT_GE(r.x, -420.f) << "nothing left of what the picture shows";
}

TEST_F(DamageTest, AMovedCommandDamagesWhereItWasAndWhereItIsAndNothingFarAway) {
  list.cmds = {Box(0, 0, 1080, 1920), Box(100, 100, 120, 120), Box(700, 1500, 200, 100)};
  Update();
  // Taken before the move, since Bounds works from the command as it stands when asked.
  const pf::Rect before = damage.Bounds(list.cmds[1]);
  list.cmds[1].rect.y += 30;
  Update();
  ASSERT_FALSE(damage.full());
  EXPECT_TRUE(Covered(damage, before));
  EXPECT_TRUE(Covered(damage, damage.Bounds(list.cmds[1])));
  EXPECT_FALSE(Touched(damage, list.cmds[2].rect));
  EXPECT_TRUE(damage.Steady(0) && damage.Steady(2));
  EXPECT_FALSE(damage.Steady(1));
  EXPECT_TRUE(damage.Moved(1)) << "only its place changed";
  // Steady and Moved compare with the frame just before, so the earlier move no longer counts and
  // the colour is the only change.
  list.cmds[1].color.g = 0.5f;
  Update();
  EXPECT_FALSE(damage.Moved(1) || damage.Steady(1)) << "a change of colour is not a move";
}

TEST_F(DamageTest, ChangesOfColourSpriteInPlaceAndTextAreSeen) {
  pf::Sprite sprite{"s", pf::Sprite::Shape::Circle};
  std::string text = "12";
  list.cmds = {Box(0, 0, 1080, 1920), Box(100, 100, 120, 120), Line(text, 500, 900)};
  list.cmds[1].sprite = &sprite;
  Update();

  // The command's pointer stays the same, so comparing pointers would miss this; the sprite's
  // contents have to be compared.
  sprite.top = {1, 0, 0, 1};  // the same sprite, changed where it lives
  Update();
  EXPECT_TRUE(Covered(damage, damage.Bounds(list.cmds[1])));
  EXPECT_FALSE(Touched(damage, list.cmds[2].rect));

  text = "11";  // same length and place, other glyphs
  Update();
  EXPECT_TRUE(Covered(damage, damage.Bounds(list.cmds[2])));
  EXPECT_FALSE(Touched(damage, list.cmds[1].rect));

  list.cmds[1].color.a = 0.5f;
  Update();
  EXPECT_TRUE(Covered(damage, damage.Bounds(list.cmds[1])));
}

TEST_F(DamageTest, AMovingRingLeavesTheMiddleOfItsHoleAlone) {
  // In a box 200 wide the rim of 14 leaves a hole of radius 100 - 14 = 86, so the 20 pixel square
  // at the centre is well clear of the paint before and after the move.
  const pf::Sprite ring{"ring", pf::Sprite::Shape::Ring, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, 0, 14};
  list.cmds = {Box(0, 0, 1080, 1920), Box(400, 800, 200, 200)};
  list.cmds[1].sprite = &ring;
  Update();
  list.cmds[1].rect.y -= 2;
  Update();
  ASSERT_FALSE(damage.full());
  EXPECT_FALSE(Touched(damage, {490, 890, 20, 20})) << "what shows through the hole did not change";
  // Strips of the rim after the move: the box now spans y 798 to 998, so the top strip starts at
  // 798 and the bottom one at 998 - 14 = 984.
  for (const pf::Rect& rim :
       {pf::Rect{400, 880, 14, 40}, pf::Rect{586, 880, 14, 40}, pf::Rect{480, 798, 40, 14}, pf::Rect{480, 984, 40, 14}})
    EXPECT_TRUE(Covered(damage, rim)) << rim.x << "," << rim.y;
}

TEST_F(DamageTest, TheKeptListOwnsItsTexts) {
  std::string text = "Play";
  list.cmds = {Line(text, 100, 100)};
  Update();
  // The command in list now reads "Quit". A kept list that only referred to the same string would
  // read it too, and the next update would see no change.
  text = "Quit";
  ASSERT_EQ(damage.last().cmds.size(), 1u);
  EXPECT_EQ(damage.last().cmds[0].text, "Play");
  Update();
  EXPECT_FALSE(damage.none()) << "compared against what was drawn, not against the label's new text";
}

TEST_F(DamageTest, AnAddedOrRemovedCommandDamagesOnlyItsPlace) {
  list.cmds = {Box(0, 0, 1080, 1920), Box(100, 100, 100, 100), Box(800, 1700, 100, 100)};
  Update();
  const pf::DrawCmd added = Box(500, 900, 60, 60);
  // The last box moves from index 2 to 3. A comparison index by index would call it changed, so
  // the lists have to be matched around the insertion. Steady takes indices in the new list.
  list.cmds.insert(list.cmds.begin() + 2, added);
  Update();
  ASSERT_FALSE(damage.full());
  EXPECT_TRUE(Covered(damage, damage.Bounds(added)));
  EXPECT_FALSE(Touched(damage, list.cmds[1].rect));
  EXPECT_FALSE(Touched(damage, list.cmds[3].rect));
  EXPECT_TRUE(damage.Steady(0) && damage.Steady(1) && damage.Steady(3));
  EXPECT_FALSE(damage.Steady(2)) << "new in this frame";
  list.cmds.erase(list.cmds.begin() + 2);
  Update();
  // The command is gone from the list, so the damage has to come from the place remembered from
  // the frame before.
  EXPECT_TRUE(Covered(damage, damage.Bounds(added)));
  EXPECT_FALSE(Touched(damage, list.cmds[2].rect));
}

TEST_F(DamageTest, InvisibleChangesDamageNothingAndABigChangeIsAFullFrame) {
  list.cmds = {Box(0, 0, 1080, 1920), Box(100, 100, 100, 100, {1, 1, 1, 0})};
  Update();
  list.cmds[1].rect.x = 600;
  Update();
  EXPECT_TRUE(damage.none()) << "a command with no alpha draws nothing wherever it is";
  // This box fills the canvas, so its change leaves nothing worth keeping.
  list.cmds[0].color = {0.5f, 0.5f, 0.5f, 1};
  Update();
  EXPECT_TRUE(damage.full());
}

TEST_F(DamageTest, ManyScatteredChangesAreMergedIntoAFewRectangles) {
  pf::DamageDef def;
  def.maxRects = 4;
  pf::Damage few(def);
  // Five columns 210 apart and four rows 470 apart. Moving each box by 3 makes 20 small damaged
  // places, which have to fit into four rectangles; merging may cover more than changed, but not
  // less.
  for (int i = 0; i < 20; ++i) list.cmds.push_back(Box(float(i % 5) * 210, float(i / 5) * 470, 20, 20));
  few.Update(list, 1.f);
  for (auto& c : list.cmds) c.rect.x += 3;
  few.Update(list, 1.f);
  ASSERT_FALSE(few.full());
  EXPECT_LE(few.rects().size(), 4u);
  for (const auto& c : list.cmds) EXPECT_TRUE(Covered(few, few.Bounds(c)));
}

// The promise to back-ends, on a coarse model of a screen: each cell holds a
// value folded from every command that paints it, in order, so order and
// blending count. Redrawing only the damaged rectangles (cells cleared, the
// commands crossing them folded in again) must give what a whole frame gives.
class Cells {
 public:
  static constexpr int kW = 108, kH = 192;  // one cell per 10 canvas pixels
  // With `only` null the whole screen is painted. Otherwise only cells whose centre lies in `only`
  // are worked out again, and `damage` must be given, since its Bounds choose the commands; the
  // other cells keep their value.
  void Paint(const pf::DrawList& list, const pf::Damage* damage, const pf::Rect* only) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float cx = float(x) * 10 + 5, cy = float(y) * 10 + 5;
        if (only && !only->Contains(cx, cy)) continue;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < list.cmds.size(); ++i) {
          const pf::DrawCmd& c = list.cmds[i];
          // The same shortcut a back-end may take: a command whose Bounds miss the rectangle is
          // skipped. Bounds smaller than the real paint would leave out ink here and the cells
          // would differ from a whole frame.
          if (only && !pf::Damage::Overlap(damage->Bounds(c), *only)) continue;
          // Multiplying before adding makes the order count: a then b gives a * 1000003 + b, not
          // the same as b then a. A command without alpha leaves the value alone.
          if (c.color.a > 0 && Inked(c, cx, cy)) v = v * 1000003 + Ink(c);
        }
        cells_[std::size_t(y * kW + x)] = v;
      }
  }
  bool operator==(const Cells&) const = default;

 private:
  // Where the command puts paint: its box, or a ring's rim.
  static bool Inked(const pf::DrawCmd& c, float x, float y) {
    if (!c.rect.Contains(x, y)) return false;
    if (!c.sprite || c.sprite->shape != pf::Sprite::Shape::Ring) return true;
    const float disc = std::min(c.rect.w, c.rect.h) / 2;
    const float d = std::hypot(x - c.rect.x - c.rect.w / 2, y - c.rect.y - c.rect.h / 2);
    // The radius is the width of the rim: in a box 200 wide, 30 paints from 70 to 100 from the
    // centre. A rim wider than the disc is cut to it and fills the ring. Boxes here are at least
    // 10 on a side, so disc stays above the lower bound of 1, as clamp needs.
    return d <= disc && d >= disc - std::clamp(c.sprite->radius, 1.f, disc);
  }
  // Green and blue are not mixed in, so a step that changed only those would go unseen by this
  // model. The random frames change red and text.
  static std::uint64_t Ink(const pf::DrawCmd& c) {
    return std::hash<std::string_view>{}(c.text) ^ std::uint64_t(c.color.r * 255) << 8 ^
           std::uint64_t(c.color.a * 255) << 16 ^ std::uint64_t(c.kind) << 24;
  }
  std::vector<std::uint64_t> cells_ = std::vector<std::uint64_t>(kW * kH);
};

// Moving things drawn on a grid (snap > 0) or where they are.
class DamageModel : public ::testing::TestWithParam<float> {};

TEST_P(DamageModel, RedrawingTheDamageGivesTheWholeFrameOverRandomFrames) {
  // A new seed for each run; the trace prints it on failure, and putting that number here repeats
  // the same frames.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const std::vector<std::string> words = {"a", "bb", "ccc", "dddd"};
  const pf::Sprite ring{"ring", pf::Sprite::Shape::Ring, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, 0, 30};
  pf::DrawList list;
  list.cmds.push_back(Box(0, 0, 1080, 1920, {0.2f, 0.2f, 0.5f, 1}));
  for (int i = 0; i < 12; ++i) {
    list.cmds.push_back(i % 3 ? Box(pick(0, 1000), pick(0, 1800), pick(10, 300), pick(10, 300), {0.5f, 1, 1, 0.3f})
                              : Line(words[std::size_t(i) % words.size()], pick(0, 900), pick(0, 1800)));
    if (i % 4 == 1) list.cmds.back().sprite = &ring;  // film reels, moving over what shows through them
  }
  pf::DamageDef def;
  def.snapPixels = GetParam();
  pf::Damage damage(def);
  Cells kept;
  for (int frame = 0; frame < 300; ++frame) {
    // A few things move, change or come and go, as on a screen with a floating background.
    for (int k = 0; k < 3; ++k) {
      // Index 0, the opaque background, is not picked, so it stays under everything. This needs at
      // least two commands, and the erase below keeps the list from falling under four.
      const std::size_t i = 1 + std::size_t(rng() % (list.cmds.size() - 1));
      switch (rng() % 6) {
        case 0:
        case 1: list.cmds[i].rect.y -= pick(0.1f, 40); break;
        case 2: list.cmds[i].color.r = pick(0, 1); break;
        case 3: list.cmds[i].text = words[rng() % words.size()]; break;
        case 4:
          list.cmds.insert(list.cmds.begin() + std::ptrdiff_t(i), Box(pick(0, 1000), pick(0, 1800), 50, 50));
          break;
        default:
          if (list.cmds.size() > 4) list.cmds.erase(list.cmds.begin() + std::ptrdiff_t(i));
      }
    }
    // The scale changes from frame to frame too, so the snapping grid does not stay the same size.
    damage.Update(list, pick(0.3f, 3));
    // Painted from the tracker's own list rather than from `list`, because the rectangles belong
    // to the snapped places held there.
    const pf::DrawList& drawn = damage.last();
    if (damage.full()) {
      kept.Paint(drawn, nullptr, nullptr);
    } else {
      // Rectangles may overlap: a cell painted twice starts from zero both times and ends with the
      // same value.
      for (const pf::Rect& r : damage.rects()) kept.Paint(drawn, &damage, &r);
    }
    Cells whole;
    whole.Paint(drawn, nullptr, nullptr);
    ASSERT_TRUE(kept == whole) << "frame " << frame;
    for (std::size_t i = 0; i < list.cmds.size(); ++i) {
      const pf::Rect& at = drawn.cmds[i].rect;
      // The coarsest grid is 4 output pixels at scale 0.3, or 4 / 0.3 = 13.3 canvas pixels. Half a
      // step on both axes adds up to 13.3, within the 20 allowed.
      ASSERT_LE(std::fabs(at.x - list.cmds[i].rect.x) + std::fabs(at.y - list.cmds[i].rect.y), 20.f)
          << "drawn far from where it is: command " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, DamageModel, ::testing::Values(0.f, 0.5f, 4.f));

TEST_F(DamageTest, ASlowThingIsDrawnAgainAtEachStepAndWhereItStops) {
  pf::DamageDef def;
  def.snapPixels = 1;
  pf::Damage snapped(def);
  list.cmds = {Box(0, 0, 1080, 1920), Box(100.f, 100.f, 50, 50, {1, 1, 1, 0.1f})};
  snapped.Update(list, 1.f);
  int drawnAgain = 0;
  // From 100.25 to 102.5 the rounded place changes at 100.5, 101.5 and 102.5, to 101, 102 and 103:
  // three redraws in ten frames.
  for (int f = 0; f < 10; ++f) {
    list.cmds[1].rect.y += 0.25f;  // a quarter of an output pixel a frame
    snapped.Update(list, 1.f);
    drawnAgain += snapped.none() ? 0 : 1;
    EXPECT_EQ(snapped.last().cmds[1].rect.y, std::round(list.cmds[1].rect.y));
  }
  EXPECT_LE(drawnAgain, 3) << "2.5 pixels in ten frames: a new picture at each whole pixel";
  // The box was last drawn at 103. A frame without movement puts it at its true place, which costs
  // one more redraw, and the frame after that costs none.
  snapped.Update(list, 1.f);  // it stopped at 102.5
  EXPECT_FALSE(snapped.none());
  EXPECT_EQ(snapped.last().cmds[1].rect.y, 102.5f);
  snapped.Update(list, 1.f);
  EXPECT_TRUE(snapped.none());
}

}  // namespace
