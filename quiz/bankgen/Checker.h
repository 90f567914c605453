// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/Rules.h"

// Reads and checks the question files. The checker is the content authors'
// safety net: every broken rule is reported as "file:line: rule".
namespace bankgen {

inline constexpr std::array<const char*, 4> kLanguages = {"tr", "en", "es", "fr"};

struct Entry {
  int index = -1;
  std::string letter;
  std::array<std::string, 4> question;
  std::array<std::string, 4> options;
  std::string file;
  int line = 0;
};

struct Result {
  std::vector<Entry> entries;
  std::vector<std::string> errors;
};

// `metin` is the content of `file`, which must hold level `level` (1..8).
void ReadFile(const std::string& file, const std::string& metin, int level, Result& sonuc);
// Rules that need the whole bank: count, order, duplicates.
void CheckBank(Result& sonuc);
std::string RightLetter(int index);

}  // namespace bankgen
