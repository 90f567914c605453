// SPDX-License-Identifier: MIT
#include "platform/Image.h"

#include "platform/Button.h"
#include "platform/Object.h"

namespace pf {

// Queues one rectangle, dimmed while a Button on the same object is not interactable; the dimming
// works on a copy, so color stays as set.
void Image::Draw(DrawList& out, const Rect& screen, TextMetrics&) {
  Color c = color;
  if (auto* b = object().Get<Button>(); b && !b->interactable) c.a *= 0.45f;
  if (c.a <= 0.f) return;
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Rect;
  cmd.rect = screen;
  cmd.color = c;
  cmd.radius = radius;
  cmd.sprite = sprite;
  out.cmds.push_back(cmd);
}

}  // namespace pf
