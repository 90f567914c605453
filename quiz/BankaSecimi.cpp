// SPDX-License-Identifier: MIT
#include "quiz/BankaSecimi.h"

#include "Bankalar.h"
#include "rules/Rules.h"

namespace {
// The generated class only refers to arrays that live for the whole
// program; one instance per language, kept for good, makes that plain.
template <class Sinif>
SoruBankasi Kopyala() {
  static const Sinif banka;
  return {&banka.Sorular, &banka.Cevaplar, &banka.DogruCevaplar};
}
}  // namespace

std::optional<SoruBankasi> BankaSec(int dil) {
  switch (dil) {
    case rules::kTurkish: return Kopyala<ScTR>();
    case rules::kEnglish: return Kopyala<ScEN>();
    case rules::kSpanish: return Kopyala<ScES>();
    case rules::kFrench: return Kopyala<ScFR>();
    default: return std::nullopt;
  }
}
