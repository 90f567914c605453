// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdClient.h"
#include "platform/GameServices.h"

// Small stand-ins for the online clients, steered directly by the tests.
struct FakeAd : pf::InterstitialAd, pf::RewardedAd {
  bool ready = false;
  int loads = 0, shows = 0;
  // Handlers stay registered after they run, so one added twice is called twice for each reward.
  std::vector<EarnedHandler> listeners;
  std::vector<ClosedHandler> closeListeners;
  // Only counts the request: ready stays as it was until a test sets it.
  void Load(const pf::AdRequest&) override { ++loads; }
  bool IsLoaded() override { return ready; }
  void Show() override {
    ++shows;
    // A show uses the advert up, so IsLoaded is false from here until ready is set again.
    ready = false;
  }
  void OnUserEarnedReward(EarnedHandler h) override { listeners.push_back(std::move(h)); }
  void OnClosedWithoutReward(ClosedHandler h) override { closeListeners.push_back(std::move(h)); }
  // Raises the earned reward from a thread of its own, as a real client may.
  void GrantReward(double amount) {
    std::thread t([&] {
      for (auto& h : listeners) h(this, pf::Reward{"gold", amount});
    });
    // Joining here means every handler has run before the test goes on, and the references the
    // thread captured outlive it.
    t.join();
  }
  // The player closes the advert early, told from the client's thread too.
  void CloseEarly() {
    std::thread t([&] {
      for (auto& h : closeListeners) h(this);
    });
    t.join();
  }
};

// Creates the adverts and keeps a shared pointer to each in order of creation, so a test can still
// steer or count one its user has dropped.
struct FakeAds : pf::AdClient {
  bool allReady = true;  // new objects come back loaded
  std::vector<std::shared_ptr<FakeAd>> interstitials, rewarded;
  std::shared_ptr<pf::InterstitialAd> CreateInterstitial(const std::string&) override {
    interstitials.push_back(std::make_shared<FakeAd>());
    // Copied at creation: changing allReady later affects new adverts only.
    interstitials.back()->ready = allReady;
    return interstitials.back();
  }
  std::shared_ptr<pf::RewardedAd> CreateRewarded(const std::string&) override {
    rewarded.push_back(std::make_shared<FakeAd>());
    rewarded.back()->ready = allReady;
    return rewarded.back();
  }
  int InterstitialShows() const {
    int n = 0;
    for (auto& g : interstitials) n += g->shows;
    return n;
  }
};

// Client and local user in one object. A sign-in waits until FinishSignIn, while ReportScore
// answers before it returns.
struct FakeServices : pf::GameServicesClient, pf::LocalUser {
  bool signedIn = false;
  bool reportsSucceed = true;
  std::vector<pf::Completion> pendingSignIns;
  std::vector<std::int64_t> reports;
  std::vector<std::string> reportBoards;
  int shows = 0, signOuts = 0;
  bool logging = false;
  pf::LocalUser& localUser() override { return *this; }
  void Authenticate(pf::Completion done) override { pendingSignIns.push_back(std::move(done)); }
  bool authenticated() const override { return signedIn; }
  void FinishSignIn(bool ok) {
    // Set before the handlers run, so they already see the new authenticated().
    signedIn = ok;
    // Moved out first, so a handler that calls Authenticate again does not disturb the loop; its
    // request waits for the next FinishSignIn.
    auto bekleyen = std::move(pendingSignIns);
    for (auto& d : bekleyen) d(ok);
  }
  void ReportScore(std::int64_t score, const std::string& board, pf::Completion done) override {
    // Recorded even when reportsSucceed is false; the same index in reportBoards holds its board.
    reports.push_back(score);
    reportBoards.push_back(board);
    done(reportsSucceed);
  }
  void SetDebugLogging(bool on) override { logging = on; }
  void ShowLeaderboard(const std::string&) override { ++shows; }
  void SignOut() override {
    signedIn = false;
    ++signOuts;
  }
};
