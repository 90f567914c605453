// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdClient.h"
#include "platform/GameServices.h"

// Small stand-ins for the online clients, steered directly by the tests.
struct SahteReklam : pf::InterstitialAd, pf::RewardedAd {
  // Set by the test, since Load only counts; Show clears it, so an advert shown once does not
  // become loaded again by itself.
  bool hazir = false;
  int yukleme = 0, gosterim = 0;
  std::vector<EarnedHandler> dinleyiciler;
  std::vector<ClosedHandler> kapanisDinleyicileri;
  void Load(const pf::AdRequest&) override { ++yukleme; }
  bool IsLoaded() override { return hazir; }
  void Show() override {
    ++gosterim;
    hazir = false;
  }
  void OnUserEarnedReward(EarnedHandler h) override { dinleyiciler.push_back(std::move(h)); }
  void OnClosedWithoutReward(ClosedHandler h) override { kapanisDinleyicileri.push_back(std::move(h)); }
  // Raises the earned reward from a thread of its own, as a real client may.
  void OdulVer(double amount) {
    // The lambda borrows amount by reference, which stays valid only because join comes before the
    // return. Joining also means the handlers have finished when the test looks at their effects;
    // a handler that waited for the test's own thread would hang here.
    std::thread t([&] {
      for (auto& h : dinleyiciler) h(this, pf::Reward{"gold", amount});
    });
    t.join();
  }
  // The player closes the advert early, told from the client's thread too.
  void ErkenKapat() {
    std::thread t([&] {
      for (auto& h : kapanisDinleyicileri) h(this);
    });
    t.join();
  }
};

struct SahteReklamlar : pf::AdClient {
  bool hepsiHazir = true;  // new objects come back loaded
  // The lists share ownership, so an advert the game has dropped keeps its counters and handlers;
  // back() is the newest.
  std::vector<std::shared_ptr<SahteReklam>> gecisler, odulluler;
  std::shared_ptr<pf::InterstitialAd> CreateInterstitial(const std::string&) override {
    gecisler.push_back(std::make_shared<SahteReklam>());
    gecisler.back()->hazir = hepsiHazir;
    return gecisler.back();
  }
  std::shared_ptr<pf::RewardedAd> CreateRewarded(const std::string&) override {
    odulluler.push_back(std::make_shared<SahteReklam>());
    odulluler.back()->hazir = hepsiHazir;
    return odulluler.back();
  }
  // Counts replaced interstitials too: two objects shown once and twice give 3.
  int GecisGosterimi() const {
    int n = 0;
    for (auto& g : gecisler) n += g->gosterim;
    return n;
  }
};

struct SahteServisler : pf::GameServicesClient, pf::LocalUser {
  bool girisYapildi = false;
  bool raporBasarili = true;
  std::vector<pf::Completion> bekleyenGirisler;
  std::vector<std::int64_t> raporlar;
  std::vector<std::string> raporTablolari;
  int gosterim = 0, cikis = 0;
  bool logging = false;
  pf::LocalUser& localUser() override { return *this; }
  void Authenticate(pf::Completion done) override { bekleyenGirisler.push_back(std::move(done)); }
  bool authenticated() const override { return girisYapildi; }
  void GirisiBitir(bool ok) {
    // The flag changes before the callbacks run, so one that asks authenticated() gets the new
    // answer.
    girisYapildi = ok;
    // The list is taken out first: a callback that signs in again adds to the member, not to the
    // vector being walked, and waits for the next call.
    auto bekleyen = std::move(bekleyenGirisler);
    for (auto& d : bekleyen) d(ok);
  }
  void ReportScore(std::int64_t score, const std::string& board, pf::Completion done) override {
    raporlar.push_back(score);
    raporTablolari.push_back(board);
    // Runs before ReportScore returns; the score is recorded even when raporBasarili is false.
    done(raporBasarili);
  }
  void SetDebugLogging(bool on) override { logging = on; }
  void ShowLeaderboard(const std::string&) override { ++gosterim; }
  void SignOut() override {
    girisYapildi = false;
    ++cikis;
  }
};
