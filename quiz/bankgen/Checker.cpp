// SPDX-License-Identifier: MIT
#include "quiz/bankgen/Checker.h"

#include <map>
#include <set>
#include <sstream>

#include "quiz/SplitOptions.h"
#include "texts/FrenchSpacing.h"

namespace bankgen {

namespace {

// Parses the text of a level's question file and checks it against the content rules. ReadFile
// hands the text to a Reader, whose Oku goes line by line while g_, dil_ and secenek_ decide what
// the next line should be. Entries and errors are appended to the caller's Result, and a broken
// rule does not stop the reading. CheckBank has to run after the level files are read, since
// duplicates and gaps show only across the whole bank.
std::size_t Length(const std::string& s) {
  std::size_t n = 0;
  // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Skipping them counts code
  // points, so "Arı" gives 3 although it takes 4 bytes.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Fixed wording for one index, in the order of kLanguages. CheckEntry demands an exact match, and
// in return the index is exempt from the straight-apostrophe and French spacing checks, as "Quel
// genre d'animal" needs.
struct Sample {
  int index;
  std::array<const char*, 4> question;
  std::array<const char*, 4> secenek;
};

// The three rows every bank has carried from the start.
const Sample kSamples[] = {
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

const Sample* FindSample(int index) {
  for (auto& o : kSamples)
    if (o.index == index) return &o;
  return nullptr;
}

class Reader {
 public:
  Reader(const std::string& file, int level, Result& s) : dosya_(file), level_(level), s_(s) {}

  void Error(int line, const std::string& kural) {
    s_.errors.push_back(dosya_ + ":" + std::to_string(line) + ": " + kural);
  }

  // An entry is a header line, then for each language in turn a question
  // line and an options line.
  void Oku(const std::string& metin) {
    std::istringstream in(metin);
    std::string line;
    while (std::getline(in, line)) {
      ++no_;
      // Must come before the look at line[0], because it turns away empty lines.
      if (!LineIsClean(line)) continue;
      if (line[0] == '[')
        Header(line);
      else if (!g_)
        Error(no_, "text outside an entry; an entry starts with \"[INDEX] LETTER\"");
      else if (secenek_)
        OptionsLine(line);
      else
        QuestionLine(line);
    }
    // No header follows the last entry, so the end of the text has to close it.
    Finish();
  }

 private:
  // Reports what is wrong with any line; false for a line with nothing to read.
  bool LineIsClean(const std::string& line) {
    if (!line.empty() && line.back() == '\r') Error(no_, "CR line ending; save the file with LF line endings");
    if (line.find('\t') != std::string::npos) Error(no_, "tab character; use spaces");
    if (!line.empty() && line.back() == ' ') Error(no_, "trailing blank");
    return !line.empty() && line[0] != '#';
  }

  // "[51] B" ends the entry before it and starts a new one.
  void Header(const std::string& line) {
    Finish();
    auto kapa = line.find(']');
    int index = -1;
    std::string letter;
    if (kapa != std::string::npos) {
      try {
        index = std::stoi(line.substr(1, kapa - 1));
      } catch (...) {
        index = -1;
      }
      // For "[51] B" kapa is 3 and the letter starts at 5. For a bare "[51]" position 5 lies past
      // the end, where substr would throw, so the letter stays empty.
      letter = kapa + 2 <= line.size() ? line.substr(kapa + 2) : "";
    }
    if (index < 0 || line.size() < kapa + 2 || line[kapa + 1] != ' ') {
      Error(no_, "entry header must read \"[INDEX] LETTER\", e.g. \"[51] B\"");
      // Finish has already cleared g_, so text under a bad header is reported as outside an entry
      // until a good header comes.
      return;
    }
    s_.entries.push_back({});
    // push_back may move the entries, so the pointer is taken afterwards. It stays valid while
    // this entry is read, because entries grows only here.
    g_ = &s_.entries.back();
    g_->index = index;
    g_->letter = letter;
    g_->file = dosya_;
    g_->line = no_;
    dil_ = 0;
    secenek_ = false;
    int ilk = rules::kSlotsPerLevel * (level_ - 1);
    if (index < ilk || index >= ilk + rules::kSlotsPerLevel)
      Error(no_, "index " + std::to_string(index) + " does not belong to level " + std::to_string(level_) +
                     " (indices " + std::to_string(ilk) + " to " + std::to_string(ilk + rules::kSlotsPerLevel - 1) +
                     ")");
    if (letter != RightLetter(index))
      Error(no_, "answer letter of index " + std::to_string(index) + " must be " + RightLetter(index) +
                     " (the letter cycle A, B, C, D restarts with every level)");
  }

  void OptionsLine(const std::string& line) {
    // StartsWith guarantees four characters and the size test a fifth, so line[4] can be read. A
    // fifth space is refused.
    if (!StartsWith(line, "    ") || line.size() == 4 || line[4] == ' ') {
      Error(no_, "options line must be indented by exactly four spaces");
    } else {
      g_->options[dil_] = line.substr(4);
      CheckOptions(g_->options[dil_], dil_, g_->index, no_);
    }
    // Moves on even after a bad line, so that the next line is taken as the following language's
    // question and one mistake does not shift the rest.
    secenek_ = false;
    ++dil_;
  }

  void QuestionLine(const std::string& line) {
    if (dil_ >= 4) {
      Error(no_, "entry [" + std::to_string(g_->index) + "] has more than four languages");
      return;
    }
    std::string kod = kLanguages[dil_];
    // Set before the format check: a faulty question line is still followed by its options line.
    secenek_ = true;
    if (!StartsWith(line, kod + "  ") || line.size() == 4 || line[4] == ' ') {
      Error(no_, "expected the " + kod + " question as \"" + kod + "  text\" (languages in the order tr, en, es, fr)");
      return;
    }
    g_->question[dil_] = line.substr(4);
    CheckQuestion(g_->question[dil_], dil_, g_->index, no_);
  }

  // Checks the entry being read, if any, as a whole.
  void Finish() {
    // no_ is the line that closed the entry, either the next header or the last line of the text,
    // and not the entry's own header.
    if (g_ && (dil_ < 4 || secenek_))
      Error(no_, "entry [" + std::to_string(g_->index) +
                     "] is incomplete: " + "it needs tr, en, es and fr, each with a question and options");
    if (g_) CheckEntry(*g_);
    g_ = nullptr;
  }

  void CheckQuestion(const std::string& q, int dil, int index, int no) {
    std::size_t n = Length(q);
    if (n < 24 || n > 128) Error(no, "question is " + std::to_string(n) + " characters; it must be 24 to 128");
    if (q.empty() || q.back() != '?') Error(no, "question must end with a question mark");
    if (q.size() >= 2 && q[q.size() - 2] == ' ') Error(no, "no blank before the question mark");
    if (dil == 2 && !StartsWith(q, "¿")) Error(no, "Spanish question must open with ¿");
    if ((dil == 0 || dil == 3) && q.find('\'') != std::string::npos && !FindSample(index))
      Error(no, "straight apostrophe; use the typographic apostrophe ’");
    CheckFrench(q, dil, index, no);
  }

  void CheckFrench(const std::string& s, int dil, int index, int no) {
    if (dil != 3 || FindSample(index)) return;
    if (auto kural = FrenchSpacingFault(s, true); !kural.empty()) Error(no, kural);
  }

  void CheckOptions(const std::string& s, int dil, int index, int no) {
    const std::vector<std::string> parcalar = SplitOptions(s);
    // SplitOptions keeps empty parts, so there is one part more than there are hyphens. The loop
    // below reads four parts by index and must not run on another count.
    if (parcalar.size() != std::size_t(rules::kOptionCount)) {
      Error(no, "options string has " + std::to_string(parcalar.size() - 1) +
                    " hyphens; it needs exactly three and no hyphen inside an option");
      return;
    }
    std::set<std::string> gorulen;
    for (int k = 0; k < 4; ++k) {
      std::string onek = std::string(1, char('A' + k)) + ")";
      const std::string& p = parcalar[k];
      if (!StartsWith(p, onek)) Error(no, "option " + std::to_string(k + 1) + " must start with \"" + onek + "\"");
      // The count includes the prefix, so "A)4" with its 3 characters is the shortest option
      // allowed.
      std::size_t n = Length(p);
      if (n < 3 || n > 30)
        Error(no, "option \"" + p + "\" is " + std::to_string(n) + " characters with its prefix; it must be 3 to 30");
      if (p.size() > 2 && (p[2] == ' ' || p.back() == ' ')) Error(no, "option \"" + p + "\" has a blank at an edge");
      // Compares the text without its prefix: "A)4" and "C)4" clash, since both leave "4".
      if (p.size() > 2 && !gorulen.insert(p.substr(2)).second) Error(no, "option \"" + p + "\" appears twice");
    }
    if ((dil == 0 || dil == 3) && s.find('\'') != std::string::npos && !FindSample(index))
      Error(no, "straight apostrophe; use the typographic apostrophe ’");
    CheckFrench(s, dil, index, no);
  }

  void CheckEntry(const Entry& g) {
    const Sample* o = FindSample(g.index);
    if (!o) return;
    // A language that was never read is still empty here, so it is reported as a mismatch too.
    for (int d = 0; d < 4; ++d)
      if (g.question[d] != o->question[d] || g.options[d] != o->secenek[d])
        Error(g.line, std::string("sample row [") + std::to_string(g.index) + "] " + kLanguages[d] +
                          " must read exactly \"" + o->question[d] + "\" / \"" + o->secenek[d] + "\"");
  }

  std::string dosya_;
  int level_;
  Result& s_;
  int no_ = 0;            // line being read
  Entry* g_ = nullptr;    // entry being read
  int dil_ = 0;           // next language expected
  bool secenek_ = false;  // next line is an options line
};

}  // namespace

// Taking the position inside the level first restarts the cycle: index kSlotsPerLevel + 1 becomes
// 1 and gives B. The index must not be negative; Header refuses such entries.
std::string RightLetter(int index) { return std::string(1, "ABCD"[(index % rules::kSlotsPerLevel) % 4]); }

void ReadFile(const std::string& file, const std::string& metin, int level, Result& sonuc) {
  Reader(file, level, sonuc).Oku(metin);
}

void CheckBank(Result& s) {
  // Both maps point into s.entries, which must not grow during this function; only errors does.
  std::map<int, const Entry*> gorulen;
  std::map<std::string, const Entry*> sorular;
  for (auto& g : s.entries) {
    auto where = g.file + ":" + std::to_string(g.line) + ": ";
    if (!gorulen.emplace(g.index, &g).second)
      s.errors.push_back(where + "index " + std::to_string(g.index) + " appears twice");
    // The English text stands for the question when looking for repeats. Empty ones are skipped,
    // or two entries lacking English would count as the same question.
    if (!g.question[1].empty() && !sorular.emplace(g.question[1], &g).second)
      s.errors.push_back(where + "the same question already stands at index " +
                         std::to_string(sorular[g.question[1]]->index));
  }
  for (int i = 0; i < rules::kBankSize; ++i)
    if (!gorulen.count(i)) {
      s.errors.push_back("bank: index " + std::to_string(i) + " is missing; every level file holds " +
                         std::to_string(rules::kSlotsPerLevel) + " entries");
      // Stops at the first gap, so a missing level file gives one message here and not one for
      // each of its slots.
      break;
    }
}

}  // namespace bankgen
