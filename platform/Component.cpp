// SPDX-License-Identifier: MIT
#include "platform/Component.h"

#include "platform/Host.h"
#include "platform/Scheduler.h"

namespace pf {

// Keeps named operations in a map and passes them to the host's scheduler with the component's
// lifetime token. Op handles point into map nodes, which stay put as others are added; registering
// a name again replaces the function behind older handles.
Component::Component() : life_(std::make_shared<int>(0)) {}
Component::~Component() = default;

const Context& Component::ctx() const { return host_->context(); }

Op Component::Operation(std::string name, std::function<void()> fn) {
  auto it = ops_.insert_or_assign(std::move(name), std::move(fn)).first;
  return Op(&it->first, &it->second);
}

void Component::Invoke(std::string_view name, float delay) {
  auto it = ops_.find(name);
  if (it == ops_.end()) {
    host_->ReportUnknownOperation(*this, name);
    return;
  }
  Invoke(Op(&it->first, &it->second), delay);
}

void Component::Invoke(const Op& op, float delay) {
  host_->scheduler().Add(*this, lifetime(), op.name(), *op.call_, delay);
}

}  // namespace pf
