// SPDX-License-Identifier: MIT
#pragma once

// Whole games against the real game-services server: popquiz processes on
// the driver, each with a data directory of its own, and popquiz-server on
// a SQLite file, all on loopback.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "common/Process.h"
#include "quiz/BankChoice.h"
#include "server/Harness.h"

namespace online {

using nlohmann::json;
namespace fs = std::filesystem;

// The first object of the tree under that name, or null.
inline json Find(const json& tree, const std::string& name) {
  for (auto& o : tree["objects"])
    if (o["name"] == name) return o;
  return nullptr;
}

inline std::string Label(const json& tree, const std::string& name) {
  json o = Find(tree, name);
  return o.is_null() ? "<hidden>" : o.value("label", "");
}

// A row of the leaderboard screen as "rank|name|gold".
inline std::string Row(const json& tree, const std::string& row) {
  std::string rank, name, score;
  const std::string prefix = "LeaderboardScreen/LeaderboardCard/" + row + "/";
  for (auto& o : tree["objects"]) {
    const std::string path = o["path"];
    if (path == prefix + "Rank") rank = o.value("label", "");
    if (path == prefix + "Name") name = o.value("label", "");
    if (path == prefix + "Score") score = o.value("label", "");
  }
  return rank.empty() ? "<hidden>" : rank + "|" + name + "|" + score;
}

// One player: the game on the driver, with the server at `server`.
class Player {
 public:
  Player(const fs::path& dir, const std::string& server, int seed, std::vector<std::string> extra = {})
      : dir_(dir), p_(Args(dir, server, seed, std::move(extra)), {}, Stderr(dir)) {}
  json Ask(const std::string& line) { return p_.Ask(line); }
  json Services() { return Ask("services"); }
  // Until nothing is in flight, in real time; answers that bring more
  // requests are followed.
  void Settle(double seconds = 30) { EXPECT_TRUE(Ask("services wait " + std::to_string(seconds))["idle"]); }
  json Tree() { return Ask("tree"); }
  json Record() { return Ask("record")["record"]; }
  int Gold() { return Record().value("altin", 0); }
  void Click(const std::string& what) { ASSERT_TRUE(Ask("click " + what)["ok"]) << what; }
  // From the main menu into a level run of level 1.
  void StartLevel() {
    Click("OyunModu");
    Click("Leveller");
    Click("Level1");
    Ask("step 1");
  }
  // `n` right answers of the level run on screen. A real second passes
  // between two: the server lets a best rise only as fast as a player can
  // earn gold.
  void AnswerRight(int n) {
    for (int i = 0; i < n; ++i) {
      json t = Tree();
      if (!Find(t, "SonrakiSoru").is_null()) {
        Click("SonrakiSoru");
        t = Tree();
      }
      const std::string question = Label(t, "Soru");
      const auto bank = BankFor(Record().value("dil", 2));
      std::string letter;
      for (std::size_t k = 0; k < bank->Sorular->size(); ++k)
        if ((*bank->Sorular)[k] == question) letter = std::string((*bank->DogruCevaplar)[k]);
      ASSERT_FALSE(letter.empty()) << "no question reads " << question;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Click(letter);
      Ask("step 0.6");
    }
  }
  // Back to the main menu from a level run.
  void ToMenu() {
    for (int i = 0; i < 3 && Ask("scene")["scene"] != 0; ++i) {
      Ask("back");
      Ask("step 0.2");
    }
    ASSERT_EQ(Ask("scene")["scene"], 0);
  }
  void OpenLeaderboard() {
    Click("Leaderboard");
    Settle();
  }
  // The account as the game keeps it beside its record.
  std::string Secret() {
    sqlite3* db = nullptr;
    std::string secret;
    if (sqlite3_open_v2((dir_ / "record.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT secret FROM account", -1, &q, nullptr) == SQLITE_OK &&
          sqlite3_step(q) == SQLITE_ROW)
        secret = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return secret;
  }
  int Quit() {
    Ask("quit");
    return p_.Wait();
  }
  void Kill() { p_.Kill(); }

 private:
  static std::vector<std::string> Args(const fs::path& dir, const std::string& server, int seed,
                                       std::vector<std::string> extra) {
    std::vector<std::string> a{"--data-dir", dir.string(), "--seed",   std::to_string(seed),
                               "--ads",      "never",      "--server", server};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  static std::string Stderr(const fs::path& dir) {
    return (dir.parent_path() / (dir.filename().string() + ".err")).string();
  }
  fs::path dir_;
  Process p_;
};

// The server's own view of a player's row, or null.
inline json OnBoard(srvtest::Server& server, const std::string& id) {
  srvtest::Client c(server.port());
  json board = c.Send("GET", "/v1/boards/popquiz_gold?limit=100").Json();
  for (auto& e : board["entries"])
    if (e["id"] == id) return e;
  return nullptr;
}

}  // namespace online
