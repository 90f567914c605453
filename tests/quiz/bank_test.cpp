// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "Bankalar.h"
#include "quiz/BankChoice.h"
#include "quiz/SplitOptions.h"

namespace {

// Checks the four question banks for well-formed entries, matching answer letters, known rows,
// lookup by language code and shared strings. Hepsi gathers them in code order, so language n sits
// at index n - 1 and the Turkish bank comes first. It uses each BankFor result unchecked, so codes
// 1 to 4 must all have a bank. A QuestionBank points to its columns, which is why tests
// dereference them or compare addresses.
std::vector<QuestionBank> Hepsi() {
  std::vector<QuestionBank> b;
  for (int dil = 1; dil <= 4; ++dil) b.push_back(*BankFor(dil));
  return b;
}

TEST(Banka, EveryEntryOfEveryBankIsCompleteAndWellFormed) {
  for (auto& b : Hepsi())
    for (int i = 0; i < 168; ++i) {
      // Has to stop the test, because back() on an empty string is undefined.
      ASSERT_FALSE((*b.Sorular)[i].empty()) << i;
      EXPECT_EQ((*b.Sorular)[i].back(), '?') << i;
      auto parts = SplitOptions((*b.Cevaplar)[i]);
      // Exactly four parts are needed before the loop below may index them.
      ASSERT_EQ(parts.size(), 4u) << (*b.Cevaplar)[i];
      for (int k = 0; k < 4; ++k) EXPECT_EQ(parts[k].substr(0, 2), std::string(1, char('A' + k)) + ")") << i;
    }
}

TEST(Banka, AnswerLettersFollowTheCycleAndAgreeAcrossLanguages) {
  auto banks = Hepsi();
  int a = 0;
  for (int i = 0; i < 168; ++i) {
    std::string_view letter = (*banks[0].DogruCevaplar)[i];
    // The cycle starts afresh every 21 questions: index 20 gives 20 % 4 = 0, an A, and index 21
    // gives an A again.
    EXPECT_EQ(letter, std::string(1, "ABCD"[(i % 21) % 4])) << i;
    for (auto& b : banks) EXPECT_EQ((*b.DogruCevaplar)[i], letter) << i;
    a += letter == "A";
  }
  // The last index of each level, where the cycle has come round to A.
  for (int end : {20, 41, 62, 83, 104, 125, 146, 167}) EXPECT_EQ((*banks[0].DogruCevaplar)[end], "A");
  // Each level has an A at places 0, 4, 8, 12, 16 and 20: six times eight levels is 48.
  EXPECT_EQ(a, 48);
}

TEST(Banka, SampleRowsStandAtTheirIndices) {
  EXPECT_EQ(ScTR().Sorular[51], "Buz Devri serisi kaç filmden oluşmaktadır?");
  EXPECT_EQ(ScEN().Cevaplar[91], "A)Bee-B)Mouse-C)Dog-D)Cat");
  EXPECT_EQ(ScES().Sorular[119], "¿En qué año se estrenó la película Focus?");
  EXPECT_EQ(ScFR().Sorular[91], "Quel genre d'animal est le célèbre film d'animation Garfield?");
  EXPECT_EQ(ScFR().DogruCevaplar[119], "C");
}

TEST(Banka, SelectionByLanguageCode) {
  EXPECT_FALSE(BankFor(0));
  EXPECT_FALSE(BankFor(5));
  EXPECT_FALSE(BankFor(-1));
  EXPECT_EQ(BankFor(1)->Sorular, &ScTR().Sorular);
  EXPECT_EQ(BankFor(2)->Sorular, &ScEN().Sorular);
  EXPECT_EQ(BankFor(3)->Cevaplar, &ScES().Cevaplar);
  EXPECT_EQ(BankFor(4)->DogruCevaplar, &ScFR().DogruCevaplar);
}

TEST(Banka, BuildingABankSharesTheStringsInsteadOfCopyingThem) {
  ScEN a, b;
  EXPECT_EQ(&a.Sorular, &b.Sorular);
  // Equal data pointers mean that the characters are shared too, not just the table.
  EXPECT_EQ(a.Sorular[0].data(), b.Sorular[0].data());
}

TEST(Banka, NoQuestionAppearsTwice) {
  for (auto& b : Hepsi()) {
    // A set drops repeats, so one duplicate would leave 167.
    std::set<std::string_view> seen(b.Sorular->begin(), b.Sorular->end());
    EXPECT_EQ(seen.size(), 168u);
  }
}

}  // namespace
