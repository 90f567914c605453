// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class Component;

// Delayed calls of components' operations, kept with the operation's name
// for diagnostics. Nothing cancels them; a call whose component has gone is
// dropped unseen.
class Scheduler {
 public:
  // `call` belongs to `target` and lives as long as it does, which `life`
  // tells.
  void Add(Component& target, std::weak_ptr<void> life, const std::string& name, const std::function<void()>& call,
           float delay);
  // Runs every call due at `now`, in due order (ties in order of scheduling).
  // Calls scheduled while running wait for a later Run.
  template <class Fn>
  void Run(double now, Fn&& call) {
    now_ = now;
    std::vector<Entry> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->due <= now + 1e-9) {
        due.push_back(std::move(*it));
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& e : due)
      if (!e.life.expired()) call(*e.target, *e.name, *e.call);
  }
  void SetNow(double now) { now_ = now; }
  std::size_t pending() const;

 private:
  struct Entry {
    double due;
    unsigned long long seq;
    Component* target;
    std::weak_ptr<void> life;
    const std::string* name;
    const std::function<void()>* call;
  };
  std::vector<Entry> entries_;  // kept sorted by (due, seq)
  double now_ = 0;
  unsigned long long seq_ = 0;
};

}  // namespace pf
