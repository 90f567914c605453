// SPDX-License-Identifier: MIT
#include "platform/Camera.h"

#include "platform/Context.h"

namespace pf {

// Falls back to the window's aspect unless a positive one is set, then writes it into the draw
// list.
void Camera::Awake() {
  if (aspect <= 0) aspect = ctx().world.windowAspect();
}

void Camera::Draw(DrawList& out, const Rect&, TextMetrics&) {
  if (aspect > 0) out.aspect = aspect;
}

}  // namespace pf
