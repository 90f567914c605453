// SPDX-License-Identifier: MIT
#include "platform/Scheduler.h"

#include <algorithm>

namespace pf {

// Inserts each call behind those due earlier or at the same moment, counting its delay from the
// time last given to Run or SetNow.
void Scheduler::Add(Component& target, std::weak_ptr<void> life, const std::string& name,
                    const std::function<void()>& call, float delay) {
  Entry e{now_ + double(delay), seq_++, &target, std::move(life), &name, &call};
  auto pos = std::upper_bound(entries_.begin(), entries_.end(), e, [](const Entry& a, const Entry& b) {
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
  });
  entries_.insert(pos, std::move(e));
}

// Entries of components that have gone stay until due, so they are left out here.
std::size_t Scheduler::pending() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.life.expired(); });
}

}  // namespace pf
