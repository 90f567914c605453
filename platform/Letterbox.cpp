// SPDX-License-Identifier: MIT
#include "platform/Letterbox.h"

#include <algorithm>

namespace pf {

// Fits the canvas into a window and maps window points back to it.
Letterbox Letterbox::Fit(float outW, float outH, float aspect) {
  Letterbox lb;
  // Negated so that NaN is caught too; the scale left at 0 makes ToCanvas refuse every point.
  if (!(outW > 0) || !(outH > 0)) return lb;
  if (!(aspect > 0)) aspect = kCanvasW / kCanvasH;
  const float w = std::min(outW, outH * aspect), h = w / aspect;
  lb.picture = {(outW - w) * 0.5f, (outH - h) * 0.5f, w, h};
  lb.scale = h / kCanvasH;
  lb.x = lb.picture.x + (w - kCanvasW * lb.scale) * 0.5f;
  lb.y = lb.picture.y;
  return lb;
}

bool Letterbox::ToCanvas(float outX, float outY, float& cx, float& cy) const {
  if (!(scale > 0) || !picture.Contains(outX, outY)) return false;
  cx = (outX - x) / scale;
  cy = (outY - y) / scale;
  // A wide picture also holds points beside the canvas.
  return cx >= 0 && cy >= 0 && cx < kCanvasW && cy < kCanvasH;
}

}  // namespace pf
