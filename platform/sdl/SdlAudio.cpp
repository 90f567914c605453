// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sdl/SdlInternal.h"

namespace pf::sdl {

namespace {

constexpr int kChannels = 16;

void ReportSilent(const char* why) { std::fprintf(stderr, "no audio device (%s); the game runs silent\n", why); }

}  // namespace

void SdlAudio::Open() {
  // Audio comes up on its own so a machine without sound still gets a window.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportSilent(SDL_GetError());
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    ReportSilent(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  // The device may have settled on another rate or channel count than we asked for.
  Mix_QuerySpec(&freq_, &format_, &channels_);
  Mix_Volume(-1, volume_);
}

void SdlAudio::Close() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [clip, sound] : sounds_)
      if (sound->chunk) Mix_FreeChunk(sound->chunk);
    sounds_.clear();
    Mix_CloseAudio();
    open_ = false;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

Mix_Chunk* SdlAudio::ChunkFor(const Clip& clip) {
  auto& slot = sounds_[&clip];
  // A clip rebuilt at the same address must not play its predecessor.
  if (slot && slot->name == clip.name && slot->samples == clip.samples.size()) return slot->chunk;
  if (slot && slot->chunk) Mix_FreeChunk(slot->chunk);  // also halts channels still playing it

  slot = std::make_unique<Sound>();
  slot->name = clip.name;
  slot->samples = clip.samples.size();
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.rate, format_, Uint8(channels_), freq_);
  if (built < 0) return nullptr;
  const int bytes = int(clip.samples.size() * sizeof(short));
  slot->pcm.resize(std::size_t(bytes) * std::size_t(std::max(1, cvt.len_mult)));
  std::memcpy(slot->pcm.data(), clip.samples.data(), std::size_t(bytes));
  int length = bytes;
  if (built > 0) {
    cvt.buf = slot->pcm.data();
    cvt.len = bytes;
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    length = cvt.len_cvt;
  }
  slot->pcm.resize(std::size_t(length));
  slot->chunk = Mix_QuickLoad_RAW(slot->pcm.data(), Uint32(length));
  return slot->chunk;
}

void SdlAudio::Play(const Clip& clip, bool loop) {
  if (!open_ || clip.samples.empty() || clip.rate <= 0) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // SDL2_mixer 2.6 has no master volume, so each new channel gets ours.
  if (channel >= 0) Mix_Volume(channel, volume_);
}

void SdlAudio::SetMasterVolume(float volume) {
  const float v = volume > 0 ? std::min(volume, 1.f) : 0.f;  // NaN lands on silence too
  volume_ = int(std::lround(v * MIX_MAX_VOLUME));
  if (open_) Mix_Volume(-1, volume_);
}

void SdlAudio::SetPaused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace pf::sdl
