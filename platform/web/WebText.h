// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"

namespace pf::web {

// Text measured by the browser's own font (DejaVu Sans where the device has
// it). Every distinct string is handed to the page once and then named by a
// number, so a frame passes numbers, not text, and layout asks the page only
// about strings and sizes it has not seen.
class WebText : public TextMetrics {
 public:
  float Width(std::string_view utf8, float px) override;
  // The page's number for `utf8`, defining it there on first use.
  int Id(std::string_view utf8);
  // Between frames: lets go of everything once too much has piled up, as
  // changing texts (a countdown, a score) would otherwise grow without end.
  void Trim();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> ids_;
  struct Measured {
    float px, width;
  };
  std::unordered_map<std::string, std::vector<Measured>, Hash, std::equal_to<>> widths_;
  std::size_t measured_ = 0;
  int next_ = 0;
};

}  // namespace pf::web
