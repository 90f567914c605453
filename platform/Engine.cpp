// SPDX-License-Identifier: MIT
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Widgets.h"

namespace pf {

// Drives the scenes one frame at a time: Frame polls input, moves the clock, runs posted work and
// hooks, delivers input, starts and updates components, runs scheduled calls, then frees doomed
// objects, loads a requested scene and draws. Freeing and scene changes come late so that raw
// pointers gathered earlier in the frame stay valid. Other threads hand in work through Post,
// under a lock. Awake, Start, Update, clicks and scheduled calls run inside Guard, so an exception
// is logged and the frame goes on.
Engine::Engine(const EngineDef& def)
    : backend_(def.backend),
      store_(def.store),
      random_(def.seeded ? def.seed : std::random_device{}()),
      audio_(def.backend->Audio()),
      windowAspect_(def.windowAspect) {}

Engine::~Engine() {
  // Components may look at the engine while they go.
  roots_.clear();
}

Object& Engine::CreateRoot(std::string name, Rect r, int layer) {
  roots_.push_back(std::make_unique<Object>(static_cast<Host&>(*this), std::move(name), nullptr));
  roots_.back()->rect = r;
  roots_.back()->layer = layer;
  return *roots_.back();
}

void Engine::SetAds(AdClient* a) {
  ads_ =
      a ? std::make_unique<MainThreadAds>(*a, [this](std::function<void()> work) { Post(std::move(work)); }) : nullptr;
  online_.ads = ads_.get();
}

// While a scene is being built, Awake waits until all of it exists; otherwise it runs at once,
// inside the add. Start waits in both cases for AwakeAndStartPending.
void Engine::ComponentAdded(Component& c) {
  toStart_.push_back({c.lifetime(), &c});
  if (building_) {
    toAwake_.push_back({c.lifetime(), &c});
  } else {
    Guard(&c, "Awake", [&] { c.Awake(); });
  }
}

// Only a flag is needed: Sweep finds the objects by their own doomed mark.
void Engine::QueueDestroy(Object&) { destroyQueued_ = true; }

void Engine::Keep(Object& o) {
  o.kept_ = true;
  if (!o.parent_) return;
  auto& siblings = o.parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &o; });
  if (it == siblings.end()) return;
  // Ownership leaves the slot first; erasing it while it still held the object would free the
  // object.
  std::unique_ptr<Object> owned = std::move(*it);
  siblings.erase(it);
  // Read while the parent is still set: a child at x 10 in a root at x 100 becomes a root at 110
  // and does not jump.
  owned->rect = owned->ScreenRect();
  owned->parent_ = nullptr;
  roots_.push_back(std::move(owned));
}

void Engine::ReportUnknownOperation(Component& c, std::string_view name) {
  std::string line = "unknown scheduled operation \"" + std::string(name) + "\" on " + c.object().Path();
  std::fprintf(stderr, "%s\n", line.c_str());
  log_.Write(line);
}

// `where` may be null, for work that belongs to no component.
void Engine::Guard(Component* where, const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    std::string line =
        std::string("exception in ") + what + (where ? " of " + where->object().Path() : "") + ": " + e.what();
    std::fprintf(stderr, "%s\n", line.c_str());
    log_.Write(line);
  } catch (...) {
    std::string line = std::string("unknown exception in ") + what;
    std::fprintf(stderr, "%s\n", line.c_str());
    log_.Write(line);
  }
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(work));
}

// Objects of one layer keep their creation order. The returned list is a shared buffer that the
// next call overwrites, so ActiveObjects copies it.
const std::vector<Object*>& Engine::RootsInOrder() {
  rootOrder_.clear();
  for (auto& r : roots_) rootOrder_.push_back(r.get());
  std::stable_sort(rootOrder_.begin(), rootOrder_.end(), [](Object* a, Object* b) { return a->layer < b->layer; });
  return rootOrder_;
}

