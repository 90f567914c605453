// SPDX-License-Identifier: MIT
// The game is killed at random moments while it plays; after every restart
// the record must hold every value the driver acknowledged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "common/Process.h"
#include "common/RecordOnDisk.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Butunluk(const fs::path& db) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "cannot open";
  sqlite3_stmt* q = nullptr;
  std::string sonuc = "no answer";
  if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    sonuc = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  sqlite3_close(h);
  return sonuc;
}

const char* kKomutlar[] = {"click OyunModu",
                           "click Leveller",
                           "click Level1",
                           "click Level2",
                           "click A",
                           "click B",
                           "click C",
                           "click D",
                           "step 0.6",
                           "click SonrakiSoru",
                           "click SoruGec",
                           "click CevapEle",
                           "click OdulluReklam",
                           "ads reward",
                           "click AdClose",
                           "step 3",
                           "click Tekrar",
                           "back",
                           "click Market",
                           "click Reklam",
                           "click Menü"};

// `kilitli`: in about half the rounds another process holds a write
// transaction on the record while the game plays, and lets go before the
// kill; every value the game acknowledged meanwhile must then reach the disk
// within a few frames, with no further write.
void Oldurmeler(const char* ad, int turlar, bool kilitli) {
  const char* env = std::getenv("POPQUIZ_KILL_SEED");
  const unsigned seed = env && *env ? unsigned(std::strtoul(env, nullptr, 10)) : 1222u;
  std::printf("kill test seed %u (set POPQUIZ_KILL_SEED to replay)\n", seed);
  std::mt19937 r(seed);
  fs::path dir = fs::temp_directory_path() / ("popquiz-kill-" + std::string(ad) + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  json onaylanan = json::object();  // the last record the driver answered
  bool ortada = false;              // the kill came while a command was in flight
  int kayip = 0;
  for (int tur = 0; tur < turlar; ++tur) {
    if (tur > 0) {
      ASSERT_EQ(Butunluk(dir / "record.db"), "ok") << "round " << tur;
    }
    Process p({"--data-dir", dir.string(), "--seed", std::to_string(tur), "--ads", "ready"});
    json kayit = p.Ask("record")["record"];
    for (auto& [k, v] : onaylanan.items()) {
      if (!kayit.contains(k)) {
        ++kayip;
        ADD_FAILURE() << "round " << tur << ": " << k << " is gone";
        continue;
      }
      int once = v.get<int>(), simdi = kayit[k].get<int>();
      bool tekduze = k.rfind("skor", 0) == 0 || k == "acikLeveller";
      // A command that was cut short may or may not have landed, but it can
      // never take back what was saved before it.
      bool uygun = ortada ? (tekduze ? simdi >= once : std::abs(simdi - once) <= 50) : simdi == once;
      if (!uygun) {
        ++kayip;
        ADD_FAILURE() << "round " << tur << ": " << k << " was " << once << ", now " << simdi;
      }
    }
    if (tur == 0) p.Ask("click EN");
    std::unique_ptr<LockHolder> kilit;
    if (kilitli && r() % 2 == 0) kilit = std::make_unique<LockHolder>(dir / "record.db");
    int adim = 1 + int(r() % 25);
    for (int i = 0; i < adim; ++i) {
      p.Ask(kKomutlar[r() % std::size(kKomutlar)]);
      onaylanan = p.Ask("record")["record"];
    }
    if (kilit) {
      EXPECT_TRUE(kilit->tutuyor()) << "round " << tur;
      kilit->Release();
      p.Ask("step 0.05");
      if (OnDisk(dir / "record.db") != onaylanan) {
        ++kayip;
        ADD_FAILURE() << "round " << tur << ": after the lock, the disk has " << OnDisk(dir / "record.db").dump()
                      << ", the game acknowledged " << onaylanan.dump();
      }
    }
    ortada = r() % 2 == 0;
    if (ortada) {
      p.Send(kKomutlar[r() % std::size(kKomutlar)]);
      std::this_thread::sleep_for(std::chrono::microseconds(r() % 3000));
    }
    p.Kill();
  }
  EXPECT_EQ(kayip, 0) << "values lost";
  Process p({"--data-dir", dir.string()});
  EXPECT_TRUE(p.Ask("click Menü")["ok"] || p.Ask("scene")["ok"]) << "play goes on after the last kill";
  fs::remove_all(dir);
}

TEST(Kill, NothingAcknowledgedIsLostAcrossAHundredKills) { Oldurmeler("free", 100, false); }

TEST(Kill, NothingAcknowledgedIsLostWhenAnotherProcessLocksTheRecordAtTimes) { Oldurmeler("locked", 60, true); }

}  // namespace
