#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/Surec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Oku(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Satirlar(const fs::path& p) {
  std::vector<std::string> out;
  std::istringstream in(Oku(p));
  for (std::string l; std::getline(in, l);)
    if (l.rfind("popquiz: ", 0) == 0) out.push_back(l);
  return out;
}

struct StoreFaults : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-faults-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    err = dir / "stderr.txt";
  }
  void TearDown() override {
    chmod((dir / "data").c_str(), 0700);
    fs::remove_all(dir);
  }
  // A player who picked English and played one question.
  void Oynanmis() {
    Surec p({"--data-dir", (dir / "data").string(), "--seed", "4"});
    p.Sor("click EN");
    p.Sor("click Market");
    p.Sor("quit");
    p.Bekle();
  }
  // The game goes on: a language pick, a screen change and a record.
  void Oynanabilir(Surec& p) {
    if (p.Sor("scene")["scene"] == 0) p.Sor("click Diller");
    EXPECT_TRUE(p.Sor("click FR")["ok"]);
    EXPECT_EQ(p.Sor("scene")["scene"], 0);
    EXPECT_EQ(p.Sor("record")["record"]["dil"], 4);
    EXPECT_TRUE(p.Sor("click OyunModu")["ok"]);
    EXPECT_EQ(p.Sor("scene")["scene"], 1);
  }
  fs::path dir, err;
};

TEST_F(StoreFaults, GarbageOrATruncatedRecordIsMovedAsideAndAFreshOneStarted) {
  for (bool kesik : {false, true}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    if (kesik) {
      Oynanmis();
      fs::resize_file(dir / "data/record.db", 1500);
      fs::remove(dir / "data/record.db-wal");
    } else {
      std::ofstream(dir / "data/record.db") << std::string(9000, '\x7f');
    }
    std::string kotu = Oku(dir / "data/record.db");
    {
      Surec p({"--data-dir", (dir / "data").string(), "--seed", "1"}, {}, err.string());
      p.Sor("click FR");
      EXPECT_EQ(p.Sor("record")["record"]["dil"], 4);
      p.Sor("quit");
      p.Bekle();
    }
    auto satirlar = Satirlar(err);
    ASSERT_EQ(satirlar.size(), 1u) << kesik;
    EXPECT_NE(satirlar[0].find("moved to"), std::string::npos) << satirlar[0];
    int kenarda = 0;
    for (auto& e : fs::directory_iterator(dir / "data"))
      if (e.path().filename().string().find(".bad-") != std::string::npos && e.path().extension() != ".db-wal" &&
          e.path().filename().string().find("-shm") == std::string::npos) {
        ++kenarda;
        EXPECT_EQ(Oku(e.path()), kotu) << "the bad file is kept as it was";
      }
    EXPECT_EQ(kenarda, 1);
    Surec p({"--data-dir", (dir / "data").string()});
    EXPECT_EQ(p.Sor("record")["record"]["dil"], 4) << "the fresh record keeps the new progress";
  }
}

TEST_F(StoreFaults, AReadOnlyDataDirectoryKeepsTheProgressReadableAndTheFileUntouched) {
  Oynanmis();
  std::vector<std::string> onek;
  if (geteuid() == 0) {
    // Root ignores permissions; play as nobody to meet a read-only directory.
    fs::remove(dir / "data/record.db-shm");
    for (auto& e : fs::recursive_directory_iterator(dir)) chown(e.path().c_str(), 65534, 65534);
    chown(dir.c_str(), 65534, 65534);
    onek = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  chmod((dir / "data").c_str(), 0500);
  std::string once = Oku(dir / "data/record.db");
  {
    Surec p({"--data-dir", (dir / "data").string()}, onek, err.string());
    EXPECT_EQ(p.Sor("record")["record"]["dil"], 2) << "what was saved before is still there";
    Oynanabilir(p);
    p.Sor("quit");
    p.Bekle();
  }
  auto satirlar = Satirlar(err);
  ASSERT_GE(satirlar.size(), 1u);
  EXPECT_LE(satirlar.size(), 2u) << "one line per problem, not one per value";
  EXPECT_EQ(Oku(dir / "data/record.db"), once);
}

TEST_F(StoreFaults, ADirectoryThatCannotExistIsReportedAndTheGameGoesOn) {
  Surec p({"--data-dir", "/proc/self/popquiz-cannot-exist"}, {}, err.string());
  Oynanabilir(p);
  p.Sor("quit");
  p.Bekle();
  auto satirlar = Satirlar(err);
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_NE(satirlar[0].find("--data-dir"), std::string::npos);
}

// A file-size limit stands in for a full disk: first one that leaves no room
// to open the record for writing, then one that fills up during play.
TEST_F(StoreFaults, AFullDiskIsReportedOnceAndTheSessionStaysConsistent) {
  for (bool acilista : {true, false}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    Oynanmis();
    auto limit = acilista ? fs::file_size(dir / "data/record.db") : 48 * 1024;
    Surec p({"--data-dir", (dir / "data").string(), "--seed", "2", "--ads", "never"},
            {"prlimit", "--fsize=" + std::to_string(limit)}, err.string());
    EXPECT_EQ(p.Sor("record")["record"]["dil"], 2) << "the saved progress is there";
    Oynanabilir(p);
    p.Sor("click Leveller");
    p.Sor("click Level1");
    for (int i = 0; i < 12; ++i) {
      p.Sor("click A");
      p.Sor("step 0.6");
      p.Sor("click SonrakiSoru");
    }
    json r = p.Sor("record")["record"];
    EXPECT_EQ(r["dil"], 4);
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["altin"], 100 + 2 * r.value("skor1", 0)) << "the session adds up";
    p.Sor("quit");
    p.Bekle();
    // One line for the record and at most one for the leaderboard's table.
    auto satirlar = Satirlar(err);
    ASSERT_GE(satirlar.size(), 1u);
    EXPECT_LE(satirlar.size(), 2u) << satirlar.back();
    EXPECT_NE(satirlar[0].find(acilista ? "cannot write the record" : "cannot save"), std::string::npos) << satirlar[0];
  }
}

}  // namespace
