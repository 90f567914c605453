#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace pf {

Component::Component() : life_(std::make_shared<int>(0)) {}
Component::~Component() = default;

Engine& Component::ctx() const { return object_->engine(); }

void Component::Operation(std::string name, std::function<void()> fn) { ops_[std::move(name)] = std::move(fn); }

bool Component::HasOperation(std::string_view name) const { return ops_.find(name) != ops_.end(); }

void Component::Invoke(std::string_view name, float delay) {
  if (!HasOperation(name)) {
    ctx().ReportUnknownOperation(*this, name);
    return;
  }
  ctx().scheduler().Add(*this, std::string(name), delay);
}

void Component::RunOperation(std::string_view name) {
  auto it = ops_.find(name);
  if (it == ops_.end()) {
    ctx().ReportUnknownOperation(*this, name);
    return;
  }
  it->second();
}

}  // namespace pf
