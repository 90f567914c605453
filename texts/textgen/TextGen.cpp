// SPDX-License-Identifier: MIT
// Turns the catalogue of texts into the game's constants and the page's
// table, or stops the build with every broken rule.
// Usage: textgen OUT_DIR popquiz.pot tr.po en.po es.po fr.po
#include <fstream>
#include <iostream>
#include <sstream>

#include "texts/textgen/Catalogue.h"
#include "texts/textgen/Generated.h"

namespace {

// "page.play_here" -> "playHere", the page's own name for the text.
std::string PageName(const std::string& key) {
  std::string out;
  bool up = false;
  for (char c : key.substr(key.find('.') + 1)) {
    if (c == '_') {
      up = true;
      continue;
    }
    out += up && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    up = false;
  }
  return out;
}

bool Load(const char* path, textgen::File& f, std::vector<std::string>& errors) {
  f.path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(std::string(path) + ":0: cannot read the file");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  f.content = ss.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: textgen OUT_DIR popquiz.pot tr.po en.po es.po fr.po\n";
    return 2;
  }
  std::vector<std::string> unread;
  textgen::File pot;
  std::array<textgen::File, 4> po;
  Load(argv[2], pot, unread);
  for (int i = 0; i < 4; ++i) Load(argv[3 + i], po[std::size_t(i)], unread);
  textgen::Catalogue cat = textgen::Read(pot, po);
  cat.errors.insert(cat.errors.begin(), unread.begin(), unread.end());
  if (!cat.errors.empty()) {
    for (auto& e : cat.errors) std::cerr << e << "\n";
    std::cerr << cat.errors.size() << " problem(s) in the texts' catalogue; fix them and build again\n";
    return 1;
  }

  const std::string note = "// Generated from texts/ by textgen; edit the catalogue instead.\n";
  std::string h = note + "#pragma once\n\n#include \"texts/Text.h\"\n\nnamespace texts {\n\n";
  // The words stand in one table of plain strings, each Text made from its
  // row by one call: the Texts' own initialisers, written out, would put
  // five string constructions apiece into the start-up code of the page.
  std::string table = "// Turkish, English, Spanish, French, the key.\nconst char* const kRows[][5] = {\n";
  std::string made;
  int row = 0;
  std::string js = "// SPDX-License-Identifier: MIT\n" + note +
                   "// The page's own texts, by the record's language code: Turkish, English, Spanish, French.\n"
                   "mergeInto(LibraryManager.library, {\n  $PQTexts: {\n";
  for (const textgen::Entry& e : cat.entries) {
    if (e.page) {
      js += "    " + PageName(e.key) + ": [";
      for (int i = 0; i < 4; ++i) js += (i ? ", " : "") + generated::Literal(e.text[std::size_t(i)]);
      js += "],\n";
      continue;
    }
    const std::string id = textgen::Identifier(e.key);
    h += "extern const Text " + id + ";  // " + e.key + "\n";
    table += "    {";
    for (const std::string& t : e.text) table += generated::Literal(t) + ", ";
    table += generated::Literal(e.key) + "},\n";
    made += "const Text " + id + " = Made(" + std::to_string(row++) + ");\n";
  }
  h += "\n}  // namespace texts\n";
  std::string cpp = note + "#include \"Texts.h\"\n\nnamespace texts {\n\nnamespace {\n\n" + table +
                    "};\n\n[[gnu::noinline]] Text Made(int i) {\n  const char* const* r = kRows[i];\n"
                    "  return {r[0], r[1], r[2], r[3], r[4]};\n}\n\n}  // namespace\n\n" +
                    made + "\n}  // namespace texts\n";
  js += "  },\n});\n";

  const std::string dir = argv[1];
  if (!generated::WriteIfChanged(dir + "/Texts.h", h) || !generated::WriteIfChanged(dir + "/Texts.cpp", cpp) ||
      !generated::WriteIfChanged(dir + "/texts.js", js)) {
    std::cerr << "textgen: cannot write into " << dir << "\n";
    return 1;
  }
  return 0;
}
