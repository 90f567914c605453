// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioSource.h"

// The language screen's buttons: stores the pick and returns to the menu.
class Diller : public pf::Component {
 public:
  pf::AudioSource* _ses = nullptr;
  void DilSec(int dil);
};
