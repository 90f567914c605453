#pragma once

#include <cstdint>
#include <limits>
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

// What each key may hold. Gold is a signed 32-bit balance that never goes
// below zero; a best score is out of a run's 20 answers; a language code of
// 0 means "not chosen yet".
struct Aralik {
  std::int64_t enAz, enCok;
};
inline constexpr int kEnCokAltin = std::numeric_limits<int>::max();
inline constexpr int kRunSoruSayisi = 20;
inline constexpr int kDilSayisi = 4;

inline Aralik AralikOf(std::string_view key) {
  if (key == kDil) return {0, kDilSayisi};
  if (key == kAltin) return {0, kEnCokAltin};
  if (key == kLevel || key == kAcikLeveller) return {1, kLevelSayisi};
  if (key.size() == 5 && key.substr(0, 4) == "skor" && key[4] >= '1' && key[4] < '1' + kLevelSayisi)
    return {0, kRunSoruSayisi};
  // A key of no rule of ours: whatever an int holds.
  return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

// Gold after a change of `miktar`: it stops at the top of the balance and
// at zero instead of wrapping around.
inline int AltinEkle(int altin, int miktar) {
  const std::int64_t toplam = std::int64_t(altin) + miktar;
  if (toplam > kEnCokAltin) return kEnCokAltin;
  if (toplam < 0) return 0;
  return static_cast<int>(toplam);
}

}  // namespace kayit
