// SPDX-License-Identifier: MIT
// A long session with nobody reading the driver: a seeded player taps what
// a player can tap (never Quit or More games) about three times a second
// for many hours of game time, in 1/60 s frames, on the headless game with
// the simulated online clients. Every hour it prints the heap in use, the
// resident set and the sizes of the buffers that a session fills, so a
// growing one shows as a rising column. Usage: long_session [HOURS] (24).
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "bench/HeadlessGame.h"
#include "platform/Button.h"
#include "platform/Object.h"

namespace {

constexpr int kFramesPerTap = 20;
constexpr long kFramesPerHour = 60L * 60 * 60;

// Bytes handed out by malloc, from its arenas and as separate mappings.
double HeapKiB() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / 1024.0;
}

double RssKiB() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  return ok ? double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0 : -1;
}

// Taps the middle of a random button that can take a tap now.
void TapSomething(HeadlessGame& g, std::mt19937& rng) {
  std::vector<pf::Object*> buttons;
  for (pf::Object* o : g.engine.ActiveObjects()) {
    auto* b = o->Get<pf::Button>();
    if (!b || !b->interactable || o->doomed()) continue;
    if (o->name() == "Quit" || o->name() == "MoreGames") continue;
    buttons.push_back(o);
  }
  if (buttons.empty()) return;
  pf::Object* o = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng)];
  const pf::Rect r = o->ScreenRect();
  g.engine.InjectTap(r.x + r.w / 2, r.y + r.h / 2);
}

void Row(HeadlessGame& g, long hour, unsigned long taps) {
  const auto services = g.game.services()->stats();
  std::printf("| %ld | %lu | %.0f | %.0f | %zu | %zu | %zu | %zu | %zu |\n", hour, taps, HeapKiB(), RssKiB(),
              g.engine.log().lines().size(), g.engine.audio().played().size(), services.reports.size(),
              g.game.scores()->Rows(ayar::kLeaderboardId).size(), g.engine.scheduler().pending());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const long hours = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 24;
  if (hours <= 0) {
    std::fprintf(stderr, "long_session: HOURS must be a positive number, not \"%s\"\n", argv[1]);
    return 2;
  }
  HeadlessGame g;
  g.Start(0);
  std::mt19937 rng(7);
  unsigned long taps = 0;
  std::printf(
      "| hour | taps | heap KiB | RSS KiB | log lines kept | clips kept | reports kept | leaderboard rows "
      "| calls pending |\n|---|---|---|---|---|---|---|---|---|\n");
  Row(g, 0, taps);
  for (long hour = 1; hour <= hours; ++hour) {
    for (long f = 0; f < kFramesPerHour; ++f) {
      if (f % kFramesPerTap == 0) {
        TapSomething(g, rng);
        ++taps;
      }
      g.Frame();
    }
    Row(g, hour, taps);
  }
  return 0;
}
