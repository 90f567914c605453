// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace pf {

// Every word the stand-in clients put on screen or say to a screen reader,
// in one language; "{1}" is where their number goes. The game hands over
// its own, in the player's language; these only keep a bare client
// readable.
struct StandInTexts {
  std::string advert = "Advert";
  std::string rewardedAdvert = "Rewarded advert";
  std::string closeAdvert = "Close the advert";
  // What an advert's countdown says, by the whole seconds left.
  std::string closesInOne = "You can close it in {1} second";
  std::string closesInMany = "You can close it in {1} seconds";
  std::string rewardInOne = "Your gold comes in {1} second";
  std::string rewardInMany = "Your gold comes in {1} seconds";
  std::string leaderboard = "Leaderboard";
  std::string closeLeaderboard = "Close";
  std::string noScores = "No scores yet";
  std::string best = "Best {1}";
  std::string row = "{1} gold";  // a score as a screen reader says it
};

// `pattern` with each "{1}" replaced by `n`.
std::string WithNumber(std::string pattern, long long n);

}  // namespace pf
