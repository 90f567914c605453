// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "common/EngineRig.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LabelGroup.h"
#include "platform/MemoryStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Writes what happens to it into a shared journal.
struct Kayitci : pf::Component {
  // The vector is held by reference, so it must outlive each use the component makes of it. The
  // two names registered here are what the tests later pass to Invoke.
  explicit Kayitci(std::vector<std::string>& j, std::string ad) : journal(j), name(std::move(ad)) {
    Operation("Merhaba", [this] { journal.push_back(name + ".Merhaba"); });
    // The exception leaves the operation while the engine is running a frame; its text has to turn
    // up in the log.
    Operation("Patla", [] { throw std::runtime_error("boom"); });
  }
  void Awake() override { journal.push_back(name + ".Awake"); }
  void Start() override { journal.push_back(name + ".Start"); }
  // In EngineTest this refers to a fixture member, which is destroyed before the EngineRig base
  // and its engine. A component must therefore not write to it while it is being torn down.
  std::vector<std::string>& journal;
  std::string name;
};

// Counts clicks through the handler interface, apart from any Button on the same object, so a test
// can tell "the object was hit" from "the button acted".
struct Dokunma : pf::Component, pf::PointerClickHandler {
  int count = 0;
  void OnPointerClick() override { ++count; }
};

// Deriving from EngineRig puts the engine and the back end in direct reach of the test bodies.
// Each test gets a fresh fixture, hence an empty journal and an engine with no scenes.
struct EngineTest : ::testing::Test, EngineRig {
  void Frame() { Frames(1); }
  std::vector<std::string> journal;
};

TEST_F(EngineTest, LoadWaitsForTheEndOfTheFrameAndTheLastRequestWins) {
  // n is captured by value because the builders run later, inside Frame, when the loop variable no
  // longer exists.
  for (int n : {0, 1, 2})
    engine.scenes().Register(n, [n, this](pf::Engine& e) {
      e.CreateRoot("Kok" + std::to_string(n));
      journal.push_back("built " + std::to_string(n));
    });
  engine.scenes().Load(0);
  Frame();
  ASSERT_EQ(engine.scenes().Active(), 0);
  // Both requests fall in one frame, so the second overwrites the first and the builder of scene 1
  // never runs: the journal goes from "built 0" straight to "built 2".
  engine.scenes().Load(1);
  engine.scenes().Load(2);
  EXPECT_EQ(engine.scenes().Active(), 0) << "the active number must not change within the frame";
  Frame();
  EXPECT_EQ(engine.scenes().Active(), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"built 0", "built 2"}));
  EXPECT_EQ(engine.Find("Kok0"), nullptr) << "objects of the old scene are gone";
  EXPECT_NE(engine.Find("Kok2"), nullptr);
}

// If each component started as soon as it was added, the journal would read a.Awake, a.Start,
// b.Awake, b.Start. Start may therefore rely on what every other object of the scene set up in
// Awake.
TEST_F(EngineTest, EveryAwakeRunsBeforeAnyStart) {
  engine.scenes().Register(0, [this](pf::Engine& e) {
    e.CreateRoot("a").Add<Kayitci>(journal, "a");
    e.CreateRoot("b").Add<Kayitci>(journal, "b");
  });
  engine.scenes().Load(0);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start"}));
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrameAndKeepingDoesNotSaveIt) {
  auto& o = engine.CreateRoot("x");
  o.tag = "T";
  o.Destroy();
  // The order matters: the object is already marked for destruction when it is kept. Keeping
  // protects it from scene loads only, so the pending Destroy still wins.
  o.KeepAcrossLoads();
  EXPECT_EQ(engine.FindWithTag("T").size(), 1u) << "still there until the frame ends";
  Frame();
  EXPECT_TRUE(engine.FindWithTag("T").empty());
}

