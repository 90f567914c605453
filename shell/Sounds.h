// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Types.h"

// Every sound of the game, synthesised at start-up: nothing to download.
struct Sounds {
  Sounds();
  pf::Clip click;  // button click
  pf::Clip chime;  // correct-answer chime
  pf::Clip music;  // the background loop, made on first use
  // Makes the loop the first time it is asked for: the longest sound of the
  // game need not hold up its first frame.
  const pf::Clip& PrepareMusic();
};
