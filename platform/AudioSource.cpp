// SPDX-License-Identifier: MIT
#include "platform/AudioSource.h"

#include "platform/Engine.h"

namespace pf {

void AudioSource::Start() {
  if (playOnStart) Play();
}

void AudioSource::Play() {
  if (clip) ctx().audio().Play(*clip, loop, ctx().time());
}

void Camera::Awake() {
  if (aspect <= 0) aspect = ctx().windowAspect();
}

void Camera::Draw(DrawList& out, const Rect&, TextMetrics&) {
  if (aspect > 0) out.aspect = aspect;
}

}  // namespace pf
