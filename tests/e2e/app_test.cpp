#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

extern char** environ;

namespace {

// The real binary in automation mode, spoken to through two pipes.
class Surec {
 public:
  explicit Surec(std::vector<std::string> args) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    args.insert(args.begin(), {POPQUIZ_BINARY, "--headless", "--automation"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, POPQUIZ_BINARY, &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Surec() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  json Sor(const std::string& line) {
    fprintf(to_, "%s\n", line.c_str());
    fflush(to_);
    char buf[1 << 16];
    std::string answer;
    while (fgets(buf, sizeof buf, from_)) {
      answer += buf;
      if (!answer.empty() && answer.back() == '\n') break;
    }
    return answer.empty() ? json() : json::parse(answer);
  }
  int Bekle() {
    fclose(to_);
    to_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  void Oldur() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

struct AppTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-e2e-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppTest, FirstLaunchLanguageAndARelaunchThatRemembers) {
  {
    Surec p({"--data-dir", dir.string(), "--seed", "3"});
    EXPECT_EQ(p.Sor("scene")["scene"], 5);
    EXPECT_TRUE(p.Sor("click ES")["ok"]);
    EXPECT_EQ(p.Sor("scene")["scene"], 0);
    EXPECT_EQ(p.Sor("log")["lines"], json::parse("[\"3\"]"));
    EXPECT_EQ(p.Sor("quit")["ok"], true);
    EXPECT_EQ(p.Bekle(), 0);
  }
  Surec p({"--data-dir", dir.string()});
  EXPECT_EQ(p.Sor("scene")["scene"], 0);
  json r = p.Sor("record")["record"];
  EXPECT_EQ(r["dil"], 3);
  EXPECT_EQ(r["altin"], 100);
  bool jugar = false;
  json tree = p.Sor("tree");
  for (auto& o : tree["objects"]) jugar |= o.value("label", std::string()) == "Jugar";
  if (!jugar) ADD_FAILURE() << tree.dump().substr(0, 3000);
  EXPECT_TRUE(jugar) << "the menu speaks Spanish";
}

TEST_F(AppTest, AKilledProcessLosesNothingThatWasAcknowledged) {
  {
    Surec p({"--data-dir", dir.string()});
    p.Sor("click TR");
    p.Sor("click OyunModu");
    p.Sor("click Leveller");
    ASSERT_TRUE(p.Sor("click Level1")["ok"]);
    p.Oldur();
  }
  Surec p({"--data-dir", dir.string()});
  json r = p.Sor("record")["record"];
  EXPECT_EQ(r["dil"], 1);
  EXPECT_EQ(r["level"], 1);
  EXPECT_EQ(r["acikLeveller"], 1);
}

TEST_F(AppTest, TheGamesQuitEndsTheProcessAfterAnswering) {
  Surec p({"--seed", "1"});
  p.Sor("click EN");
  EXPECT_TRUE(p.Sor("click Quit")["ok"]);
  EXPECT_EQ(p.Bekle(), 0);
}

}  // namespace
