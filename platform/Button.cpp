// SPDX-License-Identifier: MIT
#include "platform/Button.h"

namespace pf {

void Button::Click() {
  if (!interactable) return;
  auto calls = bindings_;  // a binding may destroy or rewire this button
  for (auto& b : calls)
    if (!b.life.expired()) b.call();
}

}  // namespace pf
