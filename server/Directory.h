// SPDX-License-Identifier: MIT
#pragma once

// The accounts this process knows, in memory: who a secret's hash belongs
// to, each player's public id and name, and which names are taken. Loaded
// from the database at start and kept up to date by every write (and, with
// a shared database, by the other processes' notices).

#include <cstdint>
#include <cstring>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Secrets.h"

namespace srv {

struct Player {
  std::int64_t id = 0;
  std::string publicId;
  std::string name;
  std::string fold;
  std::int64_t createdMs = 0;
};

class Directory {
 public:
  void Put(const Player& p, const std::optional<SecretHash>& hash);
  void Rename(std::int64_t id, const std::string& name, const std::string& fold);
  void Erase(std::int64_t id);
  void Clear();

  std::optional<std::int64_t> ByHash(const SecretHash& hash) const;
  std::optional<Player> ById(std::int64_t id) const;
  // Public id and name of each of `ids`, for leaderboard rows, under one lock.
  template <typename Fn>
  void Each(Fn&& fn) const {
    std::shared_lock lock(mutex_);
    fn([this](std::int64_t id) -> const Player* {
      auto it = players_.find(id);
      return it == players_.end() ? nullptr : &it->second;
    });
  }
  bool NameTaken(const std::string& fold, std::int64_t exceptId = 0) const;
  std::vector<std::int64_t> Ids() const;
  std::int64_t Size() const;

 private:
  struct HashOf {
    std::size_t operator()(const SecretHash& h) const {
      std::size_t v;
      std::memcpy(&v, h.data(), sizeof v);  // already uniformly random
      return v;
    }
  };
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::int64_t, Player> players_;
  std::unordered_map<SecretHash, std::int64_t, HashOf> byHash_;
  std::unordered_map<std::int64_t, SecretHash> hashOf_;
  std::unordered_map<std::string, std::int64_t> byFold_;
};

}  // namespace srv
