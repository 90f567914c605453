// SPDX-License-Identifier: MIT
#include "progress/RecordGuard.h"

#include "progress/Player.h"

// Filters what is read from the inner store through Player::RangeOf. Values in range and absent
// ones pass unchanged, and ReportOnce keeps repeated reads of a bad key from repeating its
// message. The stored value itself is not corrected.
std::optional<std::int64_t> RecordGuard::Find(std::string_view key) {
  std::optional<std::int64_t> v = inner_.Find(key);
  if (!v) return v;
  const Player::Range range = Player::RangeOf(key);
  if (range.Holds(*v)) return v;
  const std::string seen = std::string(key) + " = " + std::to_string(*v);
  if (key == Player::kGoldKey) {
    // Only out-of-range values get here: -5 reads as 0.
    const std::int64_t clamped = *v < range.least ? range.least : range.most;
    ReportOnce(key, "the record's " + seen + " is out of range; it reads as " + std::to_string(clamped));
    return clamped;
  }
  ReportOnce(key, "the record's " + seen + " is out of range (" + std::to_string(range.least) + " to " +
                      std::to_string(range.most) + "); it is treated as absent");
  return std::nullopt;
}

void RecordGuard::ReportOnce(std::string_view key, const std::string& line) {
  if (!reported_.insert(std::string(key)).second) return;
  if (report_) report_(line);
}
