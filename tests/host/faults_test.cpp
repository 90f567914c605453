// SPDX-License-Identifier: MIT
// The hosted stack under a steady load through nginx over TLS, and a fault
// at a time: a server process killed, PostgreSQL restarted, the replica
// stopped and started again, nginx reloaded with a changed upstream. Every
// report answered 200 must be in the database afterwards, the players may
// see only the failed requests of the fault's own moment, and the service
// answers again within 5 s of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <functional>
#include <map>
#include <thread>

#include "Load.h"
#include "Stack.h"

namespace hosttest {
namespace {

using namespace std::chrono_literals;

constexpr double kWindow = 6.0;    // seconds a row watches after its fault
constexpr double kRecovery = 5.0;  // what "answers again" must take at most
constexpr int kPlayers = 256;

// Polls until `ok` holds or `seconds` have passed.
bool Within(double seconds, const std::function<bool()>& ok) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ok()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return ok();
}

bool Failed(const Outcome& o) { return !(o.status == 200 || (!o.report && o.status == 404)); }

// A series of the processes' /metrics, summed over its lines that start so.
long Metric(int port, const std::string& prefix) {
  const Plain m = GetPlain(port, "/metrics");
  long sum = 0;
  for (std::size_t at = 0; (at = m.body.find(prefix, at)) != std::string::npos; at += prefix.size())
    if (at == 0 || m.body[at - 1] == '\n') sum += std::atol(m.body.c_str() + m.body.find(' ', at + prefix.size()));
  return sum;
}

std::map<int, long> Each(const Stack& s, const std::string& prefix) {
  std::map<int, long> out;
  for (int p : s.Ports()) out[p] = Metric(p, prefix);
  return out;
}

// Every process's series has gone past what it was in `before`.
bool AllPast(const Stack& s, const std::map<int, long>& before, const std::string& prefix) {
  for (auto& [p, n] : Each(s, prefix))
    if (before.count(p) && n <= before.at(p)) return false;
  return true;
}

void CutTheNotices(const Stack& s) {
  PgRows(s.db(), "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'LISTEN popquiz'");
}

struct Row {
  const char* fault;
  bool quiet;  // the players should see no failure at all
  // Makes the fault and waits for what it should bring; says what it saw,
  // or "" when that did not come.
  std::function<std::string(Stack&)> inject;
};

const std::vector<Row> kRows = {
    {"one server process SIGKILLed", true,
     [](Stack& s) {
       const int port = s.Ports()[1], pid = s.ServerPid(port);
       if (pid <= 0 || ::kill(pid, SIGKILL) != 0) return std::string();
       const auto t = std::chrono::steady_clock::now();
       const bool back = Within(kRecovery, [&] {
         const int now = s.ServerPid(port);
         return now > 0 && now != pid && GetPlain(port, "/healthz").status == 200;
       });
       char note[96];
       std::snprintf(note, sizeof note, "restarted by its supervisor, answering again after %.1f s",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
       return back ? std::string(note) : std::string();
     }},
    {"PostgreSQL restarted", false,
     [](Stack& s) { return s.Pg("restart", "pg") ? std::string("pg_ctl restart -m fast") : std::string(); }},
    {"the replica stopped, then started again", true,
     [](Stack& s) {
       // The notices broken off make every process read everything again:
       // from the primary while the replica is down, from the replica
       // once it is back.
       auto primary = Each(s, "popquiz_loads_total{from=\"primary\"}");
       if (!s.Pg("halt", "pg-replica")) return std::string();
       CutTheNotices(s);
       if (!Within(kRecovery, [&] { return AllPast(s, primary, "popquiz_loads_total{from=\"primary\"}"); }))
         return std::string();
       auto replica = Each(s, "popquiz_loads_total{from=\"replica\"}");
       if (!s.Pg("resume", "pg-replica")) return std::string();
       CutTheNotices(s);
       if (!Within(kRecovery, [&] { return AllPast(s, replica, "popquiz_loads_total{from=\"replica\"}"); }))
         return std::string();
       return std::string("every process read the primary while it was down, the replica once back");
     }},
    {"nginx reloaded with a fourth process in its upstream", true,
     [](Stack& s) {
       if (!s.Host("scale 4") || s.Ports().size() != 4) return std::string();
       const int added = s.Ports()[3];
       if (!Within(kRecovery, [&] { return Metric(added, "popquiz_requests_total{route=\"/v1/") > 0; }))
         return std::string();
       return std::string("the new process takes its share");
     }},
};

TEST(HostedStack, FaultsUnderLoadLoseNoAcknowledgedReport) {
  Stack stack({3, true, "--rate-limit 0 --player-rate-limit 0"});
  Load load(stack.url(), stack.ca(), kPlayers);
  load.Start();
  std::this_thread::sleep_for(1500ms);  // a steady load first, which must not fail at all

  struct Seen {
    double at;
    std::string note;
  };
  std::vector<Seen> seen;
  for (const Row& row : kRows) {
    const double at = load.Now();
    std::string note = row.inject(stack);
    EXPECT_FALSE(note.empty()) << row.fault << ": what should follow did not come\n" << stack.Log();
    seen.push_back({at, note});
    while (load.Now() < at + kWindow) std::this_thread::sleep_for(50ms);
  }
  load.Stop();
  const std::vector<Outcome> outcomes = load.Outcomes();

  // The table: each row's window runs from its fault to the next one's.
  std::printf(
      "\n| fault | requests | failed | statuses of the failed | answering again after | sent again on a new "
      "connection | what followed |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  long before = 0;
  for (const Outcome& o : outcomes) before += o.answered < seen.front().at && Failed(o);
  EXPECT_EQ(before, 0) << "requests failed before any fault";
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const double from = seen[i].at, to = i + 1 < seen.size() ? seen[i + 1].at : 1e9;
    long asked = 0, failed = 0, resent = 0;
    double last = from;
    std::map<long, long> statuses;
    for (const Outcome& o : outcomes) {
      if (o.answered < from || o.answered >= to) continue;
      ++asked;
      resent += o.resent;
      if (!Failed(o)) continue;
      ++failed;
      ++statuses[o.status];
      last = std::max(last, o.answered);
    }
    std::string kinds;
    for (auto& [status, n] : statuses)
      kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + "× " + std::to_string(status);
    std::printf("| %s | %ld | %ld | %s | %.2f s | %ld | %s |\n", kRows[i].fault, asked, failed,
                kinds.empty() ? "—" : kinds.c_str(), last - from, resent, seen[i].note.c_str());
    EXPECT_GT(asked, 0) << kRows[i].fault;
    EXPECT_LE(last - from, kRecovery) << kRows[i].fault;
    if (kRows[i].quiet) {
      EXPECT_EQ(failed, 0) << kRows[i].fault;
    }
    // A database that is gone is said so (503), never a dropped connection.
    for (auto& [status, n] : statuses) EXPECT_EQ(status, 503) << kRows[i].fault << ": " << n << " answered " << status;
  }

  // Every report answered 200 is in the database: each player's stored seq
  // (the reports carry their seq as their score) is at least the highest
  // one acknowledged.
  std::vector<std::int64_t> acked(kPlayers, 0);
  long acknowledged = 0;
  for (const Outcome& o : outcomes)
    if (o.report && o.status == 200) {
      ++acknowledged;
      acked[std::size_t(o.player)] = std::max(acked[std::size_t(o.player)], o.seq);
    }
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> stored;
  for (auto& r : PgRows(stack.db(),
                        "SELECT p.public_id, s.seq, s.reported FROM scores s JOIN players p ON p.id = s.player "
                        "WHERE s.board = 'popquiz_gold'"))
    stored[r[0]] = {std::stoll(r[1]), std::stoll(r[2])};
  long lost = 0, kept = 0;
  for (int i = 0; i < kPlayers; ++i) {
    const auto it = stored.find(load.players()[std::size_t(i)].id);
    const std::int64_t have = it == stored.end() ? 0 : it->second.first;
    if (have < acked[std::size_t(i)]) {
      ++lost;
      ADD_FAILURE() << "player " << i << ": acknowledged up to seq " << acked[std::size_t(i)] << ", stored " << have;
    }
    if (it != stored.end()) kept += it->second.first == it->second.second;
  }
  std::printf("\nreports acknowledged: %ld; players whose acknowledged reports are not all stored: %ld of %d\n",
              acknowledged, lost, kPlayers);
  EXPECT_GT(acknowledged, 1000);
  EXPECT_EQ(kept, long(stored.size())) << "a stored row's reported value is not its seq";
}

}  // namespace
}  // namespace hosttest
