#include "platform/web/WebStore.h"

#include <charconv>
#include <cstdlib>

#include "platform/web/WebBridge.h"

namespace pf::web {

namespace {

// "key=value" lines; anything else (a value edited by hand) is skipped.
std::map<std::string, std::int64_t, std::less<>> Parse(std::string_view text) {
  std::map<std::string, std::int64_t, std::less<>> out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    const std::string_view digits = line.substr(eq + 1);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) continue;
    out[std::string(line.substr(0, eq))] = value;
  }
  return out;
}

}  // namespace

WebStore::WebStore() {
  if (char* lines = popquiz_store_load()) {
    values_ = Parse(lines);
    std::free(lines);
  }
}

std::optional<std::int64_t> WebStore::Find(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void WebStore::Set(std::string_view key, int value) {
  std::string k(key);
  popquiz_store_set(k.c_str(), value);
  values_[std::move(k)] = value;
}

std::vector<std::pair<std::string, std::int64_t>> WebStore::All() { return {values_.begin(), values_.end()}; }

}  // namespace pf::web
