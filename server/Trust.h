// SPDX-License-Identifier: MIT
#pragma once

// How fast a player's best may rise: no faster than the game can pay gold.
// docs/API.md gives the derivation.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "rules/Rules.h"

namespace srv {

// Right answers and rewarded adverts never pay at the same moment (the
// advert covers the run), but the bound adds their rates all the same: it
// must never hold an honest player back.
inline constexpr double kGoldPerSecond = rules::kGoldPerRightAnswer / double(rules::kFastestAnswerSeconds) +
                                         rules::kAdvertReward / double(rules::kShortestRewardedAdvertSeconds);
inline constexpr std::int64_t kMsPerGold = static_cast<std::int64_t>(1000 / kGoldPerSecond);
static_assert(kMsPerGold * kGoldPerSecond == 1000, "the bound is kept in whole milliseconds per gold");
static_assert(rules::kSkipPrice > rules::kGoldPerRightAnswer, "a skip must cost more than it pays back");

inline constexpr std::int64_t kMaxScore = 2147483647;
inline constexpr std::int64_t kMaxSeq = std::int64_t(1) << 53;

// One player's row on one board.
struct ScoreState {
  std::int64_t best = 0;
  std::int64_t reported = 0;
  std::int64_t reachedMs = 0;  // when best last rose: the earlier one ranks first among equals
  std::int64_t sinceMs = 0;    // the allowance is counted from here
  std::int64_t seq = 0;        // the last seq applied, 0 for none
};

struct Applied {
  ScoreState state;
  bool changed = false;  // false: a seq already applied, nothing written
};

// `previous` is nullopt for the first report on a board; the allowance then
// counts from the account's creation and includes the welcome gold.
inline Applied ApplyReport(const std::optional<ScoreState>& previous, std::int64_t createdMs, std::int64_t score,
                           std::optional<std::int64_t> seq, std::int64_t nowMs) {
  if (previous && seq && *seq <= previous->seq) return {*previous, false};
  ScoreState s = previous.value_or(ScoreState{0, 0, nowMs, createdMs, 0});
  // A clock that went back gives no allowance, never a negative one.
  const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - s.sinceMs);
  const std::int64_t allowance = elapsed / kMsPerGold + (previous ? 0 : rules::kWelcomeGold);
  const std::int64_t best = std::max(s.best, std::min(score, s.best + allowance));
  if (best > s.best || !previous) s.reachedMs = nowMs;
  s.best = best;
  s.reported = score;
  s.sinceMs = std::max(s.sinceMs, nowMs);
  if (seq) s.seq = std::max(s.seq, *seq);
  return {s, true};
}

}  // namespace srv
