#pragma once

#include "platform/AudioSource.h"

// The sound switch. Its state is the global listener volume itself, which
// outlives scene loads but not the program.
class MusicButton : public pf::Component {
 public:
  pf::Object* Volume = nullptr;
  pf::Object* Mute = nullptr;
  pf::AudioSource* _ses = nullptr;
  void Sesli();
  void Sessiz();
};