// Parents come before their children, as in DrawTree, so the last entry lies on top. With
// activeOnly, an inactive object leaves out its whole subtree.
void Engine::Collect(Object& o, std::vector<Object*>& out, bool activeOnly) {
  if (activeOnly && !o.activeSelf()) return;
  out.push_back(&o);
  for (auto& c : o.children_) Collect(*c, out, activeOnly);
}

std::vector<Object*> Engine::ActiveObjects() {
  std::vector<Object*> out;
  std::vector<Object*> roots = RootsInOrder();
  for (Object* r : roots) Collect(*r, out, true);
  return out;
}

std::vector<Object*> Engine::FindWithTag(std::string_view tag) {
  std::vector<Object*> out;
  for (Object* o : ActiveObjects())
    if (o->tag == tag) out.push_back(o);
  return out;
}

Object* Engine::Find(std::string_view pathOrName) {
  for (Object* o : ActiveObjects())
    if (o->name() == pathOrName || o->Path() == pathOrName) return o;
  return nullptr;
}

// Goes by creation order, not layer, and passes over kept roots, which may come from an earlier
// scene.
Camera* Engine::MainCamera() {
  for (auto& r : roots_) {
    if (r->kept()) continue;
    std::vector<Object*> all;
    Collect(*r, all, true);
    for (Object* o : all)
      if (auto* cam = o->Get<Camera>()) return cam;
  }
  return nullptr;
}

void Engine::Frame(double dt) {
  ++frames_;
  std::vector<InputEvent> events = backend_->PollEvents();
  events.insert(events.end(), injected_.begin(), injected_.end());
  // Emptied before any callback runs, so an event injected during this frame waits for the next.
  injected_.clear();
  // Seen before the clock moves: a resume lets this frame's time run and a
  // suspend holds it.
  for (auto& e : events) {
    if (e.kind == InputEvent::Kind::Suspend) Suspend();
    if (e.kind == InputEvent::Kind::Resume) Resume();
  }
  // The frame still runs while suspended, but updates see a zero delta and no scheduled time
  // passes.
  if (suspended_) dt = 0;
  dt_ = float(dt);
  time_ += dt;
  scheduler_.SetNow(time_);
  RunPosted();
  RunFrameHooks();
  DeliverInput(events);
  StartAndUpdate();
  scheduler_.Run(time_, [this](Component& c, const std::string& name, const std::function<void()>& call) {
    // A doomed object lives until CarryOutDestroys, so its lifetime token alone would not stop the
    // call.
    if (c.object().doomed()) return;
    Guard(&c, name.c_str(), call);
  });
  store_->Tick();
  CarryOutDestroys();
  LoadPendingScene();
  // Done after the scene change, so the guard is given what can be tapped on the screen about to
  // be drawn.
  if (tapGuard_.waiting()) tapGuard_.Settle(TappableNow());
  Draw();
}

FrameHook& FrameHook::operator=(FrameHook&& o) noexcept {
  if (this != &o) {
    Reset();
    // Emptying the other handle keeps its destructor from removing the hook that this one now
    // holds.
    engine_ = std::exchange(o.engine_, nullptr);
    id_ = o.id_;
  }
  return *this;
}

void FrameHook::Reset() {
  if (Engine* e = std::exchange(engine_, nullptr)) e->RemoveFrameHook(id_);
}

FrameHook Engine::AddFrameHook(std::function<void(double now)> hook) {
  frameHooks_.push_back(std::make_unique<Hook>(Hook{nextHook_, std::move(hook)}));
  return FrameHook(*this, nextHook_++);
}

void Engine::RemoveFrameHook(std::uint64_t id) {
  for (auto& h : frameHooks_)
    if (h->id == id) h->removed = true;
  // A hook that is running is only marked; it goes when the hooks are done.
  if (!runningHooks_) std::erase_if(frameHooks_, [](auto& h) { return h->removed; });
}

void Engine::RunFrameHooks() {
  runningHooks_ = true;
  // By index, with the size read anew each time: a hook may add another, which can move the
  // vector's storage; the new one runs in this same frame.
  for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
    Hook* h = frameHooks_[i].get();
    if (!h->removed) Guard(nullptr, "frame hook", [&] { h->fn(time_); });
  }
  runningHooks_ = false;
  std::erase_if(frameHooks_, [](auto& h) { return h->removed; });
}

