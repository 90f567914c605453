// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <utility>

namespace pf {

class Engine;

// A frame hook's registration: the hook runs until its handle goes (or is
// reset). Move-only; it must not outlive the engine.
class FrameHook {
 public:
  FrameHook() = default;
  FrameHook(FrameHook&& o) noexcept : engine_(std::exchange(o.engine_, nullptr)), id_(o.id_) {}
  FrameHook& operator=(FrameHook&& o) noexcept;
  ~FrameHook() { Reset(); }
  void Reset();

 private:
  friend class Engine;
  FrameHook(Engine& e, std::uint64_t id) : engine_(&e), id_(id) {}
  Engine* engine_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace pf
