// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>

// One text of the game in the four languages, as the catalogue (texts/*.po)
// gives it; `key` names it there. The scene's own text is the English one
// until a language is picked.
struct Text {
  std::string tr, en, es, fr;
  std::string key;
  // The text in the language of a record code; English when none is chosen.
  const std::string& In(int language) const;
};

// The text with each "{1}", "{2}" … replaced by that number (and each "{}"
// by the next one), in every language: a label that states a rule takes its
// number from the rule, in the order its language puts them. "{1:loc}" is
// the number with its Turkish locative ending: "3’te", "6’da".
Text WithNumbers(const Text& m, std::initializer_list<int> numbers);

// The Turkish locative ending of a number as it is read: 1’de, 3’te, 6’da.
std::string TurkishLocative(int n);
