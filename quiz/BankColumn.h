// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "rules/Rules.h"

// One language's column of the bank: 168 constant strings compiled into the
// program and shared by reference, never copied per run.
using BankColumn = std::array<std::string_view, rules::kBankSize>;
