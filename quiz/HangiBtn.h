// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/Rules.h"

// One answer in one value: the letter of an option, the answer button that
// shows it (the button's object name) and its position among the four
// buttons and in the options string.
enum class HangiBtn : std::int32_t { A = 0, B = 1, C = 2, D = 3 };

inline constexpr HangiBtn kHangiButonlar[rules::kOptionCount] = {HangiBtn::A, HangiBtn::B, HangiBtn::C, HangiBtn::D};

// "A" … "D", as the bank's answer letters and the buttons' names spell them.
constexpr std::string_view Letter(HangiBtn b) { return std::string_view("ABCD").substr(std::size_t(b), 1); }

// The position of the letter's button and of its part of the options string.
constexpr std::size_t Index(HangiBtn b) { return std::size_t(b); }

// The answer a letter names, if it names one (exactly: "a" names none).
constexpr std::optional<HangiBtn> FromLetter(std::string_view letter) {
  for (HangiBtn b : kHangiButonlar)
    if (Letter(b) == letter) return b;
  return std::nullopt;
}
