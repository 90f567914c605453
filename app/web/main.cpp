// SPDX-License-Identifier: MIT
// popquiz in a browser page: the game on the web back-end, its record in
// localStorage, and the simulated advert and game-services clients.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/PageAccess.h"
#include "game/Game.h"
#include "platform/net/Http.h"
#include "platform/web/FetchTransport.h"
#include "platform/web/NetBridge.h"
#include "platform/web/WebAccountStore.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebStore.h"
#include "rules/Rules.h"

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

void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

// The game-services server config.json names, as ParseServerAddress gave
// it; empty: the stand-in.
std::string server;
// What a typed name goes to, while the page's text field is up.
std::function<void(const std::string&)> nameEntered;

// The server's client, where the page has a server and the address does
// not ask for the stand-in (?services=MODE).
void Online(GameDef& def) {
  if (server.empty() || !Query("services").empty()) return;
  def.server = server;
  def.openTransport = [](pf::Engine& engine) { return std::make_unique<pf::web::FetchTransport>(engine, server); };
  def.openAccounts = [](pf::Store&, const Reporter&) { return std::make_unique<pf::web::WebAccountStore>(); };
  def.askName = [](const std::string& current, const pf::net::OnlineTexts& t,
                   std::function<void(const std::string&)> entered) {
    nameEntered = std::move(entered);
    popquiz_name_ask(current.c_str(), t.namePrompt.c_str(), t.ok.c_str(), t.cancel.c_str(), "");
  };
  def.diagnose = [](const std::string& line) { std::printf("services: %s\n", line.c_str()); };
}

GameDef Def(pf::Backend& backend, pf::web::WebStore*& store) {
  GameDef def;
  def.backend = &backend;
  auto record = std::make_unique<pf::web::WebStore>();
  store = record.get();
  def.record = std::move(record);
  def.report = Reporter(Say);
  // ?seed=N repeats a run, as --seed does on the desktop.
  const std::string seed = Query("seed");
  char* end = nullptr;
  const unsigned long long n = seed.empty() ? 0 : std::strtoull(seed.c_str(), &end, 10);
  def.seeded = !seed.empty() && *end == '\0' && n <= 4294967295ULL;
  def.seed = static_cast<std::uint32_t>(n);
  // Unknown or absent modes leave the usual fill and sign-in.
  pf::SimAdClient::ParseMode(Query("ads"), def.ads.mode);
  pf::SimGameServices::ParseMode(Query("services"), def.services.mode);
  Online(def);
  return def;
}

// Everything the page runs, made once this tab holds the record. It lives
// as long as the page.
struct Page {
  pf::WebBackend backend;
  pf::web::WebStore* store = nullptr;
  Game game{Def(backend, store)};
  pf::web::WebAccess access{game.engine(), PageAccess(game)};
  double last = 0;
  bool drawn = false;
  std::string answer;

  Page() {
    pf::Engine& engine = game.engine();
    engine.app().canQuit = false;  // a page cannot close its own tab
    engine.log().echo = Say;
    engine.app().openLink = [](const std::string& url) {
      if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) popquiz_open_link(url.c_str());
    };
    game.Start();
    last = backend.Now();
  }

  void Frame() {
    pf::Engine& engine = game.engine();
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
    PayOwedReward();
    access.Update();
  }

  // Back from another tab, which may have played on: the record as it left
  // it, and the game from its first screen, at once, before anything of the
  // screen it stood on can write what it knew of the record before.
  void TakeBack() {
    store->Reload();
    const pf::SimAdClient* ads = game.ads();
    owed = ads && ads->stats().overlay == pf::SimAdClient::OverlayKind::Rewarded;
    if (owed) rewardsBefore = ads->stats().rewardsRaised;
    game.engine().scenes().Load(scene::kMainMenu);
    last = backend.Now();
    Frame();
  }

  // A rewarded advert that was on screen when the record went to another
  // tab stays there when it comes back, but the screen that showed it is
  // gone: once it has run to its end, its reward is paid here, into the
  // record as it is now.
  bool owed = false;
  int rewardsBefore = 0;
  void PayOwedReward() {
    if (!owed) return;
    const pf::SimAdClient::Stats s = game.ads()->stats();
    if (s.rewardsRaised > rewardsBefore) {
      game.player().AddGold(rules::kAdvertReward);
      owed = false;
    } else if (s.overlay != pf::SimAdClient::OverlayKind::Rewarded) {
      owed = false;  // closed before its end: nothing was earned
    }
  }
};

