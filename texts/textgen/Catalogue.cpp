// SPDX-License-Identifier: MIT
#include "texts/textgen/Catalogue.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Label.h"
#include "platform/Utf8.h"
#include "texts/FrenchSpacing.h"

namespace textgen {

namespace {

// Turns the template and four translations into one Catalogue and checks them against the rules
// for texts. PoReader splits each file into entries. Read takes keys, boxes and placeholders from
// the template first, then files each translation under its key, and last compares the languages
// and measures the texts, which needs all of them present. Faults go into one list instead of
// stopping the work, so a single run can report many. These constants index the translations, the
// texts of an entry and kLanguages alike, so their order must stay the same everywhere.
constexpr int kTurkish = 0, kEnglish = 1, kSpanish = 2, kFrench = 3;

struct PoEntry {
  std::string msgid, msgstr;
  std::vector<std::string> notes;  // "#." lines, without the mark
  // The line of the msgid, counted from 1; 0 means that no msgid has been met in this block yet.
  int line = 0;
};

struct Po {
  std::vector<PoEntry> entries;
  std::vector<std::string> comments;  // "# " lines before the header entry
};

// A small reader of the gettext format: comments, msgid, msgstr and their
// continuation lines, one entry per blank-line-separated block.
class PoReader {
 public:
  // Keeps references only, so the file and the error list must outlive the reader.
  PoReader(const File& f, std::vector<std::string>& errors) : file_(f), errors_(errors) {}

  // Goes through the file line by line, collecting one entry in `cur` until a blank line, another
  // msgid or the end closes it. It moves the result out at the end, so a reader serves for one
  // call.
  Po Read() {
    std::istringstream in(file_.content);
    std::string raw;
    PoEntry cur;
    // The string that a continuation line extends. It points into `cur`, so finish must clear it,
    // or a stray quoted line would run on into the next entry.
    std::string* into = nullptr;
    bool seenEntry = false;
    auto finish = [&] {
      // A block without a msgid, such as comments alone, is dropped together with its notes.
      if (cur.line) po_.entries.push_back(std::move(cur));
      cur = PoEntry{};
      into = nullptr;
    };
    while (std::getline(in, raw)) {
      // Counted before anything is skipped, so blank lines and comments keep the numbers in the
      // errors true.
      ++no_;
      std::string_view l = raw;
      // Files with Windows line ends read the same; otherwise a blank line would not look empty
      // and entries would run together.
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      if (l.empty()) {
        finish();
        continue;
      }
      // The two marked kinds of comment must be tested before the plain "#", which would take them
      // as well.
      if (l.rfind("#.", 0) == 0) {
        cur.notes.emplace_back(Trim(l.substr(2)));
      } else if (l.rfind("#,", 0) == 0) {
        if (l.find("fuzzy") != std::string_view::npos) Error("a fuzzy translation: check it and remove the flag");
      } else if (l[0] == '#') {
        // Only comments above the first msgid are kept, as that is where the register note is
        // looked for.
        if (!seenEntry) po_.comments.emplace_back(Trim(l.substr(1)));
      } else if (l.rfind("msgid ", 0) == 0) {
        // A new msgid closes the entry before it even without a blank line. When no entry is open,
        // `cur` is left alone, as it holds the notes just read for this one.
        if (cur.line) finish();
        seenEntry = true;
        cur.line = no_;
        into = &cur.msgid;
        Append(l.substr(6), *into);
      } else if (l.rfind("msgstr ", 0) == 0) {
        if (!cur.line) {
          Error("msgstr without its msgid");
          // `into` is unchanged here, and nothing is stored for the stray line.
          continue;
        }
        into = &cur.msgstr;
        Append(l.substr(7), *into);
      } else if (l[0] == '"') {
        if (!into) {
          Error("a continued string outside an entry");
          continue;
        }
        Append(l, *into);
      } else {
        Error("not a line of a .po file (this catalogue takes msgid, msgstr and comments)");
      }
    }
    // The last entry may end with the file, with no blank line to close it.
    finish();
    return std::move(po_);
  }

  // Cites the line being read, not the entry's msgid: a bad escape in a msgstr is reported on the
  // line of that msgstr.
  void Error(const std::string& what) const { errors_.push_back(file_.path + ":" + std::to_string(no_) + ": " + what); }

