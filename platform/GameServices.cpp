// SPDX-License-Identifier: MIT
#include "platform/GameServices.h"

#include <algorithm>

namespace pf {

// Thins one board's rows in place, leaving other boards' rows and the order of all that stay as
// they were.
bool ScoreTable::Trim(std::vector<Row>& rows, const std::string& board) {
  auto mine = [&](const Row& r) { return r.board == board; };
  const std::size_t count = std::size_t(std::count_if(rows.begin(), rows.end(), mine));
  if (count <= 2 * kKeptRows) return false;
  const Row* best = nullptr;
  for (const Row& r : rows)
    if (mine(r) && (!best || r.score > best->score)) best = &r;
  std::vector<Row> kept;
  kept.reserve(rows.size() - count + kKeptRows + 1);
  std::size_t seen = 0;
  for (Row& r : rows) {
    // The && counts only this board's rows: with 201 of them, those numbered 101 to 200 from zero
    // stay.
    const bool newest = mine(r) && seen++ >= count - kKeptRows;
    if (!mine(r) || newest || &r == best) kept.push_back(std::move(r));
  }
  rows = std::move(kept);
  return true;
}

}  // namespace pf
