// SPDX-License-Identifier: MIT
// Hostile and broken input: the server answers what it can, closes what it
// must, never crashes or hangs, and answers the next good request.
#include <atomic>
#include <thread>

#include "Harness.h"
#include "gtest/gtest.h"

namespace srvtest {
namespace {

using namespace std::chrono_literals;

// Sends broken, oversized, stalled and pipelined requests to a server on SQLite and checks both
// the answer and that the server still works afterwards. `SetUp` starts a new server on a new
// database for each test. Most cases go through `RawExchange`, since they need bytes that a proper
// client would not write, and then `ExpectAlive` checks the process and a plain request. The rate
// limit is set to 0 so that the many quick requests are not refused for their number, and the
// timeout of 1 second keeps the stalled cases short.
class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Server>(FreshDb(Db::kSqlite, dir_),
                                       std::vector<std::string>{"--rate-limit", "0", "--request-timeout", "1"});
  }
  int port() { return server_->port(); }
  void ExpectAlive(const std::string& after) {
    // If the process is gone this leaves the helper at once, with the server's own error output in
    // the message, and no request is tried.
    ASSERT_TRUE(server_->Running()) << "the server died after " << after << "\n" << server_->Stderr();
    Client c(port());
    EXPECT_EQ(c.Send("GET", "/healthz").status, 200) << "after " << after;
  }
  // With no line end in the answer `find` gives `npos` and the whole text is returned; an empty
  // answer stays empty and fails the comparison.
  static std::string StatusOf(const std::string& raw) { return raw.substr(0, raw.find("\r\n")); }
  // Must be declared before `server_`: members are destroyed in reverse order, so the server goes
  // first and then the directory with its database file.
  TempDir dir_;
  std::unique_ptr<Server> server_;
};

