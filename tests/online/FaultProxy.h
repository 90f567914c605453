// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP proxy of the tests' own between the game and the server, on a
// free loopback port, that can stand for whatever goes wrong on the way:
// an error answer, a slow one, a connection dropped after the server took
// the request, or no server at all. It notes every request it saw and what
// became of its answer.
class FaultProxy {
 public:
  enum class Kind {
    Pass,    // to the server and back
    Status,  // answered here with `status` (and Retry-After when set), the server never asked
    Slow,    // to the server, and its answer held back `seconds`
    Drop,    // to the server, and the connection closed before its answer
    Down,    // every connection refused at once, as with no server
  };
  struct Fault {
    Kind kind = Kind::Pass;
    int status = 500;
    int retryAfter = -1;
    double seconds = 0;
    int count = -1;    // requests it stands for; -1: until cleared
    std::string only;  // "METHOD /path" prefix of the requests it takes; empty: all
  };
  struct Seen {
    std::string method, target, body;
    int delivered = 0;  // the status the game got; 0: none
  };

  explicit FaultProxy(int serverPort);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // A restarted server listens elsewhere.
  void Forward(int serverPort) { server_ = serverPort; }
  void Set(Fault f);
  void Clear() { Set({}); }
  std::vector<Seen> seen() const;

 private:
  struct Impl;
  void Accept();
  void Serve(int fd);
  // The fault for this request, counted down; Pass when none applies.
  Fault Take(const std::string& method, const std::string& target);

  std::atomic<int> server_;
  int port_ = 0;
  int listen_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Fault fault_;
  std::vector<Seen> seen_;
  std::vector<int> open_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};
