// SPDX-License-Identifier: MIT
#include "shell/MusicPlayer.h"

#include "shell/Sounds.h"

// Prepares the music only when it is about to play, and stays silent if source or sounds is unset.
void MusicPlayer::Play() {
  if (!source || !sounds) return;
  source->clip = &sounds->PrepareMusic();
  source->Play();
}
