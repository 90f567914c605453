// SPDX-License-Identifier: MIT
// Where the desktop game's start-up goes: the steps of `popquiz
// --first-frame-exit`, in the game's order, each timed, with the first frame split
// into the engine's own work and the back-end's present. Run it where the game
// runs (a display, or xvfb-run). Usage: startup_phases DATA_DIR
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/ProcessAge.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sqlite/SqliteScoreTable.h"
#include "platform/sqlite/SqliteStore.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

// Passes everything to the real back-end and keeps the time of presents.
class TimedBackend : public pf::Backend {
 public:
  explicit TimedBackend(pf::Backend& real) : real_(real) {}
  std::vector<pf::InputEvent> PollEvents() override { return real_.PollEvents(); }
  void Present(const pf::DrawList& list) override {
    double t = NowMs();
    real_.Present(list);
    presentMs += NowMs() - t;
  }
  pf::TextMetrics& Metrics() override { return real_.Metrics(); }
  pf::AudioOut& Audio() override { return real_.Audio(); }
  double Now() override { return real_.Now(); }
  double presentMs = 0;

 private:
  pf::Backend& real_;
};

struct Phases {
  double last = NowMs();
  void Mark(const char* name) {
    double now = NowMs();
    std::printf("phase %-34s %8.1f ms\n", name, now - last);
    last = now;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_phases DATA_DIR\n");
    return 2;
  }
  std::printf("phase %-34s %8.1f ms\n", "exec, loading, static init", ProcessAgeMs());
  Phases p;
  pf::SdlBackendDef bd;
  std::string error;
  auto sdl = pf::SdlBackend::Create(bd, error);
  if (!sdl) {
    std::fprintf(stderr, "startup_phases: %s\n", error.c_str());
    return 1;
  }
  p.Mark("SDL, window, renderer, fonts, audio");
  Reporter report([](const std::string& line) { std::fprintf(stderr, "startup_phases: %s\n", line.c_str()); });
  auto store = pf::SqliteStore::Open(argv[1], report);
  if (!store) return 1;
  p.Mark("record (SQLite)");
  TimedBackend backend(*sdl);
  GameDef def;
  def.backend = &backend;
  def.report = report;
  def.record = std::move(store);
  def.openScores = [](pf::Store& kept, const Reporter& r) {
    return pf::SqliteScoreTable::Open(static_cast<pf::SqliteStore&>(kept), r);
  };
  Game game(std::move(def));
  pf::Engine& engine = game.engine();
  p.Mark("engine and online stand-ins");
  game.assets();
  p.Mark("assets (sound synthesis, sprites)");
  game.Start();
  p.Mark("scene registration");
  engine.SetWindowAspect(sdl->CanvasAspectOfWindow());
  engine.Frame(0);
  const double frame = NowMs() - p.last;
  std::printf("phase %-34s %8.1f ms\n", "first frame: scene build, draw list", frame - backend.presentMs);
  std::printf("phase %-34s %8.1f ms\n", "first frame: present (raster, text)", backend.presentMs);
  std::printf("first-frame-ms %.1f\n", ProcessAgeMs());
  return 0;
}
