// SPDX-License-Identifier: MIT
#include "platform/Object.h"

#include "platform/Component.h"
#include "platform/Host.h"
#include "platform/Widgets.h"

namespace pf {

// Builds the object tree: a parent owns its children and components, while each child holds a
// plain pointer back up. Visibility, screen position and path are worked out on demand by walking
// those pointers, so a change to an ancestor shows in the next call. Adding a component,
// destroying and keeping are reported to the host, which must outlive the tree.
Object::Object(Host& host, std::string name, Object* parent)
    : host_(host), id_(host.NextObjectId()), name_(std::move(name)), parent_(parent) {}

Object::~Object() {
  // Children first, so a component never outlives the objects below it.
  children_.clear();
  components_.clear();
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

Rect Object::ScreenRect() const {
  Rect r = rect;
  for (const Object* p = parent_; p; p = p->parent_) {
    r.x += p->rect.x;
    r.y += p->rect.y;
  }
  return r;
}

Object* Object::Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

// Takes the first child of each name and never backtracks, so a later sibling of the same name
// stays out of reach. An empty path gives this object.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (cur && !path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

// A match deep below the first child comes before the second child itself.
Object* Object::FindDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (auto* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

Object& Object::AddChild(std::string name, Rect r) {
  children_.push_back(std::make_unique<Object>(host_, std::move(name), this));
  children_.back()->rect = r;
  return *children_.back();
}

void Object::Attach(std::unique_ptr<Component> c) {
  // The links are set before the host is told, so it meets a component that already knows its
  // object.
  c->object_ = this;
  c->host_ = &host_;
  c->drawable_ = dynamic_cast<Drawable*>(c.get());
  Component* raw = c.get();
  components_.push_back(std::move(c));
  host_.ComponentAdded(*raw);
}

void Object::Destroy() {
  if (doomed_) return;
  doomed_ = true;
  host_.QueueDestroy(*this);
}

void Object::KeepAcrossLoads() { host_.Keep(*this); }

std::string Object::Path() const {
  if (sceneRoot) return name_;
  std::string p = name_;
  for (const Object* o = parent_; o && !o->sceneRoot; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

}  // namespace pf
