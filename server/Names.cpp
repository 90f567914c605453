// SPDX-License-Identifier: MIT
#include "server/Names.h"

#include <vector>

#include "server/NameWords.h"
#include "server/Secrets.h"

namespace srv {
namespace {

// Decodes one code point strictly (no overlong forms, no surrogates, nothing
// above U+10FFFF); -1 on a bad sequence.
std::int32_t Decode(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // A caller must stop on -1: i moves only past a complete, valid character, so going on would
  // read the same byte again without end.
  if (b0 < 0x80) return ++i, b0;
  int extra;
  std::int32_t cp, min;
  if ((b0 & 0xE0) == 0xC0)
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0)
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0)
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  else
    return -1;
  if (i + extra >= s.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return -1;
    // Each further byte brings 6 bits: for C5 9F, the letter ş, cp starts as 5 and becomes 5 * 64
    // + 0x1F = 0x15F.
    cp = (cp << 6) | (b & 0x3F);
  }
  // min catches a character written in more bytes than it needs: C0 80 decodes to 0, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += extra + 1;
  return cp;
}

void Encode(std::int32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

bool IsSpace(std::int32_t cp) {
  return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}
bool IsControl(std::int32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }
// Characters that turn the text around them, so a name could make the
// board read as something else.
bool IsBidiControl(std::int32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
         cp == 0x061C;
}

std::int32_t FoldCodePoint(std::int32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp == 0x130 || cp == 0x131) return 'i';  // İ and ı
  if (cp == 0x178) return 0xFF;                // Ÿ
  if (cp == 0x17F) return 's';                 // long s
  // Capitals are even here and the small letter comes next: Ş 0x15E becomes 0x15F. In the ranges
  // of the next line the capitals are odd. İ must be handled before this line, or it would fold to
  // ı instead of i.
  if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp | 1;
  if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp & 1) ? cp + 1 : cp;
  return cp;
}

// Counts the bytes that begin a character, which is right only for valid UTF-8: "Şen" is 4 bytes
// and counts 3.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Matches exactly, so "EN" and "en-US" give nullopt and the caller decides what that means.
std::optional<Lang> ParseLang(std::string_view code) {
  if (code == "tr") return Lang::kTr;
  if (code == "en") return Lang::kEn;
  if (code == "es") return Lang::kEs;
  if (code == "fr") return Lang::kFr;
  return std::nullopt;
}

NameCheck CheckName(std::string_view raw) {
  std::vector<std::int32_t> cps;
  for (std::size_t i = 0; i < raw.size();) {
    const std::int32_t cp = Decode(raw, i);
    if (cp < 0) return {{}, "the name is not valid UTF-8"};
    cps.push_back(cp);
  }
  // Trimming comes before the other checks: 20 letters with spaces around them pass, and a tab at
  // either end is dropped while one in the middle is refused below.
  std::size_t begin = 0, end = cps.size();
  while (begin < end && IsSpace(cps[begin])) ++begin;
  while (end > begin && IsSpace(cps[end - 1])) --end;
  if (begin == end) return {{}, "the name is empty"};
  if (end - begin > std::size_t(kMaxNameLength)) return {{}, "the name is longer than 20 characters"};
  std::string name;
  for (std::size_t k = begin; k < end; ++k) {
    if (IsControl(cps[k])) return {{}, "the name holds a control character"};
    if (IsBidiControl(cps[k])) return {{}, "the name holds a bidirectional control character"};
    Encode(cps[k], name);
  }
  return {std::move(name), {}};
}

std::string FoldName(std::string_view validName) {
  std::string out;
  // Folding never lengthens a character in UTF-8 (İ goes from two bytes to one), so this is room
  // enough.
  out.reserve(validName.size());
  for (std::size_t i = 0; i < validName.size();) {
    const std::int32_t cp = Decode(validName, i);
    if (cp < 0) break;  // not reached for a checked name
    Encode(FoldCodePoint(cp), out);
  }
  return out;
}

namespace {

// Numbers the pairs so that one random number picks both words: in English, with 45 nouns, k = 47
// is noun 2 and adjective 1, "Swift Owl". k must be below PairCount, as neither index is checked.
std::string WordPair(Lang lang, std::size_t k) {
  const NameWords& w = WordsOf(lang);
  const std::size_t nouns = w.nouns.size();
  const NameNoun& noun = w.nouns[k % nouns];
  const NameAdjective& adj = w.adjectives[k / nouns];
  const std::string_view a = noun.feminine ? adj.feminine : adj.masculine;
  std::string name;
  if (w.adjectiveFirst) {
    name.append(a).append(" ").append(noun.word);
  } else {
    name.append(noun.word).append(" ").append(a);
  }
  return name;
}

std::size_t PairCount(Lang lang) { return WordsOf(lang).nouns.size() * WordsOf(lang).adjectives.size(); }

}  // namespace

// Builds every pair to measure it, and counts pairs rather than distinct names, so a word listed
// twice would count twice.
std::size_t WordNameCount(Lang lang) {
  std::size_t n = 0;
  for (std::size_t k = 0; k < PairCount(lang); ++k) n += CodePoints(WordPair(lang, k)) <= std::size_t(kMaxNameLength);
  return n;
}

// Asks taken about the folded name but returns the name as written. Nothing is reserved here: a
// name is free only as of the moment taken was asked.
std::string GenerateName(Lang lang, const std::function<bool(const std::string& fold)>& taken) {
  const auto pairs = static_cast<std::uint32_t>(PairCount(lang));
  for (int attempt = 0; attempt < 24; ++attempt) {
    std::string name = WordPair(lang, RandomBelow(pairs));
    if (CodePoints(name) <= std::size_t(kMaxNameLength) && !taken(FoldName(name))) return name;
  }
  // The words are running out: a number tells the namesakes apart. Nobody
  // signs in with a name, so nobody has to remember it.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    std::string name = WordPair(lang, RandomBelow(pairs));
    // Numbers start at 2, as the bare name is the first of its kind. The length check still
    // applies, so a 17-character pair passes only with a number up to 99.
    name += " " + std::to_string(2 + RandomBelow(99998));
    if (CodePoints(name) <= std::size_t(kMaxNameLength) && !taken(FoldName(name))) return name;
  }
  // Every draw failed; the caller must be ready for an empty name.
  return {};
}

}  // namespace srv
