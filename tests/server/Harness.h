// SPDX-License-Identifier: MIT
#pragma once

// What the server's tests drive: the real popquiz-server binary on a free
// loopback port, on SQLite or on a throw-away PostgreSQL, and a small HTTP
// client.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace srvtest {

using nlohmann::json;

// kSqliteNormal: SQLite with --sqlite-sync normal.
enum class Db { kSqlite, kPostgres, kSqliteNormal };
std::string DbName(Db db);

struct Reply {
  int status = 0;                              // 0: no answer (connection closed or timed out)
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  json Json() const;
};

class Client {
 public:
  explicit Client(int port);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  using Headers = std::vector<std::pair<std::string, std::string>>;
  Reply Send(const std::string& method, const std::string& target, const std::string& body = {},
             const std::string& secret = {}, const Headers& headers = {});
  // The account helpers assert nothing; the caller looks at the reply.
  Reply Create(const std::string& lang = {});
  Reply Report(const std::string& secret, std::int64_t score, std::optional<std::int64_t> seq = std::nullopt);

 private:
  struct Impl;
  Impl* impl_;
};

// Bytes sent as they are, and whatever comes back until the server closes
// or `wait` has passed.
std::string RawExchange(int port, const std::string& bytes, std::chrono::milliseconds wait);

class Server {
 public:
  // `db` is a URL; extra arguments follow it.
  explicit Server(std::string db, std::vector<std::string> extra = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& db() const { return db_; }
  // SIGTERM and the exit status (-1 when it had to be killed).
  int Terminate();
  void Kill();
  bool Running();
  std::string Stderr() const;

 private:
  void Start();
  std::string db_;
  std::vector<std::string> extra_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path errFile_;
};

// A directory of its own under the system's temporary directory, removed
// at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh, empty database for one test: a SQLite file in `dir`, or a new
// database in the throw-away PostgreSQL cluster.
std::string FreshDb(Db db, const TempDir& dir);
// Asks until `ok` holds, for at most five seconds.
template <typename Fn>
bool Eventually(Fn ok) {
  for (int i = 0; i < 500; ++i) {
    if (ok()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ok();
}

// Runs a statement on a PostgreSQL database (for tests that break things).
void PgExec(const std::string& url, const std::string& sql);

}  // namespace srvtest
