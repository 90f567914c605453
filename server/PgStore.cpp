// SPDX-License-Identifier: MIT
#include "server/PgStore.h"

namespace srv {
std::unique_ptr<Store> OpenPgStore(const std::string&) { throw StoreError("not yet"); }
}  // namespace srv
