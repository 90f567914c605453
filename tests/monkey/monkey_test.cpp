// SPDX-License-Identifier: MIT
// A seeded random stream of player and platform events across every scene,
// with the game's invariants checked after each one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "game/Game.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "quiz/SoruKontrol.h"
#include "quiz/Survival.h"

namespace {

// An unset or empty variable gives the fallback. Anything else goes through strtoull in base 10,
// which stops at the first non-digit: "12x" gives 12, and "abc" gives 0 and not the fallback.
std::uint64_t EnvOr(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// What a and b mean depends on tur: a pick for TapObject, x and y for TapPoint, a frame count for
// Step, 0 or 1 for AdsFill and SignIn, an amount for AdsReward. The other kinds leave both at 0.
struct Olay {
  enum Tur { TapObject, TapPoint, Back, Step, AdsFill, AdsFail, AdsFinish, AdsReward, AdsClose, SignIn } tur;
  int a = 0, b = 0;
  std::string Yaz() const {
    // Indexed by tur, so the names must stay in the order of the enum. A Step with a = 7 prints as
    // "step(7,0)".
    static const char* ad[] = {"tap-object", "tap-point",  "back",       "step",      "ads-fill",
                               "ads-fail",   "ads-finish", "ads-reward", "ads-close", "sign-in"};
    return std::string(ad[tur]) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
  }
};

// Drives one headless game: Ciz draws an event, Uygula applies it, Denetle checks what is left.
// Denetle compares with the values of its last call, so it has to run after each event for a fall
// to be pinned to the event that caused it.
class Maymun {
 public:
  explicit Maymun(std::uint32_t seed)
      : game(Def(seed)),
        engine(game.engine()),
        backend(*game.headless()),
        store(game.kept()),
        ads(*game.ads()),
        services(*game.services()) {
    game.Start();
    Kare();
    Kare();
  }

  static GameDef Def(std::uint32_t seed) {
    GameDef d;
    // The test seeds its event generator with this number too, so one seed repeats the whole run.
    d.seed = seed;
    d.seeded = true;
    d.ads.seed = seed;
    return d;
  }
  void Kare() {
    backend.Advance(pf::kFrameSeconds);
    engine.Frame(pf::kFrameSeconds);
  }

  // The bounds are running sums in thousandths: 520 object taps, 80 point taps, 40 backs, 220
  // steps and so on, so x = 870 falls in AdsFill. Moving a bound, or drawing one number more or
  // less, changes the later events of a known seed. The braces fix the order of the draws, a
  // before b.
  Olay Ciz(std::mt19937& r) {
    int x = std::uniform_int_distribution<int>(0, 999)(r);
    Olay o{Olay::TapObject};
    if (x < 520)
      o = {Olay::TapObject, int(r() % 1000)};
    else if (x < 600)
      o = {Olay::TapPoint, int(r() % 1080), int(r() % 1920)};
    else if (x < 640)
      o = {Olay::Back};
    else if (x < 860)
      o = {Olay::Step, 1 + int(r() % 12)};
    else if (x < 890)
      o = {Olay::AdsFill, int(r() % 2)};
    else if (x < 905)
      o = {Olay::AdsFail};
    else if (x < 935)
      o = {Olay::AdsFinish};
    else if (x < 960)
      o = {Olay::AdsReward, int(r() % 120)};
    else if (x < 975)
      o = {Olay::AdsClose};
    else
      o = {Olay::SignIn, int(r() % 2)};
    return o;
  }

  void Uygula(const Olay& o) {
    switch (o.tur) {
      case Olay::TapObject: {
        // Gathered anew for each tap, since the objects on screen change. With 12 targets, a = 437
        // picks index 5; with none, no tap goes in but the frame still runs.
        std::vector<pf::Object*> hedefler;
        for (pf::Object* ob : engine.ActiveObjects())
          if (ob->Get<pf::Button>() || ob->Get<pf::Image>()) hedefler.push_back(ob);
        if (!hedefler.empty()) {
          pf::Rect rr = hedefler[std::size_t(o.a) % hedefler.size()]->ScreenRect();
          engine.InjectTap(rr.x + rr.w / 2, rr.y + rr.h / 2);
        }
        Kare();
        break;
      }
      case Olay::TapPoint:
        engine.InjectTap(float(o.a), float(o.b));
        Kare();
        break;
      case Olay::Back:
        engine.InjectBack();
        Kare();
        break;
      case Olay::Step:
        for (int i = 0; i < o.a; ++i) Kare();
        break;
      // The ads and sign-in events run no frame of their own, so what they leave for a frame waits
      // for a later tap, back or step.
      case Olay::AdsFill: ads.SetFill(o.a == 1); break;
      case Olay::AdsFail: ads.FailNextLoad(); break;
      case Olay::AdsFinish: ads.FinishPendingLoads(); break;
      case Olay::AdsReward: ads.RaiseReward(o.a); break;
      case Olay::AdsClose: ads.CloseOverlay(); break;
      case Olay::SignIn: services.FinishSignIn(o.a == 1); break;
    }
    // Waiting here ties the services' work to the event that caused it, so the checks do not
    // depend on timing.
    ads.WaitIdle();
    services.WaitIdle();
  }

  // Empty when every invariant holds, else what broke.
  std::string Denetle() {
    std::ostringstream bozuk;
    if (store.Get("altin") < 0) bozuk << "stored gold below 0; ";
    for (int k = 1; k <= 8; ++k) {
      int s = store.Get("skor" + std::to_string(k));
      if (s < 0 || s > 20) bozuk << "skor" << k << " out of 0..20; ";
      if (s < enIyi[k]) bozuk << "skor" << k << " fell; ";
      // Kept even after a fall, so the next call compares with the newest value. A level not seen
      // before starts from the map's 0.
      enIyi[k] = s;
    }
    int acik = store.Get("acikLeveller");
    // 0 passes as well as 1 to 8, but the next check stops it from coming back once a higher value
    // was seen.
    if (acik != 0 && (acik < 1 || acik > 8)) bozuk << "acikLeveller out of 1..8; ";
    if (acik < acikOnce) bozuk << "acikLeveller fell; ";
    acikOnce = acik;
    for (auto& r : engine.roots()) {
      if (auto* obj = r->Find("SoruKontrol"))
        if (auto* sk = obj->Get<SoruKontrol>(); sk && sk->started()) {
          if (sk->kacSoruSorduk > 20) bozuk << "more than 20 answers; ";
          if (sk->skor > sk->kacSoruSorduk) bozuk << "score above the answer count; ";
          std::set<int> ayri(sk->sorulanSorular.begin(), sk->sorulanSorular.end());
          if (ayri.size() != sk->sorulanSorular.size()) bozuk << "a question drawn twice; ";
          // Levels start 21 apart but draw from 20 indices: level 3 may draw 42 to 61, level 4
          // starts at 63, and 62 belongs to neither.
          int alt = 21 * (sk->level - 1);
          for (int i : sk->sorulanSorular)
            if (i < alt || i >= alt + 20) bozuk << "draw " << i << " outside level " << sk->level << "; ";
        }
      // Text that is not a number reads as 0 and passes; "-1" is reported.
      if (auto* zaman = r->Find("Zaman"))
        if (auto* l = zaman->Get<pf::Label>(); l && !l->text().empty() && std::strtod(l->text().c_str(), nullptr) < 0)
          bozuk << "clock shows " << l->text() << "; ";
    }
    for (auto& line : engine.log().Take())
      if (line.find("unknown scheduled operation") != std::string::npos || line.find("exception") != std::string::npos)
        bozuk << line << "; ";
    engine.audio().TakePlayed();
    return bozuk.str();
  }

  // Declared before the references below, because members are initialised in this order and the
  // references are taken from the game.
  Game game;
  pf::Engine& engine;
  pf::HeadlessBackend& backend;
  pf::Store& store;  // as kept, so that the checks see what the guard would hide
  pf::SimAdClient& ads;
  pf::SimGameServices& services;
  std::map<int, int> enIyi;
  int acikOnce = 0;
};

class Monkey : public ::testing::TestWithParam<int> {};

TEST_P(Monkey, InvariantsHoldAfterEveryEvent) {
  // Added in 64 bits, then cut to 32. Shard 3 of the default runs seed 20261225, which shard 0
  // repeats when given that number.
  const std::uint32_t seed = std::uint32_t(EnvOr("POPQUIZ_MONKEY_SEED", 20261222) + std::uint64_t(GetParam()));
  const std::uint64_t olaylar = EnvOr("POPQUIZ_MONKEY_EVENTS", 125000);
  std::printf("monkey seed %u, %llu events (replay: POPQUIZ_MONKEY_SEED=%u with shard 0)\n", seed,
              static_cast<unsigned long long>(olaylar), seed);
  Maymun m(seed);
  std::mt19937 r(seed);
  std::vector<Olay> gecmis;
  std::set<int> sahneler;
  for (std::uint64_t i = 0; i < olaylar; ++i) {
    // Stored before it is applied, so the history already ends with the event that breaks a rule.
    gecmis.push_back(m.Ciz(r));
    m.Uygula(gecmis.back());
    sahneler.insert(m.engine.scenes().Active());
    std::string bozuk = m.Denetle();
    if (!bozuk.empty()) {
      // Checked after every event on a deterministic run, so the events up to
      // this one are the shortest prefix that shows the fault.
      std::ostringstream onek;
      // Starts at 15 for 75 events. The test against 60 keeps the unsigned subtraction from
      // wrapping on a short history.
      for (std::size_t k = gecmis.size() > 60 ? gecmis.size() - 60 : 0; k < gecmis.size(); ++k)
        onek << gecmis[k].Yaz() << " ";
      FAIL() << "seed " << seed << ": after event " << i + 1 << " (" << gecmis.back().Yaz() << "): " << bozuk
             << "\nshortest reproducing prefix: the first " << i + 1 << " events of seed " << seed
             << "; its last events: " << onek.str();
    }
  }
  // Each shard has to reach the seven scenes by itself, so a small POPQUIZ_MONKEY_EVENTS can fail
  // here with no invariant broken.
  EXPECT_EQ(sahneler.size(), 7u) << "the stream visited every scene";
}

INSTANTIATE_TEST_SUITE_P(Shards, Monkey, ::testing::Range(0, 8));

}  // namespace
