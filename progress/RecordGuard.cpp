// SPDX-License-Identifier: MIT
#include "progress/RecordGuard.h"

#include "rules/Rules.h"

std::optional<std::int64_t> RecordGuard::Find(std::string_view key) {
  std::optional<std::int64_t> v = inner_.Find(key);
  if (!v) return v;
  const kayit::Aralik aralik = kayit::AralikOf(key);
  if (*v >= aralik.enAz && *v <= aralik.enCok) return v;
  const std::string seen = std::string(key) + " = " + std::to_string(*v);
  if (key == kayit::kAltin) {
    const std::int64_t clamped = *v < aralik.enAz ? aralik.enAz : aralik.enCok;
    ReportOnce(key, "the record's " + seen + " is out of range; it reads as " + std::to_string(clamped));
    return clamped;
  }
  ReportOnce(key, "the record's " + seen + " is out of range (" + std::to_string(aralik.enAz) + " to " +
                      std::to_string(aralik.enCok) + "); it is treated as absent");
  return std::nullopt;
}

void RecordGuard::ReportOnce(std::string_view key, const std::string& line) {
  if (!reported_.insert(std::string(key)).second) return;
  if (report_) report_(line);
}
