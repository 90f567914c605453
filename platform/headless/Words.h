// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The driver's commands split into words by hand: a string stream would
// bring the whole of iostreams and locales into the page's download.
namespace pf {

inline bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The words of `s`, between runs of blanks.
inline std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    while (i < s.size() && Blank(s[i])) ++i;
    std::size_t end = i;
    while (end < s.size() && !Blank(s[end])) ++end;
    if (end > i) out.emplace_back(s.substr(i, end - i));
    i = end;
  }
  return out;
}

// "click Menü" → {"click", "Menü"}: the first word, and the rest without
// the spaces before it.
inline std::pair<std::string, std::string> VerbAndRest(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && Blank(line[i])) ++i;
  std::size_t end = i;
  while (end < line.size() && !Blank(line[end])) ++end;
  std::string_view rest = line.substr(end);
  const std::size_t p = rest.find_first_not_of(' ');
  return {std::string(line.substr(i, end - i)),
          p == std::string_view::npos ? std::string() : std::string(rest.substr(p))};
}

}  // namespace pf
