// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameHook.h"

namespace pf {

class Engine;
class Label;
class Object;

// What a stand-in client puts over the game: a dark full-screen panel that
// takes every tap, a title, an optional countdown, then a close button. A
// screen reader's focus goes to the title as it opens and to the close
// button as that comes, and back where it was once the overlay is gone.
struct OverlayDef {
  std::string name;  // the root object, e.g. "Advert"
  std::string title;
  std::string closeName;              // the close button object, e.g. "AdClose"
  std::string closeSpoken = "Close";  // the close button's name for a screen reader
  double countdown = 0;               // seconds before the close button appears
  // What the countdown says to a screen reader, by the whole seconds left;
  // unset: its bare number.
  std::function<std::string(long seconds)> countdownSpoken;
  // Said to a screen reader as the overlay opens; empty: nothing.
  std::string announce;
  // Extra content below the title, built once when the overlay opens.
  std::function<void(Object& panel)> content;
  // Main thread. Not called when the overlay is closed before the end.
  std::function<void()> onCountdownDone;
  // Main thread, however the overlay was closed.
  std::function<void()> onClosed;
};

// The one owner of the engine's back-key slot and of overlay countdowns,
// shared by every stand-in client so that back always closes the overlay
// on top. Create it after the engine and before the clients.
class OverlayHost {
 public:
  using Id = std::uint64_t;
  explicit OverlayHost(Engine& engine);
  ~OverlayHost();
  OverlayHost(const OverlayHost&) = delete;
  OverlayHost& operator=(const OverlayHost&) = delete;

  Id Open(OverlayDef def);
  // False when `id` is not open (any more).
  bool Close(Id id);
  bool CloseTop();
  bool IsOpen(Id id) const;
  std::size_t openCount() const { return open_.size(); }

  // Placement on the 1080x1920 canvas, shared by the clients' content.
  static constexpr float kContentTop = 420;

 private:
  struct Entry {
    Id id;
    OverlayDef def;
    Object* root;
    Label* countdown;
    double endsAt;
    bool counting;
  };
  void Tick(double now);
  void ShowSecondsLeft(Entry& e, double left);
  void FinishCountdown(Entry& e);

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> open_;  // bottom to top
  Id next_ = 1;
  FrameHook tick_;
};

}  // namespace pf
