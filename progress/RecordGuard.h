// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/Services.h"

// Stands between the game and the record on disk or in a browser, so that
// every component reads values inside their keys' ranges whatever another
// program, a damaged file or a hand edit left there. A value outside its
// range reads as absent, except gold, which is clamped: a balance that is
// too large or negative still says the player had gold. Each bad key is
// reported once, the first time it is read.
class RecordGuard : public pf::Store {
 public:
  RecordGuard(pf::Store& inner, std::function<void(const std::string&)> report)
      : inner_(inner), report_(std::move(report)) {}

  std::optional<std::int64_t> Find(std::string_view key) override;
  void Set(std::string_view key, int value) override {
    inner_.Set(key, value);
    if (onSet) onSet(key);
  }
  std::vector<std::pair<std::string, std::int64_t>> All() override { return inner_.All(); }
  void Tick() override { inner_.Tick(); }
  std::vector<std::string> Flush(double maxSeconds) override { return inner_.Flush(maxSeconds); }
  // Told of every value set through the guard, whoever set it.
  std::function<void(std::string_view key)> onSet;

 private:
  void ReportOnce(std::string_view key, const std::string& line);

  pf::Store& inner_;
  std::function<void(const std::string&)> report_;
  std::set<std::string, std::less<>> reported_;
};
