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

// Gives an automation driver one text command for inspecting and steering the server's client,
// with each reply built as JSON. AddServerCommands splits the command's argument into a verb and
// its remainder, then passes control to State, Wait or the client's own Rename. State takes one
// snapshot of the client's stats and copies it out; Wait alternates frames with blocking on the
// transport. The registered handler captures driver and services by reference, so both must live
// as long as it can be called.
constexpr double kLongestWait = 120;

// Bytes that are not valid UTF-8 are replaced, because the default handler of dump would throw on
// them.
std::string Text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
std::string Error(const std::string& why) { return Text({{"ok", false}, {"error", why}}); }

// Field by field: one initializer list of them all costs the page's
// download several times as much code.
json State(ServerGameServices& s) {
  ServerGameServices::Stats st = s.stats();
  auto text = [](const std::string& t) { return t.empty() ? json(nullptr) : json(t); };
  json out = json::object();
  out["ok"] = true;
  out["client"] = "server";
  out["server"] = s.server();
  out["signedIn"] = st.signedIn;
  out["confirmed"] = st.confirmed;
  out["revoked"] = st.revoked;
  out["signedOut"] = st.signedOut;
  out["account"] = text(st.account);
  out["name"] = text(st.name);
  // ordered_json stores members in a vector, so a new key on `out` can move the earlier ones.
  // Finish with this reference before the next out[...]; the same goes for `answer`, `reports` and
  // `requests` below.
  json& pending = out["pendingReports"] = json::array();
  for (const auto& [board, p] : st.pending) {
    json& e = pending.emplace_back();
    e["board"] = board;
    e["score"] = p.score;
    e["seq"] = p.seq;
  }
  // Indexing creates the key as null, and it stays null when there has been no answer.
  json& answer = out["lastAnswer"];
  if (st.lastAnswer) {
    answer["best"] = st.lastAnswer->best;
    answer["reported"] = st.lastAnswer->reported;
    answer["rank"] = st.lastAnswer->rank;
  }
  out["inFlight"] = st.inFlight;
  // A negative value becomes null; others are rounded to thousandths, so 1.23456 is written as
  // 1.235.
  out["retryIn"] = st.retryIn < 0 ? json(nullptr) : json(std::round(st.retryIn * 1000) / 1000);
  out["lastError"] = text(st.lastError);
  json& reports = out["reports"] = json::array();
  for (const auto& r : st.reports) {
    json& e = reports.emplace_back();
    e["board"] = r.board;
    e["score"] = r.score;
    e["ok"] = r.ok;
  }
  json& requests = out["requests"];
  requests["accounts"] = st.accountsCreated;
  requests["signIns"] = st.signInRequests;
  requests["reports"] = st.reportRequests;
  requests["boards"] = st.boardRequests;
  requests["names"] = st.nameRequests;
  out["leaderboardShows"] = st.leaderboardShows;
  out["signOuts"] = st.signOuts;
  if (st.reportsDropped > 0) out["reportsDropped"] = st.reportsDropped;
  return out;
}

std::string Wait(Automation& driver, ServerGameServices& s, const std::string& arg) {
  double seconds = 30;
  if (!arg.empty()) {
    char* end = nullptr;
    seconds = std::strtod(arg.c_str(), &end);
    // strtod stops at the first character it cannot use, so "10s" leaves `end` on the 's' and is
    // refused. It also accepts "inf" and "nan", which isfinite turns away.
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
    // Recomputed each round, so a chain of requests shares one deadline instead of getting the
    // full time for each.
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0 || !s.transport().WaitAnswered(left)) break;
    driver.StepFrames(1);
  }
  // Running out of time is no error: ok stays true and idle tells whether requests are still out.
  return Text({{"ok", true}, {"idle", s.transport().inFlight() == 0}});
}

}  // namespace

void AddServerCommands(Automation& driver, ServerGameServices& services) {
  driver.Extend("services", [&driver, &services](const std::string& args) {
    const std::size_t start = args.find_first_not_of(' ');
    const std::string rest = start == std::string::npos ? "" : args.substr(start);
    const std::string verb = rest.substr(0, rest.find(' '));
    // Drops only the one space after the verb: " rename Quiz Fox" gives the verb "rename" and the
    // argument "Quiz Fox", inner space kept.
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
