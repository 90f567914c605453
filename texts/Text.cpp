// SPDX-License-Identifier: MIT
#include "texts/Text.h"

#include <cstdlib>
#include <vector>

#include "rules/Rules.h"

namespace {

// Puts numbers into the game's texts and forms the Turkish ending they may need. WithNumbers runs
// Fill over the four languages with one list, so "{1}" is the same number in each, wherever the
// sentence puts it. Fill copies braces it does not recognise, or whose number is not in the list,
// as they stand.
std::string Fill(const std::string& text, const std::vector<int>& numbers) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i);
      if (close != std::string::npos) {
        const std::string inside = text.substr(i + 1, close - i - 1);
        const bool loc = inside.size() == 5 && inside.substr(1) == ":loc";
        const bool digit = !inside.empty() && inside[0] >= '1' && inside[0] <= '9';
        // "{1}" is index 0. Only the empty "{}" advances `next`, so numbered placeholders do not
        // disturb its count.
        std::size_t which = inside.empty() ? next++ : std::size_t(inside[0] - '1');
        if ((inside.empty() || (digit && (inside.size() == 1 || loc))) && which < numbers.size()) {
          out += std::to_string(numbers[which]);
          if (loc) out += "’" + TurkishLocative(numbers[which]);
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

std::string TurkishLocative(int n) {
  // The ending follows the last word read aloud: its last vowel, and a hard
  // consonant before it (üç, dört, beş, kırk, altmış, yetmiş) turns d to t.
  n = std::abs(n);
  static const char* const kOnes[] = {"", "de", "de", "te", "te", "te", "da", "de", "de", "da"};
  static const char* const kTens[] = {"", "da", "de", "da", "ta", "de", "ta", "te", "de", "da"};
  if (n == 0) return "da";  // sıfır
  // The last part that is not zero is read last: 13 ends in üç and gives "te", 40 is kırk and
  // gives "ta", 200 ends in yüz and gives "de".
  if (n % 10) return kOnes[n % 10];
  if (n % 100) return kTens[(n / 10) % 10];
  if (n % 1000) return "de";         // yüz
  return n % 1000000 ? "de" : "da";  // bin; milyon
}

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
  return {Fill(m.tr, n), Fill(m.en, n), Fill(m.es, n), Fill(m.fr, n), m.key};
}
