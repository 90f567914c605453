// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "quiz/BankaDizisi.h"

// The three arrays a run keeps of the bank of its language.
struct SoruBankasi {
  const BankaDizisi* Sorular = nullptr;
  const BankaDizisi* Cevaplar = nullptr;
  const BankaDizisi* DogruCevaplar = nullptr;
};

// Language code 1 Turkish, 2 English, 3 Spanish, 4 French; any other code
// selects no bank.
std::optional<SoruBankasi> BankaSec(int dil);
