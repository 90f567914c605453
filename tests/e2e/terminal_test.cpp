// SPDX-License-Identifier: MIT
// What a player sees in the terminal they started the game from: nothing,
// unless something is wrong or they asked for the debug log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/Process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Has(const json& lines, const std::string& line) {
  for (auto& l : lines)
    if (l == line) return true;
  return false;
}

TEST(Terminal, ANormalStartSaysNothingAndVerboseTellsTheLogThatTheDriverKeepsEitherWay) {
  const fs::path dir = fs::temp_directory_path() / ("popquiz-terminal-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "a normal start");
    const fs::path err = dir / (verbose ? "verbose.err" : "normal.err");
    std::vector<std::string> args = {"--data-dir", (dir / (verbose ? "v" : "n")).string(), "--seed", "2"};
    if (verbose) args.push_back("--verbose");
    json lines;
    {
      // A language, a signed-in player and a level run's first answer: the
      // debug log and the services stand-in both have something to say.
      Process p(args, {}, err.string());
      p.Ask("click EN");
      p.Ask("step 2");
      p.Ask("click OyunModu");
      p.Ask("click Leveller");
      p.Ask("click Level1");
      p.Ask("step 1");
      p.Ask("click A");
      p.Ask("step 2");
      lines = p.Ask("log")["lines"];
      EXPECT_TRUE(p.Ask("quit")["ok"]);
      EXPECT_EQ(p.Wait(), 0);
    }
    EXPECT_TRUE(Has(lines, "2")) << lines.dump();
    EXPECT_TRUE(Has(lines, "Login Sucess")) << lines.dump();
    const std::string said = Read(err);
    if (!verbose) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find("\nLogin Sucess\n"), std::string::npos) << said;
      EXPECT_NE(said.find("services: sign-in requested\n"), std::string::npos) << said;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