 private:
  static std::string Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
  }

  // Decodes one quoted piece and adds it to `out`, so a text split over several lines is joined
  // with nothing in between. On a fault it stops, and what was decoded before it stays.
  void Append(std::string_view quoted, std::string& out) {
    while (!quoted.empty() && quoted.back() == ' ') quoted.remove_suffix(1);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
      Error("a string must stand in double quotes");
      return;
    }
    // Runs over what is between the quotes, leaving out the first and last characters.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
      char c = quoted[i];
      if (c == '"') {
        Error("an unescaped \" inside a string: write \\\"");
        return;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      // True when the character after the backslash is the closing quote. In "ab\" the backslash
      // is at 3 of 5 characters, so i becomes 4, the quote itself.
      if (++i + 1 > quoted.size() - 1) {
        Error("a string ends in a lone backslash");
        return;
      }
      switch (quoted[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: Error(std::string("unknown escape \\") + quoted[i]); return;
      }
    }
  }

  const File& file_;
  std::vector<std::string>& errors_;
  Po po_;
  int no_ = 0;
};

std::string At(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

// "label 692x184 88px", with "least 60px" and "joined" after it.
bool ReadBox(const std::string& note, Box& box) {
  std::istringstream in(note);
  std::string word, size;
  char x = 0;
  // Width and height are read as numbers with a single "x" between them; a note in any other shape
  // is refused.
  if (!(in >> word) || word != "label" || !(in >> box.w >> x >> box.h) || x != 'x' || !(in >> size)) return false;
  if (size.size() < 3 || size.substr(size.size() - 2) != "px") return false;
  try {
    // std::stof stops at the first character that is not part of the number, so "60px" gives 60;
    // it throws when there is none, hence the catch.
    box.size = std::stof(size);
  } catch (...) {
    return false;
  }
  // The default for how far the label may shrink; a "least Npx" after the size replaces it.
  box.least = box.size * kLeastShare;
  while (in >> word) {
    if (word == "joined") {
      box.joined = true;
    } else if (word == "title") {
      box.title = true;
    } else if (word == "least" && in >> size && size.size() > 2 && size.substr(size.size() - 2) == "px") {
      box.least = std::stof(size);
    } else {
      return false;
    }
  }
  return box.w > 0 && box.h > 0 && box.size > 0;
}

// Placeholders: "{1}" … "{9}", and in Turkish "{1:loc}", the number with
// its locative ending ("3’te"); and the texts the template names, "{name}".
struct Holes {
  // Multisets, so that how often a placeholder occurs counts: a text with {1} twice differs from
  // one that has it once.
  std::multiset<int> numbers;
  std::multiset<std::string> named;
  std::string fault;
};

// The name must begin with a letter, which keeps it apart from the numbered placeholders.
bool PlaceholderName(const std::string& s) {
  return !s.empty() && s[0] >= 'a' && s[0] <= 'z' &&
         s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
}

// Collects the placeholders of one text. It stops at the first fault, so the sets are complete
// only when `fault` is empty.
Holes HolesOf(const std::string& s, bool turkish) {
  Holes h;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Well-formed placeholders are jumped over as a whole below, so a closing brace met here has
    // no opening one.
    if (s[i] == '}') {
      h.fault = "a \"}\" without its \"{\"";
      return h;
    }
    if (s[i] != '{') continue;
    const std::size_t close = s.find('}', i);
    // A brace that is never closed leaves this empty, which is neither a name nor a number and so
    // ends in the fault below.
    const std::string inside = close == std::string::npos ? "" : s.substr(i + 1, close - i - 1);
    if (PlaceholderName(inside)) {
      h.named.insert(inside);
      i = close;
      continue;
    }
    const bool number = !inside.empty() && inside[0] >= '1' && inside[0] <= '9';
    if (!number || (inside.size() != 1 && inside.substr(1) != ":loc")) {
      h.fault = "a placeholder is {1} … {9}" + std::string(turkish ? ", {1:loc} … {9:loc}" : "") +
                " or a name the template gives, such as {name}; not {" + inside + "}";
      return h;
    }
    if (inside.size() > 1 && !turkish) {
      h.fault = "{N:loc} is the Turkish locative; other languages write {N}";
      return h;
    }
    h.numbers.insert(inside[0] - '0');
    i = close;
  }
  return h;
}

// "{name}: the player's name, like "Brave Otter"", a template's note.
bool ReadNamed(const std::string& note, Named& named) {
  const std::size_t close = note.find('}');
  if (note.empty() || note[0] != '{' || close == std::string::npos || note.compare(close, 2, "}:") != 0) return false;
  named.name = note.substr(1, close - 1);
  const std::size_t like = note.find(" like \"", close);
  if (like != std::string::npos) {
    // The 7 is the length of the text searched for, from its space to its opening quote, so the
    // sample begins right after it.
    const std::size_t from = like + 7, to = note.find('"', from);
    // The sample may be left out, but one that is begun must be closed and not empty.
    if (to == std::string::npos || to == from) return false;
    named.sample = note.substr(from, to - from);
  }
  return PlaceholderName(named.name);
}

// The text as a label shows it with the widest numbers the game puts in,
// and each named text as its sample.
std::string Measured(const std::string& s, const std::vector<Named>& named) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '{') {
      const std::size_t close = s.find('}', i);
      const std::string inside = s.substr(i + 1, close - i - 1);
      auto n = std::find_if(named.begin(), named.end(), [&](const Named& x) { return x.name == inside; });
      // A name without a sample is measured as "88", like a plain number. The locative stands as
      // "88’de", because the ending takes room in the label too.
      out += n != named.end() && !n->sample.empty()  ? n->sample
             : inside.size() > 1 && inside[1] == ':' ? "88’de"
                                                     : "88";
      i = close;
      continue;
    }
    out += s[i];
  }
  return out;
}

