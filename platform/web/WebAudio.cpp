// SPDX-License-Identifier: MIT
#include "platform/web/WebAudio.h"

#include <algorithm>

#include "platform/web/WebBridge.h"

namespace pf::web {

void WebAudio::Play(const Clip& clip, bool loop) {
  if (clip.samples.empty() || clip.rate <= 0) return;
  auto it = clips_.find(&clip);
  // A clip rebuilt at the same address must not play its predecessor.
  if (it == clips_.end() || it->second.name != clip.name || it->second.samples != clip.samples.size()) {
    Known k{clip.name, clip.samples.size(), next_++};
    popquiz_audio_define(k.id, clip.samples.data(), int(clip.samples.size()), clip.rate);
    it = clips_.insert_or_assign(&clip, std::move(k)).first;
  }
  popquiz_audio_play(it->second.id, loop ? 1 : 0);
}

void WebAudio::SetMasterVolume(float volume) {
  popquiz_audio_volume(volume > 0 ? std::min(volume, 1.f) : 0.f);  // NaN lands on silence too
}

}  // namespace pf::web
