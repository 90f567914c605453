// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace srv {

// Creates `count` players and one report for each through the service's
// own writes (names, hashed secrets, group commit, the trust bound), the
// accounts dated back up to a year so their scores are within the bound.
// Returns the process's exit status.
int Seed(const std::string& db, const std::string& board, std::int64_t count, const std::string& secretsFile);

}  // namespace srv
