// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Types.h"

namespace pf {

// Where the picture sits in a window of outW x outH (pixels, or any unit):
// a box of the main camera's aspect, as large as fits and centred, with bars
// around it. The canvas fills the box's height and is centred in it, so a
// camera of the canvas's own 9:16 shows the canvas exactly; a wider one shows
// empty picture beside it, a narrower one crops its sides.
struct Letterbox {
  Rect picture;                   // in window units; the rest are bars
  float x = 0, y = 0, scale = 0;  // where the canvas's origin lands, and its scale
  static Letterbox Fit(float outW, float outH, float aspect);
  // False for points in the bars or beside the canvas, which the game must
  // never see as taps.
  bool ToCanvas(float outX, float outY, float& cx, float& cy) const;
};

}  // namespace pf
