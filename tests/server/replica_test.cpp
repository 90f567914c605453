// SPDX-License-Identifier: MIT
// A server with --db-read fills its memory from a streaming replica: with
// every write made before it began, even one made a moment earlier; from
// the primary while the replica is down or is no standby; and from the
// replica again once it answers.
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Harness.h"
#include "gtest/gtest.h"

namespace srvtest {
namespace {

using namespace std::chrono_literals;

// scripts/pg.sh with these arguments; the URL it wrote, if any.
std::string PgSh(const std::string& args, const std::filesystem::path& dir) {
  const std::string cmd = std::string(POPQUIZ_SOURCE_DIR) + "/scripts/pg.sh " + args + " >/dev/null";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("scripts/pg.sh " + args + " failed");
  std::ifstream in(dir / "url");
  std::string url;
  std::getline(in, url);
  return url;
}

// popquiz_loads_total{from="FROM"} of the server behind `c`.
int Loads(Client& c, const std::string& from) {
  const std::string body = c.Send("GET", "/metrics").body;
  const std::string key = "popquiz_loads_total{from=\"" + from + "\"} ";
  const auto at = body.find(key);
  return at == std::string::npos ? -1 : std::atoi(body.c_str() + at + key.size());
}

class Replica : public ::testing::Test {
 protected:
  void SetUp() override {
    primary_ = PgSh("start '" + (dir_.path() / "p").string() + "'", dir_.path() / "p");
    replica_ = PgSh("replica '" + (dir_.path() / "r").string() + "' '" + (dir_.path() / "p").string() + "'",
                    dir_.path() / "r");
  }
  void TearDown() override {
    for (const char* d : {"r", "p"}) PgSh("stop '" + (dir_.path() / d).string() + "'", dir_.path() / d);
  }
  std::string Pg(const char* verb, const char* which) {
    return PgSh(std::string(verb) + " '" + (dir_.path() / which).string() + "'", dir_.path() / which);
  }
  std::int64_t Total(Client& c) { return c.Send("GET", "/v1/boards/popquiz_gold").Json().value("total", -1); }

  TempDir dir_;
  std::string primary_, replica_;
};

TEST_F(Replica, LoadsComeFromTheReplicaAndFallBackToThePrimary) {
  const std::vector<std::string> plain = {"--rate-limit", "0"};
  Server writer(primary_, plain);
  Client w(writer.port());
  auto report = [&](std::int64_t score) {
    const std::string secret = w.Create().Json()["secret"];
    ASSERT_EQ(w.Report(secret, score).status, 200);
  };
  report(40);

  // The report's answer came a moment ago; the load still has it.
  Server reader(primary_, {"--rate-limit", "0", "--db-read", replica_});
  Client r(reader.port());
  EXPECT_EQ(Loads(r, "replica"), 1);
  EXPECT_EQ(Loads(r, "primary"), 0);
  EXPECT_EQ(Total(r), 1);

  // The replica goes; the notices break off meanwhile, and the read that
  // catches up comes from the primary, with what was written since.
  Pg("halt", "r");
  report(60);
  PgExec(primary_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'LISTEN popquiz'");
  report(70);
  EXPECT_TRUE(Eventually([&] { return Loads(r, "primary") == 1 && Total(r) == 3; }));
  EXPECT_EQ(r.Send("GET", "/healthz").status, 200);
  // A server that starts while the replica is down starts all the same.
  Server late(primary_, {"--rate-limit", "0", "--db-read", replica_});
  Client l(late.port());
  EXPECT_EQ(Loads(l, "primary"), 1);
  EXPECT_EQ(Total(l), 3);
  EXPECT_NE(late.Stderr().find("reading the primary instead"), std::string::npos) << late.Stderr();

  // Back, and asked again at the next read.
  Pg("resume", "r");
  report(80);
  PgExec(primary_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'LISTEN popquiz'");
  EXPECT_TRUE(Eventually([&] { return Loads(r, "replica") == 2 && Total(r) == 4; }));

  // A primary given as the replica is no standby: it is not read as one.
  Server wrong(primary_, {"--rate-limit", "0", "--db-read", primary_});
  Client x(wrong.port());
  EXPECT_EQ(Loads(x, "primary"), 1);
  EXPECT_NE(wrong.Stderr().find("no standby"), std::string::npos) << wrong.Stderr();
}

}  // namespace
}  // namespace srvtest
