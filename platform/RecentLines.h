// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace pf {

// The newest lines of a stream that may never be read, such as the debug
// log of a desktop game that no driver is attached to: a day of play keeps
// `capacity` lines, not a day's worth. Lines that had to go are counted,
// and whoever reads next is told how many.
class RecentLines {
 public:
  // `noun` names what is kept in the notice: "… 12 earlier lines dropped".
  RecentLines(std::size_t capacity, std::string noun);
  void Push(std::string line);
  // Everything kept, oldest first, headed by the notice when lines were
  // dropped since the last Take; afterwards nothing is kept.
  std::vector<std::string> Take();
  // The same without taking: the notice counts every line dropped so far.
  std::vector<std::string> Copy() const;
  const std::deque<std::string>& kept() const { return lines_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::string Notice(std::size_t dropped) const;

  std::size_t capacity_;
  std::string noun_;
  std::deque<std::string> lines_;
  std::size_t dropped_ = 0, droppedEver_ = 0;
};

}  // namespace pf