// "{rank}, {name}", or "none".
std::string Listed(const std::vector<Named>& named) {
  std::string out;
  for (const Named& n : named) out += (out.empty() ? "{" : ", {") + n.name + "}";
  return out.empty() ? "none" : out;
}

// Lower case for the letters our four languages start a word with; Turkish
// keeps its dotted and dotless i apart.
std::string Lower(std::string_view w, bool turkish) {
  static const std::pair<std::string_view, std::string_view> kPairs[] = {
      {"Ç", "ç"}, {"Ş", "ş"}, {"Ğ", "ğ"}, {"Ö", "ö"}, {"Ü", "ü"}, {"İ", "i"}, {"É", "é"}, {"È", "è"}, {"Ê", "ê"},
      {"À", "à"}, {"Â", "â"}, {"Î", "î"}, {"Ô", "ô"}, {"Á", "á"}, {"Í", "í"}, {"Ó", "ó"}, {"Ú", "ú"}, {"Ñ", "ñ"}};
  std::string out;
  for (std::size_t i = 0; i < w.size();) {
    bool mapped = false;
    // Accented capitals take more than one byte in UTF-8, so they are compared and skipped as
    // whole sequences before single bytes are looked at.
    for (auto [up, low] : kPairs)
      if (w.substr(i, up.size()) == up) {
        out += low;
        i += up.size();
        mapped = true;
        break;
      }
    if (mapped) continue;
    const char c = w[i++];
    // Turkish "I" is the capital of the dotless letter: "ALIN" becomes "alın", the spelling in the
    // list of polite forms.
    if (c == 'I' && turkish)
      out += "ı";
    else
      out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  return out;
}

// Splits a text into lower-case words for the register check. Whatever is not a letter ends a
// word, digits and apostrophes included, so "3’te" gives just "te".
std::vector<std::string> Words(const std::string& s, bool turkish) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(Lower(cur, turkish));
    cur.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool apostrophe = s.compare(i, 3, "’") == 0;
    // Bytes from 0x80 up are parts of accented letters and belong to the word. The apostrophe, the
    // two no-break spaces and the ellipsis have such bytes too and are singled out as separators.
    if (c >= 0x80 && !apostrophe && s.compare(i, 3, "\u202f") != 0 && s.compare(i, 2, "\u00a0") != 0 &&
        s.compare(i, 3, "…") != 0) {
      cur += char(c);
      continue;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      cur += char(c);
      continue;
    }
    flush();
    // Skips the remaining bytes of a separator. They are above 0x80 themselves and would otherwise
    // start the next word.
    if (apostrophe || s.compare(i, 3, "\u202f") == 0 || s.compare(i, 3, "…") == 0) i += 2;
    if (s.compare(i, 2, "\u00a0") == 0) i += 1;
  }
  flush();
  return out;
}

