// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>

namespace pf {

class Engine;

// Scenes by number. A load waits for the end of the frame, and of several
// requests in one frame the last one wins.
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  void Register(int number, Builder builder) { builders_[number] = std::move(builder); }
  void Load(int number) { pending_ = number; }
  int Active() const { return active_; }
  int pending() const { return pending_; }
  bool Has(int number) const { return builders_.count(number) != 0; }

 private:
  friend class Engine;
  std::map<int, Builder> builders_;
  int active_ = -1;
  int pending_ = -1;
};

}  // namespace pf
