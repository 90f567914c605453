// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pf {

class Component;
class Drawable;
class Host;
class Object;
struct Context;

// An operation a component registered for delayed calls. Only registration
// makes one, so scheduling through it cannot name an operation that does
// not exist.
class Op {
 public:
  const std::string& name() const { return *name_; }

 private:
  friend class Component;
  Op(const std::string* name, const std::function<void()>* call) : name_(name), call_(call) {}
  const std::string* name_;
  const std::function<void()>* call_;
};

// Base of everything that lives on an object. Operations that the scheduler
// may call by name are registered with Operation(); Invoke() schedules them.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}

  Object& object() const { return *object_; }
  // The services the component may use, for as long as it lives.
  const Context& ctx() const;

  // Runs the operation registered under `name` after `delay` seconds, once,
  // on the main thread. The name is looked up now, so an unknown one is
  // reported when the call is scheduled. The call dies with this component.
  void Invoke(std::string_view name, float delay);

  // Lets bindings and the scheduler notice that the component is gone.
  std::weak_ptr<void> lifetime() const { return life_; }
  bool started() const { return started_; }

 protected:
  Op Operation(std::string name, std::function<void()> fn);
  // Invoke through the handle that registration returned: known to exist.
  void Invoke(const Op& op, float delay);

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  Host* host_ = nullptr;
  Drawable* drawable_ = nullptr;  // looked up once, not every frame
  bool started_ = false;
  std::shared_ptr<int> life_;
  std::map<std::string, std::function<void()>, std::less<>> ops_;
};

// Receives taps that reach its object, whatever the object's button says.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

}  // namespace pf
