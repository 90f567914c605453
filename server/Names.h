// SPDX-License-Identifier: MIT
#pragma once

// Player names: what a name may hold, the form two names are compared in,
// and the friendly names a new account gets.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace srv {

inline constexpr int kMaxNameLength = 20;  // code points

enum class Lang { kTr, kEn, kEs, kFr };
std::optional<Lang> ParseLang(std::string_view code);

struct NameCheck {
  std::string name;   // trimmed, when valid
  std::string error;  // one line for the player; empty when valid
};
NameCheck CheckName(std::string_view raw);

// The form in which two names are the same name: letters of ASCII, Latin-1
// and Latin Extended-A in lower case, and every Turkish i one i, so "İPEK",
// "ipek" and "Ipek" cannot stand side by side.
std::string FoldName(std::string_view validName);

// A name of words in the language, e.g. "Brave Otter" or "Zorro Veloz".
// `taken` says whether a folded name is in use; after a few collisions a
// number is added to the words. Empty only when even those are all taken.
std::string GenerateName(Lang lang, const std::function<bool(const std::string& fold)>& taken);

// How many names of words alone a language can make (for the tests).
std::size_t WordNameCount(Lang lang);

}  // namespace srv
