// popquiz in a browser page: the game on the web back-end, its record in
// localStorage, and the simulated advert and game-services clients.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/MemoryScoreTable.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimAutomation.h"
#include "platform/sim/SimGameServices.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebStore.h"
#include "scenes/Sahneler.h"

extern "C" {
// app/web/api.js
void popquiz_expose();
char* popquiz_query(const char* name);  // a ?name=value of the page address, malloc'ed, or null
void popquiz_open_link(const char* url);
// app/web/update.js
void popquiz_watch_updates();
}

namespace {

std::string Query(const char* name) {
  char* v = popquiz_query(name);
  std::string out = v ? v : "";
  std::free(v);
  return out;
}

pf::EngineDef Def(pf::Backend& b, pf::Store& s) {
  pf::EngineDef def;
  def.backend = &b;
  def.store = &s;
  // ?seed=N repeats a run, as --seed does on the desktop.
  const std::string seed = Query("seed");
  char* end = nullptr;
  const unsigned long long n = seed.empty() ? 0 : std::strtoull(seed.c_str(), &end, 10);
  def.seeded = !seed.empty() && *end == '\0' && n <= 4294967295ULL;
  def.seed = static_cast<std::uint32_t>(n);
  return def;
}

pf::SimAdsDef AdsDef() {
  pf::SimAdsDef d;
  pf::SimAdClient::ParseMode(Query("ads"), d.mode);  // unknown or absent: the usual fill
  return d;
}

pf::SimServicesDef ServicesDef() {
  pf::SimServicesDef d;
  pf::SimGameServices::ParseMode(Query("services"), d.mode);
  return d;
}

// Everything the page runs, in the order the desktop builds it. It lives as
// long as the page.
struct Game {
  pf::web::WebStore store;
  pf::WebBackend backend;
  pf::Engine engine{Def(backend, store)};
  pf::OverlayHost host{engine};
  pf::MemoryScoreTable table;
  pf::SimAdClient ads{engine, host, AdsDef()};
  pf::SimGameServices services{engine, host, ServicesDef(), table};
  Varliklar varliklar;
  // The driver only answers questions here: the page's clock is the real
  // one, so the driver's own clock is never stepped.
  pf::HeadlessBackend unusedClock;
  pf::Automation driver{engine, unusedClock};
  double last = 0;
  bool drawn = false;
  std::string answer;

  Game() {
    engine.SetAds(&ads);
    engine.SetGameServices(&services);
    engine.app().canQuit = false;  // a page cannot close its own tab
    engine.log().echo = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    engine.app().openLink = [](const std::string& url) {
      if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) popquiz_open_link(url.c_str());
    };
    pf::AddSimCommands(driver, &ads, &services);
    SahneleriKaydet(engine, varliklar);
    last = backend.Now();
  }

  void Frame() {
    const double now = backend.Now();
    // Under a screen of the page the game waits, its clock stopped; the
    // first frame is drawn all the same.
    if (drawn && backend.PageCovered()) {
      last = now;
      return;
    }
    drawn = true;
    const double dt = std::clamp(now - last, 0.0, 0.1);  // a hidden tab must not fast-forward the game
    last = now;
    engine.SetWindowAspect(backend.CanvasAspectOfPage());
    engine.Frame(dt);
  }
};

Game* game = nullptr;

// Verbs that only read, or drive the stand-in clients; the rest would step
// the driver's clock or end it.
bool Allowed(const std::string& line) {
  const std::string verb = line.substr(0, line.find(' '));
  for (const char* v : {"tree", "scene", "record", "log", "audio", "app", "ads", "services"})
    if (verb == v) return true;
  return false;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* popquiz_tree() {
  bool done = false;
  game->answer = game->driver.Handle("tree", done);
  return game->answer.c_str();
}

// The player is in the middle of something a reload would take away: a
// level or survival run, or an advert or leaderboard on screen.
EMSCRIPTEN_KEEPALIVE int popquiz_busy() {
  const int scene = game->engine.scenes().Active();
  return scene == 3 || scene == 4 || game->host.openCount() > 0;
}

EMSCRIPTEN_KEEPALIVE const char* popquiz_command(const char* line) {
  const std::string text = line ? line : "";
  bool done = false;
  if (Allowed(text))
    game->answer = game->driver.Handle(text, done);
  else
    game->answer =
        R"({"ok":false,"error":"the page takes tree, scene, record, log, audio, app, ads and services; taps and time are real here"})";
  return game->answer.c_str();
}
}

int main() {
  game = new Game;
  popquiz_expose();
  popquiz_watch_updates();
  // The first frame is drawn at once rather than on the next animation frame.
  game->Frame();
  emscripten_set_main_loop([] { game->Frame(); }, 0, false);
  return 0;
}
