// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace pf {

class Component;
class Object;
class Scheduler;
struct Context;

// What objects and their components need from whatever runs them: the
// engine implements it privately, so that Object and Component never see
// the engine, and nothing else can reach these hooks.
class Host {
 public:
  virtual std::uint64_t NextObjectId() = 0;
  virtual void ComponentAdded(Component& c) = 0;
  virtual void QueueDestroy(Object& o) = 0;
  virtual void Keep(Object& o) = 0;
  virtual void ReportUnknownOperation(Component& c, std::string_view name) = 0;
  virtual Scheduler& scheduler() = 0;
  virtual const Context& context() const = 0;

 protected:
  ~Host() = default;
};

}  // namespace pf
