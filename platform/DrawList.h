// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace pf {

// Plain data describing one frame, so tests can read what would be on screen.
struct DrawCmd {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  Rect rect;                       // canvas pixels; for text, the line box
  Color color;                     // fill colour, tint of a sprite, or text colour
  float radius = 0;                // corner radius of a flat rectangle
  const Sprite* sprite = nullptr;  // drawn instead of the flat rectangle when set
  std::string_view text;           // one laid-out line, owned by its label
  float size = 0;                  // text pixel size
};

struct DrawList {
  std::vector<DrawCmd> cmds;
  // Width / height of the picture the back-end letterboxes: the main
  // camera's, the canvas's own when no camera is drawn.
  float aspect = kCanvasW / kCanvasH;
  void Clear() {
    cmds.clear();
    aspect = kCanvasW / kCanvasH;
  }
};

}  // namespace pf
