// popquiz: the desktop game, or with --headless the automation driver.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "platform/Engine.h"
#include "platform/LinkOpener.h"
#include "platform/MemoryScoreTable.h"
#include "platform/MemoryStore.h"
#include "platform/ProcessAge.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"
#if POPQUIZ_DESKTOP
#include "platform/sdl/SdlBackend.h"
#endif
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimAutomation.h"
#include "platform/sim/SimGameServices.h"
#include "platform/sqlite/SqliteScoreTable.h"
#include "platform/sqlite/SqliteStore.h"
#include "progress/RecordGuard.h"
#include "scenes/Sahneler.h"

namespace {

struct Options {
  bool headless = false;
  bool automation = false;
  std::string dataDir;
  long long seed = -1;
  std::string window = "450x800";
  pf::SimAdsDef ads;
  pf::SimServicesDef services;
  bool firstFrameExit = false;
};

// The stand-ins for the advertising and game-services SDKs, installed into
// the engine for as long as they live.
struct Online {
  Online(pf::Engine& e, const Options& o, const std::string& recordPath)
      : host(e), table(Table(recordPath, e)), ads(e, host, o.ads), services(e, host, o.services, *table), engine(e) {
    e.SetAds(&ads);
    e.SetGameServices(&services);
  }
  ~Online() {
    engine.SetAds(nullptr);
    engine.SetGameServices(nullptr);
  }
  static std::unique_ptr<pf::ScoreTable> Table(const std::string& recordPath, pf::Engine& e) {
    if (recordPath.empty()) return std::make_unique<pf::MemoryScoreTable>();
    return pf::SqliteScoreTable::Open(recordPath, [&e](const std::string& line) {
      std::fprintf(stderr, "popquiz: %s\n", line.c_str());
      e.log().Write(line);
    });
  }
  pf::OverlayHost host;
  std::unique_ptr<pf::ScoreTable> table;
  pf::SimAdClient ads;
  pf::SimGameServices services;
  pf::Engine& engine;
};

std::string RecordPath(pf::Store& s) {
  auto* sq = dynamic_cast<pf::SqliteStore*>(&s);
  return sq && sq->persistent() ? sq->path() : std::string();
}

// Store problems go to stderr at once and to the game's log once it exists.
std::function<void(const std::string&)> Reporter(pf::DebugLog*& logSink) {
  return [&logSink](const std::string& line) {
    std::fprintf(stderr, "popquiz: %s\n", line.c_str());
    if (logSink) logSink->Write(line);
  };
}

std::unique_ptr<pf::Store> OpenStore(const Options& o, bool memoryByDefault, pf::DebugLog*& logSink) {
  if (o.dataDir.empty() && memoryByDefault) return std::make_unique<pf::MemoryStore>();
  std::string dir = o.dataDir.empty() ? pf::DefaultDataDir("popquiz") : o.dataDir;
  return pf::SqliteStore::Open(dir, Reporter(logSink));
}

// At exit every value gets a last, bounded chance to reach the disk; what
// still cannot is named, so the player knows what this session lost.
void FlushAtExit(pf::Store& store, pf::DebugLog*& logSink) {
  std::vector<std::string> unsaved = store.Flush(2.0);
  if (unsaved.empty()) return;
  std::string keys;
  for (auto& k : unsaved) keys += (keys.empty() ? "" : ", ") + k;
  Reporter(logSink)("these values could not be saved before exit: " + keys);
}

pf::EngineDef Def(pf::Backend& b, pf::Store& s, const Options& o) {
  pf::EngineDef def;
  def.backend = &b;
  def.store = &s;
  def.seeded = o.seed >= 0;
  def.seed = static_cast<std::uint32_t>(o.seed);
  return def;
}

int RunHeadless(const Options& o) {
  pf::DebugLog* sink = nullptr;
  auto store = OpenStore(o, true, sink);
  RecordGuard guard(*store, Reporter(sink));
  pf::HeadlessBackend backend;
  pf::Engine engine(Def(backend, guard, o));
  sink = &engine.log();
  Online online(engine, o, RecordPath(*store));
  Varliklar varliklar;
  SahneleriKaydet(engine, varliklar);
  pf::Automation driver(engine, backend);
  pf::AddSimCommands(driver, &online.ads, &online.services);
  driver.Settle();
  int status = driver.Run(std::cin, std::cout);
  FlushAtExit(guard, sink);
  return status;
}

#if POPQUIZ_DESKTOP
int RunDesktop(const Options& o) {
  pf::SdlBackendDef bd;
  if (std::sscanf(o.window.c_str(), "%dx%d", &bd.width, &bd.height) != 2 || bd.width < 90 || bd.height < 160 ||
      bd.width > 8192 || bd.height > 8192) {
    std::fprintf(stderr, "popquiz: --window wants WIDTHxHEIGHT, e.g. 450x800 (got '%s')\n", o.window.c_str());
    return 2;
  }
  std::string error;
  auto backend = pf::SdlBackend::Create(bd, error);
  if (!backend) {
    std::fprintf(stderr, "popquiz: %s\n", error.c_str());
    return 1;
  }
  pf::DebugLog* sink = nullptr;
  auto store = OpenStore(o, false, sink);
  RecordGuard guard(*store, Reporter(sink));
  pf::Engine engine(Def(*backend, guard, o));
  sink = &engine.log();
  engine.log().echo = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  engine.app().openLink = [&engine](const std::string& url) {
    std::string why;
    if (!pf::OpenLinkWithDesktop(url, why)) engine.log().Write("cannot open " + url + ": " + why);
  };
  Online online(engine, o, RecordPath(*store));
  Varliklar varliklar;
  SahneleriKaydet(engine, varliklar);
  double last = backend->Now();
  while (!engine.app().quitRequested()) {
    double now = backend->Now();
    double dt = std::min(now - last, 0.1);  // a stall must not fast-forward the game
    last = now;
    engine.SetWindowAspect(backend->CanvasAspectOfWindow());
    engine.Frame(dt);
    // A minimised window gets no vsync to pace it; a paused game waits for
    // input instead of spinning.
    if (engine.suspended()) backend->WaitForInput(0.1);
    if (o.firstFrameExit) {
      std::printf("first-frame-ms %.1f\n", ProcessAgeMs());
      std::fflush(stdout);
      return 0;
    }
  }
  FlushAtExit(guard, sink);
  return 0;
}
#else
int RunDesktop(const Options&) {
  std::fprintf(stderr, "popquiz: this build has no desktop window; run it with --headless\n");
  return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then shows up as a write error the record can report,
  // instead of ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
  Options o;
  CLI::App cli{"Pop Quiz: film and music trivia"};
  cli.add_flag("--headless", o.headless, "run without a window on a virtual clock (implies --automation)");
  cli.add_flag("--automation", o.automation, "read driver commands on stdin, answer JSON lines on stdout");
  cli.add_option("--data-dir", o.dataDir, "where record.db is kept (default: $XDG_DATA_HOME/popquiz)");
  cli.add_option("--seed", o.seed, "seed of the random source")->check(CLI::Range(0LL, 4294967295LL));
  cli.add_option("--window", o.window, "window size WIDTHxHEIGHT")->capture_default_str();
  std::string ads = "normal", services = "ok";
  cli.add_option("--ads", ads, "simulated adverts: ready, slow, never or flaky (default: filled after about a second)")
      ->check(CLI::IsMember({"normal", "ready", "slow", "never", "flaky"}));
  cli.add_option("--services", services, "simulated game services: ok, fail or offline")
      ->check(CLI::IsMember({"ok", "fail", "offline"}));
  cli.add_flag("--first-frame-exit", o.firstFrameExit,
               "desktop: print first-frame-ms N (since the process started) after the first frame, then quit");
  CLI11_PARSE(cli, argc, argv);
  pf::SimAdClient::ParseMode(ads, o.ads.mode);
  pf::SimGameServices::ParseMode(services, o.services.mode);
  if (o.headless || o.automation) return RunHeadless(o);
  return RunDesktop(o);
}
