// SPDX-License-Identifier: MIT
#pragma once

// The HTTP/1.1 front: Boost.Beast on Asio, one event loop a thread (each
// connection lives on one loop, so its handlers never meet another thread's
// and no loop's scheduler is shared), keep-alive,
// and the limits that keep one client from holding the server: header and
// body sizes, a whole request within a deadline of its first byte, an idle
// connection closed after a while.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace srv {

struct HttpLimits {
  std::size_t maxHeaderBytes = 8 * 1024;
  std::size_t maxBodyBytes = 4096;
  std::chrono::milliseconds requestDeadline{10000};  // from the first byte to the last
  std::chrono::milliseconds idleTimeout{30000};      // a kept-alive connection with nothing to say
};

struct Request {
  std::string method;
  std::string target;
  std::string authorization;
  std::string body;
  bool hasBody = false;
  std::string address;  // the peer's, without the port
  // As a proxy in front of us says who its client was (each at most what
  // the header limit lets through); X-Forwarded-For's lines joined by ','.
  std::string forwardedFor;
  std::string realIp;
};

struct Response {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

// Called once per answer, from any thread.
using Responder = std::function<void(Response&&)>;
using Handler = std::function<void(Request&&, Responder)>;
// A response the front makes itself (413, 431, 400, …), for the metrics.
using Observer = std::function<void(int status)>;

class HttpServer {
 public:
  // Connections are dealt out to `loops` in turn; the first also accepts.
  HttpServer(const std::vector<boost::asio::io_context*>& loops, const boost::asio::ip::tcp::endpoint& at,
             Handler handler, HttpLimits limits, Observer observer);
  ~HttpServer();
  boost::asio::ip::tcp::endpoint Local() const;
  void Start();
  // Takes no new connection; answers still go out, with Connection: close.
  void StopAccepting();
  std::int64_t InFlight() const { return inFlight_->load(); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<std::atomic<std::int64_t>> inFlight_;
};

}  // namespace srv
