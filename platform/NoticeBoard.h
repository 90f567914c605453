// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

#include "platform/Types.h"

namespace pf {

// The one place of the screen where notices come up, whoever shows them
// (the game's own, an online client's), and the one notice up there: a
// notice that comes up sends the one before it away, so two never lie on
// each other. Each screen says, as it is built, where its place is: where
// a notice covers none of its controls.
class NoticeBoard {
 public:
  // Where a screen that says nothing has its notices: the foot of it.
  static constexpr Rect kDefaultPlace{60, 1680, 960, 200};
  Rect place = kDefaultPlace;

  // `who` comes up; the notice up before it is told to go.
  void Take(const void* who, std::function<void()> leave) {
    if (holder_ && holder_ != who) {
      auto before = std::exchange(leave_, {});
      holder_ = nullptr;
      if (before) before();
    }
    holder_ = who;
    leave_ = std::move(leave);
  }
  // `who` went, by itself or with its screen.
  void Leave(const void* who) {
    if (holder_ != who) return;
    holder_ = nullptr;
    leave_ = {};
  }

 private:
  const void* holder_ = nullptr;
  std::function<void()> leave_;
};

}  // namespace pf
