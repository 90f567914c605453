// SPDX-License-Identifier: MIT
#include "platform/RecentLines.h"

#include <utility>

namespace pf {

// Keeps a bounded queue in which Push drops the oldest line once it is full. Two counters record
// the losses: Take resets its own, Copy reports the one that nothing resets. A capacity of 0
// becomes 1, since Push would otherwise pop from an empty queue.
RecentLines::RecentLines(std::size_t capacity, std::string noun)
    : capacity_(capacity > 0 ? capacity : 1), noun_(std::move(noun)) {}

void RecentLines::Push(std::string line) {
  if (lines_.size() >= capacity_) {
    lines_.pop_front();
    ++dropped_;
    ++droppedEver_;
  }
  lines_.push_back(std::move(line));
}

std::string RecentLines::Notice(std::size_t dropped) const {
  return "… " + std::to_string(dropped) + " earlier " + noun_ + " dropped";
}

std::vector<std::string> RecentLines::Take() {
  std::vector<std::string> out;
  // One extra place for the notice.
  out.reserve(lines_.size() + 1);
  if (dropped_ > 0) out.push_back(Notice(dropped_));
  for (auto& l : lines_) out.push_back(std::move(l));
  lines_.clear();
  dropped_ = 0;
  return out;
}

std::vector<std::string> RecentLines::Copy() const {
  std::vector<std::string> out;
  out.reserve(lines_.size() + 1);
  if (droppedEver_ > 0) out.push_back(Notice(droppedEver_));
  out.insert(out.end(), lines_.begin(), lines_.end());
  return out;
}

}  // namespace pf
