// SPDX-License-Identifier: MIT
// The README as a reader sees it, rendered the way GitHub renders it
// (cmark-gfm): every table is a table with whole rows, and the options
// table names exactly the options the game takes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kReadme = std::string(POPQUIZ_SOURCE_DIR) + "/README.md";

// Standard output of a command, with its exit status.
std::string Output(const std::string& command, int& status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Cells of a table row as GitHub counts them: split at every pipe that is
// not escaped, the outer pipes only closing the row.
int Cells(std::string row) {
  while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
  std::size_t start = row.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  row = row.substr(start);
  int pipes = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\') {
      ++i;
    } else if (row[i] == '|') {
      ++pipes;
    }
  }
  int cells = pipes + 1;
  if (row.front() == '|') --cells;
  if (row.size() > 1 && row.back() == '|' && row[row.size() - 2] != '\\') --cells;
  return cells;
}

// The text of an HTML fragment: its tags dropped (the few entities that
// matter here are plain characters in option names).
std::string Strip(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

// What stands between each `open` and the next `close` after it.
std::vector<std::string> Between(const std::string& s, const std::string& open, const std::string& close) {
  std::vector<std::string> parts;
  for (std::size_t at = s.find(open); at != std::string::npos; at = s.find(open, at)) {
    at += open.size();
    const std::size_t end = s.find(close, at);
    if (end == std::string::npos) break;
    parts.push_back(s.substr(at, end - at));
    at = end + close.size();
  }
  return parts;
}

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

// Option names in a text ("-h,--help", "`--ads MODE`"): words that start
// with a dash and a letter.
std::set<std::string> OptionNames(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-' || (i > 0 && text[i - 1] != ' ' && text[i - 1] != ',' && text[i - 1] != '>')) continue;
    std::size_t j = i;
    while (j < text.size() && text[j] == '-') ++j;
    if (j == i || j - i > 2 || j >= text.size() || !std::islower(static_cast<unsigned char>(text[j]))) continue;
    std::size_t k = j;
    while (k < text.size() && (std::islower(static_cast<unsigned char>(text[k])) || text[k] == '-')) ++k;
    names.insert(text.substr(i, k - i));
    i = k;
  }
  return names;
}

struct Readme : ::testing::Test {
  void SetUp() override {
    int status = 0;
    html = Output("cmark-gfm -e table --sourcepos --unsafe '" + kReadme + "'", status);
    ASSERT_EQ(status, 0) << "cmark-gfm could not render " << kReadme
                         << ": install it (scripts/deps.sh test installs the Debian package cmark-gfm)";
    source = Lines(kReadme);
    ASSERT_FALSE(source.empty());
  }
  std::string html;
  std::vector<std::string> source;
};

TEST_F(Readme, EveryTableRendersAsATableWithWholeRows) {
  // The source lines of each table, from the rendering's source positions.
  std::set<int> tableLines;
  int tables = 0;
  for (const std::string& pos : Between(html, "<table data-sourcepos=\"", "\"")) {
    ++tables;
    const int first = std::stoi(pos), last = std::stoi(pos.substr(pos.find('-') + 1));
    const int header = Cells(source[first - 1]);
    for (int line = first; line <= last; ++line) {
      tableLines.insert(line);
      EXPECT_EQ(Cells(source[line - 1]), header)
          << "README.md:" << line << " has another number of cells than its table's header (line " << first
          << "): " << source[line - 1];
    }
  }
  EXPECT_GT(tables, 3);
  // A row cut off from its table (by a paragraph or a blank line) shows as
  // a paragraph of pipes.
  bool inCode = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::string& l = source[i];
    if (l.rfind("```", 0) == 0) inCode = !inCode;
    if (inCode || l.rfind("|", 0) != 0) continue;
    EXPECT_TRUE(tableLines.count(int(i) + 1)) << "README.md:" << i + 1 << " renders as text, not as a table row: " << l;
  }
  // Tables written in HTML (the screens gallery) have whole rows too.
  int htmlTables = 0;
  for (const std::string& body : Between(html, "<table>", "</table>")) {
    ++htmlTables;
    int width = -1;
    for (const std::string& row : Between(body, "<tr>", "</tr>")) {
      const int n = Count(row, "<td");
      if (width < 0) width = n;
      EXPECT_EQ(n, width) << "an HTML table's row has " << n << " cells, its first " << width << ": " << row;
    }
  }
  EXPECT_GE(htmlTables, 1) << "the screens gallery";
}

TEST_F(Readme, TheOptionsTableNamesEveryOptionOfHelpAndNoOther) {
  int status = 0;
  const std::string help = Output(std::string("'") + POPQUIZ_BINARY + "' --help", status);
  ASSERT_EQ(status, 0) << help;
  std::set<std::string> options, modal;  // modal: those that take a MODE
  std::istringstream lines(help);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("  -", 0) != 0) continue;
    const std::string names = l.substr(0, l.find("  ", 2));
    for (const std::string& n : OptionNames(names)) {
      options.insert(n);
      if (names.find(" MODE") != std::string::npos) modal.insert(n);
    }
  }
  ASSERT_TRUE(options.count("--help") && options.count("--verbose")) << help;

  const std::size_t head = html.find(">Command-line options</h2>");
  ASSERT_NE(head, std::string::npos) << "no 'Command-line options' section";
  const std::size_t from = html.find("<tbody>", head), to = html.find("</tbody>", from);
  ASSERT_NE(from, std::string::npos);
  const std::string body = html.substr(from, to - from);
  std::set<std::string> listed;
  std::map<std::string, std::string> meaning;
  for (const std::string& row : Between(body, "<tr", "</tr>")) {
    const std::vector<std::string> cells = Between(row, "<td", "</td>");
    if (cells.size() < 2) continue;
    for (const std::string& n : OptionNames(Strip("<td" + cells[0]))) {
      listed.insert(n);
      meaning[n] = cells[1];
    }
  }
  for (const std::string& o : options) EXPECT_TRUE(listed.count(o)) << o << " is not in the README's options table";
  for (const std::string& o : listed)
    EXPECT_TRUE(options.count(o)) << o << " is in the options table but not in --help";

  // An option that takes a MODE says which modes there are when given
  // another; the table names each of them.
  int sets = 0;
  for (const std::string& o : modal) {
    const std::string said =
        Output(std::string("'") + POPQUIZ_BINARY + "' --headless " + o + " no-such-mode </dev/null 2>&1", status);
    const std::vector<std::string> set = Between(said, "not in {", "}");
    if (set.empty()) continue;
    ++sets;
    std::istringstream values(set[0]);
    for (std::string v; std::getline(values, v, ',');)
      EXPECT_NE(meaning[o].find("<code>" + v + "</code>"), std::string::npos)
          << "the options table does not name " << o << " " << v << ": " << meaning[o];
  }
  EXPECT_EQ(sets, int(modal.size())) << "each MODE comes from a set the game names";
  EXPECT_GE(sets, 2) << "--ads and --services take a MODE";
}

}  // namespace
