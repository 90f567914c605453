// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// French sets ? ! : ; and the inside of « » off with a no-break space,
// which also keeps a label from breaking the line there. The question
// banks use the narrow one (U+202F) alone; the screens' texts may use
// either. A colon between two digits ("50:50") is no punctuation.
// Returns the first fault in `s`, or nothing.
inline std::string FrenchSpacingFault(std::string_view s, bool narrowOnly, bool digitColons = false) {
  static constexpr std::string_view kNarrow = "\u202f", kWide = "\u00a0";
  const std::string space =
      narrowOnly ? "a narrow no-break space (U+202F)" : "a no-break space (U+00A0, or the narrow U+202F)";
  auto spaceBefore = [&](std::size_t p) {
    for (std::string_view nb : {kNarrow, kWide}) {
      if (narrowOnly && nb == kWide) continue;
      if (p >= nb.size() && s.substr(p - nb.size(), nb.size()) == nb) return true;
    }
    return false;
  };
  auto spaceAfter = [&](std::size_t p) {
    return s.substr(p, kNarrow.size()) == kNarrow || (!narrowOnly && s.substr(p, kWide.size()) == kWide);
  };
  auto digit = [&](std::size_t p) { return p < s.size() && s[p] >= '0' && s[p] <= '9'; };
  for (std::size_t p = 0; p < s.size(); ++p) {
    const char c = s[p];
    if (c == ':' && digitColons && p > 0 && digit(p - 1) && digit(p + 1)) continue;
    if ((c == '?' || c == '!' || c == ':' || c == ';') && !spaceBefore(p))
      return "put " + space + ", not a plain or no space, before \"" + c + "\" in French";
    if (s.substr(p, 2) == "«" && !spaceAfter(p + 2))
      return "put " + space + ", not a plain or no space, after « in French";
    if (s.substr(p, 2) == "»" && !spaceBefore(p))
      return "put " + space + ", not a plain or no space, before » in French";
  }
  return {};
}
