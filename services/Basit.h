#pragma once

#include <string>

#include "platform/Component.h"

// Signs the player in when its scene starts and reports the gold balance to
// the leaderboard.
class Basit : public pf::Component {
 public:
  Basit();
  void Start() override;
  void LogIn();
  // "Borad" is the spelling the game's rules give this operation.
  void OnAddScoreToLeaderBorad(int value);
  void OnShowLeaderBoard();
  void OnLogOut();
  void BilgilerGelsin() {}

 private:
  std::string leaderboard;
};
