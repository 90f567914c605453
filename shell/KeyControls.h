// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

// The keyboard as a player expects it. A key bound with Press stands for a
// finger on a control: it presses the first of its controls that a finger
// could reach now (shown, and nothing over it), and so meets every rule a
// tap meets. A key bound with Click presses the first of its controls that
// is shown, even under a panel or an advert, as a switch that is always at hand.
class KeyControls : public pf::Component {
 public:
  void Press(pf::Key key, std::vector<pf::Object*> controls) { bindings_.push_back({key, std::move(controls), true}); }
  void Click(pf::Key key, std::vector<pf::Object*> controls) { bindings_.push_back({key, std::move(controls), false}); }
  void Update() override;

 private:
  struct Binding {
    pf::Key key;
    std::vector<pf::Object*> controls;
    bool reach;
  };
  std::vector<Binding> bindings_;
};