bool Engine::KeyDown(Key k) const { return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end(); }

void Engine::Suspend() {
  if (suspended_) return;
  suspended_ = true;
  backend_->Audio().SetPaused(true);
}

void Engine::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  backend_->Audio().SetPaused(false);
}

// The active scene, then the ids of objects passing the same test as HitAt: scene 2 with ids 5 and
// 9 gives 2, 5, 9.
TapGuard::Signature Engine::TappableNow() {
  TapGuard::Signature s;
  s.push_back(std::uint64_t(scenes_.Active()));
  for (Object* o : ActiveObjects()) {
    if (o->doomed()) continue;
    auto* img = o->Get<Image>();
    if ((img && img->raycastTarget) || o->Get<Button>()) s.push_back(o->id());
  }
  return s;
}

void Engine::RunPosted() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(postMutex_);
    // Taken under the lock but run outside it, so work may itself call Post without deadlock; what
    // it posts runs next frame.
    work.swap(posted_);
  }
  for (auto& w : work) Guard(nullptr, "posted work", w);
}

void Engine::DeliverInput(const std::vector<InputEvent>& events) {
  backDown_ = false;
  keysDown_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Back:
        // An interceptor that returns true uses up the key, and components do not see it.
        if (!backInterceptor_ || !backInterceptor_()) backDown_ = true;
        break;
      case InputEvent::Kind::Quit: app_.Quit(); break;
      case InputEvent::Kind::Tap: Tap(e); break;
      case InputEvent::Kind::Key: keysDown_.push_back(e.key); break;
      case InputEvent::Kind::Suspend:
      case InputEvent::Kind::Resume: break;  // seen before the clock moved
    }
  }
}

void Engine::Tap(const InputEvent& e) {
  const float x = e.x, y = e.y;
  if (!e.deliberate) {
    if (tapGuard_.Drops(x, y, time_)) return;
    // The signature is taken before delivery, since the tap may change the screen.
    tapGuard_.Tapped(x, y, time_, TappableNow());
  }
  DeliverTap(HitAt(x, y));
}

Object* Engine::HitAt(float x, float y) {
  auto objects = ActiveObjects();
  // Backwards through drawing order, so the topmost object wins. A raycast image without a button
  // still covers what lies below it.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    Object* o = *it;
    if (o->doomed() || !o->ScreenRect().Contains(x, y)) continue;
    auto* img = o->Get<Image>();
    if ((img && img->raycastTarget) || o->Get<Button>()) return o;
  }
  return nullptr;
}

void Engine::DeliverTap(Object* hit) {
  // The tap bubbles up to the first object that can take it.
  for (Object* o = hit; o; o = o->parent()) {
    auto* button = o->Get<Button>();
    // Gathered before the click runs, because a click may change the components; the lifetimes
    // show which handlers are still there.
    std::vector<std::pair<std::weak_ptr<void>, PointerClickHandler*>> handlers;
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<PointerClickHandler*>(c.get())) handlers.push_back({c->lifetime(), h});
    if (!button && handlers.empty()) continue;
    if (button) Guard(button, "click", [&] { button->Click(); });
    for (auto& [life, h] : handlers)
      if (!life.expired()) Guard(nullptr, "pointer click", [h = h] { h->OnPointerClick(); });
    // The climb ends here even if the button is not interactable: its click does nothing, and the
    // parent gets no tap.
    return;
  }
}

// Tests the middle: a target at x 100, width 40, is probed at x 120. A hit on a descendant, such
// as an image on a button, counts as reaching it.
Object* Engine::HitInside(const Object& target) {
  if (target.doomed() || !target.ActiveInHierarchy()) return nullptr;
  Rect r = target.ScreenRect();
  Object* hit = HitAt(r.x + r.w / 2, r.y + r.h / 2);
  for (Object* o = hit; o; o = o->parent())
    if (o == &target) return hit;
  return nullptr;
}