TEST_F(Hostile, MalformedRequestsGetAStatusAndAOneLineError) {
  const std::string big(5000, 'x');
  struct Case {
    const char* label;
    std::string bytes;
    const char* status;
  };
  // The terabyte case sends a single byte of body, so the refusal has to come from the announced
  // length alone. The noise is built with an explicit length because it holds NUL bytes, which
  // would otherwise end the string. In the last case the body is never sent, and the interim 100
  // is the first status line to arrive.
  const std::vector<Case> cases = {
      {"a body over 4 KB",
       "PUT /v1/boards/popquiz_gold/scores/me HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n" + big,
       "HTTP/1.1 413 Payload Too Large"},
      {"a length of a terabyte", "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000000\r\n\r\n{",
       "HTTP/1.1 413 Payload Too Large"},
      {"a chunked body",
       "POST /v1/players HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       "HTTP/1.1 411 Length Required"},
      {"9 KB of headers", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(9000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"binary noise", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 16),
       "HTTP/1.1 400 Bad Request"},
      {"no version", "GET /healthz\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"a control byte in a header", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-A: a\x01b\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"two lengths", "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
       "HTTP/1.1 400 Bad Request"},
      {"a long path", "GET /" + std::string(7000, 'a') + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 404 Not Found"},
      {"an encoded NUL", "GET /v1/boards/popquiz_gold%00 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 404 Not Found"},
      {"HTTP/1.0", "GET /healthz HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
      {"a client that waits to send its body",
       "POST /v1/players HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 2\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 100 Continue"},
  };
  for (const Case& c : cases) {
    const std::string got = RawExchange(port(), c.bytes, 3s);
    EXPECT_EQ(StatusOf(got), c.status) << c.label;
    const std::string body = got.substr(got.find("\r\n\r\n") + 4);
    // Only the refusals promise a JSON error; the 200 and the 100 are checked by their status line
    // alone.
    if (std::string(c.status).rfind("HTTP/1.1 4", 0) == 0) {
      // With exceptions off, a body that is not JSON gives a value that is no object, so the check
      // fails with its label and does not throw.
      const json j = json::parse(body, nullptr, false);
      EXPECT_TRUE(j.is_object() && j["error"].is_string()) << c.label << ": " << body;
      EXPECT_EQ(body.find('\n'), std::string::npos) << c.label;
    }
    ExpectAlive(c.label);
  }
}

TEST_F(Hostile, HostileBodiesAreRefusedAndNothingIsStored) {
  Client c(port());
  const json created = c.Create().Json();
  const std::string secret = created["secret"];
  std::string deep(2000, '[');
  deep += std::string(2000, ']');
  // These bodies stay under the 4 KB limit, so the JSON itself has to be refused with 400 and not
  // the size with 413. The nested one is 10 + 4000 + 1 = 4011 bytes. The length of 13 keeps the
  // NUL after the 12 characters of a valid object.
  const std::vector<std::string> bodies = {
      "{\"score\": 1" + std::string(3000, '0') + "}",
      "{\"score\": 1e999999}",
      "{\"score\": -0.0}",
      "{\"score\": " + deep + "}",
      deep,
      "{\"score\": 5, \"x\": \"" + std::string(3900, 'y') + "\"",
      std::string("{\"score\": 5}\0", 13),
      "{\"score\": NaN}",
      "{\"score\": Infinity}",
      "{\"score\": 0x10}",
      "{\"score\": 05}",
  };
  for (const std::string& body : bodies) {
    Reply r = c.Send("PUT", "/v1/boards/popquiz_gold/scores/me", body, secret);
    EXPECT_EQ(r.status, 400) << body.substr(0, 60);
    ExpectAlive(body.substr(0, 30));
  }
  // 404 shows that the player still has no score, so no body was stored in part.
  EXPECT_EQ(c.Send("GET", "/v1/boards/popquiz_gold/scores/me", {}, secret).status, 404);
}

TEST_F(Hostile, SlowClientsAreDroppedWhileOthersAreServed) {
  // Headers a byte at a time, slower than the deadline allows: cut off.
  std::atomic<bool> cut{false};
  // The request stops in the middle of a header and is never finished.
  std::thread slow([&] {
    const auto start = std::chrono::steady_clock::now();
    const std::string got = RawExchange(port(), "GET /healthz HTTP/1.1\r\nHost:", 4s);
    // `RawExchange` also returns when its own 4 seconds are over. Only an earlier return, with
    // nothing received, shows that the server closed the connection.
    cut = got.empty() && std::chrono::steady_clock::now() - start < 3900ms;
  });
  // Meanwhile many connections that say nothing at all, and good requests.
  std::vector<std::unique_ptr<Client>> quiet;
  for (int i = 0; i < 200; ++i) {
    quiet.push_back(std::make_unique<Client>(port()));
  }
  std::vector<std::thread> silent;
  for (int i = 0; i < 50; ++i) silent.emplace_back([&] { RawExchange(port(), "", 1500ms); });
  Client good(port());
  // These run one after another while the silent connections are open, so a server held up by
  // those would fail here.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(good.Send("GET", "/healthz").status, 200);
  slow.join();
  for (auto& t : silent) t.join();
  EXPECT_TRUE(cut) << "a request trickling in was not cut off at its deadline";
  ExpectAlive("slow clients");
}

TEST_F(Hostile, PipelinedRequestsAreAnsweredInOrder) {
  // Only the second request asks for a close, so both must be answered before the connection ends.
  const std::string two =
      "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\nGET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  const std::string got = RawExchange(port(), two, 3s);
  const auto first = got.find("HTTP/1.1 200 OK"), second = got.find("HTTP/1.1 404 Not Found");
  // Both answers must be found before their places are compared, since `npos` is a huge number and
  // would pass as the later one.
  ASSERT_NE(first, std::string::npos) << got;
  ASSERT_NE(second, std::string::npos) << got;
  EXPECT_LT(first, second);
}

TEST_F(Hostile, ASecondServerOnTheSameFileIsRefused) {
  // Has to be the same file that the fixture's server has open, or the second server would have no
  // reason to fail.
  const std::string db = "sqlite:" + (dir_.path() / "server.db").string();
  EXPECT_THROW(Server second(db), std::runtime_error);
  // The refused start must not have disturbed the server that already holds the file.
  ExpectAlive("a second server");
}

}  // namespace
}  // namespace srvtest
