#pragma once

#include <map>

#include "platform/Services.h"

namespace pf {

// The store of tests and of runs without a data directory.
class MemoryStore : public Store {
 public:
  int Get(std::string_view key) override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void Set(std::string_view key, int value) override { values_[std::string(key)] = value; }
  std::vector<std::pair<std::string, int>> All() override { return {values_.begin(), values_.end()}; }

 private:
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace pf
