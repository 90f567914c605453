// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "quiz/bankgen/Checker.h"

namespace {

// One valid entry at index 0 (answer A), to be broken one rule at a time.
const char* kIyi =
    "[0] A\n"
    "tr  Jaws filmini hangi yönetmen çekmiştir?\n"
    "    A)Steven Spielberg-B)George Lucas-C)Ridley Scott-D)Brian De Palma\n"
    "en  Who directed the film Jaws released in 1975?\n"
    "    A)Steven Spielberg-B)George Lucas-C)Ridley Scott-D)Brian De Palma\n"
    "es  ¿Quién dirigió la película Tiburón de 1975?\n"
    "    A)Steven Spielberg-B)George Lucas-C)Ridley Scott-D)Brian De Palma\n"
    "fr  Qui a réalisé le film Les Dents de la mer\u202f?\n"
    "    A)Steven Spielberg-B)George Lucas-C)Ridley Scott-D)Brian De Palma\n";

// Reads the text as the file of level 1 into a fresh Result, so no error carries over between
// calls. CheckBank isn't run here, which is why a single entry can pass without complaints about
// the other indices.
std::vector<std::string> Denetle(const std::string& metin) {
  bankgen::Result s;
  bankgen::ReadFile("level1.txt", metin, 1, s);
  return s.errors;
}

std::string Degistir(std::string s, const std::string& from, const std::string& to) {
  auto p = s.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  return s.replace(p, from.size(), to);
}

// The baseline for the table below: as the unbroken entry gives no errors, those found there come
// from the edit.
TEST(Denetci, AValidEntryPasses) { EXPECT_TRUE(Denetle(kIyi).empty()); }

TEST(Denetci, EachBrokenRuleIsNamedWithFileAndLine) {
  // The lines of the entry count from 1: the header, then question and options for tr (2, 3), en
  // (4, 5), es (6, 7) and fr (8, 9). The rule is only a fragment of the message, so the wording
  // around it may change.
  const struct {
    std::string from, to, line, rule;
  } durumlar[] = {
      {"[0] A", "[0] B", "1", "answer letter of index 0 must be A"},
      {"[0] A", "[30] C", "1", "does not belong to level 1"},
      {"A)Steven Spielberg-B)George Lucas", "A)Steven Spielberg-B)George-Lucas", "3", "4 hyphens"},
      {"B)George Lucas", "X)George Lucas", "3", "must start with \"B)\""},
      {"C)Ridley Scott", "C)Ridley Scott and his brother Tony", "3", "must be 3 to 30"},
      {"C)Ridley Scott", "C)Steven Spielberg", "3", "appears twice"},
      {"Who directed the film Jaws released in 1975?", "Who directed Jaws?", "4", "must be 24 to 128"},
      {"Who directed the film Jaws released in 1975?", "Who directed the film Jaws released in 1975", "4",
       "question mark"},
      {"¿Quién", "Quién", "6", "must open with ¿"},
      {"Les Dents", "l'Les Dents", "8", "typographic apostrophe"},
      {"mer\u202f?", "mer ?", "8", "narrow no-break space (U+202F), not a plain or no space, before \"?\""},
      {"mer\u202f?", "mer?", "8", "before \"?\""},
      {"Les Dents de la mer", "«\u202fLes Dents de la mer »", "8", "before »"},
      {"Les Dents de la mer", "« Les Dents de la mer\u202f»", "8", "after «"},
      {"la mer\u202f?\n    A)Steven Spielberg", "la mer\u202f?\n    A)Steven Spielberg : Jaws", "9", "before \":\""},
      {"es  ¿", "es ¿", "6", "expected the es question"},
      {"    A)Steven Spielberg-B)George Lucas-C)Ridley Scott-D)Brian De Palma\nfr", "  A)x-B)y-C)z-D)w\nfr", "7",
       "exactly four spaces"},
  };
  for (auto& d : durumlar) {
    auto errors = Denetle(Degistir(kIyi, d.from, d.to));
    // The failure message further down reads errors[0], so an empty list has to end the test here.
    ASSERT_FALSE(errors.empty()) << d.rule;
    bool found = false;
    for (auto& e : errors)
      found |= e.rfind("level1.txt:" + d.line + ": ", 0) == 0 && e.find(d.rule) != std::string::npos;
    EXPECT_TRUE(found) << "wanted line " << d.line << " '" << d.rule << "', got: " << errors[0];
  }
}

TEST(Denetci, AnIncompleteEntryAndAMissingIndexAreReported) {
  std::string kesik(kIyi);
  // Cuts the entry off before its French question, leaving three complete languages.
  kesik = kesik.substr(0, kesik.find("fr  "));
  auto e = Denetle(kesik);
  ASSERT_FALSE(e.empty());
  EXPECT_NE(e[0].find("incomplete"), std::string::npos);

  bankgen::Result s;
  bankgen::ReadFile("level1.txt", kIyi, 1, s);
  // ReadFile looks at the entries it is given; that the bank has gaps shows only in this call.
  // Index 0 is present, so the first gap is 1.
  bankgen::CheckBank(s);
  ASSERT_FALSE(s.errors.empty());
  EXPECT_NE(s.errors[0].find("index 1 is missing"), std::string::npos);
}

TEST(Denetci, SampleRowsMustStandAsTheyAre) {
  bankgen::Result s;
  // Index 51 lies in level 3, which runs from 42 to 62, and 51 % 21 = 9, 9 % 4 = 1 makes its
  // letter B. The entry therefore keeps the general rules and only the Turkish wording departs
  // from the sample.
  std::string row =
      "[51] B\n"
      "tr  Buz Devri serisi kaç filmden oluşur acaba?\n    A)4-B)5-C)6-D)7\n"
      "en  How many movies does the Ice Age series consist of?\n    A)4-B)5-C)6-D)7\n"
      "es  ¿En cuántas películas está compuesta la serie Ice Age?\n    A)4-B)5-C)6-D)7\n"
      "fr  Combien de films comprend la série Ice Age?\n    A)4-B)5-C)6-D)7\n";
  bankgen::ReadFile("level3.txt", row, 3, s);
  // A single error also shows that the other three languages match their sample rows.
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("sample row [51] tr must read exactly"), std::string::npos);
}

}  // namespace
