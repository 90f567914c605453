// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/FrameHook.h"
#include "platform/net/OnlineTexts.h"

namespace pf {
class Engine;
class Object;
}  // namespace pf

namespace pf::net {

// A line the online client tells the player over whatever screen is up: a
// card at the bottom that lets taps through, stays across scene loads and
// goes by itself; a screen reader hears it as it comes.
class OnlineNotice {
 public:
  static constexpr double kSeconds = 5;
  OnlineNotice(Engine& engine, const OnlineLook& look);
  ~OnlineNotice();
  OnlineNotice(const OnlineNotice&) = delete;
  OnlineNotice& operator=(const OnlineNotice&) = delete;

  void Show(const std::string& text);
  bool shown() const { return root_ != nullptr; }

 private:
  void Hide();
  Engine& engine_;
  const OnlineLook& look_;
  Object* root_ = nullptr;
  double until_ = 0;
  FrameHook tick_;
};

}  // namespace pf::net
