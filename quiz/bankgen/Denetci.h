// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/Rules.h"

// Reads and checks the question files. The checker is the content authors'
// safety net: every broken rule is reported as "file:line: rule".
namespace banka {

inline constexpr std::array<const char*, 4> kDiller = {"tr", "en", "es", "fr"};

struct Giris {
  int indeks = -1;
  std::string harf;
  std::array<std::string, 4> soru;
  std::array<std::string, 4> secenekler;
  std::string dosya;
  int satir = 0;
};

struct Sonuc {
  std::vector<Giris> girisler;
  std::vector<std::string> hatalar;
};

// `metin` is the content of `dosya`, which must hold level `level` (1..8).
void DosyaOku(const std::string& dosya, const std::string& metin, int level, Sonuc& sonuc);
// Rules that need the whole bank: count, order, duplicates.
void BankaDenetle(Sonuc& sonuc);
std::string RightLetter(int indeks);

}  // namespace banka
