// SPDX-License-Identifier: MIT
#include "shell/KeyControls.h"

#include "platform/Button.h"
#include "platform/Engine.h"

void KeyControls::Update() {
  pf::Engine& engine = ctx();
  for (const Binding& b : bindings_) {
    if (!engine.KeyDown(b.key)) continue;
    for (pf::Object* o : b.controls) {
      if (b.reach) {
        if (engine.Press(*o)) break;
      } else if (o->ActiveInHierarchy() && !o->doomed()) {
        if (auto* button = o->Get<pf::Button>()) button->Click();
        break;
      }
    }
  }
}
