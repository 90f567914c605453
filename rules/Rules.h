// SPDX-License-Identifier: MIT
#pragma once

// The game's rules as numbers and texts, each named once. Every folder
// of the game may include this header; it includes nothing of ours, so it
// can never take part in a cycle.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

// Scene numbers; the game starts in the main menu.
namespace scene {
inline constexpr int kMainMenu = 0;
inline constexpr int kGameMode = 1;
inline constexpr int kLevelSelect = 2;
inline constexpr int kLevelRun = 3;
inline constexpr int kSurvival = 4;
inline constexpr int kLanguages = 5;
inline constexpr int kMarket = 6;
inline constexpr int kAll[] = {kMainMenu, kGameMode, kLevelSelect, kLevelRun, kSurvival, kLanguages, kMarket};

// Where the back key leads from each screen: one step up the way the
// player came, except that survival goes back to the mode it was chosen
// from and the side screens to the menu. The main menu has no parent, and
// the back key does nothing there.
inline constexpr int kNone = -1;
struct Parent {
  int child, parent;
};
inline constexpr Parent kParents[] = {{kMainMenu, kNone},        {kGameMode, kMainMenu}, {kLevelSelect, kGameMode},
                                      {kLevelRun, kLevelSelect}, {kSurvival, kGameMode}, {kLanguages, kMainMenu},
                                      {kMarket, kMainMenu}};
constexpr int ParentOf(int child) {
  for (const Parent& p : kParents)
    if (p.child == child) return p.parent;
  return kNone;
}

}  // namespace scene

namespace rules {

// Language codes, as the record keeps them; 0 means "not chosen yet".
inline constexpr int kTurkish = 1;
inline constexpr int kEnglish = 2;
inline constexpr int kSpanish = 3;
inline constexpr int kFrench = 4;
inline constexpr int kLanguageCount = 4;

// The bank: eight levels own 21 slots each, but a run draws from the first
// 20 of its level's slots only, so the last slot of every level is seen in
// survival alone.
inline constexpr int kLevelCount = 8;
inline constexpr int kSlotsPerLevel = 21;
inline constexpr int kBankSize = kLevelCount * kSlotsPerLevel;  // 168 per language
inline constexpr int kQuestionsPerRun = 20;
inline constexpr int kOptionCount = 4;  // answer letters A to D

// A level's best score of at least this opens the next level.
inline constexpr int kUnlockScore = 10;

// Gold. A first launch grants the welcome gold once; a skip is scored like
// a right answer, so it also earns the answer's gold back.
inline constexpr int kWelcomeGold = 100;
inline constexpr int kGoldPerRightAnswer = 2;
inline constexpr int kSkipPrice = 50;
inline constexpr int kFiftyFiftyPrice = 25;
inline constexpr int kAdvertReward = 20;  // whatever amount the advert reports
inline constexpr int kMaxGold = std::numeric_limits<int>::max();

// Interstitial pacing in a level run: every 5th right and every 2nd wrong
// answer, counted apart.
inline constexpr int kRightAnswersPerAdvert = 5;
inline constexpr int kWrongAnswersPerAdvert = 2;

// Survival: draws over the bank's first 162 entries, with repetition, and
// stops after 161 answers. Its panels always say "/200": the denominator
// is the game's, not the run's.
inline constexpr float kSurvivalSeconds = 60.f;
inline constexpr float kSecondsPerRightAnswer = 3.f;
inline constexpr int kSurvivalDraws = 162;
inline constexpr int kSurvivalMaxAnswers = 161;
inline constexpr int kSurvivalScoreOutOf = 200;

// Delays, in seconds: from an answer to its panel (or, in survival, to the
// next question), and how long the not-enough-gold notice stays.
inline constexpr float kPanelDelay = 0.5f;
inline constexpr float kNoticeSeconds = 2.f;

// The fastest the game can pay gold, for whoever must bound it from outside:
// every answer of a level run, the first of the next run too, comes at
// least one panel delay after the one before; a rewarded advert pays only
// once it has played this long.
inline constexpr float kFastestAnswerSeconds = kPanelDelay;
inline constexpr float kShortestRewardedAdvertSeconds = 5.f;

// Texts composed at run time read the same in every language.
inline std::string PanelScore(int score, int outOf) {
  return "Score = (" + std::to_string(score) + "/" + std::to_string(outOf) + ")";
}
inline std::string RunningScore(int score) { return "Score=" + std::to_string(score); }
// The survival clock, with exactly one decimal digit.
inline std::string ClockText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(seconds));
  return text;
}
inline std::string BestScore(int best) {
  // Appended piece by piece: GCC 12 warns falsely about a one-letter literal
  // put in front of a temporary string.
  std::string text = "(";
  text += std::to_string(best);
  text += "/";
  text += std::to_string(kQuestionsPerRun);
  return text += ")";
}

}  // namespace rules
