// SPDX-License-Identifier: MIT
#include "texts/Text.h"

#include <vector>

#include "rules/Rules.h"

namespace {

std::string Fill(const std::string& text, const std::vector<int>& numbers) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i);
      if (close != std::string::npos && close - i <= 2) {
        std::string inside = text.substr(i + 1, close - i - 1);
        std::size_t which = inside.empty() ? next++ : std::size_t(inside[0] - '1');
        if ((inside.empty() || (inside[0] >= '1' && inside[0] <= '9')) && which < numbers.size()) {
          out += std::to_string(numbers[which]);
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

const std::string& Text::In(int language) const {
  switch (language) {
    case rules::kTurkish: return tr;
    case rules::kSpanish: return es;
    case rules::kFrench: return fr;
    default: return en;
  }
}

Text WithNumbers(const Text& m, std::initializer_list<int> numbers) {
  const std::vector<int> n(numbers);
  return {Fill(m.tr, n), Fill(m.en, n), Fill(m.es, n), Fill(m.fr, n)};
}
