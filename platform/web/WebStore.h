#pragma once

#include <map>
#include <string>

#include "platform/Services.h"

namespace pf::web {

// The record in the browser's localStorage, one item a key under the
// desktop record's key names ("popquiz.dil", "popquiz.altin", ...). Read
// once at start; every Set is written through at once, so a reload or a
// closed tab loses nothing. A browser that refuses storage (private modes,
// a full quota) leaves a record that lasts for the visit.
class WebStore : public Store {
 public:
  static constexpr const char* kPrefix = "popquiz.";
  WebStore();
  std::optional<std::int64_t> Find(std::string_view key) override;
  void Set(std::string_view key, int value) override;
  std::vector<std::pair<std::string, std::int64_t>> All() override;

 private:
  std::map<std::string, std::int64_t, std::less<>> values_;
};

}  // namespace pf::web
