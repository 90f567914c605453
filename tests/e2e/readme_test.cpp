// SPDX-License-Identifier: MIT
// The README as a reader sees it, rendered the way GitHub renders it
// (cmark-gfm): every table is a table with whole rows, and the options
// table names exactly the options the game takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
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

std::string Strip(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
  return std::regex_replace(text, std::regex("&amp;"), "&");
}

struct Readme : ::testing::Test {
  void SetUp() override {
    int status = 0;
    html = Output("cmark-gfm -e table --sourcepos '" + kReadme + "'", status);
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
  std::regex table(R"(<table data-sourcepos="(\d+):\d+-(\d+):\d+">)");
  int tables = 0;
  for (std::sregex_iterator it(html.begin(), html.end(), table), end; it != end; ++it, ++tables) {
    const int first = std::stoi((*it)[1]), last = std::stoi((*it)[2]);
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
  std::regex htmlTable(R"(<table>([\s\S]*?)</table>)"), row(R"(<tr>([\s\S]*?)</tr>)"), cell("<td[ >]");
  for (std::sregex_iterator t(html.begin(), html.end(), htmlTable), end; t != end; ++t) {
    const std::string body = (*t)[1];
    int width = -1;
    for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r) {
      const std::string cells = (*r)[1];
      const int n = int(std::distance(std::sregex_iterator(cells.begin(), cells.end(), cell), end));
      if (width < 0) width = n;
      EXPECT_EQ(n, width) << "an HTML table's row has " << n << " cells, its first " << width << ": " << cells;
    }
  }
}

TEST_F(Readme, TheOptionsTableNamesEveryOptionOfHelpAndNoOther) {
  int status = 0;
  const std::string help = Output(std::string("'") + POPQUIZ_BINARY + "' --help", status);
  ASSERT_EQ(status, 0) << help;
  std::set<std::string> options;
  std::regex name(R"((?:^|[ ,])(--?[a-z][a-z-]*))");
  std::istringstream lines(help);
  for (std::string l; std::getline(lines, l);) {
    if (!std::regex_search(l, std::regex(R"(^  -)"))) continue;
    const std::string names = l.substr(0, l.find("  ", 2));
    for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it) options.insert((*it)[1]);
  }
  ASSERT_TRUE(options.count("--help") && options.count("--verbose")) << help;

  const std::size_t head = html.find(">Command-line options</h2>");
  ASSERT_NE(head, std::string::npos) << "no 'Command-line options' section";
  const std::size_t from = html.find("<tbody>", head), to = html.find("</tbody>", from);
  ASSERT_NE(from, std::string::npos);
  const std::string body = html.substr(from, to - from);
  std::set<std::string> listed;
  std::map<std::string, std::string> meaning;
  std::regex row(R"(<tr[^>]*>\s*<td[^>]*>([\s\S]*?)</td>\s*<td[^>]*>([\s\S]*?)</td>)");
  for (std::sregex_iterator it(body.begin(), body.end(), row), end; it != end; ++it) {
    const std::string text = Strip((*it)[1]);
    for (std::sregex_iterator n(text.begin(), text.end(), name); n != end; ++n) {
      listed.insert((*n)[1]);
      meaning[(*n)[1]] = (*it)[2];
    }
  }
  for (const std::string& o : options) EXPECT_TRUE(listed.count(o)) << o << " is not in the README's options table";
  for (const std::string& o : listed)
    EXPECT_TRUE(options.count(o)) << o << " is in the options table but not in --help";

  // An option with a fixed set of values says which they are when given
  // another; the table names each of them.
  int sets = 0;
  for (const std::string& o : options) {
    const std::string said = Output(std::string("'") + POPQUIZ_BINARY + "' " + o + " no-such-value 2>&1", status);
    std::smatch m;
    if (!std::regex_search(said, m, std::regex(R"(not in \{([^}]*)\})"))) continue;
    ++sets;
    std::istringstream values(m[1].str());
    for (std::string v; std::getline(values, v, ',');)
      EXPECT_NE(meaning[o].find("<code>" + v + "</code>"), std::string::npos)
          << "the options table does not name " << o << " " << v << ": " << meaning[o];
  }
  EXPECT_GE(sets, 2) << "--ads and --services take their modes from a set";
}

}  // namespace
