// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/Button.h"
#include "platform/Label.h"
#include "texts/Text.h"

class Player;

// The parts of one level button, as the scene made them.
struct LevelButton {
  pf::Button* button = nullptr;
  pf::Object* open = nullptr;     // the face of an open level
  pf::Label* best = nullptr;      // on the open face: the best score
  pf::Object* locked = nullptr;   // the face of a locked level
  pf::Object* coin = nullptr;     // on the open face: a level played
  pf::Object* perfect = nullptr;  // on the open face, instead: a perfect score
  pf::Object* empty = nullptr;    // on the open face, instead: never played
};

// Unlocks the level buttons the player has reached and writes their best
// scores, once, when the level-selection screen starts.
class LevelKontrol : public pf::Component {
 public:
  Player* player = nullptr;
  std::vector<LevelButton> levelButonlari;  // entry i: level i + 1
  // What an open level never played shows instead of a score, and the
  // colours of that and of a score.
  Text unplayed;
  pf::Color unplayedColour, playedColour;
  void Start() override;

 private:
  void KilitAc(int acikLeveller);
  void PuanYazdir(int acikLeveller);
};
