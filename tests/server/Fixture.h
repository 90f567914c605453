// SPDX-License-Identifier: MIT
#pragma once

// One server on a fresh database of each kind; the cases run on both.

#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"

namespace srvtest {

class OnBothStores : public ::testing::TestWithParam<Db> {
 protected:
  void SetUp() override { Restart(); }
  // A server on this test's database; `extra` arguments are added.
  void Restart(std::vector<std::string> extra = {"--rate-limit", "0"}) {
    client_.reset();
    server_.reset();
    if (db_.empty()) db_ = FreshDb(GetParam(), dir_);
    if (GetParam() == Db::kSqliteNormal) extra.insert(extra.end(), {"--sqlite-sync", "normal"});
    server_ = std::make_unique<Server>(db_, std::move(extra));
    client_ = std::make_unique<Client>(server_->port());
  }
  Client& client() { return *client_; }
  Server& server() { return *server_; }
  const std::string& db() const { return db_; }

  struct Account {
    std::string id, secret, name;
  };
  Account NewAccount(const std::string& lang = {}) {
    Reply r = client().Create(lang);
    EXPECT_EQ(r.status, 201) << r.body;
    json j = r.Json();
    return {j.value("id", ""), j.value("secret", ""), j.value("name", "")};
  }

  TempDir dir_;
  std::string db_;
  std::unique_ptr<Server> server_;
  std::unique_ptr<Client> client_;
};

inline std::string StoreName(const ::testing::TestParamInfo<Db>& info) { return DbName(info.param); }

#define ON_BOTH_STORES(suite) \
  INSTANTIATE_TEST_SUITE_P(Stores, suite, ::testing::Values(Db::kSqlite, Db::kPostgres), StoreName)

}  // namespace srvtest
