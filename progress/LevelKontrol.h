// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/Button.h"

// Unlocks the level buttons the player has reached and writes their best
// scores, once, when the level-selection screen starts.
class LevelKontrol : public pf::Component {
 public:
  std::vector<pf::Button*> levelButonlari;
  void Start() override;

 private:
  void KilitAc(int acikLeveller);
  void PuanYazdir(int acikLeveller);
};
