#pragma once

#include <string>
#include <string_view>

// Keys of the player record. Every reader and writer goes through these so
// that a misspelt key cannot silently start a second balance.
namespace kayit {

inline constexpr std::string_view kDil = "dil";
inline constexpr std::string_view kAltin = "altin";
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kAcikLeveller = "acikLeveller";
inline constexpr int kLevelSayisi = 8;

// "skor1" … "skor8"; empty for a level outside 1..8.
inline std::string SkorAnahtari(int level) {
  if (level < 1 || level > kLevelSayisi) return {};
  return "skor" + std::to_string(level);
}

}  // namespace kayit
