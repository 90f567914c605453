// SPDX-License-Identifier: MIT
#include "quiz/BankChoice.h"

#include "Bankalar.h"
#include "rules/Rules.h"

namespace {
// The generated class only refers to arrays that live for the whole
// program; one instance per language, kept for good, makes that plain.
template <class Bank>
QuestionBank ColumnsOf() {
  static const Bank banka;
  return {&banka.Sorular, &banka.Cevaplar, &banka.DogruCevaplar};
}
}  // namespace

std::optional<QuestionBank> BankFor(int dil) {
  switch (dil) {
    case rules::kTurkish: return ColumnsOf<ScTR>();
    case rules::kEnglish: return ColumnsOf<ScEN>();
    case rules::kSpanish: return ColumnsOf<ScES>();
    case rules::kFrench: return ColumnsOf<ScFR>();
    default: return std::nullopt;
  }
}
