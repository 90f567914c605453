// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace pf {

class Button;
class Engine;
class Image;
class Label;
class Object;

// One thing on screen that a screen reader can reach: a control to press or
// a text to read.
struct AccessibleItem {
  enum class Kind { Control, Text };
  Kind kind = Kind::Text;
  std::uint64_t id = 0;  // the object's: stable for as long as it lives
  std::string object;    // the object's name
  std::string text;      // what a reader says; empty for a control that nothing names
  Rect rect;             // on the canvas
  bool interactable = true;
  bool focus = false;  // the reader's focus goes here when it comes (Object::accessibleFocus)
};

// Whether a label says something in words or numbers, rather than being a
// symbol drawn as a glyph (a note, a house, an arrow): only the former can
// name a control.
bool Readable(std::string_view text);

// What a screen reader finds on the engine's screen: every control and every
// text that is not hidden under a panel drawn over it (a tap at its middle
// would reach it), in drawing order.
//
// An object's spoken name (Object::accessibleName) stands for it and for
// all it holds; otherwise a control reads as the readable labels it holds,
// leaving out the controls inside it, which read for themselves. A named box
// that holds no words names the text drawn on it ("Gold: 100").
//
// Looked at once a frame and worked out again only when something a reader
// reaches changed, so an unchanged screen costs one walk over its objects.
class AccessibleScreen {
 public:
  // True on the first look and whenever the items changed since the last
  // look that returned true.
  bool Look(Engine& engine);
  const std::vector<AccessibleItem>& items() const { return items_; }

 private:
  // What an object holds that a reader cares about.
  struct Parts {
    Button* button = nullptr;
    Label* label = nullptr;
    Image* image = nullptr;
  };
  // By place among the drawn objects, which stay in the same order from
  // one frame to the next: a look asks each object's components only when
  // another object (or more components) came to that place.
  struct Known {
    std::uint64_t id = 0;
    std::size_t components = 0;
    Parts parts;
  };
  const Parts& PartsAt(std::size_t i, const Object& o);
  std::string Words(const std::vector<Object*>& objects, std::size_t i);
  bool HoldsText(const std::vector<Object*>& objects, std::size_t i);
  void Describe(const std::vector<Object*>& objects);

  std::vector<Known> known_;
  bool looked_ = false;
  std::uint64_t hash_ = 0;
  std::vector<AccessibleItem> items_;
};

}  // namespace pf
