// SPDX-License-Identifier: MIT
#include "platform/TapGuard.h"

namespace pf {

bool TapGuard::Drops(float x, float y, double now) const {
  if (!armed_ || now - at_ >= kWindowSeconds) return false;
  const float dx = x - x_, dy = y - y_;
  return dx * dx + dy * dy <= kFingerRadius * kFingerRadius;
}

void TapGuard::Tapped(float x, float y, double now, Signature before) {
  // Of several taps in one frame the first tells what the screen was.
  if (!pending_) before_ = std::move(before);
  pending_ = true;
  x_ = x;
  y_ = y;
  at_ = now;
}

void TapGuard::Settle(const Signature& after) {
  if (!pending_) return;
  pending_ = false;
  armed_ = after != before_;
}

}  // namespace pf
