// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "server/Store.h"

namespace srv {

// One file in WAL mode, held by this process alone.
//
// With `fullSync` (synchronous=FULL, the default) the WAL is flushed to disk
// before a batch is answered, so an acknowledged report survives a crash of
// the machine or a power cut, and a group commit pays that flush once for
// the whole batch. Without it (synchronous=NORMAL) a commit is written into
// the WAL with write() and flushed only at checkpoints: an acknowledged
// report still survives a kill of the process at any moment, SIGKILL
// included, because what write() returned from is in the kernel's page
// cache and reaches the file whatever becomes of the process; only a crash
// of the machine itself can lose the last commits (never the database's
// consistency).
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, bool fullSync);

}  // namespace srv
