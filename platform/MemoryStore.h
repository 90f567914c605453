// SPDX-License-Identifier: MIT
#pragma once

#include <map>

#include "platform/Services.h"

namespace pf {

// The store of tests and of runs without a data directory.
class MemoryStore : public Store {
 public:
  // Tests plant values that no game code sets but another program may
  // leave on disk, such as one beyond 32 bits.
  void SetRaw(std::string_view key, std::int64_t value) { values_[std::string(key)] = value; }
  std::optional<std::int64_t> Find(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Set(std::string_view key, int value) override { values_[std::string(key)] = value; }
  std::vector<std::pair<std::string, std::int64_t>> All() override { return {values_.begin(), values_.end()}; }

 private:
  std::map<std::string, std::int64_t, std::less<>> values_;
};

}  // namespace pf
