// SPDX-License-Identifier: MIT
#include "server/Directory.h"

#include <mutex>

namespace srv {

// Holds the accounts in four maps behind one lock: records by id, ids by secret hash, hashes by
// id, and ids by name fold. A write updates the maps it touches under the exclusive lock, so no
// reader meets a half-made change. ByHash turns a secret's hash into an id, and ById turns that
// into a copy of the record, which stays valid after the lock is released.
void Directory::Put(const Player& p, const std::optional<SecretHash>& hash) {
  std::unique_lock lock(mutex_);
  auto [it, fresh] = players_.try_emplace(p.id, p);
  if (!fresh) {
    byFold_.erase(it->second.fold);
    it->second = p;
  }
  byFold_[p.fold] = p.id;
  // Without a hash, the entries already held for this player stay as they are.
  if (hash) {
    byHash_[*hash] = p.id;
    hashOf_[p.id] = *hash;
  }
}

void Directory::Rename(std::int64_t id, const std::string& name, const std::string& fold) {
  std::unique_lock lock(mutex_);
  auto it = players_.find(id);
  if (it == players_.end()) return;
  auto old = byFold_.find(it->second.fold);
  // The fold entry goes only while it still points here: if player 2 has since been put under
  // player 1's fold, renaming 1 must leave 2's entry in place.
  if (old != byFold_.end() && old->second == id) byFold_.erase(old);
  it->second.name = name;
  it->second.fold = fold;
  byFold_[fold] = id;
}

void Directory::Erase(std::int64_t id) {
  std::unique_lock lock(mutex_);
  auto it = players_.find(id);
  if (it == players_.end()) return;
  auto f = byFold_.find(it->second.fold);
  if (f != byFold_.end() && f->second == id) byFold_.erase(f);
  // The reverse map supplies the key to remove from byHash_, which saves a scan over every hash.
  if (auto h = hashOf_.find(id); h != hashOf_.end()) {
    byHash_.erase(h->second);
    hashOf_.erase(h);
  }
  players_.erase(it);
}

void Directory::Clear() {
  std::unique_lock lock(mutex_);
  players_.clear();
  byHash_.clear();
  hashOf_.clear();
  byFold_.clear();
}

std::optional<std::int64_t> Directory::ByHash(const SecretHash& hash) const {
  std::shared_lock lock(mutex_);
  auto it = byHash_.find(hash);
  if (it == byHash_.end()) return std::nullopt;
  // The map found it by the hash's bytes; the comparison that decides is
  // the constant-time one.
  if (!SameHash(it->first, hash)) return std::nullopt;
  return it->second;
}

std::optional<Player> Directory::ById(std::int64_t id) const {
  std::shared_lock lock(mutex_);
  auto it = players_.find(id);
  if (it == players_.end()) return std::nullopt;
  return it->second;
}

bool Directory::NameTaken(const std::string& fold, std::int64_t exceptId) const {
  std::shared_lock lock(mutex_);
  auto it = byFold_.find(fold);
  // A player's own fold does not count as taken: with exceptId 7, a fold held by 7 is free and one
  // held by 8 is not.
  return it != byFold_.end() && it->second != exceptId;
}

std::vector<std::int64_t> Directory::Ids() const {
  std::shared_lock lock(mutex_);
  std::vector<std::int64_t> ids;
  ids.reserve(players_.size());
  for (auto& [id, p] : players_) ids.push_back(id);
  return ids;
}

std::int64_t Directory::Size() const {
  std::shared_lock lock(mutex_);
  return std::int64_t(players_.size());
}

}  // namespace srv
