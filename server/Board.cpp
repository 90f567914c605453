// SPDX-License-Identifier: MIT
#include "server/Board.h"

#include <limits>
#include <mutex>

namespace srv {

// Keeps each player's key twice: in a map, to find it by player, and in an ordered tree, to turn
// it into a position and back. Writers change both under the exclusive lock, so readers under the
// shared lock see them agree. Top and Around take that lock and then call RowsFrom, which takes
// none itself.
void Board::Set(std::int64_t player, std::int64_t best, std::int64_t reachedMs) {
  std::unique_lock lock(mutex_);
  auto [it, fresh] = keys_.try_emplace(player, Key{best, reachedMs, player});
  if (!fresh) {
    if (it->second.best == best && it->second.reachedMs == reachedMs) return;
    // The tree finds an entry by its full key, so the old key must leave before the map's copy is
    // overwritten; otherwise the player would stand on the board twice.
    tree_.erase(it->second);
    it->second = Key{best, reachedMs, player};
  }
  tree_.insert(it->second);
}

void Board::Erase(std::int64_t player) {
  std::unique_lock lock(mutex_);
  auto it = keys_.find(player);
  if (it == keys_.end()) return;
  tree_.erase(it->second);
  keys_.erase(it);
}

void Board::Clear() {
  std::unique_lock lock(mutex_);
  tree_.clear();
  keys_.clear();
}

std::int64_t Board::Size() const {
  std::shared_lock lock(mutex_);
  return std::int64_t(tree_.size());
}

std::vector<std::int64_t> Board::Players() const {
  std::shared_lock lock(mutex_);
  std::vector<std::int64_t> ids;
  ids.reserve(keys_.size());
  for (auto& [id, k] : keys_) ids.push_back(id);
  return ids;
}

std::vector<BoardRow> Board::RowsFrom(std::int64_t first, std::int64_t count) const {
  std::vector<BoardRow> rows;
  auto it = tree_.find_by_order(first);
  if (it == tree_.end()) return rows;
  // Equal bests share the rank of the first of them; a lower best ranks
  // after everyone above it, which is its position plus one.
  std::int64_t rank = 1 + std::int64_t(tree_.order_of_key(Key{it->best, std::numeric_limits<std::int64_t>::min(),
                                                              std::numeric_limits<std::int64_t>::min()}));
  rows.reserve(std::size_t(count));
  // With bests 90, 80, 80, 70 the ranks are 1, 2, 2, 4. Starting at position 2, one key lies
  // before the first 80, so the rank still begins at 2.
  for (std::int64_t pos = first; it != tree_.end() && pos < first + count; ++it, ++pos) {
    if (!rows.empty() && it->best != rows.back().best) rank = pos + 1;
    rows.push_back({rank, it->player, it->best});
  }
  return rows;
}

std::vector<BoardRow> Board::Top(std::int64_t limit, std::int64_t* total) const {
  std::shared_lock lock(mutex_);
  *total = std::int64_t(tree_.size());
  return RowsFrom(0, limit);
}

std::optional<BoardPlace> Board::Around(std::int64_t player, std::int64_t around) const {
  std::shared_lock lock(mutex_);
  auto it = keys_.find(player);
  if (it == keys_.end()) return std::nullopt;
  const auto pos = std::int64_t(tree_.order_of_key(it->second));
  const std::int64_t first = std::max<std::int64_t>(0, pos - around);
  BoardPlace place;
  place.total = std::int64_t(tree_.size());
  // Near the top the window is cut short: position 2 with 5 around gives first 0 and count 8, and
  // the player is at index 2.
  place.rows = RowsFrom(first, pos - first + around + 1);
  place.best = it->second.best;
  place.rank = place.rows[std::size_t(pos - first)].rank;
  return place;
}

}  // namespace srv
