// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/Services.h"

namespace pf::web {

// The record in the browser's localStorage, one item a key under the
// desktop record's key names ("popquiz.dil", "popquiz.altin", ...). Read at
// start and whenever this tab takes the record back from another one. The
// sets of a frame are written together at its end (Tick), so a reload or a
// closed tab loses nothing; when the browser refuses them (a full quota,
// storage turned off) nothing of them is kept there, the values live on in
// memory, and they are tried again with the next set or a few seconds later.
class WebStore : public Store {
 public:
  static constexpr const char* kPrefix = "popquiz.";
  static constexpr double kRetrySeconds = 5;
  WebStore();
  // Asks for the record, held by one tab at a time. The entry point's
  // popquiz_record_held() runs once this tab holds it, and again each time
  // it takes the record back from another tab.
  static void Claim();
  std::optional<std::int64_t> Find(std::string_view key) override;
  void Set(std::string_view key, int value) override;
  std::vector<std::pair<std::string, std::int64_t>> All() override;
  void Tick() override;
  std::vector<std::string> Flush(double maxSeconds) override;
  // What the browser keeps now, as another tab left it; what this one
  // could not save is dropped.
  void Reload();

 private:
  // False while something stays unsaved.
  bool Write();

  std::map<std::string, std::int64_t, std::less<>> values_;
  std::map<std::string, int, std::less<>> unsaved_;
  bool fresh_ = false;  // a set since the last try
  double lastTry_ = 0;
};

}  // namespace pf::web
