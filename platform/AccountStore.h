// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pf {

// What a game-services client keeps of the player's account on one server,
// beside the record: the account itself, the report counter, what is still
// to be reported and the last leaderboard seen. `pending` and `board` are
// the client's own texts; a store keeps them as they are.
struct AccountRow {
  std::string server;  // the base address the account lives on
  std::string id, secret, name;
  std::int64_t seq = 0;  // the newest report's number
  std::string pending;
  std::string board;
  std::int64_t boardSeen = 0;  // seconds since 1970 when `board` was fetched
  bool operator==(const AccountRow&) const = default;
};

// The row kept for `server` among `rows`, or a blank one for it.
inline AccountRow RowFor(const std::map<std::string, AccountRow>& rows, const std::string& server) {
  auto it = rows.find(server);
  if (it != rows.end()) return it->second;
  AccountRow r;
  r.server = server;
  return r;
}

// The account kept per server, so that one server's secret is never sent
// to another.
class AccountStore {
 public:
  virtual ~AccountStore() = default;
  // The row kept for `server`, or one with only `server` set.
  virtual AccountRow Load(const std::string& server) = 0;
  // Keeps `row` under row.server. False when the medium refused it now: the
  // row is then kept in memory and written with the next save or Retry().
  virtual bool Save(const AccountRow& row) = 0;
  // Another try at a row the medium refused; true when nothing is waiting.
  virtual bool Retry() { return true; }
};

// For tests and for runs without a record on disk.
class MemoryAccountStore : public AccountStore {
 public:
  AccountRow Load(const std::string& server) override { return RowFor(rows_, server); }
  bool Save(const AccountRow& row) override {
    rows_[row.server] = row;
    return true;
  }

 private:
  std::map<std::string, AccountRow> rows_;
};

}  // namespace pf
