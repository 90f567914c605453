// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"

// Shows the stored gold on its label and follows every change at once, so a
// grant that arrives while the screen is open is seen in the same frame.
class AltinEtiketi : public pf::Component {
 public:
  void Start() override { Yaz(); }
  void Update() override { Yaz(); }

 private:
  void Yaz();
  int gosterilen_ = -1;
  bool ilk_ = true;
};
