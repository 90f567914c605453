// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace pf {

// Drops the second tap of a double tap when the first one changed what is
// on screen: a finger that lands again at nearly the same spot within a
// moment is still reacting to the old screen, not choosing a control that
// just appeared under it. Taps elsewhere or later act as usual.
class TapGuard {
 public:
  static constexpr double kWindowSeconds = 0.3;
  static constexpr float kFingerRadius = 120.f;  // canvas pixels: about a fingertip on a phone

  // What the player can tap, as ids of objects: a change means a new
  // screen or a panel came or went.
  using Signature = std::vector<std::uint64_t>;

  bool Drops(float x, float y, double now) const;
  // A tap at (x, y) is about to be handled on a screen with `before`.
  void Tapped(float x, float y, double now, Signature before);
  bool waiting() const { return pending_; }
  // The frame of the tap is over; `after` is what can be tapped now.
  void Settle(const Signature& after);

 private:
  bool pending_ = false;
  bool armed_ = false;
  float x_ = 0, y_ = 0;
  double at_ = 0;
  Signature before_;
};

}  // namespace pf
