// SPDX-License-Identifier: MIT
#include "shell/Kamera.h"

#include <stdexcept>

#include "platform/Camera.h"
#include "platform/Context.h"
#include "platform/Object.h"

// Sets the main camera's aspect once at scene start, and throws if there is none.
void Kamera::Start() {
  pf::Camera* cam = ctx().world.MainCamera();
  if (!cam) throw std::runtime_error("the scene has no main camera");
  cam->aspect = kAspect;
}
