// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "server/Store.h"

namespace srv {

// One file in WAL mode, held by this process alone. Commits use
// synchronous=FULL: the WAL is flushed to disk before a batch is answered,
// so an acknowledged report survives a crash of the machine as well as a
// kill of the process (which alone would lose nothing the kernel already
// has), and a group commit pays that flush once for the whole batch.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

}  // namespace srv