TEST_F(EngineTest, KeptObjectsSurviveLoadsAndAreFoundByTag) {
  engine.scenes().Register(0, [](pf::Engine& e) { e.CreateRoot("sahne0").tag = "T"; });
  engine.scenes().Register(1, [](pf::Engine& e) { e.CreateRoot("sahne1").tag = "T"; });
  engine.scenes().Load(0);
  Frame();
  engine.Find("sahne0")->KeepAcrossLoads();
  engine.scenes().Load(1);
  Frame();
  // One object was carried over from scene 0 and one was built by scene 1, both tagged "T", so a
  // lookup by tag spans kept and new objects alike.
  EXPECT_EQ(engine.FindWithTag("T").size(), 2u);
  EXPECT_NE(engine.Find("sahne0"), nullptr);
}

// A frame lasts 1/60 s, so 29 frames come to about 0.48 s and nothing is due yet. Two calls with
// the same name and delay are both kept, which is why a.Merhaba appears twice.
TEST_F(EngineTest, NamedCallsRunOnceAfterTheirDelayAndDieWithTheirComponent) {
  auto& a = engine.CreateRoot("a").Add<Kayitci>(journal, "a");
  auto& b = engine.CreateRoot("b").Add<Kayitci>(journal, "b");
  // This frame gets the Awake and Start entries out of the way, so after the clear the journal
  // holds named calls alone.
  Frame();
  journal.clear();
  a.Invoke("Merhaba", 0.5f);
  a.Invoke("Merhaba", 0.5f);
  b.Invoke("Merhaba", 0.5f);
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_TRUE(journal.empty()) << "not before half a second";
  // The call of b is still pending here, one frame before it falls due, so its absence below shows
  // that it was dropped with its component.
  b.object().Destroy();
  // The 30th frame reaches half a second; the 31st leaves a frame of slack for rounding in the
  // summed time.
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Merhaba", "a.Merhaba"}));
  // Another second is twice the delay, long enough for a repeating call to show itself.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(journal.size(), 2u) << "each call runs once";
}

TEST_F(EngineTest, UnknownOperationsAndExceptionsAreLoggedNotFatal) {
  auto& a = engine.CreateRoot("a").Add<Kayitci>(journal, "a");
  a.Invoke("Yok", 0.1f);
  a.Invoke("Patla", 0.1f);
  // Ten frames are about 0.17 s, past the 0.1 s delay of both calls. The failure of the first must
  // not keep the second from running, and the log lines come in the order of the Invoke calls.
  for (int i = 0; i < 10; ++i) Frame();
  auto lines = engine.log().Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown scheduled operation \"Yok\""), std::string::npos);
  EXPECT_NE(lines[1].find("boom"), std::string::npos);
}

// The point (150, 150) lies in both boxes, "alt" from 0 to 500 and "ust" from 100 to 200. The root
// created later is on top.
TEST_F(EngineTest, TapsGoToTheTopmostObjectAndDisabledButtonsIgnoreThem) {
  int alt = 0, ust = 0;
  // Counts through a pointer into the test's own variables, so the result can be read without
  // going back to the component.
  struct Sayac : pf::Component {
    int* n;
    explicit Sayac(int* p) : n(p) {}
    void Say() { ++*n; }
  };
  auto& altO = engine.CreateRoot("alt", {0, 0, 500, 500});
  altO.Add<pf::Image>();
  auto& s1 = altO.Add<Sayac>(&alt);
  altO.Add<pf::Button>().bind(s1, &Sayac::Say);
  auto& ustO = engine.CreateRoot("ust", {100, 100, 100, 100});
  ustO.Add<pf::Image>();
  auto& s2 = ustO.Add<Sayac>(&ust);
  auto& b2 = ustO.Add<pf::Button>();
  b2.bind(s2, &Sayac::Say);
  auto& dokunma = ustO.Add<Dokunma>();
  // A label child bubbles the tap up to its button.
  ustO.AddChild("yazi", {0, 0, 100, 100}).Add<pf::Image>();

  engine.InjectTap(150, 150);
  Frame();
  EXPECT_EQ(ust, 1);
  EXPECT_EQ(alt, 0) << "objects beneath never receive the tap";
  // Only the button goes quiet. The object still catches the tap, so the click handler counts it
  // and nothing falls through to "alt".
  b2.interactable = false;
  engine.InjectTap(150, 150);
  Frame();
  EXPECT_EQ(ust, 1) << "a disabled button ignores the tap";
  EXPECT_EQ(dokunma.count, 2) << "a click handler hears every tap on its object";
  ustO.SetActive(false);
  engine.InjectTap(150, 150);
  Frame();
  // Exactly one: had the tap on the disabled button passed through to the object beneath, this
  // count would be two.
  EXPECT_EQ(alt, 1) << "hidden objects do not catch taps";
}

