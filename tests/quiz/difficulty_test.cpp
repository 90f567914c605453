// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/bankgen/Difficulty.h"

namespace {

// Ratings that rise by one per level, with one question per line.
std::string Rising() {
  std::string s = "# index rater rater\n";
  for (int i = 0; i < 168; ++i) {
    // Neighbouring levels share a rating in pairs, so the valid text also covers a level that is
    // no harder than the one before.
    const int r = 1 + (i / 21) / 2;  // 1 1 2 2 3 3 4 4
    s += std::to_string(i) + " " + std::to_string(r) + " " + std::to_string(r) + "\n";
  }
  return s;
}

// Callers put a line break on both sides of from, or "7 1 1" could match inside "17 1 1".
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto p = s.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  return s.replace(p, from.size(), to);
}

std::vector<std::string> Check(const std::string& text) {
  std::vector<std::string> errors;
  bankgen::CheckDifficulty("ratings.txt", text, errors);
  return errors;
}

TEST(Difficulty, LevelsThatNeverGetEasierPass) { EXPECT_TRUE(Check(Rising()).empty()); }

TEST(Difficulty, EachBrokenRuleIsNamedWithFileAndLine) {
  std::string easyLevel8 = Rising();
  for (int i = 147; i < 168; ++i)
    easyLevel8 = Replace(easyLevel8, "\n" + std::to_string(i) + " 4 4\n", "\n" + std::to_string(i) + " 1 2\n");
  const struct {
    std::string text, where, rule;
  } cases[] = {
      {Replace(Rising(), "\n7 1 1\n", "\n7 1\n"), "ratings.txt:9:", "expected \"index rating rating\""},
      {Replace(Rising(), "\n7 1 1\n", "\n7 1 6\n"), "ratings.txt:9:", "a rating is 1 to 5"},
      {Replace(Rising(), "\n7 1 1\n", "\n6 1 1\n"), "ratings.txt:9:", "index 6 is rated twice (also at line 8)"},
      {Replace(Rising(), "\n7 1 1\n", "\n200 1 1\n"), "ratings.txt:9:", "index 200 is outside 0 to 167"},
      {easyLevel8, "ratings.txt:149:", "level 8's median rating 1.5 is below level 7's 4"},
  };
  for (auto& c : cases) {
    auto errors = Check(c.text);
    ASSERT_FALSE(errors.empty()) << c.rule;
    // The broken line must be the first error. Others may follow: rating index 6 twice also leaves
    // index 7 without a rating.
    EXPECT_EQ(errors[0].rfind(c.where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.rule), std::string::npos) << errors[0];
  }
  // Removes the whole line; the missing index is expected as the last error.
  EXPECT_NE(Check(Replace(Rising(), "\n7 1 1\n", "\n")).back().find("index 7 has no rating"), std::string::npos);
}

}  // namespace
