// SPDX-License-Identifier: MIT
// Turns the question files into the four compiled bank classes, or stops
// the build with every broken rule.
// Usage: bankgen OUT_DIR level1.txt … level8.txt ratings.txt
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "quiz/bankgen/Checker.h"
#include "quiz/bankgen/Difficulty.h"
#include "texts/textgen/Generated.h"

namespace {

// Builds the bank sources from eight level files and a ratings file. ReadFile, CheckBank and
// CheckDifficulty add their errors to one list, so a single run reports the problems of several
// files together, and the sources are generated and written only when that list is empty. Position
// d in this table names the class that receives language d of an entry, so its order must stay
// that of bankgen::kLanguages: tr, en, es, fr.
const char* kClasses[] = {"ScTR", "ScEN", "ScES", "ScFR"};

}  // namespace

int main(int argc, char** argv) {
  // The program name, the output directory, eight level files and the ratings file make 11. Level
  // k is therefore argv[k + 1], from argv[2] to argv[9], and the ratings are argv[10].
  if (argc != 11) {
    std::cerr << "usage: bankgen OUT_DIR level1.txt ... level8.txt ratings.txt\n";
    return 2;
  }
  bankgen::Result sonuc;
  for (int k = 1; k <= 8; ++k) {
    std::ifstream in(argv[k + 1], std::ios::binary);
    if (!in) {
      sonuc.errors.push_back(std::string(argv[k + 1]) + ":0: cannot read the file");
      continue;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    bankgen::ReadFile(argv[k + 1], ss.str(), k, sonuc);
  }
  bankgen::CheckBank(sonuc);
  if (std::ifstream ratings(argv[10], std::ios::binary); !ratings) {
    sonuc.errors.push_back(std::string(argv[10]) + ":0: cannot read the file");
  } else {
    std::stringstream ss;
    ss << ratings.rdbuf();
    bankgen::CheckDifficulty(argv[10], ss.str(), sonuc.errors);
  }
  if (!sonuc.errors.empty()) {
    for (auto& h : sonuc.errors) std::cerr << h << "\n";
    std::cerr << sonuc.errors.size() << " problem(s) in the question files; fix them and build again\n";
    return 1;
  }
  // The columns are written by position. The checks have found each bank index exactly once, so
  // after sorting, index i stands at row i whatever the order inside the files.
  std::sort(sonuc.entries.begin(), sonuc.entries.end(),
            [](const bankgen::Entry& a, const bankgen::Entry& b) { return a.index < b.index; });

  std::string h =
      "// Generated from quiz/sorular by bankgen; edit the question files instead.\n#pragma once\n\n"
      "#include \"quiz/BankColumn.h\"\n\n";
  for (auto* sinif : kClasses)
    h += std::string("class ") + sinif + " {\n public:\n  " + sinif +
         "();\n  const BankColumn& Sorular;\n  const BankColumn& Cevaplar;\n  const BankColumn& "
         "DogruCevaplar;\n};\n\n";

  std::string cpp =
      "// Generated from quiz/sorular by bankgen; edit the question files instead.\n"
      "#include \"Bankalar.h\"\n\nnamespace {\n\n";
  for (int d = 0; d < 4; ++d) {
    cpp += std::string("constexpr BankColumn k") + kClasses[d] + "Sorular = {\n";
    for (auto& g : sonuc.entries) cpp += "    " + generated::Literal(g.question[d]) + ",\n";
    cpp += "};\nconstexpr BankColumn k" + std::string(kClasses[d]) + "Cevaplar = {\n";
    for (auto& g : sonuc.entries) cpp += "    " + generated::Literal(g.options[d]) + ",\n";
    cpp += "};\n\n";
  }
  cpp += "constexpr BankColumn kDogruCevaplar = {\n";
  for (auto& g : sonuc.entries) cpp += "    " + generated::Literal(g.letter) + ",\n";
  cpp += "};\n\n}  // namespace\n\n";
  // The four classes share one kDogruCevaplar column, because the right letter of an entry does
  // not depend on the language.
  for (auto* sinif : kClasses)
    cpp += std::string(sinif) + "::" + sinif + "() : Sorular(k" + sinif + "Sorular), Cevaplar(k" + sinif +
           "Cevaplar), DogruCevaplar(kDogruCevaplar) {}\n";

  std::string dir = argv[1];
  if (!generated::WriteIfChanged(dir + "/Bankalar.h", h) || !generated::WriteIfChanged(dir + "/Bankalar.cpp", cpp)) {
    std::cerr << "bankgen: cannot write into " << dir << "\n";
    return 1;
  }
  return 0;
}