TEST_F(EngineTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
  std::thread::id seen;
  std::thread t([&] { engine.Post([&] { seen = std::this_thread::get_id(); }); });
  // Joining first guarantees that the work is queued before the frame runs. A default thread id
  // stands for no thread, so it shows that the work has not run yet.
  t.join();
  EXPECT_EQ(seen, std::thread::id{});
  Frame();
  EXPECT_EQ(seen, std::this_thread::get_id());
}

// Frame 1 runs self, scoped and the hook just added. The scoped handle then dies. In frame 2 self
// runs, makes the list four long and drops itself, then added runs; frames 3 and 4 run added
// alone.
TEST_F(EngineTest, AFrameHookRunsUntilItsHandleGoesEvenWhenItDropsItselfOrAddsAnother) {
  std::vector<std::string> runs;
  // A hook lives as long as its handle, so a handle filled from inside a hook has to be declared
  // out here. Both come after runs and are thus destroyed before the vector their hooks write to.
  pf::FrameHook added;
  pf::FrameHook self;
  self = engine.AddFrameHook([&](double) {
    runs.push_back("self");
    if (runs.size() == 1) added = engine.AddFrameHook([&](double) { runs.push_back("added"); });
    if (runs.size() > 2) self.Reset();
  });
  {
    pf::FrameHook scoped = engine.AddFrameHook([&](double) { runs.push_back("scoped"); });
    Frame();
  }
  Frame();
  Frame();
  Frame();
  // A hook added while the hooks run joins them in the same frame.
  EXPECT_EQ(runs, (std::vector<std::string>{"self", "scoped", "added", "self", "added", "added", "added"}));
}

TEST_F(EngineTest, LabelsWrapAndShrinkToFitTheirBox) {
  auto& o = engine.CreateRoot("l", {0, 0, 600, 200});
  // Each replace swaps one letter for a space, which leaves words of 40, 49 and 37 letters. The
  // text has to wrap, and the 49-letter word bounds the size, since it must fit the width of 600
  // by itself.
  auto& l = o.Add<pf::Label>(std::string(128, 'x').replace(40, 1, " ").replace(90, 1, " "), 60.f);
  Frame();
  EXPECT_LT(l.laidSize(), 60.f);
  // Lines are measured at the size the label settled on, not at the 60 it asked for.
  for (auto& line : l.lines()) EXPECT_LE(backend.Metrics().Width(line, l.laidSize()), 600.f);
  EXPECT_LE(float(l.lines().size()) * backend.Metrics().LineHeight(l.laidSize()), 200.f);
}

// Labels of one set are drawn at one size, the one the tightest needs, in
// the frame their texts change; a blank one has no say.
TEST_F(EngineTest, ALabelGroupLaysItsLabelsOutAtTheLargestSizeAllFit) {
  auto& o = engine.CreateRoot("g", {0, 0, 1000, 400});
  auto& group = o.Add<pf::LabelGroup>();
  std::vector<pf::Label*> labels;
  for (int i = 0; i < 3; ++i) {
    labels.push_back(&o.AddChild("l" + std::to_string(i), {0, float(i) * 100, 500, 80}).Add<pf::Label>("", 60.f));
    // Without wrapping, a text that is too wide can only shrink, so the width of 500 decides the
    // size.
    labels.back()->wrap = false;
    group.labels.push_back(labels.back());
  }
  labels[0]->SetText("short");
  labels[1]->SetText(std::string(20, 'm'));
  Frame();
  const float tight = labels[1]->FittingSize(500, 80, backend.Metrics());
  // Guards the checks below: if the long text fitted at 60, the labels would agree on a size
  // without the group doing anything.
  ASSERT_LT(tight, 60.f);
  EXPECT_EQ(labels[0]->laidSize(), tight);
  EXPECT_EQ(labels[1]->laidSize(), tight);
  // Now two of the three labels are blank, the third having been so from the start. "short" is the
  // only text left to decide, and it fits at full size.
  labels[1]->SetText("");
  Frame();
  EXPECT_EQ(labels[0]->laidSize(), 60.f) << "the long text has gone";
}

