// SPDX-License-Identifier: MIT
#include "shell/Suzulme.h"

#include <cmath>

#include "platform/Context.h"
#include "platform/Object.h"

// Moves each child by the entry of parcalar_ at the same index, filled once in Start from hiz and
// the child's x.
void Suzulme::Start() {
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    auto* c = object().Child(i);
    // Child 7 gets k = 0.4, so speed hiz * 1.0 and a sway of 32.
    float k = float(i % 5) / 5.f;
    parcalar_.push_back({c->rect.x, hiz * (0.6f + k), 20.f + 30.f * k, float(i) * 1.7f});
  }
}

void Suzulme::Update() {
  t_ += ctx().world.deltaTime();
  for (std::size_t i = 0; i < object().childCount() && i < parcalar_.size(); ++i) {
    auto* c = object().Child(i);
    auto& p = parcalar_[i];
    c->rect.y -= p.hiz * ctx().world.deltaTime();
    if (c->rect.y + c->rect.h < 0) c->rect.y = pf::kCanvasH;
    // Offset from the stored x, so the sway never adds up.
    c->rect.x = p.x + p.genlik * float(std::sin(t_ * 0.5 + p.faz));
  }
}
