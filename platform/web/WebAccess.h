// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Accessible.h"

namespace pf {
class Engine;
}

namespace pf::web {

// What the page's accessible layer learns from the program around the game.
struct WebAccessDef {
  // The page's language now (a BCP 47 tag such as "en"); empty leaves it.
  std::function<std::string()> language;
  // The language of an object's text where it is not the page's (the
  // language picker's buttons); empty for the page's.
  std::function<std::string(std::string_view object)> languageOf;
};

// Keeps the page's accessible layer (js/a11y.js) in step with the screen:
// elements over the canvas for what a screen reader can read and press, the
// page's language, and a live region that speaks what the game announces.
// The page hears from it only when something changed.
class WebAccess {
 public:
  WebAccess(Engine& engine, WebAccessDef def);
  ~WebAccess();
  WebAccess(const WebAccess&) = delete;
  WebAccess& operator=(const WebAccess&) = delete;
  // Once a frame, after the frame.
  void Update();

 private:
  void Send();

  Engine& engine_;
  WebAccessDef def_;
  AccessibleScreen screen_;
  std::string language_;
  float aspect_ = 0;
};

}  // namespace pf::web
