// SPDX-License-Identifier: MIT
#include "platform/sim/SimAutomation.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/Automation.h"
#include "platform/headless/Words.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimGameServices.h"

namespace pf {

using json = nlohmann::ordered_json;

namespace {

// Answers the driver's "ads" and "services" commands with one line of JSON about the simulated
// clients. A command refuses a null client, lets that client's worker run dry, splits its
// arguments into words, then either reports counters or triggers an action. Failures come back as
// an object with "ok" false and a message, so bad input never reaches the client.
json Error(const std::string& why) { return {{"ok", false}, {"error", why}}; }
json Ok() { return {{"ok", true}}; }

// With no overlay up this gives JSON null, so the "overlay" key stays in the answer either way.
json OverlayName(SimAdClient::OverlayKind kind) {
  switch (kind) {
    case SimAdClient::OverlayKind::Interstitial: return "interstitial";
    case SimAdClient::OverlayKind::Rewarded: return "rewarded";
    case SimAdClient::OverlayKind::None: break;
  }
  return nullptr;
}

json AdsState(SimAdClient& ads) {
  SimAdClient::Stats s = ads.stats();
  return {{"ok", true},
          {"interstitial",
           {{"loads", s.interstitialLoads}, {"shows", s.interstitialShows}, {"loaded", s.interstitialLoaded}}},
          {"rewarded", {{"loads", s.rewardedLoads}, {"shows", s.rewardedShows}, {"rewards", s.rewardsRaised}}},
          {"overlay", OverlayName(s.overlay)}};
}

json Ads(SimAdClient* ads, const std::string& args) {
  constexpr const char* kUsage = "ads takes nothing, fill on|off, fail, finish, reward [AMOUNT] or close";
  if (!ads) return Error("this run has no simulated ad client");
  // Work already queued is finished first, so that the counters read below include what the worker
  // did.
  ads->WaitIdle();
  std::vector<std::string> w = Words(args);
  if (w.empty()) return AdsState(*ads);
  const std::string& what = w[0];
  if (what == "fill") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Error("ads fill needs on or off, e.g. ads fill off");
    ads->SetFill(w[1] == "on");
    return Ok();
  }
  // One check covers the commands without arguments; "reward" is let through because it counts its
  // own words below.
  if (w.size() > 1 && what != "reward") return Error("ads " + what + " takes no argument; " + kUsage);
  if (what == "fail") {
    ads->FailNextLoad();
  } else if (what == "finish") {
    ads->FinishPendingLoads();
  } else if (what == "close") {
    ads->CloseOverlay();
  } else if (what == "reward") {
    double amount = ads->rewardAmount();
    if (w.size() > 2) return Error("ads reward takes at most one amount, e.g. ads reward 20");
    if (w.size() == 2) {
      char* end = nullptr;
      amount = std::strtod(w[1].c_str(), &end);
      // strtod stops at the first character it can't use, so "20x" leaves `end` on the 'x' and is
      // refused. "nan" and "inf" do parse, which is why the finite check is needed as well.
      if (*end != '\0' || !std::isfinite(amount) || amount < 0)
        return Error("ads reward needs a non-negative amount, e.g. ads reward 20 (got '" + w[1] + "')");
    }
    if (!ads->RaiseReward(amount)) return Error("no rewarded advert has been created yet");
  } else {
    return Error("unknown ads command '" + what + "'; " + kUsage);
  }
  // Whatever the worker was handed is over before the answer.
  ads->WaitIdle();
  return Ok();
}

json ServicesState(SimGameServices& services) {
  SimGameServices::Stats s = services.stats();
  json reports = json::array();
  for (auto& r : s.reports) reports.push_back({{"board", r.board}, {"score", r.score}, {"ok", r.ok}});
  json answer = {{"ok", true},
                 {"signedIn", s.signedIn},
                 {"pendingSignIns", s.pendingSignIns},
                 {"reports", std::move(reports)},
                 {"leaderboardShows", s.leaderboardShows},
                 {"signOuts", s.signOuts}};
  // Present only when the list is incomplete, so its absence means that every completed report is
  // shown.
  if (s.reportsDropped > 0) answer["reportsDropped"] = s.reportsDropped;
  return answer;
}

json Services(SimGameServices* services, const std::string& args) {
  if (!services) return Error("this run has no simulated game services");
  services->WaitIdle();
  std::vector<std::string> w = Words(args);
  if (w.empty()) return ServicesState(*services);
  if (w[0] != "signin")
    return Error("unknown services command '" + w[0] + "'; services takes nothing or signin ok|fail");
  if (w.size() != 2 || (w[1] != "ok" && w[1] != "fail"))
    return Error("services signin needs ok or fail, e.g. services signin ok");
  // Succeeds even when no sign-in is waiting. "services signin fail" is itself an "ok" command:
  // the word picks the sign-in's result, not the answer's.
  services->FinishSignIn(w[1] == "ok");
  return Ok();
}

// Error messages echo the driver's own words, which may not be valid UTF-8; by default dump()
// would throw on them, while `replace` writes a substitute character.
std::string Text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// The handlers keep the raw pointers, so both clients must live for as long as the driver can run
// these commands.
void AddSimCommands(Automation& driver, SimAdClient* ads, SimGameServices* services) {
  driver.Extend("ads", [ads](const std::string& args) { return Text(Ads(ads, args)); });
  driver.Extend("services", [ads, services](const std::string& args) {
    if (ads) ads->WaitIdle();
    return Text(Services(services, args));
  });
}

}  // namespace pf
