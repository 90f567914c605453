// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "quiz/BankColumn.h"

// The three arrays a run keeps of the bank of its language.
struct QuestionBank {
  const BankColumn* Sorular = nullptr;
  const BankColumn* Cevaplar = nullptr;
  const BankColumn* DogruCevaplar = nullptr;
};

// Language code 1 Turkish, 2 English, 3 Spanish, 4 French; any other code
// selects no bank.
std::optional<QuestionBank> BankFor(int dil);
