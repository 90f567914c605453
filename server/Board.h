// SPDX-License-Identifier: MIT
#pragma once

// One leaderboard held in memory, so that a rank is a walk down a tree and
// not a count over the table: an order-statistic tree (every node knows the
// size of its subtree) keyed best first, then who reached it first, then the
// player. The database stays the truth; this is loaded from it at start and
// follows every write.

#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace srv {

struct BoardRow {
  std::int64_t rank;  // competition rank: equal bests share one
  std::int64_t player;
  std::int64_t best;
};

struct BoardPlace {
  std::int64_t rank;
  std::int64_t best;
  std::int64_t total;
  std::vector<BoardRow> rows;
};

class Board {
 public:
  // Puts the player at `best`, reached at `reachedMs`, wherever they were.
  void Set(std::int64_t player, std::int64_t best, std::int64_t reachedMs);
  void Erase(std::int64_t player);
  void Clear();

  std::int64_t Size() const;
  std::vector<std::int64_t> Players() const;
  // The first `limit` rows, best first.
  std::vector<BoardRow> Top(std::int64_t limit, std::int64_t* total) const;
  // The player's rank and best with `around` rows either side; nullopt when
  // the player has no row on this board.
  std::optional<BoardPlace> Around(std::int64_t player, std::int64_t around) const;

 private:
  struct Key {
    std::int64_t best;
    std::int64_t reachedMs;
    std::int64_t player;
  };
  struct Before {
    bool operator()(const Key& a, const Key& b) const {
      if (a.best != b.best) return a.best > b.best;
      if (a.reachedMs != b.reachedMs) return a.reachedMs < b.reachedMs;
      return a.player < b.player;
    }
  };
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, Before, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;

  // Rows from position `first` on, at most `count`, ranked.
  std::vector<BoardRow> RowsFrom(std::int64_t first, std::int64_t count) const;

  mutable std::shared_mutex mutex_;
  Tree tree_;
  std::unordered_map<std::int64_t, Key> keys_;
};

}  // namespace srv
