// SPDX-License-Identifier: MIT
#include "progress/Player.h"

#include <limits>

#include "rules/Rules.h"

// Turns reads and changes of the player into keys and ints in record_, and announces the changes
// to listeners. A changing method goes through Write and then Tell, so a listener that reads back
// finds the new value. Sets made elsewhere enter by RecordChanged, which maps the key to a Change.
// A new best score also leads into Unlock, which derives the open levels from the stored bests.
std::string Player::ScoreKey(int level) {
  if (level < 1 || level > rules::kLevelCount) return {};
  return "skor" + std::to_string(level);
}

namespace {

bool IsScoreKey(std::string_view key) {
  // The one-character test holds only while kLevelCount is at most 9; "skor10" has six characters
  // and is refused.
  return key.size() == 5 && key.substr(0, 4) == "skor" && key[4] >= '1' && key[4] < '1' + rules::kLevelCount;
}

}  // namespace

Player::Range Player::RangeOf(std::string_view key) {
  if (key == kLanguageKey) return {0, rules::kLanguageCount};
  if (key == kGoldKey) return {0, rules::kMaxGold};
  if (key == kLevelKey || key == kOpenLevelsKey) return {1, rules::kLevelCount};
  if (IsScoreKey(key)) return {0, rules::kQuestionsPerRun};
  return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

void Player::Write(std::string_view key, int value) {
  // If the store reports this set back through RecordChanged, the flag silences it; the caller
  // tells the change itself, so listeners hear it once.
  writing_ = true;
  record_.Set(key, value);
  writing_ = false;
}

void Player::RecordChanged(std::string_view key) {
  if (writing_) return;
  if (key == kLanguageKey)
    Tell(Change::Language);
  else if (key == kGoldKey)
    Tell(Change::Gold);
  else if (key == kLevelKey)
    Tell(Change::Level);
  else if (key == kOpenLevelsKey)
    Tell(Change::OpenLevels);
  else if (IsScoreKey(key))
    Tell(Change::BestScore);
}

int Player::language() const { return record_.Get(kLanguageKey); }

void Player::ChooseLanguage(int code) {
  Write(kLanguageKey, code);
  Tell(Change::Language);
}

int Player::gold() const { return record_.Get(kGoldKey); }

int Player::AddGold(int amount) {
  const Range r = RangeOf(kGoldKey);
  // Summed in 64 bits so that the limits are applied before narrowing: a balance of 30 with an
  // amount of -50 gives -20 and is stored as 0.
  std::int64_t total = std::int64_t(gold()) + amount;
  if (total > r.most) total = r.most;
  if (total < r.least) total = r.least;
  Write(kGoldKey, static_cast<int>(total));
  Tell(Change::Gold);
  return static_cast<int>(total);
}

void Player::GrantWelcomeGold() {
  // Tests for the key, not the amount: a balance spent down to 0 is still a balance and gets no
  // second welcome.
  if (record_.Find(kGoldKey)) return;
  Write(kGoldKey, rules::kWelcomeGold);
  Tell(Change::Gold);
}

int Player::chosenLevel() const { return record_.Get(kLevelKey); }

void Player::ChooseLevel(int level) {
  Write(kLevelKey, level);
  Tell(Change::Level);
}

int Player::openLevels() const { return record_.Get(kOpenLevelsKey); }

int Player::OpenTheFirstLevel() {
  if (openLevels() > 0) return openLevels();
  Write(kOpenLevelsKey, 1);
  Tell(Change::OpenLevels);
  return openLevels();
}

int Player::bestScore(int level) const {
  const std::string key = ScoreKey(level);
  return key.empty() ? 0 : record_.Get(key);
}

bool Player::played(int level) const {
  const std::string key = ScoreKey(level);
  return !key.empty() && record_.Find(key).has_value();
}

void Player::MarkPlayed(int level) {
  // A key already present is left alone, or the 0 below would wipe out a real best.
  if (played(level) || ScoreKey(level).empty()) return;
  Write(ScoreKey(level), 0);
  Tell(Change::BestScore);
}

bool Player::RecordScore(int level, int score) {
  const std::string key = ScoreKey(level);
  if (key.empty() || score <= record_.Get(key)) return false;
  // Must be stored before Unlock, which reads the bests back from the record.
  Write(key, score);
  Tell(Change::BestScore);
  Unlock();
  return true;
}

void Player::Unlock() {
  int best[rules::kLevelCount];
  for (int n = 1; n <= rules::kLevelCount; ++n) best[n - 1] = bestScore(n);
  // Independent tests: one call may store several values, the highest last.
  bool opened = false;
  // Stops before the last level, which has no successor. With levels 1 and 2 at the unlock score
  // it stores 2, then 3.
  for (int n = 1; n < rules::kLevelCount; ++n)
    if (best[n - 1] >= rules::kUnlockScore) {
      Write(kOpenLevelsKey, n + 1);
      opened = true;
    }
  if (opened) Tell(Change::OpenLevels);
}

Player::Subscription Player::Subscribe(Listener listener) {
  auto held = std::make_shared<Listener>(std::move(listener));
  // The list holds weak pointers and the handle owns the listener, so dropped ones linger until
  // the next Subscribe sweeps them out.
  std::erase_if(listeners_, [](auto& w) { return w.expired(); });
  listeners_.push_back(held);
  return Subscription(std::move(held));
}

// Walks a copy, so a listener added during the round hears only later changes. One released before
// its turn fails to lock and is skipped.
void Player::Tell(Change c) {
  // A listener may subscribe or let go while it is told.
  const std::vector<std::weak_ptr<Listener>> now = listeners_;
  for (auto& w : now)
    if (auto l = w.lock()) (*l)(c);
}
