// SPDX-License-Identifier: MIT
#include "online/FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <stdexcept>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Listens on a loopback port and passes HTTP requests on to the server, spoiling those that the
// current fault applies to. One thread accepts connections and each connection gets a thread of
// its own, which reads a request, notes it, takes a fault for it and then answers or relays.
// mutex_ guards the fault, the notes, the open descriptors and the thread list, while the server's
// port and the stop flag are atomic.
FaultProxy::FaultProxy(int serverPort) : server_(serverPort) {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port in `a` is still zero, so the system picks a free one and getsockname reads it back.
  if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 64) != 0 ||
      ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("the fault proxy cannot listen");
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

FaultProxy::~FaultProxy() {
  stop_ = true;
  // Joined first, so that no connection or thread is added while the lists below are walked. The
  // 50 ms poll timeout bounds how long an idle acceptor takes to notice the flag.
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
  }
  // The lock is released by now, because each Serve takes it once more on its way out; joining
  // under it would deadlock.
  for (auto& t : threads_) t.join();
  ::close(listen_);
}

void FaultProxy::Set(Fault f) {
  std::lock_guard lock(mutex_);
  fault_ = std::move(f);
}

std::vector<FaultProxy::Seen> FaultProxy::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

FaultProxy::Fault FaultProxy::Take(const std::string& method, const std::string& target) {
  std::lock_guard lock(mutex_);
  if (fault_.kind == Kind::Pass || fault_.count == 0 || (method + " " + target).rfind(fault_.only, 0) != 0) return {};
  // Copied before the countdown, which may clear the original. With a count of 2 the second match
  // still gets the fault and the third request passes; -1 is never counted down.
  Fault f = fault_;
  if (fault_.count > 0 && --fault_.count == 0) fault_ = {};
  return f;
}

void FaultProxy::Accept() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    bool down;
    {
      std::lock_guard lock(mutex_);
      down = fault_.kind == Kind::Down;
    }
    if (down) {
      // A reset, as a machine with nothing on that port gives.
      linger l{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      ::close(fd);
      continue;
    }
    std::lock_guard lock(mutex_);
    open_.push_back(fd);
    threads_.emplace_back([this, fd] { Serve(fd); });
  }
}

void FaultProxy::Serve(int fd) {
  asio::io_context io;
  tcp::socket game(io, tcp::v4(), fd);
  // Kept across requests, since a read may take in bytes of the next one.
  beast::flat_buffer buffer;
  for (;;) {
    http::request<http::string_body> req;
    beast::error_code ec;
    http::read(game, buffer, req, ec);
    if (ec) break;
    const std::string method(req.method_string()), target(req.target());
    // An index, not a reference: other threads append to seen_, which can move its elements.
    std::size_t mine;
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({method, target, req.body(), 0});
      mine = seen_.size() - 1;
    }
    const Fault f = Take(method, target);
    http::response<http::string_body> res;
    if (f.kind == Kind::Status) {
      res.result(f.status);
      res.set(http::field::content_type, "application/json");
      if (f.retryAfter >= 0) res.set(http::field::retry_after, std::to_string(f.retryAfter));
      res.body() = R"({"error":"a fault of the test's proxy"})";
    } else {
      // To the server on a connection of its own.
      tcp::socket server(io);
      // The port is read for each request, so Forward takes effect from the next one.
      server.connect({asio::ip::address_v4::loopback(), static_cast<unsigned short>(server_.load())}, ec);
      if (!ec) {
        req.keep_alive(false);
        http::write(server, req, ec);
      }
      beast::flat_buffer from;
      if (!ec) http::read(server, from, res, ec);
      // Drop breaks off only after the server's whole answer is in, so the server has handled the
      // request while `delivered` stays 0.
      if (ec || f.kind == Kind::Drop) break;  // the game gets no answer
      if (f.kind == Kind::Slow) std::this_thread::sleep_for(std::chrono::duration<double>(f.seconds));
      // Keep-alive was switched off on `req` above, so a relayed answer also ends the game's
      // connection; only an answer made here can leave it open.
      res.keep_alive(req.keep_alive());
    }
    res.prepare_payload();
    http::write(game, res, ec);
    if (ec) break;
    {
      std::lock_guard lock(mutex_);
      seen_[mine].delivered = res.result_int();
    }
    if (!req.keep_alive()) break;
  }
  beast::error_code ignored;
  game.shutdown(tcp::socket::shutdown_both, ignored);
  // Declared last and so released first: fd leaves open_ before the socket closes it, and the
  // destructor cannot shut down a reused number.
  std::lock_guard lock(mutex_);
  std::erase(open_, fd);
  // The socket object closes fd as it goes.
}