TEST(Label, NeverBreaksALineAtANarrowNoBreakSpace) {
  // French sets "?" and the inside of « » off with U+202F; the mark stays
  // with its word even where a break at that space would fit the box.
  pf::EstimatedMetrics m;
  pf::Label l("", 40.f);
  // With shrinking off the size stays at 40, so a narrow box can be met only by breaking lines.
  l.shrinkToFit = false;
  const float glyph = m.Width("a", 40.f);
  l.SetText("aaaa bbbb\u202f?");
  // Counting each character as one glyph, "aaaa bbbb" takes 9 of the 9.5 available, so a break at
  // the narrow space would fit. The whole word moves down with its mark instead.
  l.Layout(9.5f * glyph, 400, m);
  EXPECT_EQ(l.lines(), (std::vector<std::string>{"aaaa", "bbbb\u202f?"}));
  l.SetText("aaaa «\u202fbb\u202f»");
  // "aaaa «" would fit as 6 characters in 7.5, yet the opening mark must not be parted from what
  // it encloses.
  l.Layout(7.5f * glyph, 400, m);
  EXPECT_EQ(l.lines(), (std::vector<std::string>{"aaaa", "«\u202fbb\u202f»"}));
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct Wrapping {
  const char* name;
  const char* text;
  float glyphs;  // the box's width, in characters
  std::vector<std::string> lines;
};

class LabelWraps : public ::testing::TestWithParam<Wrapping> {};

// A number stays with the word it belongs to, a clause may end a line
// before one, and a short word never ends a label alone; what cannot fit
// even so breaks at a plain space rather than leave the box.
TEST_P(LabelWraps, WhereAReaderExpects) {
  pf::EstimatedMetrics m;
  pf::Label l(GetParam().text, 40.f);
  l.shrinkToFit = false;
  l.Layout(GetParam().glyphs * m.Width("a", 40.f), 400, m);
  EXPECT_EQ(l.lines(), GetParam().lines);
}

// The widths are picked so that filling each line greedily would go wrong. In the first row "en el
// Nivel" is 11 characters and fits in 12.5, but would part "Nivel" from its 1; with "Nivel" moved
// down, "Nivel 1 para" takes 12. In "aaaa bbbb cc dd" the first three words also take 12, which
// would strand "dd", so "cc" goes down with it.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelWraps,
    ::testing::Values(Wrapping{"NumberWithItsWord", "en el Nivel 1 para", 12.5f, {"en el", "Nivel 1 para"}},
                      Wrapping{"PriceWithItsJoker", "skip 50, fifty-fifty 25.", 18.5f, {"skip 50,", "fifty-fifty 25."}},
                      Wrapping{
                          "NumberAfterAClause", "Watch an advert: +20 gold", 17.5f, {"Watch an advert:", "+20 gold"}},
                      Wrapping{"NotAfterAnotherNumber", "Seviye 3’te 10 puan al", 13.5f, {"Seviye 3’te", "10 puan al"}},
                      Wrapping{"NoShortWordAlone", "aaaa bbbb cc dd", 12.5f, {"aaaa bbbb", "cc dd"}},
                      Wrapping{"ALongLastWordMayStandAlone", "aaaa bbbb ccccc", 10.5f, {"aaaa bbbb", "ccccc"}},
                      Wrapping{"TooWideEvenSo", "Level 12345678", 9.5f, {"Level", "12345678"}}),
    [](const ::testing::TestParamInfo<Wrapping>& i) { return std::string(i.param.name); });

// No frame runs between setting and reading, so the volume has to be passed on at once.
TEST_F(EngineTest, ListenerVolumeReachesTheBackEnd) {
  engine.audio().SetListenerVolume(0.f);
  EXPECT_EQ(backend.masterVolume(), 0.f);
  engine.audio().SetListenerVolume(1.f);
  EXPECT_EQ(backend.masterVolume(), 1.f);
}

}  // namespace
