// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Types.h"

namespace pf {

class Component;
class Host;

// A node of a scene: name, tag, active flag, children, a rectangle relative
// to its parent's top-left corner, and the components that give it life.
class Object {
 public:
  Object(Host& host, std::string name, Object* parent);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  std::string tag;
  // What a screen reader calls the object where its labels would not say:
  // an icon, a padlock, a mark. Empty: its labels name it.
  std::string accessibleName;
  // A screen reader's focus goes to the object when it comes into the
  // reader's reach (an advert's title, then its close button), and back to
  // where it was once every such object has gone.
  bool accessibleFocus = false;
  Rect rect;
  int layer = 0;  // roots only: background below 0, overlays above

  bool activeSelf() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  bool ActiveInHierarchy() const;
  Rect ScreenRect() const;

  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* Child(std::size_t index) const;
  // "SoruSistem/A": one name per level below this object.
  Object* Find(std::string_view path) const;
  // A bare name anywhere below this object, depth first.
  Object* FindDeep(std::string_view name) const;
  Object& AddChild(std::string name, Rect r = {});

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

  // Carried out at the end of the frame; cannot be undone.
  void Destroy();
  bool doomed() const { return doomed_; }
  // Survives scene loads; a child is lifted to the root first.
  void KeepAcrossLoads();
  bool kept() const { return kept_; }
  // The root of a scene's own objects: paths start below it.
  bool sceneRoot = false;

  // Unique for the engine's life, unlike an address that a later object
  // may reuse.
  std::uint64_t id() const { return id_; }
  // Names from the scene root (or from a kept root) down to this object.
  std::string Path() const;

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);

  Host& host_;
  std::uint64_t id_;
  std::string name_;
  Object* parent_;
  bool active_ = true;
  bool doomed_ = false;
  bool kept_ = false;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace pf