// Goes straight to DeliverTap, so the double-tap guard neither drops nor records it.
bool Engine::Press(Object& target) {
  Object* hit = HitInside(target);
  if (hit) DeliverTap(hit);
  return hit != nullptr;
}

bool Engine::Reachable(const Object& target) { return HitInside(target) != nullptr; }

void Engine::StartAndUpdate() {
  AwakeAndStartPending();
  // Objects are freed only at the end of the frame, so the snapshot stays
  // valid while updates run; a component added meanwhile waits for its Start.
  scratch_.clear();
  for (Object* r : RootsInOrder()) Collect(*r, scratch_, true);
  updates_.clear();
  for (Object* o : scratch_)
    if (!o->doomed())
      for (auto& c : o->components())
        if (c->started_) updates_.push_back(c.get());
  // Doomed is checked again here, as an earlier update may have destroyed the object.
  for (Component* c : updates_)
    if (!c->object().doomed()) Guard(c, "Update", [c] { c->Update(); });
}

void Engine::AwakeAndStartPending() {
  auto awake = std::exchange(toAwake_, {});
  for (auto& [life, c] : awake)
    if (!life.expired()) Guard(c, "Awake", [c = c] { c->Awake(); });
  // Taken after the Awake calls, so components added by them start in this pass; those added by a
  // Start wait for the next.
  auto start = std::exchange(toStart_, {});
  for (auto& [life, c] : start) {
    if (life.expired() || c->started_) continue;
    if (c->object().doomed()) continue;  // a destroyed object never starts
    // Set before the call, so a Start that throws is not repeated and the component is still
    // updated.
    c->started_ = true;
    Guard(c, "Start", [c = c] { c->Start(); });
  }
}

void Engine::Sweep(std::vector<std::unique_ptr<Object>>& list) {
  // Freeing an object frees its children too, so only survivors are searched further.
  std::erase_if(list, [](auto& o) { return o->doomed(); });
  for (auto& o : list) Sweep(o->children_);
}

void Engine::CarryOutDestroys() {
  if (!destroyQueued_) return;
  destroyQueued_ = false;
  Sweep(roots_);
}

void Engine::LoadPendingScene() {
  if (scenes_.pending_ < 0) return;
  // Cleared before the builder runs, so a scene requested during the build is kept for the next
  // frame. An unknown number leaves the present scene standing.
  int n = std::exchange(scenes_.pending_, -1);
  auto it = scenes_.builders_.find(n);
  if (it == scenes_.builders_.end()) {
    log_.Write("no scene " + std::to_string(n));
    return;
  }
  std::erase_if(roots_, [](auto& o) { return !o->kept(); });
  scenes_.active_ = n;
  // The new screen says where its notices go as it is built.
  notices_.place = NoticeBoard::kDefaultPlace;
  building_ = true;
  Guard(nullptr, "scene build", [&] { it->second(*this); });
  // Lowered before the Awake calls, so that components they add wake at once instead of queueing.
  building_ = false;
  AwakeAndStartPending();
  CarryOutDestroys();
}

void Engine::DrawTree(Object& o, float ox, float oy, TextMetrics& m) {
  if (!o.activeSelf()) return;
  // Positions add up down the tree: a root at x 100, a child at 20 and a grandchild at 5 put the
  // last at 125.
  Rect screen{o.rect.x + ox, o.rect.y + oy, o.rect.w, o.rect.h};
  for (auto& c : o.components())
    if (c->drawable_) c->drawable_->Draw(draw_, screen, m);
  for (auto& child : o.children_) DrawTree(*child, screen.x, screen.y, m);
}

void Engine::Draw() {
  // This also resets the aspect to the canvas's own, which stands unless an active camera sets it
  // while drawing.
  draw_.Clear();
  TextMetrics& m = backend_->Metrics();
  for (Object* r : RootsInOrder()) DrawTree(*r, 0, 0, m);
  backend_->Present(draw_);
}

}  // namespace pf
