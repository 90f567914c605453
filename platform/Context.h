// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/FrameHook.h"
#include "platform/GameServices.h"
#include "platform/NoticeBoard.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/Types.h"

namespace pf {

class AdClient;
class Camera;
class Object;

// The scenes as they run, as a component sees them: this frame's clock and
// input, and the few questions it may ask of the objects.
class World {
 public:
  virtual float deltaTime() const = 0;
  virtual double time() const = 0;
  virtual float windowAspect() const = 0;
  virtual bool BackKeyDown() const = 0;
  // Whether `k` went down in this frame.
  virtual bool KeyDown(Key k) const = 0;
  // Presses `target` now as a finger on its middle would, if a finger could
  // reach it there: false when it is hidden or something lies over it.
  virtual bool Press(Object& target) = 0;
  // Whether a finger on the middle of `target` would reach it now (shown,
  // and nothing drawn over it), without pressing it.
  virtual bool Reachable(const Object& target) = 0;
  // Where the screen's notices come up, one at a time.
  virtual NoticeBoard& notices() = 0;
  // The active objects of every loaded scene that bear `tag`.
  virtual std::vector<Object*> FindWithTag(std::string_view tag) = 0;
  virtual Camera* MainCamera() = 0;
  // Runs `hook` at the start of every frame, after posted work, for as long
  // as the handle lives.
  [[nodiscard]] virtual FrameHook AddFrameHook(std::function<void(double now)> hook) = 0;

 protected:
  ~World() = default;
};

// The online clients the program installed; absent until it does. Every
// completion they report reaches the game on the main thread.
struct Online {
  AdClient* ads = nullptr;
  GameServicesClient* gameServices = nullptr;
  Social social;
};

// Everything a component may reach, and nothing more: the record is not
// here, because the game's own model of it owns every key.
struct Context {
  World& world;
  SceneManager& scenes;
  DebugLog& log;
  Random& random;
  Audio& audio;
  App& app;
  Online& online;
};

}  // namespace pf
