// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioSource.h"

// The sound switch. Its state is the global listener volume itself, which
// outlives scene loads but not the program.
class MusicButton : public pf::Component {
 public:
  pf::Object* Volume = nullptr;  // face shown while sound is on
  pf::Object* Mute = nullptr;    // face shown while sound is off
  pf::AudioSource* _ses = nullptr;

  // The rules name each press after the face it comes from: `Sesli` ("with
  // sound") is the press on the sound-on face, so it switches sound off;
  // `Sessiz` ("silent") is the press on the muted face and switches it on.
  void Sesli() { SoundOff(); }
  void Sessiz() { SoundOn(); }

  void SoundOff();
  void SoundOn();
};
