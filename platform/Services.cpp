// SPDX-License-Identifier: MIT
#include "platform/Services.h"

#include <algorithm>

#include "platform/Backend.h"

namespace pf {

// Log lines, clips, links and announcements each go into a bounded list for tests and tools, and
// on to an output or an optional hook.
void DebugLog::Write(std::string line) {
  if (echo) echo(line);
  lines_.Push(std::move(line));
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends, hence b - 1: Range(0, 4) gives 0 to 3.
  return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

void Audio::SetListenerVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  out_.SetMasterVolume(volume_);
}

void Audio::Play(const Clip& clip, bool loop, double now) {
  played_.Push(clip.name);
  std::erase_if(started_, [&](const Started& s) { return !s.loop && s.start + s.length < now; });
  // Only the record of the oldest start goes, loop or not; no sound is stopped here.
  if (started_.size() >= kMostPlaying) started_.erase(started_.begin());
  started_.push_back({clip.name, now, clip.Seconds(), loop});
  out_.Play(clip, loop);
}

std::vector<std::string> Audio::Playing(double now) const {
  std::vector<std::string> out;
  // Finished clips are removed only in Play, so they are filtered again.
  for (auto& s : started_)
    if (s.loop || now < s.start + s.length) out.push_back(s.name);
  return out;
}

void App::OpenLink(const std::string& url) {
  links_.Push(url);
  if (openLink) openLink(url);
}

void App::Announce(const std::string& text) {
  announced_.Push(text);
  if (announce) announce(text);
}

}  // namespace pf