Page* page = nullptr;

// Verbs that only read, or drive the stand-in clients; the rest would step
// the driver's clock or end it.
bool Allowed(const std::string& line) {
  const std::string verb = line.substr(0, line.find(' '));
  for (const char* v : {"tree", "scene", "record", "log", "audio", "app", "ads", "services"})
    if (verb == v) return true;
  return false;
}

// The record is asked for while config.json is on its way; the game begins
// once the tab holds the one and has read the other.
bool configured = false, held = false;

// Everything the page runs, made once; the first frame is drawn at once
// rather than on the next animation frame.
void Begin() {
  if (page) return;
  page = new Page;
  page->Frame();
  emscripten_set_main_loop([] { page->Frame(); }, 0, false);
}

}  // namespace

extern "C" {

constexpr const char* kNotHere = R"({"ok":false,"error":"another tab plays the game"})";

EMSCRIPTEN_KEEPALIVE const char* popquiz_tree() {
  if (!page) return kNotHere;
  bool done = false;
  page->answer = page->game.driver().Handle("tree", done);
  return page->answer.c_str();
}

// A press of the control drawn at canvas point (x, y), as the accessible
// layer's buttons make it: named, so the double-tap guard leaves it alone.
EMSCRIPTEN_KEEPALIVE void popquiz_press(float x, float y) {
  // Under a screen of the page nothing reaches the game, as with a tap.
  if (page && !page->backend.PageCovered()) page->game.engine().InjectPress(x, y);
}

// The player is in the middle of something a reload would take away: a
// level or survival run, or an advert or leaderboard on screen.
EMSCRIPTEN_KEEPALIVE int popquiz_busy() {
  if (!page) return 0;
  const int active = page->game.engine().scenes().Active();
  const pf::OverlayHost* overlays = page->game.overlays();
  return active == scene::kLevelRun || active == scene::kSurvival || (overlays && overlays->openCount() > 0);
}

EMSCRIPTEN_KEEPALIVE const char* popquiz_command(const char* line) {
  if (!page) return kNotHere;
  const std::string text = line ? line : "";
  bool done = false;
  // "announce TEXT" says TEXT through the game's own announcements, for a
  // tool that checks what a screen reader hears.
  if (text.rfind("announce ", 0) == 0) {
    page->game.engine().app().Announce(text.substr(9));
    page->answer = R"({"ok":true})";
  } else if (Allowed(text))
    page->answer = page->game.driver().Handle(text, done);
  else
    page->answer =
        R"({"ok":false,"error":"the page takes tree, scene, record, log, audio, app, ads, services and announce; taps and time are real here"})";
  return page->answer.c_str();
}

// The server, or none.
EMSCRIPTEN_KEEPALIVE void popquiz_net_configured(const char* address) {
  std::string why;
  if (address && *address && !pf::net::ParseServerAddress(address, server, why)) {
    Say("the leaderboard stays on this device: " + why);
    server.clear();
  }
  configured = true;
  if (held) Begin();
}

// A name typed in the page's text field, for the next frame.
EMSCRIPTEN_KEEPALIVE void popquiz_name_entered(const char* name) {
  if (!page || !nameEntered) return;
  page->game.engine().Post([typed = std::string(name ? name : ""), then = nameEntered] { then(typed); });
}

// This tab holds the record: at start the game begins, and back from another
// tab it goes on from the record as that tab left it.
EMSCRIPTEN_KEEPALIVE void popquiz_record_held() {
  if (page) return page->TakeBack();
  held = true;
  if (configured) Begin();
}
}

int main() {
  popquiz_expose();
  popquiz_watch_updates();
  popquiz_net_configure();
  pf::web::WebStore::Claim();
  return 0;
}
