// SPDX-License-Identifier: MIT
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
  // "Borad" on purpose: the operation keeps the name the game has always
  // had, which the wiring and the tests use (see docs/GLOSSARY.md).
  void OnAddScoreToLeaderBorad(int value);
  void OnShowLeaderBoard();
  void OnLogOut();

 private:
  std::string leaderboard;
};
