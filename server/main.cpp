// SPDX-License-Identifier: MIT
// popquiz-server: the game's accounts and leaderboard over HTTP (docs/API.md).

#include <pthread.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include "GameSettings.h"
#include "server/Api.h"
#include "server/Http.h"
#include "server/Names.h"
#include "server/Seed.h"
#include "server/Service.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Turns the command line into a running server. main parses the options, then either hands over to
// the seed subcommand or calls Serve, which checks the addresses, starts the service on its store
// and puts the API and the HTTP server on top. Each thread runs one event loop, and requests from
// all loops go to the same Api. Shutdown runs in order: accepting stops, requests in flight drain,
// the loops stop, the threads are joined, and the service stops last because handlers may need it
// until then.
std::string DefaultDb() {
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
  // sqlite:/home/u/.local/share/popquiz-server/server.db.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    dir = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    dir = std::filesystem::path(home) / ".local/share";
  else
    dir = ".";
  return "sqlite:" + (dir / "popquiz-server" / "server.db").string();
}

// "HOST:PORT" or "[V6]:PORT", numeric addresses only.
std::optional<tcp::endpoint> ParseListen(const std::string& text) {
  // The last colon is the separator, because an IPv6 host has colons of its own: [::1]:8787 splits
  // into [::1] and 8787.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = text.substr(colon + 1);
  // At most five digits and nothing else, so stoi can neither throw nor overflow. 99999 still
  // passes here and is refused by the range check below.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int p = std::stoi(port);
  if (p > 65535) return std::nullopt;
  boost::system::error_code ec;
  // With an error_code a host name such as localhost comes back as an error instead of an
  // exception; no name is looked up.
  auto address = asio::ip::make_address(host, ec);
  if (ec) return std::nullopt;
  return tcp::endpoint(address, std::uint16_t(p));
}

// The reverse of ParseListen: an IPv6 address gets its brackets back, so the port stays distinct
// from the address.
std::string Shown(const tcp::endpoint& ep) {
  const auto a = ep.address();
  return (a.is_v6() ? "[" + a.to_string() + "]" : a.to_string()) + ":" + std::to_string(ep.port());
}

// The command line options write straight into these fields, and the values here are the defaults
// --help shows, except db and threads, which main fills in before it parses.
struct ServeOptions {
  std::string listen = "127.0.0.1:8787";
  std::string db;
  double rateLimit = 100;
  double playerRateLimit = 20;
  int threads = 1;
  bool sqliteFullSync = true;
  double requestTimeout = 10;
  std::vector<std::string> trustedProxies;
  std::string dbRead;
};

