// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Types.h"

// Every sound of the game, synthesised at start-up: nothing to download.
struct Sesler {
  Sesler();
  pf::Clip tik;    // button click
  pf::Clip dogru;  // correct-answer chime
  pf::Clip muzik;  // the background loop, made on first use
  // Makes the loop the first time it is asked for: the longest sound of the
  // game need not hold up its first frame.
  const pf::Clip& MuzikHazirla();
};
