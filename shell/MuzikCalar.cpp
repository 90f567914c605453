// SPDX-License-Identifier: MIT
#include "shell/MuzikCalar.h"

#include "shell/Sesler.h"

// Prepares the clip only when it is about to play; does nothing if either pointer is unset.
void MuzikCalar::Cal() {
  if (!kaynak || !sesler) return;
  kaynak->clip = &sesler->MuzikHazirla();
  kaynak->Play();
}
