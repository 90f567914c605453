// SPDX-License-Identifier: MIT
#include "quiz/bankgen/Denetci.h"

#include <map>
#include <set>
#include <sstream>

#include "quiz/SplitOptions.h"
#include "texts/FrenchSpacing.h"

namespace banka {

namespace {

// Reads question text into entries and records each rule it finds broken as a message with file
// and line. DosyaOku runs an Okuyucu over one level's text; its small state machine expects a
// header, then question and options lines in turn for four languages. Checks on single lines run
// as they are read, checks on a whole entry when Finish closes it. BankaDenetle then compares the
// entries of the loaded levels with one another, so it belongs after the last DosyaOku.
std::size_t Uzunluk(const std::string& s) {
  std::size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives characters:
  // "Köpek" is 6 bytes long but counts as 5.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool BasliyorMu(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// The exact text an entry with this index must carry, by language in kDiller order. These rows may
// keep a straight apostrophe and French spacing that other entries may not, so OrnekBul also
// serves as the test for that exemption.
struct Ornek {
  int indeks;
  std::array<const char*, 4> soru;
  std::array<const char*, 4> secenek;
};

// The three rows every bank has carried from the start.
const Ornek kOrnekler[] = {
    {51,
     {"Buz Devri serisi kaç filmden oluşmaktadır?", "How many movies does the Ice Age series consist of?",
      "¿En cuántas películas está compuesta la serie Ice Age?", "Combien de films comprend la série Ice Age?"},
     {"A)4-B)5-C)6-D)7", "A)4-B)5-C)6-D)7", "A)4-B)5-C)6-D)7", "A)4-B)5-C)6-D)7"}},
    {91,
     {"Ünlü animasyon filmi Garfield ne tür bir hayvandır?",
      "What kind of animal is the famous animated movie Garfield?",
      "¿Qué tipo de animal es la famosa película animada Garfield?",
      "Quel genre d'animal est le célèbre film d'animation Garfield?"},
     {"A)Arı-B)Fare-C)Köpek-D)Kedi", "A)Bee-B)Mouse-C)Dog-D)Cat", "A)Abeja-B)Ratón-C)Perro-D)Gato",
      "A)Abeille-B)Souris-C)Chien-D)Chat"}},
    {119,
     {"Focus filmi hangi yıl çıkmıştır?", "What year was the Focus movie released?",
      "¿En qué año se estrenó la película Focus?", "En quelle année le film Focus est-il sorti?"},
     {"A)2011-B)2013-C)2015-D)2017", "A)2011-B)2013-C)2015-D)2017", "A)2011-B)2013-C)2015-D)2017",
      "A)2011-B)2013-C)2015-D)2017"}},
};

const Ornek* OrnekBul(int indeks) {
  for (auto& o : kOrnekler)
    if (o.indeks == indeks) return &o;
  return nullptr;
}

class Okuyucu {
 public:
  Okuyucu(const std::string& dosya, int level, Sonuc& s) : dosya_(dosya), level_(level), s_(s) {}

  void Hata(int satir, const std::string& kural) {
    s_.hatalar.push_back(dosya_ + ":" + std::to_string(satir) + ": " + kural);
  }

  // An entry is a header line, then for each language in turn a question
  // line and an options line.
  void Oku(const std::string& metin) {
    std::istringstream in(metin);
    std::string satir;
    while (std::getline(in, satir)) {
      ++no_;
      // Comment and empty lines still count in no_, which keeps the reported line numbers true to
      // the file.
      if (!LineIsClean(satir)) continue;
      if (satir[0] == '[')
        Header(satir);
      else if (!g_)
        Hata(no_, "text outside an entry; an entry starts with \"[INDEX] LETTER\"");
      else if (secenek_)
        OptionsLine(satir);
      else
        QuestionLine(satir);
    }
    // Closes the last entry, which has no following header to do it.
    Finish();
  }

 private:
  // Reports what is wrong with any line; false for a line with nothing to read.
  bool LineIsClean(const std::string& satir) {
    if (!satir.empty() && satir.back() == '\r') Hata(no_, "CR line ending; save the file with LF line endings");
    if (satir.find('\t') != std::string::npos) Hata(no_, "tab character; use spaces");
    if (!satir.empty() && satir.back() == ' ') Hata(no_, "trailing blank");
    return !satir.empty() && satir[0] != '#';
  }

  // "[51] B" ends the entry before it and starts a new one.
  void Header(const std::string& satir) {
    // Done before the new header is examined, so the earlier entry is checked and closed even if
    // this header turns out to be bad.
    Finish();
    auto kapa = satir.find(']');
    int indeks = -1;
    std::string harf;
    if (kapa != std::string::npos) {
      try {
        indeks = std::stoi(satir.substr(1, kapa - 1));
      } catch (...) {
        // stoi throws when there is no number or it does not fit an int; -1 sends both cases to
        // the header error below.
        indeks = -1;
      }
      harf = kapa + 2 <= satir.size() ? satir.substr(kapa + 2) : "";
    }
    // Without a closing bracket indeks is still -1, so the tests that use kapa are not reached.
    // The size test likewise protects the read of satir[kapa + 1].
    if (indeks < 0 || satir.size() < kapa + 2 || satir[kapa + 1] != ' ') {
      Hata(no_, "entry header must read \"[INDEX] LETTER\", e.g. \"[51] B\"");
      return;
    }
    s_.girisler.push_back({});
    // Taken after push_back, which can move the vector's elements. No other entry is added before
    // Finish clears the pointer.
    g_ = &s_.girisler.back();
    g_->indeks = indeks;
    g_->harf = harf;
    g_->dosya = dosya_;
    g_->satir = no_;
    dil_ = 0;
    secenek_ = false;
    // Level 1 starts at index 0 and level 2 at kSlotsPerLevel. An index outside its level is
    // reported, but the entry is kept and read on.
    int ilk = rules::kSlotsPerLevel * (level_ - 1);
    if (indeks < ilk || indeks >= ilk + rules::kSlotsPerLevel)
      Hata(no_, "index " + std::to_string(indeks) + " does not belong to level " + std::to_string(level_) +
                    " (indices " + std::to_string(ilk) + " to " + std::to_string(ilk + rules::kSlotsPerLevel - 1) +
                    ")");
    if (harf != RightLetter(indeks))
      Hata(no_, "answer letter of index " + std::to_string(indeks) + " must be " + RightLetter(indeks) +
                    " (the letter cycle A, B, C, D restarts with every level)");
  }

  void OptionsLine(const std::string& satir) {
    if (!BasliyorMu(satir, "    ") || satir.size() == 4 || satir[4] == ' ') {
      Hata(no_, "options line must be indented by exactly four spaces");
    } else {
      g_->secenekler[dil_] = satir.substr(4);
      SecenekDenetle(g_->secenekler[dil_], dil_, g_->indeks, no_);
    }
    secenek_ = false;
    // Counts the language as done even if its options were refused, which keeps the following
    // lines paired with the right language.
    ++dil_;
  }

  void QuestionLine(const std::string& satir) {
    // Keeps dil_ inside the four-element arrays. secenek_ stays false, so an options line under a
    // fifth language ends up here as well.
    if (dil_ >= 4) {
      Hata(no_, "entry [" + std::to_string(g_->indeks) + "] has more than four languages");
      return;
    }
    std::string kod = kDiller[dil_];
    secenek_ = true;
    if (!BasliyorMu(satir, kod + "  ") || satir.size() == 4 || satir[4] == ' ') {
      Hata(no_, "expected the " + kod + " question as \"" + kod + "  text\" (languages in the order tr, en, es, fr)");
      return;
    }
    // Skips the two-letter code and two spaces: "en  What" leaves "What".
    g_->soru[dil_] = satir.substr(4);
    SoruDenetle(g_->soru[dil_], dil_, g_->indeks, no_);
  }

  // Checks the entry being read, if any, as a whole.
  void Finish() {
    if (g_ && (dil_ < 4 || secenek_))
      Hata(no_, "entry [" + std::to_string(g_->indeks) +
                    "] is incomplete: " + "it needs tr, en, es and fr, each with a question and options");
    if (g_) GirisDenetle(*g_);
    g_ = nullptr;
  }

  void SoruDenetle(const std::string& q, int dil, int indeks, int no) {
    std::size_t n = Uzunluk(q);
    if (n < 24 || n > 128) Hata(no, "question is " + std::to_string(n) + " characters; it must be 24 to 128");
    if (q.empty() || q.back() != '?') Hata(no, "question must end with a question mark");
    // Only an ordinary space matches; a no-break space ends in a different byte in UTF-8 and
    // passes this test.
    if (q.size() >= 2 && q[q.size() - 2] == ' ') Hata(no, "no blank before the question mark");
    if (dil == 2 && !BasliyorMu(q, "¿")) Hata(no, "Spanish question must open with ¿");
    if ((dil == 0 || dil == 3) && q.find('\'') != std::string::npos && !OrnekBul(indeks))
      Hata(no, "straight apostrophe; use the typographic apostrophe ’");
    FransizDenetle(q, dil, indeks, no);
  }

  void FransizDenetle(const std::string& s, int dil, int indeks, int no) {
    if (dil != 3 || OrnekBul(indeks)) return;
    // An empty result means that no spacing rule is broken.
    if (auto kural = FrenchSpacingFault(s, true); !kural.empty()) Hata(no, kural);
  }

  void SecenekDenetle(const std::string& s, int dil, int indeks, int no) {
    const std::vector<std::string> parcalar = SplitOptions(s);
    // Three hyphens give four parts, as empty parts are kept. With another count the loop's
    // parcalar[k] could read past the end, or parts would go unchecked.
    if (parcalar.size() != std::size_t(rules::kOptionCount)) {
      Hata(no, "options string has " + std::to_string(parcalar.size() - 1) +
                   " hyphens; it needs exactly three and no hyphen inside an option");
      return;
    }
    std::set<std::string> gorulen;
    for (int k = 0; k < 4; ++k) {
      std::string onek = std::string(1, char('A' + k)) + ")";
      const std::string& p = parcalar[k];
      if (!BasliyorMu(p, onek)) Hata(no, "option " + std::to_string(k + 1) + " must start with \"" + onek + "\"");
      std::size_t n = Uzunluk(p);
      if (n < 3 || n > 30)
        Hata(no, "option \"" + p + "\" is " + std::to_string(n) + " characters with its prefix; it must be 3 to 30");
      // p[2] is the first byte after a prefix such as "A)", so the size must exceed 2 before it is
      // read.
      if (p.size() > 2 && (p[2] == ' ' || p.back() == ' ')) Hata(no, "option \"" + p + "\" has a blank at an edge");
      // insert reports false for a text already present. The prefix is cut off first, since "B)5"
      // and "D)5" would otherwise look different.
      if (p.size() > 2 && !gorulen.insert(p.substr(2)).second) Hata(no, "option \"" + p + "\" appears twice");
    }
    if ((dil == 0 || dil == 3) && s.find('\'') != std::string::npos && !OrnekBul(indeks))
      Hata(no, "straight apostrophe; use the typographic apostrophe ’");
    FransizDenetle(s, dil, indeks, no);
  }

  void GirisDenetle(const Giris& g) {
    const Ornek* o = OrnekBul(g.indeks);
    if (!o) return;
    // Uses the header's line number, because the entry's own lines have been passed by the time it
    // is compared.
    for (int d = 0; d < 4; ++d)
      if (g.soru[d] != o->soru[d] || g.secenekler[d] != o->secenek[d])
        Hata(g.satir, std::string("sample row [") + std::to_string(g.indeks) + "] " + kDiller[d] +
                          " must read exactly \"" + o->soru[d] + "\" / \"" + o->secenek[d] + "\"");
  }

  std::string dosya_;
  int level_;
  Sonuc& s_;
  int no_ = 0;            // line being read
  Giris* g_ = nullptr;    // entry being read
  int dil_ = 0;           // next language expected
  bool secenek_ = false;  // next line is an options line
};

}  // namespace

// The inner remainder is the slot within the level, the outer one picks the letter: slots 0 to 4
// give A, B, C, D, A. A negative index would fall outside the string, and Header lets none
// through.
std::string RightLetter(int indeks) { return std::string(1, "ABCD"[(indeks % rules::kSlotsPerLevel) % 4]); }

void DosyaOku(const std::string& dosya, const std::string& metin, int level, Sonuc& sonuc) {
  Okuyucu(dosya, level, sonuc).Oku(metin);
}

void BankaDenetle(Sonuc& s) {
  std::map<int, const Giris*> gorulen;
  std::map<std::string, const Giris*> sorular;
  for (auto& g : s.girisler) {
    auto where = g.dosya + ":" + std::to_string(g.satir) + ": ";
    // emplace keeps the first entry with an index, so the message points at the later one.
    if (!gorulen.emplace(g.indeks, &g).second)
      s.hatalar.push_back(where + "index " + std::to_string(g.indeks) + " appears twice");
    // Repeats are looked for in the English text alone, and entries without it are left out so
    // that two blanks do not match.
    if (!g.soru[1].empty() && !sorular.emplace(g.soru[1], &g).second)
      s.hatalar.push_back(where + "the same question already stands at index " +
                          std::to_string(sorular[g.soru[1]]->indeks));
  }
  for (int i = 0; i < rules::kBankSize; ++i)
    if (!gorulen.count(i)) {
      s.hatalar.push_back("bank: index " + std::to_string(i) + " is missing; every level file holds " +
                          std::to_string(rules::kSlotsPerLevel) + " entries");
      // One message is enough to show that the bank has a gap; without the break an absent level
      // would add one for each slot.
      break;
    }
}

}  // namespace banka
