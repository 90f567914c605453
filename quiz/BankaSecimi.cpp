#include "quiz/BankaSecimi.h"

#include "Bankalar.h"

namespace {
template <class Sinif>
SoruBankasi Kopyala() {
  Sinif banka;
  return {&banka.Sorular, &banka.Cevaplar, &banka.DogruCevaplar};
}
}  // namespace

std::optional<SoruBankasi> BankaSec(int dil) {
  switch (dil) {
    case 1: return Kopyala<ScTR>();
    case 2: return Kopyala<ScEN>();
    case 3: return Kopyala<ScES>();
    case 4: return Kopyala<ScFR>();
    default: return std::nullopt;
  }
}
