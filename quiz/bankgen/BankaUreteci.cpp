// SPDX-License-Identifier: MIT
// Turns the question files into the four compiled bank classes, or stops
// the build with every broken rule.
// Usage: bankgen OUT_DIR level1.txt … level8.txt ratings.txt
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "quiz/bankgen/Denetci.h"
#include "quiz/bankgen/Difficulty.h"

namespace {

// Generates the bank's header and source from eight level files and a ratings file. main gathers
// reading and checking errors in one Sonuc and goes on to generate code only if there are none.
// The sorted entries then become columns of string literals through Literal, and Yaz stores the
// two finished texts. An exit code of 2 means wrong arguments, 1 a content or writing error, and 0
// success.
std::string Literal(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // The added backslash makes the generated literal read back as the source text. A line feed
    // would not be escaped, but the fields come from single lines and hold none.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Language d of an entry goes into class d, so this order must match banka::kDiller: tr, en, es,
// fr.
const char* kSiniflar[] = {"ScTR", "ScEN", "ScES", "ScFR"};

bool Yaz(const std::string& yol, const std::string& icerik) {
  // Leave an unchanged file alone so the build does not recompile the bank.
  std::ifstream eski(yol, std::ios::binary);
  std::stringstream ss;
  ss << eski.rdbuf();
  // An absent file leaves eski in a failed state, so it is written even when the new text is
  // empty.
  if (eski && ss.str() == icerik) return true;
  std::ofstream out(yol, std::ios::binary | std::ios::trunc);
  out << icerik;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) {
    std::cerr << "usage: bankgen OUT_DIR level1.txt ... level8.txt ratings.txt\n";
    return 2;
  }
  banka::Sonuc sonuc;
  for (int k = 1; k <= 8; ++k) {
    std::ifstream in(argv[k + 1], std::ios::binary);
    if (!in) {
      sonuc.hatalar.push_back(std::string(argv[k + 1]) + ":0: cannot read the file");
      // The error is already recorded; going on lets the remaining files be checked in the same
      // run.
      continue;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    banka::DosyaOku(argv[k + 1], ss.str(), k, sonuc);
  }
  banka::BankaDenetle(sonuc);
  if (std::ifstream ratings(argv[10], std::ios::binary); !ratings) {
    sonuc.hatalar.push_back(std::string(argv[10]) + ":0: cannot read the file");
  } else {
    std::stringstream ss;
    ss << ratings.rdbuf();
    banka::CheckDifficulty(argv[10], ss.str(), sonuc.hatalar);
  }
  if (!sonuc.hatalar.empty()) {
    for (auto& h : sonuc.hatalar) std::cerr << h << "\n";
    std::cerr << sonuc.hatalar.size() << " problem(s) in the question files; fix them and build again\n";
    return 1;
  }
  // Rows are emitted by position, so the sort is what makes row i hold index i. It relies on
  // BankaDenetle having ruled out gaps and duplicates.
  std::sort(sonuc.girisler.begin(), sonuc.girisler.end(),
            [](const banka::Giris& a, const banka::Giris& b) { return a.indeks < b.indeks; });

  std::string h =
      "// Generated from quiz/sorular by bankgen; edit the question files instead.\n#pragma once\n\n"
      "#include \"quiz/BankColumn.h\"\n\n";
  for (auto* sinif : kSiniflar)
    h += std::string("class ") + sinif + " {\n public:\n  " + sinif +
         "();\n  const BankColumn& Sorular;\n  const BankColumn& Cevaplar;\n  const BankColumn& "
         "DogruCevaplar;\n};\n\n";

  std::string cpp =
      "// Generated from quiz/sorular by bankgen; edit the question files instead.\n"
      "#include \"Bankalar.h\"\n\nnamespace {\n\n";
  for (int d = 0; d < 4; ++d) {
    cpp += std::string("constexpr BankColumn k") + kSiniflar[d] + "Sorular = {\n";
    for (auto& g : sonuc.girisler) cpp += "    " + Literal(g.soru[d]) + ",\n";
    cpp += "};\nconstexpr BankColumn k" + std::string(kSiniflar[d]) + "Cevaplar = {\n";
    for (auto& g : sonuc.girisler) cpp += "    " + Literal(g.secenekler[d]) + ",\n";
    cpp += "};\n\n";
  }
  cpp += "constexpr BankColumn kDogruCevaplar = {\n";
  for (auto& g : sonuc.girisler) cpp += "    " + Literal(g.harf) + ",\n";
  cpp += "};\n\n}  // namespace\n\n";
  for (auto* sinif : kSiniflar)
    cpp += std::string(sinif) + "::" + sinif + "() : Sorular(k" + sinif + "Sorular), Cevaplar(k" + sinif +
           "Cevaplar), DogruCevaplar(kDogruCevaplar) {}\n";

  std::string dir = argv[1];
  // The header goes first, and if it cannot be written the source is not attempted.
  if (!Yaz(dir + "/Bankalar.h", h) || !Yaz(dir + "/Bankalar.cpp", cpp)) {
    std::cerr << "bankgen: cannot write into " << dir << "\n";
    return 1;
  }
  return 0;
}
