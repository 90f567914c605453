// SPDX-License-Identifier: MIT
#pragma once

// The words the name generator puts together, per language.

#include <string_view>
#include <vector>

#include "server/Names.h"

namespace srv {

struct NameNoun {
  std::string_view word;
  bool feminine = false;  // Spanish and French adjectives agree with it
};

struct NameAdjective {
  std::string_view masculine;
  std::string_view feminine;  // the same as masculine where the language has one form
};

struct NameWords {
  bool adjectiveFirst = true;  // "Brave Otter", but "Zorro Veloz"
  std::vector<NameNoun> nouns;
  std::vector<NameAdjective> adjectives;
};

const NameWords& WordsOf(Lang lang);

}  // namespace srv
