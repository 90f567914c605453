// SPDX-License-Identifier: MIT
#include "platform/sim/StandInTexts.h"

namespace pf {

// Fills a number into a text pattern, resuming each search behind the digits just inserted.
std::string WithNumber(std::string pattern, long long n) {
  const std::string number = std::to_string(n);
  for (std::size_t at = pattern.find("{1}"); at != std::string::npos; at = pattern.find("{1}", at + number.size()))
    pattern.replace(at, 3, number);
  return pattern;
}

}  // namespace pf
