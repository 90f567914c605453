// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/EngineRig.h"
#include "platform/Camera.h"
#include "platform/Letterbox.h"

namespace {

// Width over height, 0.5625.
constexpr float kPortrait = 9.f / 16.f;

TEST(Letterbox, APortraitPictureSitsCentredWithBarsInAnyWindow) {
  // For 1600x1000 the height is the limit: 1000 * 0.5625 = 562.5 wide, leaving (1600 - 562.5) / 2
  // = 518.75 on each side. For 900x2000 it is the width: 900 / 0.5625 = 1600 high, with 200 above
  // and below.
  struct Case {
    float w, h;
    pf::Rect picture;
  } cases[] = {
      {450, 800, {0, 0, 450, 800}},              // the window's own shape: no bars
      {1600, 1000, {518.75f, 0, 562.5f, 1000}},  // landscape: bars left and right
      {900, 2000, {0, 200, 900, 1600}},          // taller than 9:16: bars above and below
  };
  for (const Case& c : cases) {
    pf::Letterbox box = pf::Letterbox::Fit(c.w, c.h, kPortrait);
    EXPECT_EQ(box.picture, c.picture) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.scale * pf::kCanvasH, c.picture.h) << "the canvas fills the picture";
    // Starting values off the canvas, so a conversion that wrote nothing would fail the checks on
    // the centre.
    float cx = -1, cy = -1;
    EXPECT_TRUE(box.ToCanvas(c.picture.x + c.picture.w / 2, c.picture.y + c.picture.h / 2, cx, cy));
    EXPECT_NEAR(cx, pf::kCanvasW / 2, 0.01f);
    EXPECT_NEAR(cy, pf::kCanvasH / 2, 0.01f);
  }
  pf::Letterbox box = pf::Letterbox::Fit(1600, 1000, kPortrait);
  float cx, cy;
  // The picture spans x from 518.75 to 1081.25, so 100 and 1500 fall on either side of it.
  EXPECT_FALSE(box.ToCanvas(100, 500, cx, cy)) << "a tap in a bar reaches nothing";
  EXPECT_FALSE(box.ToCanvas(1500, 500, cx, cy));
  EXPECT_FALSE(pf::Letterbox::Fit(0, 800, kPortrait).ToCanvas(0, 0, cx, cy)) << "no window, no taps";
}

TEST(Letterbox, TheMainCameraDecidesThePictureItsDefaultIsTheWindows) {
  EngineRig m;
  EXPECT_FLOAT_EQ(m.backend.pictureAspect(), kPortrait) << "before any frame";
  // Set before the camera is created, because the camera takes its default shape from it.
  m.engine.SetWindowAspect(1.6f);
  auto& cam = m.engine.CreateRoot("Main Camera").Add<pf::Camera>();
  m.Frames(1);
  EXPECT_FLOAT_EQ(cam.aspect, 1.6f) << "a camera starts with the window's shape";
  EXPECT_FLOAT_EQ(m.backend.pictureAspect(), 1.6f);
  // A picture wider than the canvas: the canvas in its middle, full height,
  // and nothing to tap beside it.
  pf::Letterbox box = pf::Letterbox::Fit(1600, 1000, m.backend.pictureAspect());
  EXPECT_EQ(box.picture, (pf::Rect{0, 0, 1600, 1000}));
  // The canvas keeps its own shape inside the wider picture, so its left edge differs from that of
  // the picture, which is 0.
  EXPECT_FLOAT_EQ(box.x, 518.75f);
  float cx, cy;
  EXPECT_FALSE(box.ToCanvas(100, 500, cx, cy));
  cam.aspect = kPortrait;
  m.Frames(1);
  EXPECT_FLOAT_EQ(m.backend.pictureAspect(), kPortrait);
  cam.object().Destroy();
  // Destruction waits for the end of the first frame; the second is the first to run without a
  // camera.
  m.Frames(2);
  EXPECT_FLOAT_EQ(m.backend.pictureAspect(), pf::kCanvasW / pf::kCanvasH) << "no camera: the canvas's shape";
}

}  // namespace
