// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits an options string ("A)Bee-B)Mouse-C)Dog-D)Cat") at every hyphen,
// keeping empty parts, so that part i belongs to letter i. The bank checker
// and the game split alike, so what the checker passed is what a button shows.
inline std::vector<std::string> SplitOptions(std::string_view secenekler) {
  std::vector<std::string> parcalar;
  std::size_t bas = 0;
  for (;;) {
    const std::size_t tire = secenekler.find('-', bas);
    parcalar.emplace_back(secenekler.substr(bas, tire == std::string_view::npos ? std::string_view::npos : tire - bas));
    if (tire == std::string_view::npos) return parcalar;
    bas = tire + 1;
  }
}
