// SPDX-License-Identifier: MIT
#include "platform/LabelGroup.h"

#include <algorithm>

#include "platform/Object.h"

namespace pf {

bool LabelGroup::Changed() const {
  if (key_.size() != labels.size()) return true;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Label& l = *labels[i];
    const Key& k = key_[i];
    if (k.text != l.text() || k.w != l.object().rect.w || k.h != l.object().rect.h || k.size != l.size) return true;
  }
  return false;
}

void LabelGroup::Draw(DrawList&, const Rect&, TextMetrics& metrics) {
  // Most frames change nothing: compared in place, nothing is copied.
  if (!Changed()) return;
  key_.clear();
  for (Label* l : labels) key_.push_back({l->text(), l->object().rect.w, l->object().rect.h, l->size});
  shared_ = 0;
  for (Label* l : labels) {
    // A blank option fits at any size and says nothing about the others.
    if (l->text().empty()) continue;
    const float fit = l->FittingSize(l->object().rect.w, l->object().rect.h, metrics);
    shared_ = shared_ > 0 ? std::min(shared_, fit) : fit;
  }
  for (Label* l : labels) l->sizeLimit = shared_;
}

}  // namespace pf
