// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/Label.h"

namespace pf {

// Labels that read as one set, such as the options of a question, drawn at
// one size: the largest at which every one of them fits its box. It sits
// on an object drawn before its labels (their parent will do) and settles
// the size as the frame is drawn, so a text changed at any step of the
// frame is seen at the right size in that very frame.
class LabelGroup : public Component, public Drawable {
 public:
  std::vector<Label*> labels;
  void Draw(DrawList& out, const Rect& screen, TextMetrics& metrics) override;

 private:
  struct Key {
    std::string text;
    float w, h, size;
  };
  bool Changed() const;
  std::vector<Key> key_;
  float shared_ = 0;
};

}  // namespace pf
