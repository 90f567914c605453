// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/MemoryStore.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using nlohmann::json;

// Sends one-line text commands to pf::Automation over a small headless scene and reads the JSON
// that comes back. The constructor builds a panel holding a disabled button with a label, plus a
// hidden root, and settles the driver before a test begins. Tests go through Ask for answers and
// look at the engine or the store directly where a command should move or report them. The driver
// is declared last because it refers to the engine and the backend.
struct AutomationTest : ::testing::Test {
  AutomationTest() : engine(Def()), driver(engine, backend) {
    engine.scenes().Register(0, [](pf::Engine& e) {
      auto& panel = e.CreateRoot("Panel", {100, 200, 400, 300});
      panel.Add<pf::Image>(pf::Color{0.5f, 0.25f, 1, 1});
      auto& a = panel.AddChild("A", {10, 20, 100, 50});
      a.Add<pf::Image>();
      a.Add<pf::Button>().interactable = false;
      a.AddChild("Yazi").Add<pf::Label>("A)4", 30.f);
      panel.accessibleName = "Question";
      e.CreateRoot("Gizli").SetActive(false);
    });
    engine.scenes().Load(0);
    driver.Settle();
  }
  // Runs while the engine member is being built, so it may use only backend and store, which are
  // declared before it.
  pf::EngineDef Def() {
    pf::EngineDef d;
    d.backend = &backend;
    d.store = &store;
    return d;
  }
  // Drops the done flag, so a test of "quit" calls Handle itself. An answer that is not JSON makes
  // parse throw, which fails the test.
  json Ask(const std::string& line) {
    bool done = false;
    return json::parse(driver.Handle(line, done));
  }
  pf::HeadlessBackend backend;
  pf::MemoryStore store;
  pf::Engine engine;
  pf::Automation driver;
};

TEST_F(AutomationTest, TreeListsDrawnObjectsWithTheirWidgets) {
  json t = Ask("tree");
  ASSERT_TRUE(t["ok"]);
  EXPECT_EQ(t["scene"], 0);
  ASSERT_EQ(t["objects"].size(), 3u) << "hidden objects are not listed";
  json a = t["objects"][1];
  EXPECT_EQ(a["path"], "Panel/A");
  // Places are listed on the canvas, not within the parent: 100 + 10 and 200 + 20 give 110, 220.
  EXPECT_EQ(a["rect"], json::parse("[110,220,100,50]"));
  EXPECT_EQ(a["interactable"], false);
  EXPECT_EQ(a["sprite"], nullptr);
  EXPECT_FALSE(a.contains("label"));
  EXPECT_EQ(t["objects"][2]["label"], "A)4");
  EXPECT_EQ(t["objects"][0]["color"], json::parse("[0.5,0.25,1,1]"));
  EXPECT_EQ(t["objects"][0]["a11y"], "Question") << "an accessible name where one is set";
  EXPECT_FALSE(a.contains("a11y"));
}

TEST_F(AutomationTest, AppHandsOverWhatWasAnnouncedOnce) {
  engine.app().Announce("Right");
  engine.app().Announce("Score=1");
  // The first answer hands over both announcements and empties the queue, so the second is an
  // empty array.
  EXPECT_EQ(Ask("app")["announced"], json::parse(R"(["Right","Score=1"])"));
  EXPECT_EQ(Ask("app")["announced"], json::array());
}

TEST_F(AutomationTest, BadCommandsGetAReadableError) {
  // Gizli exists but is hidden, and this driver has no screenshot writer set, so both are refused
  // like a malformed command.
  for (const char* line : {"click Gizli", "click", "step abc", "step -1", "frobnicate", "", "screenshot /tmp/x.bmp"}) {
    json a = Ask(line);
    EXPECT_FALSE(a["ok"]) << line;
    EXPECT_FALSE(a["error"].get<std::string>().empty()) << line;
  }
  // A path and a bare name both find the object, and its disabled button does not turn the click
  // into an error.
  EXPECT_TRUE(Ask("click Panel/A")["ok"]);
  EXPECT_TRUE(Ask("click A")["ok"]);
}

TEST_F(AutomationTest, StepMovesTheVirtualClockInSixtiethsOfASecond) {
  double before = engine.time();
  Ask("step 0.5");
  // Half a second is 30 steps of 1/60 s; the tolerance is for the rounding of their sum.
  EXPECT_NEAR(engine.time() - before, 0.5, 1e-9);
  store.Set("altin", 12);
  EXPECT_EQ(Ask("record")["record"]["altin"], 12);
  bool done = false;
  driver.Handle("quit", done);
  EXPECT_TRUE(done);
}

// A window's driver: its hook runs before every stepped frame, and the
// screenshot verb reaches the window's writer with the path as given.
TEST_F(AutomationTest, AWindowedDriverStepsItsHookAndWritesScreenshotsThroughIt) {
  int frames = 0;
  pf::Automation windowed(engine, [&] { ++frames; });
  std::vector<std::string> asked;
  windowed.screenshot = [&](const std::string& path) {
    // The path is the whole rest of the line, so "/tmp/a b.bmp" arrives with its space.
    asked.push_back(path);
    return path != "/nowhere/x.bmp";
  };
  bool done = false;
  EXPECT_EQ(json::parse(windowed.Handle("step 0.5", done))["ok"], true);
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(json::parse(windowed.Handle("screenshot /tmp/a b.bmp", done))["ok"], true);
  json refused = json::parse(windowed.Handle("screenshot /nowhere/x.bmp", done));
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused["error"].get<std::string>().find("/nowhere/x.bmp"), std::string::npos);
  // Refused before the writer is called, which is why asked holds only two paths.
  EXPECT_EQ(json::parse(windowed.Handle("screenshot", done))["ok"], false);
  EXPECT_EQ(asked, (std::vector<std::string>{"/tmp/a b.bmp", "/nowhere/x.bmp"}));
}

}  // namespace
