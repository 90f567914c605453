// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>

#include "platform/AccountStore.h"

namespace pf::web {

// The game-services account in the browser's localStorage, under a key of
// its own beside the record's ("popquiz-online"): one JSON object, an entry
// per server. Written only by the tab that holds the record; a refused
// write is kept and tried again.
class WebAccountStore : public AccountStore {
 public:
  WebAccountStore();
  AccountRow Load(const std::string& server) override;
  bool Save(const AccountRow& row) override;
  bool Retry() override;

 private:
  std::map<std::string, AccountRow> rows_;
  bool unsaved_ = false;
};

}  // namespace pf::web
