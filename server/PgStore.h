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
//
// With `readUrl`, a streaming replica of the same database, those loads
// (at start, and again after the notices broke off) are read from the
// replica, which spares the primary a scan of every table by every process
// at the moment they all start or all come back. The replica is first
// waited for, for at most a few seconds, until it has replayed everything
// the primary had committed when the load began, so that nothing falls
// between the load and the notices; a replica that cannot be reached, is
// no standby, lags too far or fails during the read leaves the load to the
// primary, and the next load asks it again. Writes, sign-ins and the
// health check never go to it.
std::unique_ptr<Store> OpenPgStore(const std::string& url, const std::string& readUrl = {});

}  // namespace srv
