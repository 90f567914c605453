// SPDX-License-Identifier: MIT
#include "shell/Drift.h"

#include <cmath>

#include "platform/Context.h"
#include "platform/Object.h"

// Start derives each child's pace and sway from its index; Update then moves the children by frame
// time.
void Drift::Start() {
  std::size_t i = 0;
  for (auto& c : object().children()) {
    // k cycles through 0 to 0.8, so at speed 40 children rise at 24 to 56 pixels a second.
    float k = float(i % 5) / 5.f;
    pieces_.push_back({c.get(), c->rect.x, speed * (0.6f + k), 20.f + 30.f * k, float(i) * 1.7f});
    ++i;
  }
}

void Drift::Update() {
  t_ += ctx().world.deltaTime();
  for (Piece& p : pieces_) {
    pf::Object* c = p.object;
    c->rect.y -= p.speed * ctx().world.deltaTime();
    if (c->rect.y + c->rect.h < 0) c->rect.y = pf::kCanvasH;
    // Computed from the starting x, so the sway does not accumulate.
    c->rect.x = p.x + p.amplitude * float(std::sin(t_ * 0.5 + p.phase));
  }
}
