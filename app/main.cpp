// SPDX-License-Identifier: MIT
// popquiz: the desktop game, or with --headless the automation driver.
// The man page is made from --help: an option added here is documented there.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "GameSettings.h"
#include "game/Game.h"
#include "platform/LinkOpener.h"
#include "platform/ProcessAge.h"
#include "platform/QuitSignals.h"
#if POPQUIZ_DESKTOP
#include "app/WindowIcon.h"
#include "platform/sdl/SdlBackend.h"
#endif
#include "platform/net/CurlTransport.h"
#include "platform/sqlite/SqliteAccountTable.h"
#include "platform/sqlite/SqliteScoreTable.h"
#include "platform/sqlite/SqliteStore.h"
#include "rules/Rules.h"

namespace {

struct Options {
  bool headless = false;
  bool automation = false;
  std::string dataDir;
  long long seed = -1;
  std::string window = "450x800";
  pf::SimAdsDef ads;
  pf::SimServicesDef services;
  std::string server;  // as ParseServerAddress gave it; empty: the stand-in
  std::string caFile;
  bool firstFrameExit = false;
  bool verbose = false;
};

// The last line said, so that the log's echo does not say it twice: what
// goes wrong with the record is said and then written to the log at once.
std::string lastSaid;

// A real problem, one line each, whether or not anyone asked to hear more.
void Say(const std::string& line) {
  std::fprintf(stderr, "popquiz: %s\n", line.c_str());
  lastSaid = line;
}

// With --verbose: the game's debug log, and what the libraries and the
// online stand-ins have to tell. May be called from their threads.
void Tell(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The debug log is always kept for the driver's `log`; the terminal gets it
// only when asked, so a normal start prints nothing but trouble.
void EchoLog(const Options& o, pf::Engine& engine) {
  if (!o.verbose) return;
  engine.log().echo = [](const std::string& line) {
    if (line == lastSaid) {
      lastSaid.clear();
      return;
    }
    Tell(line);
  };
}

// The record in SQLite, and the leaderboard's table in the same file; a
// headless run without --data-dir keeps a fresh record in memory. False when
// another copy of the game holds the record (it has said so).
bool OpenRecord(const Options& o, bool memoryByDefault, GameDef& def) {
  if (o.dataDir.empty() && memoryByDefault) return true;
  const std::string dir = o.dataDir.empty() ? pf::DefaultDataDir("popquiz", def.report) : o.dataDir;
  def.record = pf::SqliteStore::Open(dir, def.report);
  if (!def.record) return false;
  def.openScores = [](pf::Store& kept, const Reporter& report) -> std::unique_ptr<pf::ScoreTable> {
    auto* sq = dynamic_cast<pf::SqliteStore*>(&kept);
    if (!sq) return nullptr;
    return pf::SqliteScoreTable::Open(*sq, report);
  };
  def.openAccounts = [](pf::Store& kept, const Reporter& report) -> std::unique_ptr<pf::AccountStore> {
    auto* sq = dynamic_cast<pf::SqliteStore*>(&kept);
    if (!sq) return nullptr;
    return pf::SqliteAccountTable::Open(*sq, report);
  };
  return true;
}

// A record that could be read only after the game had started without it:
// the game goes back to its first screen, on the record as it is.
void FollowRecord(Game& game) {
  if (auto* sq = dynamic_cast<pf::SqliteStore*>(&game.kept()))
    sq->onReload = [&game] { game.engine().scenes().Load(scene::kMainMenu); };
}

GameDef Def(const Options& o) {
  GameDef def;
  def.report = Reporter(Say);
  def.seeded = o.seed >= 0;
  def.seed = static_cast<std::uint32_t>(o.seed);
  def.ads = o.ads;
  def.services = o.services;
  if (o.verbose) def.services.debugOut = Tell;
  def.server = o.server;
  if (!o.server.empty()) {
    pf::net::CurlTransportDef t;
    t.base = o.server;
    t.caFile = o.caFile;
    def.openTransport = [t](pf::Engine& engine) { return std::make_unique<pf::net::CurlTransport>(engine, t); };
    if (o.verbose) def.diagnose = [](const std::string& line) { Tell("services: " + line); };
  }
  return def;
}

// At exit every value gets a last, bounded chance to reach the disk; what
// still cannot is named, so the player knows what this session lost.
void FlushAtExit(Game& game) {
  std::vector<std::string> unsaved = game.record().Flush(2.0);
  if (unsaved.empty()) return;
  std::string keys;
  for (auto& k : unsaved) keys += (keys.empty() ? "" : ", ") + k;
  game.Report("these values could not be saved before exit: " + keys);
}

int RunHeadless(const Options& o) {
  GameDef def = Def(o);
  if (!OpenRecord(o, true, def)) return 1;
  Game game(std::move(def));
  FollowRecord(game);
  EchoLog(o, game.engine());
  game.Start();
  game.driver().Settle();
  int status = game.driver().Run(std::cin, std::cout);
  FlushAtExit(game);
  return status;
}

#if POPQUIZ_DESKTOP
int RunDesktop(const Options& o) {
  pf::SdlBackendDef bd;
  bd.title = "Pop Quiz";
  if (std::sscanf(o.window.c_str(), "%dx%d", &bd.width, &bd.height) != 2 || bd.width < 90 || bd.height < 160 ||
      bd.width > 8192 || bd.height > 8192) {
    std::fprintf(stderr, "popquiz: --window wants WIDTHxHEIGHT, e.g. 450x800 (got '%s')\n", o.window.c_str());
    return 2;
  }
  bd.vsync = !o.automation;    // a driven window draws as fast as the driver steps it
  bd.windowClass = "popquiz";  // the menu entry's StartupWMClass
  bd.iconSize = kWindowIconSize;
  bd.iconRgba.assign(kWindowIconRgba,
                     kWindowIconRgba + std::size_t(kWindowIconSize) * std::size_t(kWindowIconSize) * 4);
  bd.say = Say;
  if (o.verbose) bd.detail = Tell;
  // The record first: a second copy of the game says so without a window.
  GameDef def = Def(o);
  if (!OpenRecord(o, false, def)) return 1;
  std::string error;
  auto backend = pf::SdlBackend::Create(bd, error);
  if (!backend) {
    Say(error);
    return 1;
  }
  def.backend = backend.get();
  if (o.automation)
    def.beforeDrivenFrame = [&backend](pf::Engine& e) { e.SetWindowAspect(backend->CanvasAspectOfWindow()); };
  Game game(std::move(def));
  FollowRecord(game);
  pf::Engine& engine = game.engine();
  EchoLog(o, engine);
  engine.app().openLink = [&engine](const std::string& url) {
    if (url.empty()) {
      engine.log().Write(
          "this build has no page for More games: its publisher sets POPQUIZ_MORE_GAMES_LINK or "
          "POPQUIZ_HOMEPAGE");
      return;
    }
    std::string why;
    if (!pf::OpenLinkWithDesktop(url, why)) engine.log().Write("cannot open " + url + ": " + why);
  };
  game.Start();
  if (o.automation) {
    // The window on the driver's clock: nothing moves between commands, so a
    // screenshot shows exactly the state the driver reached.
    game.driver().screenshot = [&](const std::string& path) { return backend->SaveScreenshot(path); };
    game.driver().Settle();
    int status = game.driver().Run(std::cin, std::cout);
    FlushAtExit(game);
    return status;
  }
  double last = backend->Now();
  while (!engine.app().quitRequested() && !pf::QuitSignalled()) {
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
  FlushAtExit(game);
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
  pf::CatchQuitSignals();
  Options o;
  CLI::App cli{"Pop Quiz: film and music trivia"};
  cli.set_help_flag("-h,--help", "print this help and quit");
  cli.set_version_flag("--version", "popquiz " POPQUIZ_VERSION, "print the version and quit");
  cli.add_flag("--headless", o.headless, "run without a window on a virtual clock (implies --automation)");
  cli.add_flag("--automation", o.automation,
               "read driver commands on stdin, answer JSON lines on stdout; with the window, the game moves only "
               "when the driver steps it");
  // Placeholders instead of CLI11's type names, and the choices in the words
  // of the help: the man page shows what --help shows.
  cli.add_option("--data-dir", o.dataDir,
                 "keep record.db in DIR (default: $XDG_DATA_HOME/popquiz, else ~/.local/share/popquiz)")
      ->type_name("DIR");
  cli.add_option("--seed", o.seed, "seed of the random source (0 to 4294967295), for repeatable runs")
      ->type_name("N")
      ->check(CLI::Range(0LL, 4294967295LL).description(""));
  cli.add_option("--window", o.window, "window size in pixels; the 9:16 picture is letterboxed inside it")
      ->type_name("WxH")
      ->capture_default_str();
  std::string ads = "normal", services = "ok";
  cli.add_option("--ads", ads,
                 "simulated adverts: normal (filled after about a second), ready (at once), slow (after 6 s), "
                 "never, or flaky (every other load fails)")
      ->type_name("MODE")
      ->check(CLI::IsMember({"normal", "ready", "slow", "never", "flaky"}).description(""));
  cli.add_option("--services", services,
                 "simulated game services: ok, fail (sign-in fails) or offline (sign-in never answers)")
      ->type_name("MODE")
      ->check(CLI::IsMember({"ok", "fail", "offline"}).description(""));
  std::string server = ayar::kServerUrl;
  cli.add_option("--server", server,
                 "the game-services server, https://HOST[:PORT][/PATH] (http:// only on this machine); empty: the "
                 "stand-in of --services" +
                     std::string(*ayar::kServerUrl ? " (default: " + std::string(ayar::kServerUrl) + ")" : ""))
      ->type_name("URL");
  cli.add_option("--ca-file", o.caFile,
                 "trust the certificate authorities of this PEM file, instead of the system's, for the server")
      ->type_name("FILE")
      ->check(CLI::ExistingFile.description(""));
  cli.add_flag("--verbose", o.verbose,
               "also write the game's debug log, and what the sound libraries and the online stand-ins report, to "
               "standard error");
  cli.add_flag("--first-frame-exit", o.firstFrameExit,
               "desktop: print first-frame-ms N (since the process started) after the first frame, then quit");
  CLI11_PARSE(cli, argc, argv);
  pf::SimAdClient::ParseMode(ads, o.ads.mode);
  pf::SimGameServices::ParseMode(services, o.services.mode);
  if (!server.empty()) {
    std::string why;
    if (!pf::net::ParseServerAddress(server, o.server, why)) {
      std::fprintf(stderr, "popquiz: --server: %s\n", why.c_str());
      return 2;
    }
  }
  if (o.headless) return RunHeadless(o);
  return RunDesktop(o);
}
