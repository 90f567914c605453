// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "server/Store.h"

namespace srv {

// PostgreSQL through libpq, prepared statements only, for any number of
// server processes on one database. Each commit also sends a notice of what
// it changed (NOTIFY, delivered in commit order), which the other processes
// apply to their boards and directories; a process whose listening
// connection dropped reads everything again once it is back.
std::unique_ptr<Store> OpenPgStore(const std::string& url);

}  // namespace srv
