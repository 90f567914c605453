// SPDX-License-Identifier: MIT
#pragma once

// The game's icon for its window, drawn at build time (tools/desktop/window-icon.mjs):
// kWindowIconSize × kWindowIconSize RGBA pixels, rows from the top.
extern const int kWindowIconSize;
extern const unsigned char kWindowIconRgba[];
