// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdClient.h"
#include "platform/Backend.h"
#include "platform/Context.h"
#include "platform/DrawList.h"
#include "platform/FrameHook.h"
#include "platform/GameServices.h"
#include "platform/Host.h"
#include "platform/MainThreadAds.h"
#include "platform/Object.h"
#include "platform/SceneManager.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/TapGuard.h"

namespace pf {

class Camera;
class Component;

struct EngineDef {
  Backend* backend = nullptr;
  Store* store = nullptr;
  std::uint32_t seed = 0;
  bool seeded = false;  // false: a random seed
  float windowAspect = 9.f / 16.f;
};

// Owns the objects of the loaded scenes and runs the frame:
// (1) posted work, then the frame hooks, (2) input, (3) starts and updates,
// (4) due calls and the store's retries, (5) destroys and the pending load,
// (6) draw. Components see only their Context; the program that puts the
// game together sees the engine.
class Engine : public World, private Host {
 public:
  explicit Engine(const EngineDef& def);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services; components reach them through their context.
  const Context& context() const override { return context_; }
  Store& store() { return *store_; }
  DebugLog& log() { return log_; }
  Random& random() { return random_; }
  Audio& audio() { return audio_; }
  App& app() { return app_; }
  SceneManager& scenes() { return scenes_; }
  Backend& backend() { return *backend_; }
  // Online clients; absent until the program installs them. The game sees
  // the advertising client through MainThreadAds, so its events run here.
  AdClient* ads() { return online_.ads; }
  void SetAds(AdClient* a);
  Social& social() { return online_.social; }
  GameServicesClient* gameServices() { return online_.gameServices; }
  void SetGameServices(GameServicesClient* g) { online_.gameServices = g; }
  // Runs `hook` at the start of every frame, after posted work (for clients
  // that keep time with the game), for as long as the handle lives.
  [[nodiscard]] FrameHook AddFrameHook(std::function<void(double now)> hook) override;
  // Sees the back key first; returning true keeps it from the game.
  void SetBackInterceptor(std::function<bool()> f) { backInterceptor_ = std::move(f); }
  bool BackKeyDown() const override { return backDown_; }
  bool KeyDown(Key k) const override;
  // While the game is not seen its clock stands still: no time passes for
  // updates, scheduled calls or the online clients' countdowns, and the
  // sound holds. Input and posted work still run.
  void Suspend();
  void Resume();
  bool suspended() const { return suspended_; }
  float deltaTime() const override { return dt_; }
  double time() const override { return time_; }
  float windowAspect() const override { return windowAspect_; }
  void SetWindowAspect(float a) { windowAspect_ = a; }
  Camera* MainCamera() override;

  Object& CreateRoot(std::string name, Rect r = {}, int layer = 0);
  std::vector<Object*> FindWithTag(std::string_view tag) override;
  // A path from a root or a bare name; first match among drawn objects.
  Object* Find(std::string_view pathOrName);
  std::vector<Object*> ActiveObjects();  // drawing order
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  // Safe from any thread; runs at the start of the next frame.
  void Post(std::function<void()> work);
  // Input for the next frame, as a back-end would deliver it.
  void InjectTap(float x, float y) { injected_.push_back({InputEvent::Kind::Tap, x, y}); }
  // A tool's press of a control it names (see InputEvent::deliberate).
  void InjectPress(float x, float y) {
    InputEvent e{InputEvent::Kind::Tap, x, y};
    e.deliberate = true;
    injected_.push_back(e);
  }
  void InjectBack() { injected_.push_back({InputEvent::Kind::Back}); }
  // For keys that stand for a control on screen (see World::Press).
  bool Press(Object& target) override;
  bool Reachable(const Object& target) override;
  NoticeBoard& notices() override { return notices_; }
  void InjectKey(Key k) {
    InputEvent e{InputEvent::Kind::Key};
    e.key = k;
    injected_.push_back(e);
  }
  void InjectSuspend(bool suspend) {
    injected_.push_back({suspend ? InputEvent::Kind::Suspend : InputEvent::Kind::Resume});
  }
  void Frame(double dt);
  const DrawList& drawList() const { return draw_; }
  std::uint64_t frameCount() const { return frames_; }

  Scheduler& scheduler() override { return scheduler_; }

 private:
  // What objects and components ask of the engine (see Host).
  std::uint64_t NextObjectId() override { return ++objectIds_; }
  void ComponentAdded(Component& c) override;
  void QueueDestroy(Object& o) override;
  void Keep(Object& o) override;
  void ReportUnknownOperation(Component& c, std::string_view name) override;
  // Runs fn; an exception is logged instead of ending the program.
  void Guard(Component* where, const char* what, const std::function<void()>& fn);

  void RunPosted();
  void DeliverInput(const std::vector<InputEvent>& events);
  void Tap(const InputEvent& e);
  Object* HitAt(float x, float y);  // the topmost object that takes taps there
  void DeliverTap(Object* hit);
  // What a tap on the middle of `target` hits, when that is target or
  // something inside it; else null.
  Object* HitInside(const Object& target);
  TapGuard::Signature TappableNow();
  void StartAndUpdate();
  void CarryOutDestroys();
  void Sweep(std::vector<std::unique_ptr<Object>>& list);
  void LoadPendingScene();
  void AwakeAndStartPending();
  void Draw();
  void RunFrameHooks();
  void RemoveFrameHook(std::uint64_t id);
  void Collect(Object& o, std::vector<Object*>& out, bool activeOnly);
  const std::vector<Object*>& RootsInOrder();
  void DrawTree(Object& o, float ox, float oy, TextMetrics& m);

  Backend* backend_;
  Store* store_;
  DebugLog log_;
  Random random_;
  Audio audio_;
  App app_;
  Scheduler scheduler_;
  SceneManager scenes_;
  DrawList draw_;
  std::unique_ptr<MainThreadAds> ads_;
  Online online_;
  const Context context_{*this, scenes_, log_, random_, audio_, app_, online_};
  struct Hook {
    std::uint64_t id;
    std::function<void(double)> fn;
    bool removed = false;
  };
  std::vector<std::unique_ptr<Hook>> frameHooks_;  // boxed: a hook may add one while it runs
  std::uint64_t nextHook_ = 1;
  bool runningHooks_ = false;
  friend class FrameHook;
  std::function<bool()> backInterceptor_;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Object*> rootOrder_, scratch_;
  std::vector<Component*> updates_;
  std::vector<std::pair<std::weak_ptr<void>, Component*>> toAwake_, toStart_;
  bool building_ = false;
  bool destroyQueued_ = false;
  bool backDown_ = false;
  std::vector<Key> keysDown_;
  bool suspended_ = false;
  TapGuard tapGuard_;
  NoticeBoard notices_;
  std::uint64_t objectIds_ = 0;
  std::vector<InputEvent> injected_;
  std::mutex postMutex_;
  std::deque<std::function<void()>> posted_;
  double time_ = 0;
  float dt_ = 0;
  float windowAspect_;
  std::uint64_t frames_ = 0;
};

}  // namespace pf
