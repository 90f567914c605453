// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace pf {

// Calls its bindings on a tap while interactable. A binding to a component
// that has gone is skipped.
class Button : public Component {
 public:
  bool interactable = true;

  template <class T>
  void bind(T& target, void (T::*method)()) {
    bindings_.push_back({target.lifetime(), [&target, method] { (target.*method)(); }});
  }
  template <class T, class Arg, class Value>
  void bind(T& target, void (T::*method)(Arg), Value arg) {
    bindings_.push_back({target.lifetime(), [&target, method, arg] { (target.*method)(arg); }});
  }
  void Click();

 private:
  struct Binding {
    std::weak_ptr<void> life;
    std::function<void()> call;
  };
  std::vector<Binding> bindings_;
};

}  // namespace pf
