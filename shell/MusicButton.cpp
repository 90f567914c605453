// SPDX-License-Identifier: MIT
#include "shell/MusicButton.h"

#include "platform/Context.h"
#include "platform/Object.h"

void MusicButton::SoundOff() {
  // Silence first, so the switch's own click is not heard.
  ctx().audio.SetListenerVolume(0.f);
  Volume->SetActive(false);
  Mute->SetActive(true);
  if (_ses) _ses->Play();
}

void MusicButton::SoundOn() {
  ctx().audio.SetListenerVolume(1.f);
  Mute->SetActive(false);
  Volume->SetActive(true);
  if (_ses) _ses->Play();
}
