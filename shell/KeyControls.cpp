// SPDX-License-Identifier: MIT
#include "shell/KeyControls.h"

#include "platform/Button.h"
#include "platform/Context.h"
#include "platform/Object.h"

// Handles every binding whose key went down this frame; in each, the first control that qualifies
// ends the search.
void KeyControls::Update() {
  pf::World& world = ctx().world;
  for (const Binding& b : bindings_) {
    if (!world.KeyDown(b.key)) continue;
    for (pf::Object* o : b.controls) {
      if (b.reach) {
        // A control that cannot be pressed passes the key on to the next.
        if (world.Press(*o)) break;
      } else if (o->ActiveInHierarchy() && !o->doomed()) {
        if (auto* button = o->Get<pf::Button>()) button->Click();
        break;
      }
    }
  }
}
