// SPDX-License-Identifier: MIT
// A level run's frame with the gold reports in flight to a real
// game-services server, against the same run with nobody to report to.
//
// The same seeded player acts every 0.6 s of game time: a right answer,
// then its panel's Next question (the finish's Play again after twenty), so
// a right answer comes every 1.2 s and each reports the balance. "with":
// the server's client on libcurl, its account in SQLite beside the record,
// to a popquiz-server on loopback; a report is out for a millisecond or so,
// some hundreds of headless frames, and those made meanwhile go as one.
// "without": a client that is never signed in, so nothing is reported.
// Rounds alternate. Printed: the medians over the rounds of the mean frame
// (wall and this thread's CPU) and of the median frame, their ratios, and
// what a report costs the main thread.
// Usage: online_bench [POPQUIZ_SERVER] [ROUNDS]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Bankalar.h"
#include "bench/HeadlessGame.h"
#include "platform/net/CurlTransport.h"
#include "platform/sqlite/SqliteAccountTable.h"
#include "platform/sqlite/SqliteStore.h"
#include "quiz/SoruKontrol.h"

namespace fs = std::filesystem;

namespace {

constexpr long kFrames = 2400;  // 40 s of game time
constexpr long kActEvery = 36;  // 0.6 s: an answer, a panel, a new run
constexpr const char* kServer = POPQUIZ_SERVER_BINARY;

// Never signed in: the level run's reports stop at the authenticated flag.
class Nobody : public pf::GameServicesClient, public pf::LocalUser {
 public:
  pf::LocalUser& localUser() override { return *this; }
  void Authenticate(pf::Completion) override {}
  bool authenticated() const override { return false; }
  void ReportScore(std::int64_t, const std::string&, pf::Completion) override {}
  void SetDebugLogging(bool) override {}
  void ShowLeaderboard(const std::string&) override {}
  void SignOut() override {}
};

struct Server {
  pid_t pid = -1;
  std::string url;
  explicit Server(const std::string& binary, const fs::path& dir) {
    int out[2];
    if (::pipe(out) != 0) std::exit(1);
    pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      const std::string db = "sqlite:" + (dir / "server.db").string();
      ::execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--rate-limit", "0",
              "--player-rate-limit", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1) line += c;
    ::close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
      std::fprintf(stderr, "online_bench: %s did not start\n", binary.c_str());
      std::exit(1);
    }
    url = "http://127.0.0.1:" + std::to_string(std::atoi(line.c_str() + colon + 1)) + "/";
  }
  ~Server() {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
};

struct Round {
  double usPerFrame = 0, cpuUsPerFrame = 0;  // wall, and this thread's own CPU
  double medianUs = 0;                       // the typical frame's wall time
  long reports = 0, requests = 0;            // made by the game, and sent to the server
};

double ThreadCpuUs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One level run session of kFrames frames; reports go to `url`, or nowhere.
Round Play(const std::string& url, const fs::path& dir) {
  Nobody nobody;
  GameDef d = HeadlessGame::Def();
  // No advert between the answers: the run goes on on its own.
  d.ads.mode = pf::SimAdsDef::Mode::Never;
  fs::create_directories(dir);
  d.record = pf::SqliteStore::Open(dir.string(), nullptr);
  if (url.empty()) {
    d.servicesClient = &nobody;
  } else {
    d.server = url;
    d.openTransport = [url](pf::Engine& e) {
      return std::make_unique<pf::net::CurlTransport>(e, pf::net::CurlTransportDef{url});
    };
    d.openAccounts = [](pf::Store& kept, const Reporter&) -> std::unique_ptr<pf::AccountStore> {
      return pf::SqliteAccountTable::Open(static_cast<pf::SqliteStore&>(kept), nullptr);
    };
  }
  Game game(std::move(d));
  Player& player = game.player();
  player.ChooseLanguage(rules::kEnglish);
  player.ChooseLevel(1);
  player.GrantWelcomeGold();
  pf::Engine& engine = game.engine();
  auto step = [&] {
    game.headless()->Advance(pf::kFrameSeconds);
    engine.Frame(pf::kFrameSeconds);
  };
  game.Start();
  game.driver().Settle();
  // Signed in before the run, as a player who opened the game a while ago.
  for (int i = 0; i < 3; ++i) {
    step();
    if (game.online()) game.online()->transport().WaitAnswered(10);
  }
  step();
  engine.scenes().Load(scene::kLevelRun);
  for (int i = 0; i < 60; ++i) step();
  const ScEN bank;
  std::vector<double> each;
  each.reserve(kFrames);
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpuUs();
  for (long f = 0; f < kFrames; ++f) {
    const auto frameStart = std::chrono::steady_clock::now();
    if (f % kActEvery == 0) {
      pf::Object* target = engine.Find("SonrakiSoru");
      if (!target) target = engine.Find("Tekrar");
      if (!target)
        if (pf::Object* run = engine.Find("SoruKontrol"))
          target = engine.Find("SoruSistem/" +
                               std::string(bank.DogruCevaplar[std::size_t(run->Get<SoruKontrol>()->kacinciSoru)]));
      if (target) engine.Press(*target);
    }
    step();
    each.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frameStart).count());
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  Round r{us / double(kFrames), (ThreadCpuUs() - cpu) / double(kFrames), Median(each), 0};
  if (game.online()) {
    const auto st = game.online()->stats();
    r.reports = long(st.reports.size()) + st.reportsDropped;
    r.requests = st.reportRequests;
    game.online()->transport().WaitAnswered(10);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : kServer;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  const fs::path dir = fs::temp_directory_path() / ("popquiz-online-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    Server server(binary, dir);
    std::vector<double> with, without, withCpu, withoutCpu, withMedian, withoutMedian;
    long reports = 0, requests = 0;
    for (int i = 0; i < rounds + 1; ++i) {
      // The first pair only warms caches and connections.
      const bool keep = i > 0;
      auto a = Play("", dir / ("without-" + std::to_string(i)));
      auto b = Play(server.url, dir / ("with-" + std::to_string(i)));
      if (!keep) continue;
      without.push_back(a.usPerFrame);
      with.push_back(b.usPerFrame);
      withoutCpu.push_back(a.cpuUsPerFrame);
      withCpu.push_back(b.cpuUsPerFrame);
      withoutMedian.push_back(a.medianUs);
      withMedian.push_back(b.medianUs);
      reports += b.reports;
      requests += b.requests;
    }
    const double mw = Median(with), mo = Median(without), cw = Median(withCpu), co = Median(withoutCpu);
    const double fw = Median(withMedian), fo = Median(withoutMedian);
    const double perRound = double(reports) / rounds;
    std::printf("rounds %d frames %ld reports-per-round %.1f requests-per-round %.1f\n", rounds, kFrames, perRound,
                double(requests) / rounds);
    std::printf("without mean-us %.2f cpu-us %.2f median-frame-us %.2f\n", mo, co, fo);
    std::printf("with mean-us %.2f cpu-us %.2f median-frame-us %.2f\n", mw, cw, fw);
    std::printf("ratio mean %.3f cpu %.3f median-frame %.3f\n", mw / mo, cw / co, fw / fo);
    std::printf("main-thread-us-per-report %.1f\n", (cw - co) * double(kFrames) / std::max(perRound, 1.0));
  }
  fs::remove_all(dir);
  return 0;
}
