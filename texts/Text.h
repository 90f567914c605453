// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>

// Text of a fixed label in the four languages; the scene's own text is the
// English one until a language is picked.
struct Text {
  std::string tr, en, es, fr;
  // The text in the language of a record code; English when none is chosen.
  const std::string& In(int language) const;
};

// The text with each "{}" replaced by the next number, and each "{1}",
// "{2}" … by that number, in every language: a label that states a rule
// takes its number from the rule, in the order its language puts them.
Text WithNumbers(const Text& m, std::initializer_list<int> numbers);
