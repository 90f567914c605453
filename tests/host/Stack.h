// SPDX-License-Identifier: MIT
#pragma once

// The hosted stack of scripts/host.sh, brought up for one test in a
// directory of its own and brought down after it: nginx over TLS, the
// popquiz-server processes, PostgreSQL and its replica.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hosttest {

// Runs a shell command line; its output goes to `log`. The exit status.
int Shell(const std::string& line, const std::filesystem::path& log);

// Rows of a query on a PostgreSQL database, each as its columns' text.
std::vector<std::vector<std::string>> PgRows(const std::string& url, const std::string& sql);

// GET http://127.0.0.1:PORT/PATH straight to one process: status and body.
struct Plain {
  long status = 0;
  std::string body;
};
Plain GetPlain(int port, const std::string& path);

class Stack {
 public:
  struct Options {
    int processes = 3;
    bool replica = true;
    std::string serverOptions;  // POPQUIZ_HOST_SERVER_OPTIONS
  };
  explicit Stack(const Options& options);
  ~Stack();
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  const std::string& url() const { return state_.at("url"); }
  const std::string& ca() const { return state_.at("ca"); }
  const std::string& db() const { return state_.at("db"); }
  std::filesystem::path dir() const { return dir_; }
  // The processes' ports, in the upstream's order.
  std::vector<int> Ports() const;
  // The pid of the server on `port` now (0: none).
  int ServerPid(int port) const;
  int NginxPid() const { return std::stoi(state_.at("nginx_pid")); }
  // scripts/host.sh ARGS --dir DIR (and scripts/pg.sh VERB DIR/SUB);
  // true when it succeeded.
  bool Host(const std::string& args) const;
  bool Pg(const std::string& verb, const std::string& sub) const;
  // host.sh's last words, for a failure's message.
  std::string Log() const;

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::string> state_;
};

}  // namespace hosttest
