// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioSource.h"

class Player;

// The language screen's buttons: stores the pick and returns to the menu.
class Diller : public pf::Component {
 public:
  Player* player = nullptr;
  pf::AudioSource* _ses = nullptr;
  void DilSec(int dil);
};
