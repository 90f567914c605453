// SPDX-License-Identifier: MIT
#include "quiz/bankgen/Difficulty.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "quiz/bankgen/Checker.h"

namespace bankgen {

namespace {

// Checks a ratings file in two passes. The first reads it line by line into a mean rating and a
// line number per question, and goes on after a bad line so that one run can report several. The
// second starts only when every index has a rating: it takes each level's median and reports a
// level that falls below an earlier one.
constexpr int kRaters = 2;

// A level's median of the raters' mean ratings, in half points.
double Median(std::vector<double> v) {
  // Sorts a copy, so the caller's values keep their order. The list must not be empty; with 21
  // slots a level, the 11th value is taken.
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Two significant digits are enough for half points up to 5: 2.5 prints as "2.5" and 3.0 as "3".
std::string Decimal(double d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2g", d);
  return buf;
}

}  // namespace

void CheckDifficulty(const std::string& file, const std::string& text, std::vector<std::string>& errors) {
  std::array<double, rules::kBankSize> mean{};
  std::array<int, rules::kBankSize> lineOf{};
  std::istringstream in(text);
  std::string line;
  int no = 0;
  auto fail = [&](int at, const std::string& rule) { errors.push_back(file + ":" + std::to_string(at) + ": " + rule); };
  while (std::getline(in, line)) {
    ++no;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    int index = -1;
    std::array<int, kRaters> r{};
    std::string extra;
    // The last read has to fail: "7 2 3 4" is refused for its extra word just as "7 2" is for its
    // missing one.
    if (!(row >> index >> r[0] >> r[1]) || (row >> extra)) {
      fail(no, "expected \"index rating rating\", e.g. \"7 2 3\"");
      continue;
    }
    if (index < 0 || index >= rules::kBankSize) {
      fail(no, "index " + std::to_string(index) + " is outside 0 to " + std::to_string(rules::kBankSize - 1));
      continue;
    }
    if (std::any_of(r.begin(), r.end(), [](int x) { return x < 1 || x > 5; })) {
      fail(no, "a rating is 1 to 5");
      continue;
    }
    // Lines count from 1, so 0 means not rated yet. When an index comes twice, the first rating
    // stays.
    if (lineOf[std::size_t(index)]) {
      fail(no, "index " + std::to_string(index) + " is rated twice (also at line " +
                   std::to_string(lineOf[std::size_t(index)]) + ")");
      continue;
    }
    lineOf[std::size_t(index)] = no;
    mean[std::size_t(index)] = (r[0] + r[1]) / double(kRaters);
  }
  for (int i = 0; i < rules::kBankSize; ++i)
    if (!lineOf[std::size_t(i)]) {
      // Stops at the first gap, because an absent mean is still 0 and would drag its level's
      // median down. The line given is the last one read.
      fail(no, "index " + std::to_string(i) + " has no rating; every question is rated by both raters");
      return;
    }
  double previous = 0;
  for (int level = 1; level <= rules::kLevelCount; ++level) {
    auto first = mean.begin() + (level - 1) * rules::kSlotsPerLevel;
    // Level 2, for example, takes indexes 21 to 41.
    const double m = Median({first, first + rules::kSlotsPerLevel});
    if (m < previous)
      fail(lineOf[std::size_t((level - 1) * rules::kSlotsPerLevel)],
           "level " + std::to_string(level) + "'s median rating " + Decimal(m) + " is below level " +
               std::to_string(level - 1) + "'s " + Decimal(previous) +
               "; swap harder questions into it (rotating their options to keep the answer letters)");
    previous = std::max(previous, m);
  }
}

}  // namespace bankgen
