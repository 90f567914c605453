// SPDX-License-Identifier: MIT
#include "platform/net/NetAutomation.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/headless/Automation.h"
#include "platform/net/ServerGameServices.h"

namespace pf::net {

using json = nlohmann::ordered_json;

namespace {

constexpr double kLongestWait = 120;

std::string Text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
std::string Error(const std::string& why) { return Text({{"ok", false}, {"error", why}}); }

json State(ServerGameServices& s) {
  ServerGameServices::Stats st = s.stats();
  json pending = json::array();
  for (const auto& [board, p] : st.pending) pending.push_back({{"board", board}, {"score", p.score}, {"seq", p.seq}});
  json reports = json::array();
  for (const auto& r : st.reports) reports.push_back({{"board", r.board}, {"score", r.score}, {"ok", r.ok}});
  json answer = nullptr;
  if (st.lastAnswer)
    answer = {{"best", st.lastAnswer->best}, {"reported", st.lastAnswer->reported}, {"rank", st.lastAnswer->rank}};
  json out = {{"ok", true},
              {"client", "server"},
              {"server", s.server()},
              {"signedIn", st.signedIn},
              {"confirmed", st.confirmed},
              {"revoked", st.revoked},
              {"signedOut", st.signedOut},
              {"account", st.account.empty() ? json(nullptr) : json(st.account)},
              {"name", st.name.empty() ? json(nullptr) : json(st.name)},
              {"pendingReports", std::move(pending)},
              {"lastAnswer", std::move(answer)},
              {"inFlight", st.inFlight},
              {"retryIn", st.retryIn < 0 ? json(nullptr) : json(std::round(st.retryIn * 1000) / 1000)},
              {"lastError", st.lastError.empty() ? json(nullptr) : json(st.lastError)},
              {"reports", std::move(reports)},
              {"requests",
               {{"accounts", st.accountsCreated},
                {"signIns", st.signInRequests},
                {"reports", st.reportRequests},
                {"boards", st.boardRequests},
                {"names", st.nameRequests}}},
              {"leaderboardShows", st.leaderboardShows},
              {"signOuts", st.signOuts}};
  if (st.reportsDropped > 0) out["reportsDropped"] = st.reportsDropped;
  return out;
}

std::string Wait(Automation& driver, ServerGameServices& s, const std::string& arg) {
  double seconds = 30;
  if (!arg.empty()) {
    char* end = nullptr;
    seconds = std::strtod(arg.c_str(), &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWait)
      return Error("services wait takes seconds from 0 to 120, e.g. services wait 10 (got '" + arg + "')");
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  // What the last command asked for goes out in the next frame; an answer
  // may bring the next request (a sign-in, then the report it let
  // through): wait until nothing is out, or the time is up.
  driver.StepFrames(1);
  while (s.transport().inFlight() > 0) {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0 || !s.transport().WaitAnswered(left)) break;
    driver.StepFrames(1);
  }
  return Text({{"ok", true}, {"idle", s.transport().inFlight() == 0}});
}

}  // namespace

void AddServerCommands(Automation& driver, ServerGameServices& services) {
  driver.Extend("services", [&driver, &services](const std::string& args) {
    const std::size_t start = args.find_first_not_of(' ');
    const std::string rest = start == std::string::npos ? "" : args.substr(start);
    const std::string verb = rest.substr(0, rest.find(' '));
    std::string arg = verb.size() < rest.size() ? rest.substr(verb.size() + 1) : "";
    if (verb.empty()) return Text(State(services));
    if (verb == "wait") return Wait(driver, services, arg);
    if (verb == "rename") {
      if (arg.empty()) return Error("services rename needs a name, e.g. services rename Quiz Fox");
      services.Rename(arg);
      return Text({{"ok", true}});
    }
    return Error("unknown services command '" + verb +
                 "'; with a server, services takes nothing, wait [SECONDS] or rename NAME");
  });
}

}  // namespace pf::net
