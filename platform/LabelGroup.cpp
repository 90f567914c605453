#include "platform/LabelGroup.h"

#include <algorithm>

#include "platform/Object.h"

namespace pf {

void LabelGroup::Draw(DrawList&, const Rect&, TextMetrics& metrics) {
  std::vector<Key> key;
  key.reserve(labels.size());
  for (Label* l : labels) key.push_back({l->text(), l->object().rect.w, l->object().rect.h, l->size});
  if (key == key_) return;
  key_ = std::move(key);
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
