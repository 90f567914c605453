// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every name the glossary gives in backticks is found somewhere else in
// the tree: in code, tests, scripts, the texts' catalogue or another page.
// A renamed or removed name fails here until the glossary follows it.
TEST(Glossary, EveryNameItListsExistsInTheTree) {
  const fs::path root = POPQUIZ_SOURCE_DIR;
  const fs::path glossary = root / "docs" / "GLOSSARY.md";
  const std::string page = Read(glossary);
  ASSERT_FALSE(page.empty()) << glossary;

  std::set<std::string> names;
  for (std::size_t open = page.find('`'); open != std::string::npos; open = page.find('`', open + 1)) {
    const std::size_t close = page.find('`', open + 1);
    if (close == std::string::npos) break;
    names.insert(page.substr(open + 1, close - open - 1));
    open = close;
  }
  ASSERT_GT(names.size(), 100u) << "the glossary's names were not found on the page";

  std::string tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (it->is_directory() && (name == ".git" || name == "build" || name == "node_modules")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || p == glossary || p.extension() == ".png") continue;
    tree += p.lexically_relative(root).generic_string();
    tree += '\n';
    tree += Read(p);
  }
  for (const std::string& n : names) EXPECT_NE(tree.find(n), std::string::npos) << "`" << n << "` is in no file";
}

}  // namespace
