// SPDX-License-Identifier: MIT
#include "platform/AudioSource.h"

#include "platform/Context.h"

namespace pf {

// Plays the clip through the context's audio service, stamped with world time; without a clip
// nothing happens.
void AudioSource::Start() {
  if (playOnStart) Play();
}

void AudioSource::Play() {
  if (clip) ctx().audio.Play(*clip, loop, ctx().world.time());
}

}  // namespace pf
