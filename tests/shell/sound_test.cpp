// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/GameRig.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Letterbox.h"
#include "shell/DontDestroy.h"

namespace {

// Plays the game through GameRig and checks what must hold from one screen to the next: the
// listener's volume, the single Music and Animasyon objects, and the camera's shape. Each test
// builds its own rig, brings a scene up and then reads the engine's state back, so no test leans
// on what another left behind. The button tests tap objects by name; the tests that need
// particular scenes load them by number.
TEST(MusicButton, SilencesBeforeItsClickAndRestoresBeforeIt) {
  GameRig o;
  o.StartWithLanguage();
  o.Tap("Volume");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 0.f);
  EXPECT_EQ(o.Find("Volume"), nullptr);
  ASSERT_NE(o.Find("Mute"), nullptr);
  o.Tap("Mute");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 1.f);
  EXPECT_NE(o.Find("Volume"), nullptr);
  EXPECT_EQ(o.Find("Mute"), nullptr);
}

TEST(MusicButton, SilenceHoldsAcrossScreensAndTheFaceFollowsIt) {
  GameRig o;
  o.StartWithLanguage();
  o.Tap("Volume");
  o.Tap("OyunModu");
  EXPECT_EQ(o.engine.audio().ListenerVolume(), 0.f);
  EXPECT_NE(o.Find("Mute"), nullptr);
  EXPECT_EQ(o.Find("Volume"), nullptr);
}

TEST(MusicButton, ARelaunchStartsWithFullSound) {
  GameRig a;
  a.StartWithLanguage();
  a.Tap("Volume");
  // The first game is still alive and silent here, so a volume kept in anything the two rigs share
  // would show up as 0 below.
  GameRig b;
  b.StartWithLanguage();
  EXPECT_EQ(b.engine.audio().ListenerVolume(), 1.f);
}

TEST(Kalici, MusicAndAnimationStartOnceAndLiveAcrossEveryScreen) {
  GameRig o;
  o.StartWithLanguage();
  pf::Object* muzik = o.engine.FindWithTag("Music").at(0);
  pf::Object* anim = o.engine.FindWithTag("Animasyon").at(0);
  for (const char* b : {"OyunModu", "Leveller", "Menü", "Market", "Menü"}) {
    o.Tap(b);
    // Comparing the whole list catches both a second bearer of the tag and a new object standing
    // in for the old one.
    ASSERT_EQ(o.engine.FindWithTag("Music"), std::vector<pf::Object*>{muzik}) << b;
    ASSERT_EQ(o.engine.FindWithTag("Animasyon"), std::vector<pf::Object*>{anim}) << b;
  }
  // Read once, after the last tap, so the count covers the start and all five screens.
  auto played = o.engine.audio().TakePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "muzik"), 1) << "the tune never restarts";
  EXPECT_EQ(o.engine.audio().Playing(o.engine.time()).at(0), "muzik");
}

TEST(Kalici, TwoBearersInOneSceneWithoutASurvivorBothGo) {
  GameRig o;
  o.engine.scenes().Register(9, [&](pf::Engine& e) {
    for (const char* ad : {"m1", "m2"}) {
      auto& m = e.CreateRoot(ad);
      m.tag = "Music";
      m.Add<DontDestroy>();
      m.Add<pf::AudioSource>(&o.assets.sounds.music, true, true);
    }
  });
  o.engine.scenes().Load(9);
  o.Step();
  EXPECT_TRUE(o.engine.FindWithTag("Music").empty());
  EXPECT_TRUE(o.engine.audio().TakePlayed().empty()) << "no music plays";
}

TEST(Kamera, EveryScreenIsNineBySixteenWhateverTheWindow) {
  GameRig o;  // its window is landscape, 1.6 wide for 1 high
  o.store->Set("level", 1);
  o.StartWithLanguage();
  for (int sahne : scene::kAll) {
    o.engine.scenes().Load(sahne);
    o.Step();
    ASSERT_NE(o.engine.MainCamera(), nullptr);
    EXPECT_FLOAT_EQ(o.engine.MainCamera()->aspect, 0.5625f) << sahne;
    // What a 1600x1000 window would show: a 9:16 picture, full height,
    // centred, the canvas filling it.
    pf::Letterbox box = pf::Letterbox::Fit(1600, 1000, o.backend.pictureAspect());
    // A height of 1000 gives a width of 1000 x 0.5625 = 562.5, and the 1037.5 left over is split
    // into 518.75 on either side.
    EXPECT_EQ(box.picture, (pf::Rect{518.75f, 0, 562.5f, 1000})) << sahne;
    EXPECT_FLOAT_EQ(box.x, box.picture.x) << sahne;
    EXPECT_FLOAT_EQ(box.scale * pf::kCanvasW, box.picture.w) << sahne;
  }
}

}  // namespace
