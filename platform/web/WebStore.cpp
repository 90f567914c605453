// SPDX-License-Identifier: MIT
#include "platform/web/WebStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/web/WebBridge.h"

namespace pf::web {

namespace {

// "key=digits" lines, as the page hands them over (it has dropped what is
// not a decimal integer). Beyond 64 bits a value is held at the nearest
// end, so that the record's range checks see how far out it is.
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
    if (digits.empty() || ptr != digits.data() + digits.size()) continue;
    if (ec == std::errc::result_out_of_range)
      value = digits[0] == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    else if (ec != std::errc())
      continue;
    out[std::string(line.substr(0, eq))] = value;
  }
  return out;
}

double Seconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

WebStore::WebStore() { Reload(); }

void WebStore::Claim() { popquiz_record_claim(); }

void WebStore::Reload() {
  values_.clear();
  unsaved_.clear();
  fresh_ = false;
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
  values_.insert_or_assign(std::string(key), value);
  unsaved_.insert_or_assign(std::string(key), value);
  fresh_ = true;
}

std::vector<std::pair<std::string, std::int64_t>> WebStore::All() { return {values_.begin(), values_.end()}; }

void WebStore::Tick() {
  if (unsaved_.empty()) return;
  if (fresh_ || Seconds() - lastTry_ >= kRetrySeconds) Write();
}

std::vector<std::string> WebStore::Flush(double /*maxSeconds*/) {
  // The browser answers at once: one more try is all there is.
  std::vector<std::string> keys;
  if (Write()) return keys;
  for (const auto& [key, value] : unsaved_) keys.push_back(key);
  return keys;
}

bool WebStore::Write() {
  if (unsaved_.empty()) return true;
  fresh_ = false;
  lastTry_ = Seconds();
  std::string lines;
  for (const auto& [key, value] : unsaved_) lines += key + '=' + std::to_string(value) + '\n';
  if (popquiz_store_write(lines.c_str()) != 1) return false;
  unsaved_.clear();
  return true;
}

}  // namespace pf::web
