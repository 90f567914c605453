// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

// What the player's record means, in one place: the language, the gold, the
// level chosen for the next run, how many levels are open and the best score
// of each, with their keys, their ranges and the arithmetic that keeps them
// there. It reads and writes the record at the moment of use and keeps no
// copy, so whatever else wrote the record is seen at once; what it changes
// itself, or hears that another set, it tells its subscribers at once.
class Player {
 public:
  // The keys, spelled as the record has always kept them.
  static constexpr std::string_view kLanguageKey = "dil";
  static constexpr std::string_view kGoldKey = "altin";
  static constexpr std::string_view kLevelKey = "level";
  static constexpr std::string_view kOpenLevelsKey = "acikLeveller";
  // "skor1" … "skor8"; empty for a level outside 1..8.
  static std::string ScoreKey(int level);

  // What a key may hold: gold is a signed 32-bit balance that never goes
  // below zero, a best score is out of a run's 20 answers, a language code
  // of 0 means "not chosen yet"; a key of no rule of ours holds any int.
  struct Range {
    std::int64_t least, most;
    bool Holds(std::int64_t v) const { return v >= least && v <= most; }
  };
  static Range RangeOf(std::string_view key);

  enum class Change { Language, Gold, Level, OpenLevels, BestScore };
  using Listener = std::function<void(Change)>;
  // A subscription lasts as long as its handle.
  class Subscription {
   public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<Listener> l) : listener_(std::move(l)) {}
    void Reset() { listener_.reset(); }

   private:
    std::shared_ptr<Listener> listener_;
  };

  explicit Player(pf::Store& record) : record_(record) {}
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // 1 Turkish, 2 English, 3 Spanish, 4 French; 0 until one is chosen.
  int language() const;
  bool hasLanguage() const { return language() > 0; }
  void ChooseLanguage(int code);

  int gold() const;
  // Adds `amount` (a negative one spends), stopping at zero and at the top
  // of the balance instead of wrapping round; returns the balance.
  int AddGold(int amount);
  // The welcome gold, for a record that has no balance at all: one that
  // lost its language keeps the gold it has.
  void GrantWelcomeGold();

  // The level of the next run; 0 until a level button is pressed.
  int chosenLevel() const;
  void ChooseLevel(int level);

  // How many levels are open; 0 until the level screen first opens.
  int openLevels() const;
  // At least the first level open; returns the count.
  int OpenTheFirstLevel();

  // 0 for a level outside 1..8 and for one never scored.
  int bestScore(int level) const;
  // Whether a run of `level` ever counted an answer: its best-score key is
  // in the record, with 0 if nothing better, so a best of 0 is told apart
  // from a level never played.
  bool played(int level) const;
  void MarkPlayed(int level);
  // A run of `level` has reached `score`: kept only when it beats the best,
  // and then every level whose predecessor's best has reached the unlock
  // score is open. False when nothing was written.
  bool RecordScore(int level, int score);

  [[nodiscard]] Subscription Subscribe(Listener listener);
  // Someone else set `key` in the record (a tool, a test, another tab):
  // its subscribers hear of it as of a change of the Player's own.
  void RecordChanged(std::string_view key);

 private:
  void Write(std::string_view key, int value);
  void Unlock();
  void Tell(Change c);

  pf::Store& record_;
  bool writing_ = false;
  std::vector<std::weak_ptr<Listener>> listeners_;
};
