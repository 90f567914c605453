// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/sdl/SdlInternal.h"

#if POPQUIZ_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace pf::sdl {

namespace {

constexpr int kChannels = 16;
constexpr std::size_t kHeldAlsaLines = 32;

#if POPQUIZ_HAVE_ALSA
// libasound writes its own complaints to stderr, eight lines of them on a
// machine without a sound card before SDL even reports the failure. Its
// handler catches them: while the device is being opened they are held, so
// that they can follow the one line that matters, and afterwards (an
// underrun on SDL's audio thread, say) they go straight to `detail`.
struct AlsaLines {
  std::mutex mutex;
  bool holding = false;
  std::vector<std::string> held;
  SdlAudio::Lines detail;
};

AlsaLines& Alsa() {
  static AlsaLines lines;
  return lines;
}

void OnAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string said = "ALSA: " + std::string(text);
  if (err) said += std::string(" (") + snd_strerror(err) + ")";
  said += std::string(" at ") + (file ? file : "?") + ":" + std::to_string(line) + " " + (function ? function : "");
  AlsaLines& a = Alsa();
  std::lock_guard lock(a.mutex);
  if (a.holding) {
    if (a.held.size() < kHeldAlsaLines) a.held.push_back(std::move(said));
  } else if (a.detail) {
    a.detail(said);
  }
}

void HoldAlsaLines(const SdlAudio::Lines& detail) {
  AlsaLines& a = Alsa();
  {
    std::lock_guard lock(a.mutex);
    a.holding = true;
    a.held.clear();
    a.detail = detail;
  }
  snd_lib_error_set_handler(&OnAlsaError);
}

std::vector<std::string> ReleaseAlsaLines() {
  AlsaLines& a = Alsa();
  std::lock_guard lock(a.mutex);
  a.holding = false;
  return std::exchange(a.held, {});
}

void ForgetAlsaLines() {
  snd_lib_error_set_handler(nullptr);
  AlsaLines& a = Alsa();
  std::lock_guard lock(a.mutex);
  a.detail = nullptr;
}
#else
void HoldAlsaLines(const SdlAudio::Lines&) {}
std::vector<std::string> ReleaseAlsaLines() { return {}; }
void ForgetAlsaLines() {}
#endif

}  // namespace

void SdlAudio::Open(const Lines& say, const Lines& detail) {
  HoldAlsaLines(detail);
  // Audio comes up on its own so a machine without sound still gets a window.
  std::string why;
  bool deviceSeen = false;  // then it failed for a reason the player may mend
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no sound output could be started: ") + SDL_GetError();
  } else {
    subsystem_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      const char* driver = SDL_GetCurrentAudioDriver();
      why = "SDL's " + std::string(driver ? driver : "?") + " driver: " + Mix_GetError();
      deviceSeen = SDL_GetNumAudioDevices(0) > 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
  }
  std::vector<std::string> alsa = ReleaseAlsaLines();
  if (!subsystem_ && say)
    say(deviceSeen ? "the sound device could not be opened (" + why + "); playing silently"
                   : "no sound device; playing silently");
  if (!subsystem_ && !deviceSeen && detail) detail(why);
  if (detail)
    for (const std::string& line : alsa) detail(line);
  if (!subsystem_) return;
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
  ForgetAlsaLines();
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
