// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Types.h"

namespace pf {

// A square-cornered, borderless rectangle of an opaque colour or opaque
// gradient: wherever it lies, nothing drawn before it shows.
bool Opaque(const DrawCmd& c);

struct DamageDef {
  float marginPixels = 2;    // output pixels kept round every command: antialiasing and filtering
  float textMargin = 0.15f;  // of the text size, round every line: overhangs, glyph boxes, rounding
  std::size_t maxRects = 12;
  float fullShare = 0.5f;       // above this share of the canvas one full redraw is cheaper
  float mergeSlackPixels = 48;  // two rectangles this close (output pixels) are drawn as one
  bool ringBands = true;        // a moving ring leaves what shows through its hole alone
  // Things on the move are drawn on a grid of this many output pixels (0:
  // where they are), so a slow one is drawn again only when it reaches the
  // next step; once it stops it is drawn where it is.
  float snapPixels = 0;
};

// Where a frame's picture differs from the one before: canvas rectangles
// that, cleared and drawn again with every command crossing them, turn the
// kept picture into the new draw list's. A back-end that keeps its picture
// between frames redraws and shows only these, which is a small share of a
// full frame when little things move over a still screen.
class Damage {
 public:
  explicit Damage(DamageDef def = {}) : def_(def) {}

  // Compares `list` with the one of the previous call and keeps a copy of it
  // as it is to be drawn (last()). `pixelsPerUnit` (output pixels per canvas
  // pixel) sizes the margins and the grid.
  void Update(const DrawList& list, float pixelsPerUnit);
  // The next Update reports the whole canvas: the kept picture was lost.
  void Invalidate() { valid_ = false; }

  bool full() const { return full_; }
  bool none() const { return !full_ && rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }

  // Whether command i of the list last given is the same as in the frame
  // before (false throughout a full frame): still things can be kept drawn.
  bool Steady(std::size_t i) const { return i < steady_.size() && steady_[i] == kSteady; }
  // Whether it is the same as in the frame before but for its place: a thing
  // moving across the screen, likely to go on moving (drawn again or not).
  bool Moved(std::size_t i) const { return i < steady_.size() && steady_[i] == kMoved; }

  // Everything the command may touch, margins included: a command whose
  // bounds miss a rectangle leaves every pixel in it as it was.
  Rect Bounds(const DrawCmd& c) const;
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }

  // The last list as it is to be drawn (moving things on their grid),
  // owning its texts and sprites: what back-ends draw, and what restores the
  // whole picture.
  const DrawList& last() const { return last_; }

 private:
  static bool Same(const DrawCmd& a, const DrawCmd& b);
  static bool SameButPlace(const DrawCmd& a, const DrawCmd& b);
  int Pieces(const DrawCmd& c, Rect out[4]) const;
  void Push(const Rect& r);
  void Add(const DrawCmd& c);
  void AddChange(const DrawCmd& before, const DrawCmd& after);
  bool Merge();
  void Pair(std::size_t before, std::size_t after, const DrawCmd& now);
  void Keep(const DrawList& list);

  DamageDef def_;
  float margin_ = 2;  // canvas pixels
  bool valid_ = false, full_ = true;
  std::vector<Rect> rects_;
  enum : unsigned char { kChanged, kSteady, kMoved };
  std::vector<unsigned char> steady_;  // kChanged, kSteady or kMoved, by command
  DrawList last_;
  std::vector<Rect> placed_;  // where the kept commands really are (last_ may hold them on the grid)
  std::vector<Rect> drawn_;   // this frame's rectangles as drawn
  float step_ = 0;            // of the grid, canvas pixels
  float viewX0_ = 0;          // left edge of what the picture shows, canvas pixels
  std::vector<std::string> texts_;
  std::vector<Sprite> sprites_;
};

}  // namespace pf
