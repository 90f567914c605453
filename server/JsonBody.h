// SPDX-License-Identifier: MIT
#pragma once

// Request bodies: JSON objects, read strictly. A key given twice is refused
// rather than one of the two silently winning, and nesting is bounded.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace srv {

inline constexpr int kMaxJsonDepth = 16;

struct JsonBody {
  nlohmann::json value;  // an object when error is empty
  std::string error;
};

// An empty body reads as an empty object where `optional` is true.
JsonBody ParseBody(std::string_view text, bool optional);

}  // namespace srv