// The word must be longer than the ending; one that consists of the ending alone does not count.
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Whether `text` fits `box` the way its label lays it out, measured with
// the estimate of the game's font that needs no font file.
std::string FitFault(const std::string& text, const Box& box, const std::vector<Named>& named) {
  pf::EstimatedMetrics metrics;
  pf::Label label(Measured(text, named), box.size);
  label.title = box.title;
  const float px = label.FittingSize(box.w, box.h, metrics);
  // Both halves are needed: the size found may lie below the least allowed, or the text may still
  // not fit at that size.
  if (px >= box.least && label.FitsAt(px, box.w, box.h, metrics)) return {};
  std::ostringstream why;
  why << "does not fit its " << box.w << "x" << box.h << " label at " << box.size << "px";
  // If the text does fit at the smaller size, the message says how far it would shrink, which
  // shows how much there is to cut.
  if (label.FitsAt(px, box.w, box.h, metrics))
    why << " (it would have to shrink to " << px << "px; " << box.least << "px is the least)";
  why << ": shorten it";
  return why.str();
}

}  // namespace

// The tell-tale forms of the register each language does not speak in.
// The game speaks to its player informally: Turkish "sen", Spanish "tú",
// French "tu".
std::string RegisterFault(const std::string& text, int language) {
  // English has one "you" for both registers, so there is nothing to look for.
  if (language == kEnglish) return {};
  const std::vector<std::string> words = Words(text, language == kTurkish);
  for (const std::string& w : words) {
    if (language == kTurkish) {
      static const std::set<std::string> kPolite = {"siz",     "sizin",   "size",  "sizi",  "seçin",   "alın",
                                                    "açın",    "kapatın", "tutun", "basın", "dokunun", "çevirin",
                                                    "kazanın", "verin",   "bakın", "gelin", "girin",   "çıkın",
                                                    "dönün",   "bitirin", "yapın", "edin",  "olun",    "oynatın"};
      // After a verb that ends in a vowel the polite imperative takes a y:
      // "deneyin", "oynayın", "okuyun"; short words such as "oyun" are nouns.
      const bool yImperative = pf::Utf8Length(w) >= 6 &&
                               (EndsWith(w, "yin") || EndsWith(w, "yın") || EndsWith(w, "yun") || EndsWith(w, "yün"));
      // "oynayın" has seven letters and ends in "yın", so it is caught, while "oyun" is too short.
      // Letters are counted, not bytes, since "ı" takes two. The forms without the y are listed
      // one by one, because a bare "in" also ends ordinary words such as "için".
      if (kPolite.count(w) || yImperative || EndsWith(w, "iniz") || EndsWith(w, "ınız") || EndsWith(w, "unuz") ||
          EndsWith(w, "ünüz"))
        return "\"" + w + "\" speaks to the player as \"siz\"; the game says \"sen\" (\"seç\", \"dene\", \"al\")";
    } else if (language == kSpanish) {
      static const std::set<std::string> kFormal = {
          "usted",   "ustedes",   "vosotros", "vosotras", "vuestro", "vuestra", "vuestros", "vuestras",
          "os",      "elija",     "pulse",    "toque",    "gire",    "consiga", "mire",     "vuelva",
          "intente", "inténtelo", "juegue",   "ponga",    "espere",  "cierre"};
      // Whole words only, so a formal verb that is not in the list passes.
      if (kFormal.count(w))
        return "\"" + w +
               "\" speaks to the player as \"usted\" or \"vosotros\"; the game says \"tú\" (\"elige\", "
               "\"mira\")";
    } else if (language == kFrench) {
      static const std::set<std::string> kNotVerbs = {"assez", "chez", "nez", "rez"};
      // Polite French verbs are known by their ending, so "choisissez" needs no entry in a list;
      // the few everyday words that share the ending are let through.
      if (w == "vous" || w == "votre" || w == "vos" || (EndsWith(w, "ez") && !kNotVerbs.count(w)))
        return "\"" + w + "\" speaks to the player as \"vous\"; the game says \"tu\" (\"choisis\", \"ton\")";
    }
  }
  return {};
}