// Returns 2 for an argument it cannot use, 1 when the store or the socket fails, and 0 after a
// shutdown by signal. The order of the locals matters: they are destroyed in reverse, so the HTTP
// server goes before the loops and the Api its handler refers to.
int Serve(const ServeOptions& o) {
  const std::string& listen = o.listen;
  const std::string& db = o.db;
  auto at = ParseListen(listen);
  if (!at) {
    std::fprintf(stderr, "popquiz-server: --listen wants HOST:PORT with a numeric address, e.g. 127.0.0.1:8787\n");
    return 2;
  }
  std::string proxyError;
  auto proxies = srv::TrustedProxies::Parse(o.trustedProxies, &proxyError);
  if (!proxies) {
    std::fprintf(stderr, "popquiz-server: %s\n", proxyError.c_str());
    return 2;
  }
  srv::Metrics metrics;
  std::unique_ptr<srv::Service> service;
  try {
    // Opening the store and starting the service share one try block, so a StoreError from either
    // ends the process before it listens.
    service =
        std::make_unique<srv::Service>(srv::OpenStore(db, {o.sqliteFullSync, o.dbRead}), ayar::kLeaderboardId, metrics);
    service->Start();
  } catch (const srv::StoreError& e) {
    std::fprintf(stderr, "popquiz-server: %s\n", e.what());
    return 1;
  }
  srv::ApiLimits limits;
  limits.proxies = std::move(*proxies);
  limits.perAddress = o.rateLimit;
  limits.perPlayer = o.playerRateLimit;
  // An account may burst to two seconds' worth of requests: 20 a second allows 40, and a limit of
  // 0 stays 0.
  limits.perPlayerBurst = 2 * o.playerRateLimit;
  srv::Api api(*service, limits);

  srv::HttpLimits httpLimits;
  // Multiplied before the cast, so fractions of a second survive: 2.5 becomes 2500 ms.
  httpLimits.requestDeadline = std::chrono::milliseconds(std::int64_t(o.requestTimeout * 1000));
  // One event loop a thread; the first also accepts, and takes the signals.
  std::vector<std::unique_ptr<asio::io_context>> loops;
  // Borrowed pointers; loops owns the contexts and must outlive every user of the pool.
  std::vector<asio::io_context*> pool;
  for (int i = 0; i < o.threads; ++i) {
    // The hint of 1 tells asio that a single thread runs this context.
    loops.push_back(std::make_unique<asio::io_context>(1));
    pool.push_back(loops.back().get());
  }
  asio::io_context& io = *pool.front();
  // Loops with no connection yet must not run out of work and return.
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep;
  for (auto* loop : pool) keep.push_back(asio::make_work_guard(*loop));
  std::unique_ptr<srv::HttpServer> http;
  try {
    http = std::make_unique<srv::HttpServer>(
        pool, *at, [&api](srv::Request&& req, srv::Responder r) { api.Handle(std::move(req), std::move(r)); },
        httpLimits, [&metrics](int status) { metrics.Observe(srv::Route::kUnknown, status, 0); });
  } catch (const boost::system::system_error& e) {
    std::fprintf(stderr, "popquiz-server: cannot listen on %s: %s\n", listen.c_str(), e.code().message().c_str());
    return 1;
  }
  http->Start();

  // SIGTERM: no new connections; the requests in flight are answered (their
  // writes committed) before the process ends, for at most 10 s.
  asio::signal_set signals(io, SIGTERM, SIGINT);
  asio::steady_timer drain(io);
  // Replaced before it is first read. Only handlers on the first loop touch it, so it needs no
  // lock.
  auto deadline = std::chrono::steady_clock::now();
  auto stopAll = [&] {
    // stop() may be called from another thread, and it makes run() return even though the work
    // guards are still held.
    for (auto* loop : pool) loop->stop();
  };
  // Checks again every 5 ms by arming the timer with itself, which is why it is a named
  // std::function. The captured references hold because Serve does not return before the loops
  // have stopped.
  std::function<void()> waitForQuiet = [&] {
    if (http->InFlight() == 0 || std::chrono::steady_clock::now() > deadline) return stopAll();
    drain.expires_after(std::chrono::milliseconds(5));
    drain.async_wait([&](boost::system::error_code) { waitForQuiet(); });
  };
  // Armed once, so a second signal does not extend the deadline.
  signals.async_wait([&](boost::system::error_code ec, int) {
    if (ec) return;
    http->StopAccepting();
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    waitForQuiet();
  });

  // Prints the endpoint the server holds, not the --listen text, which would be no use with port
  // 0. The flush matters when stdout is a pipe, where the line would otherwise sit in the buffer.
  std::printf("listening on %s\n", Shown(http->Local()).c_str());
  std::fflush(stdout);
  std::vector<std::thread> threads;
  // Starts at 1 because the first loop runs on this thread; with --threads 1 no thread is created.
  for (std::size_t i = 1; i < pool.size(); ++i)
    threads.emplace_back([loop = pool[i]] {
      pthread_setname_np(pthread_self(), "pq-http");
      loop->run();
    });
  io.run();
  for (auto& t : threads) t.join();
  service->Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Writing to a connection the client has closed then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!srv::InitSecrets()) {
    std::fprintf(stderr, "popquiz-server: the random source cannot be opened\n");
    return 1;
  }
  CLI::App app{"popquiz-server: accounts and the leaderboard of Pop Quiz, over HTTP (see docs/API.md)"};
  app.set_version_flag("--version", std::string("popquiz-server ") + POPQUIZ_VERSION);
  ServeOptions o;
  o.db = DefaultDb();
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 32 cores give 8.
  // The option itself accepts up to 256.
  o.threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::string& db = o.db;
  app.add_option("--listen", o.listen, "HOST:PORT to take requests on (port 0: any free port)")->capture_default_str();
  app.add_option("--db", o.db, "sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE")->capture_default_str();
  app.add_option("--db-read", o.dbRead,
                 "postgresql://… of a streaming replica of --db: the whole reads into memory (at start, and after "
                 "the notices from other servers broke off) go there, and to --db when it fails");
  app.add_option("--rate-limit", o.rateLimit, "requests a second from one address; 0 turns the limit off")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 1e9));
  app.add_option("--player-rate-limit", o.playerRateLimit, "requests a second for one account; 0 turns the limit off")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 1e9));
  app.add_option("--request-timeout", o.requestTimeout, "seconds a request may take from its first byte to its last")
      ->capture_default_str()
      ->check(CLI::Range(0.1, 3600.0));
  app.add_option("--trusted-proxy", o.trustedProxies,
                 "a reverse proxy (address or network, e.g. 127.0.0.1) whose X-Forwarded-For or X-Real-IP names "
                 "the client for the per-address rate limit; may be given again")
      ->take_all();
  std::string sync = "full";
  app.add_option("--sqlite-sync", sync,
                 "full: a report is on disk before it is answered; normal: in the kernel's hands (survives a kill "
                 "of the server, not a crash of the machine)")
      ->capture_default_str()
      ->check(CLI::IsMember({"full", "normal"}));
  app.add_option("--threads", o.threads, "threads that answer requests")
      ->capture_default_str()
      ->check(CLI::Range(1, 256));

  auto* seed = app.add_subcommand("seed", "create N players with one report each, through the API's own code");
  std::int64_t seedCount = 0;
  std::string secretsFile;
  seed->add_option("count", seedCount, "how many players")->required()->check(CLI::Range(1, 10000000));
  seed->add_option("--secrets", secretsFile, "write the new players' secrets to this file, one a line (mode 0600)");
  // Bound to the same string as the main --db, so the option works before or after the word seed.
  seed->add_option("--db", db, "sqlite:PATH or postgresql://…");

  // The macro returns from main on a bad option and after --help or --version, so the lines below
  // see only checked values.
  CLI11_PARSE(app, argc, argv);
  o.sqliteFullSync = sync == "full";
  // The subcommand is optional; without it the program serves.
  if (*seed) return srv::Seed(db, ayar::kLeaderboardId, seedCount, secretsFile);
  return Serve(o);
}
