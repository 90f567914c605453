// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace pf {

// Reported scores for tests and for runs without a record on disk.
// Guarded, since a client may well append from a thread of its own.
class MemoryScoreTable : public ScoreTable {
 public:
  void Append(const std::string& board, std::int64_t score) override {
    std::lock_guard lock(mutex_);
    rows_.push_back({board, score});
    Trim(rows_, board);
  }
  std::vector<Row> Rows(const std::string& board) override {
    std::lock_guard lock(mutex_);
    std::vector<Row> out;
    for (auto& r : rows_)
      if (r.board == board) out.push_back(r);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<Row> rows_;  // oldest first
};

}  // namespace pf
