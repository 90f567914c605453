// SPDX-License-Identifier: MIT
#include "shell/Kamera.h"

#include <stdexcept>

#include "platform/AudioSource.h"
#include "platform/Engine.h"

void Kamera::Start() {
  pf::Camera* cam = ctx().MainCamera();
  if (!cam) throw std::runtime_error("the scene has no main camera");
  cam->aspect = kAspect;
}
