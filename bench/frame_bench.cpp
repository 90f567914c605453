// SPDX-License-Identifier: MIT
// The cost of one 1/60 s frame (posted work, input, updates, due calls and
// the draw list) in each scene, on the headless back-end.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/HeadlessGame.h"
#include "platform/Accessible.h"
#include "rules/Rules.h"

namespace {

const char* SceneName(int scene) {
  static const char* const names[] = {"main menu", "game mode", "level select", "level run",
                                      "survival",  "languages", "market"};
  return scene >= 0 && scene < 7 ? names[scene] : "?";
}

void BM_SceneFrame(benchmark::State& state) {
  const int scene = int(state.range(0));
  HeadlessGame g;
  g.Start(scene);
  if (g.engine.scenes().Active() != scene) {
    state.SkipWithError("the scene did not stay loaded while settling");
    return;
  }
  for (auto _ : state) g.Frame();
  // A scene that moved on (a survival clock run out, say) measured something else.
  if (g.engine.scenes().Active() != scene) state.SkipWithError("the scene changed during the run");
  state.SetLabel(SceneName(scene));
  state.counters["draws"] = double(g.engine.drawList().cmds.size());
  state.counters["objects"] = double(g.engine.ActiveObjects().size());
}
// 2400 frames are 40 s of game time: the survival clock (60 s) is still
// running at the end, so every frame measures play.
BENCHMARK(BM_SceneFrame)
    ->DenseRange(scene::kMainMenu, scene::kMarket)
    ->Iterations(2400)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// What the browser's accessible layer adds to a frame whose screen did not
// change: one look over the objects, which finds nothing new.
void BM_AccessibleLook(benchmark::State& state) {
  const int scene = int(state.range(0));
  HeadlessGame g;
  g.Start(scene);
  pf::AccessibleScreen reader;
  reader.Look(g.engine);
  for (auto _ : state)
    if (reader.Look(g.engine)) state.SkipWithError("the screen changed without a frame");
  // A label and not a counter: the CSV report wants the same counters in
  // every benchmark of the file.
  state.SetLabel(std::string(SceneName(scene)) + " (" + std::to_string(reader.items().size()) + " items)");
}
BENCHMARK(BM_AccessibleLook)
    ->DenseRange(scene::kMainMenu, scene::kMarket)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// What every launch pays before the first frame: the sounds and sprites.
void BM_AssetsAtLaunch(benchmark::State& state) {
  for (auto _ : state) {
    Assets v;
    benchmark::DoNotOptimize(v.sounds.music.samples.data());
  }
}
BENCHMARK(BM_AssetsAtLaunch)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