// Turns a key into the name of a constant: "online.your_name" becomes kOnlineYourName. `up` starts
// true so that the first letter is raised as well.
std::string Identifier(const std::string& key) {
  std::string out = "k";
  bool up = true;
  for (char c : key) {
    if (c == '.' || c == '_') {
      up = true;
      continue;
    }
    out += up && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    up = false;
  }
  return out;
}

// The steps depend on each other: the template fixes the entries, the translations fill them by
// index, and the checks at the end compare languages that must all be in by then. The result is
// returned even with errors, so callers look at `errors` first.
Catalogue Read(const File& pot, const std::array<File, 4>& po) {
  Catalogue cat;
  // An alias, so what the readers report lands in the catalogue's own list, in the order it is
  // found.
  std::vector<std::string>& errors = cat.errors;

  // The template: the keys, in order, and where each is shown.
  const Po tmpl = PoReader(pot, errors).Read();
  // From a key to its place in cat.entries, so that each translation finds its entry whatever
  // order its file has.
  std::map<std::string, std::size_t> index;
  for (const PoEntry& e : tmpl.entries) {
    if (e.msgid.empty()) continue;  // the header
    const std::string at = At(pot.path, e.line);
    if (e.msgid.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._") != std::string::npos)
      errors.push_back(at + "a key is lower-case letters, digits, dots and underscores: \"" + e.msgid + "\"");
    // The place is recorded before the entry is added at the end of the loop. A repeated key
    // leaves the loop body here and adds nothing, which keeps the two in step.
    if (!index.emplace(e.msgid, cat.entries.size()).second) {
      errors.push_back(at + "\"" + e.msgid + "\" is in the template twice");
      continue;
    }
    if (!e.msgstr.empty()) errors.push_back(at + "the template leaves msgstr empty; the translations fill it");
    Entry entry;
    entry.key = e.msgid;
    bool placed = false;
    for (const std::string& note : e.notes) {
      Box box;
      if (note.rfind("label", 0) == 0) {
        if (!ReadBox(note, box))
          errors.push_back(at +
                           "a label note reads \"label WxH SIZEpx\", then \"least Npx\", \"joined\" or \"title\": \"" +
                           note + "\"");
        else
          entry.boxes.push_back(box);
        // Set for a malformed note too, so it gives one error and not a second one about a missing
        // place.
        placed = true;
      } else if (note == "spoken" || note == "page") {
        // Texts marked this way bring no box of their own; without a label note they are not
        // measured.
        entry.page = note == "page";
        placed = true;
      } else if (note.rfind("{", 0) == 0) {
        Named named;
        if (!ReadNamed(note, named))
          errors.push_back(at +
                           "a placeholder's note reads \"{name}: what it is\", then \", like \"a sample\"\" to measure "
                           "it by; the name is lower-case letters, digits and underscores: \"" +
                           note + "\"");
        else if (std::any_of(entry.named.begin(), entry.named.end(), [&](auto& n) { return n.name == named.name; }))
          errors.push_back(at + "{" + named.name + "} is described twice");
        else
          entry.named.push_back(named);
      }
    }
    if (!placed)
      errors.push_back(at + "say where \"" + e.msgid +
                       "\" is shown: \"#. label WxH SIZEpx\", \"#. spoken\" or \"#. page\"");
    cat.entries.push_back(std::move(entry));
  }

  // The translations: every key, nothing else, each in its register.
  for (int lang = 0; lang < 4; ++lang) {
    const File& f = po[std::size_t(lang)];
    const Po tr = PoReader(f, errors).Read();
    const std::string code = kLanguages[std::size_t(lang)];
    bool header = false;
    // One flag for each template entry, by index; what is still false after the loop is missing
    // from this language.
    std::vector<bool> seen(cat.entries.size(), false);
    for (const PoEntry& e : tr.entries) {
      const std::string at = At(f.path, e.line);
      if (e.msgid.empty()) {
        header = true;
        // The escape has been decoded by now, so a real line break is searched for, and the code
        // must end its line.
        if (e.msgstr.find("Language: " + code + "\n") == std::string::npos)
          errors.push_back(at + "the header must say \"Language: " + code + "\" for this file");
        continue;
      }
      auto it = index.find(e.msgid);
      if (it == index.end()) {
        errors.push_back(at + "\"" + e.msgid + "\" is not in the template: add it there or drop it here");
        continue;
      }
      if (seen[it->second]) {
        errors.push_back(at + "\"" + e.msgid + "\" is translated twice");
        // The first translation stands and the repeated one is ignored.
        continue;
      }
      seen[it->second] = true;
      Entry& entry = cat.entries[it->second];
      entry.text[std::size_t(lang)] = e.msgstr;
      // Kept so that the checks below, made after the files are read, can still cite the line.
      entry.line[std::size_t(lang)] = e.line;
      if (e.msgstr.empty()) errors.push_back(at + "\"" + e.msgid + "\" has no " + code + " text");
    }
    if (!header) errors.push_back(f.path + ":1: the file has no header entry (msgid \"\") with its Language");
    // English is excused, as it has no register to choose.
    if (lang != kEnglish &&
        std::none_of(tr.comments.begin(), tr.comments.end(), [](auto& c) { return c.rfind("Register:", 0) == 0; }))
      errors.push_back(f.path + ":1: say at the top which register the texts keep (\"# Register: …\")");
    for (std::size_t i = 0; i < seen.size(); ++i)
      if (!seen[i]) errors.push_back(f.path + ":0: \"" + cat.entries[i].key + "\" is missing: translate it");
  }

  // What each text must keep, and where it must fit.
  for (const Entry& e : cat.entries) {
    // The English text sets which numbers the others must show and how often; the named
    // placeholders come from the template instead.
    const Holes english = HolesOf(e.text[kEnglish], false);
    for (int lang = 0; lang < 4; ++lang) {
      const std::string& s = e.text[std::size_t(lang)];
      // An empty text has already been reported above as missing or untranslated.
      if (s.empty()) continue;
      const std::string at = At(po[std::size_t(lang)].path, e.line[std::size_t(lang)]) + "\"" + e.key + "\": ";
      const Holes h = HolesOf(s, lang == kTurkish);
      std::multiset<std::string> named;
      for (const Named& n : e.named) named.insert(n.name);
      // A name the template does not know is looked for before the sets are compared, so {nombre}
      // for {name} is reported by name and not as a dropped placeholder.
      auto stranger = std::find_if(h.named.begin(), h.named.end(), [&](auto& n) { return !named.count(n); });
      // At most one placeholder fault for each text, the most basic first. The numbers are
      // compared only if the English text is well formed, or its fault would be blamed on every
      // language.
      if (!h.fault.empty())
        errors.push_back(at + h.fault);
      else if (stranger != h.named.end())
        errors.push_back(at + "{" + *stranger + "} is not a placeholder of this text; the template gives " +
                         Listed(e.named));
      else if (h.named != named)
        errors.push_back(at + "keep the template's placeholders, " + Listed(e.named) + ", each once");
      else if (english.fault.empty() && h.numbers != english.numbers)
        errors.push_back(at + "keep the placeholders of the English text, each once");
      // Screen texts may use either no-break space, and a colon between digits, as in "50:50", is
      // let through.
      if (lang == kFrench)
        if (std::string fault = FrenchSpacingFault(s, false, true); !fault.empty()) errors.push_back(at + fault);
      if (std::string fault = RegisterFault(s, lang); !fault.empty()) errors.push_back(at + fault);
      // Each box is tried separately, as a text may fit one screen and not another.
      for (const Box& box : e.boxes)
        if (std::string fault = FitFault(s, box, e.named); !fault.empty()) errors.push_back(at + fault);
    }
    for (const Box& box : e.boxes) {
      // A joined label shows the four languages at once, so they are measured together, one below
      // the other.
      if (!box.joined) continue;
      std::string all;
      for (const std::string& s : e.text) all += (all.empty() ? "" : "\n") + s;
      if (std::string fault = FitFault(all, box, e.named); !fault.empty())
        errors.push_back(At(pot.path, 0) + "\"" + e.key + "\", the four languages together: " + fault);
    }
  }
  return cat;
}

}  // namespace textgen
