// SPDX-License-Identifier: MIT
#include "server/Http.h"

#include <array>
#include <optional>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace srv {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Accepts connections, spreads them over the given loops and runs each as a Session that reads a
// request, hands it to the handler and writes the answer. A session goes round from AwaitRequest
// through ReadHeader, ReadBody, Dispatch and Send, then back again or to Close. The callbacks hold
// a shared pointer to their session, so it lives as long as an operation or an answer is pending.
// All sessions share this struct, whose atomics carry the count of unanswered requests and the
// signal to stop reusing connections.
struct Shared {
  Handler handler;
  HttpLimits limits;
  Observer observer;
  std::shared_ptr<std::atomic<std::int64_t>> inFlight;
  std::atomic<bool> draining{false};
};

std::string ErrorBody(const char* message) { return std::string("{\"error\": \"") + message + "\"}"; }

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket&& socket, std::shared_ptr<Shared> shared)
      : stream_(std::move(socket)), shared_(std::move(shared)) {
    // The client may already be gone; the error code keeps this from throwing, and the address
    // then stays empty.
    beast::error_code ec;
    auto ep = stream_.socket().remote_endpoint(ec);
    if (!ec) address_ = ep.address().to_string();
  }

  // Starting is separate from the constructor because shared_from_this works only once a
  // shared_ptr owns the session.
  void Run() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->AwaitRequest(); });
  }

 private:
  // Waits for the first byte of a request as long as a connection may
  // idle; from then on the whole request must come within the deadline.
  void AwaitRequest() {
    // A client may send its next request early, and its bytes may already have been read with the
    // last one. Waiting on the socket for them could stall until the idle timeout.
    if (buffer_.size() > 0) return ReadHeader();
    stream_.expires_after(shared_->limits.idleTimeout);
    auto space = buffer_.prepare(4096);
    stream_.async_read_some(space, [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      if (ec) return self->stream_.close();
      self->buffer_.commit(n);
      self->ReadHeader();
    });
  }

  void ReadHeader() {
    // A parser serves a single message, so each request gets a new one and its limits are set
    // again.
    parser_.emplace();
    parser_->header_limit(std::uint32_t(shared_->limits.maxHeaderBytes));
    parser_->body_limit(shared_->limits.maxBodyBytes);
    stream_.expires_after(shared_->limits.requestDeadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (ec) return Refuse(ec);
    if (parser_->chunked()) return Reject(411, "send the body with a Content-Length");
    // A declared length over the limit is refused before the body is read; a length equal to the
    // limit passes.
    if (auto length = parser_->content_length(); length && *length > shared_->limits.maxBodyBytes)
      return Reject(413, "the body is larger than 4096 bytes");
    // A request without a body is complete after its header, so there is nothing more to read.
    if (parser_->is_done()) return Dispatch();
    const auto& head = parser_->get();
    if (auto it = head.find(http::field::expect); it != head.end() && beast::iequals(it->value(), "100-continue")) {
      // The client waits for a word before it sends the body.
      auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
      return http::async_write(stream_, *go, [self = shared_from_this(), go](beast::error_code ec2, std::size_t) {
        if (ec2) return self->stream_.close();
        self->ReadBody();
      });
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->Refuse(ec);
      self->Dispatch();
    });
  }

  // A request the parser would not take: say why when it is the client's
  // doing, just close when the client went away or was too slow.
  void Refuse(beast::error_code ec) {
    if (ec == http::error::body_limit) return Reject(413, "the body is larger than 4096 bytes");
    if (ec == http::error::header_limit) return Reject(431, "the request headers are larger than 8 KiB");
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::eof ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
      return Close();
    Reject(400, "the request is not valid HTTP/1.1");
  }

  void Reject(int status, const char* message) {
    Response r;
    r.status = status;
    r.body = ErrorBody(message);
    // The rest of the refused request may still be unread, so the next one could not be found on
    // this connection; Send will close it.
    keepAlive_ = false;
    if (shared_->observer) shared_->observer(status);
    Send(std::move(r), /*counted=*/false);
  }

  void Dispatch() {
    auto& msg = parser_->get();
    Request req;
    req.method = std::string(msg.method_string());
    req.target = std::string(msg.target());
    if (auto it = msg.find(http::field::authorization); it != msg.end()) req.authorization = std::string(it->value());
    // Tested before the body is moved away on the next line. A Content-Length of 0 counts as no
    // body.
    req.hasBody = msg.has_content_length() && !msg.body().empty();
    req.body = std::move(msg.body());
    req.address = address_;
    // Repeated headers are joined in the order they came: "a" and then "b" become "a,b".
    for (auto [it, end] = msg.equal_range("X-Forwarded-For"); it != end; ++it) {
      if (!req.forwardedFor.empty()) req.forwardedFor += ',';
      req.forwardedFor.append(it->value().data(), it->value().size());
    }
    if (auto it = msg.find("X-Real-IP"); it != msg.end()) req.realIp = std::string(it->value());
    keepAlive_ = msg.keep_alive() && msg.version() == 11;
    // Send takes this back once the answer is written, which is why answers from Reject, never
    // counted here, pass counted as false. The handler must respond exactly once, or the count
    // drifts.
    shared_->inFlight->fetch_add(1);
    auto self = shared_from_this();
    // The handler may answer at once or from the writer's thread; either
    // way the answer is written on this connection's strand.
    shared_->handler(std::move(req), [self](Response&& r) {
      asio::post(self->stream_.get_executor(),
                 [self, r = std::move(r)]() mutable { self->Send(std::move(r), /*counted=*/true); });
    });
  }

  void Send(Response&& r, bool counted) {
    auto res = std::make_shared<http::response<http::string_body>>(http::int_to_status(unsigned(r.status)), 11);
    res->set(http::field::server, "popquiz-server");
    res->set(http::field::content_type, r.contentType);
    res->set(http::field::cache_control, "no-store");
    for (auto& [k, v] : r.headers) res->set(k, v);
    if (r.status != 204) res->body() = std::move(r.body);
    // Read when the answer is ready, so a request already under way when draining begins is still
    // answered, and its connection then closes.
    const bool keep = keepAlive_ && !shared_->draining.load();
    res->keep_alive(keep);
    res->prepare_payload();
    // The deadline starts afresh for the write, so time spent in the handler does not count
    // against it.
    stream_.expires_after(shared_->limits.requestDeadline);
    http::async_write(stream_, *res,
                      [self = shared_from_this(), res, keep, counted](beast::error_code ec, std::size_t) {
                        // The count drops when the write fails as well, since the request is over
                        // either way.
                        if (counted) self->shared_->inFlight->fetch_sub(1);
                        if (ec || !keep) return self->Close();
                        self->AwaitRequest();
                      });
  }

  // Half-closes, then reads what the client still sends for a moment, so
  // that an answer sent before its request was read (413) reaches it
  // instead of being cut off by a reset.
  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return stream_.close();
    // Set once for the whole drain: Drain does not renew it, so a client that keeps sending cannot
    // stretch the second.
    stream_.expires_after(std::chrono::seconds(1));
    Drain();
  }
  void Drain() {
    stream_.async_read_some(asio::buffer(discard_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      // Closes at the 65th read, which at 4096 bytes a read is at most 266,240 bytes discarded.
      if (ec || ++self->drained_ > 64) return self->stream_.close();
      self->Drain();
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_{16 * 1024};
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<Shared> shared_;
  std::string address_;
  bool keepAlive_ = true;
  std::array<char, 4096> discard_;
  int drained_ = 0;
};

}  // namespace

struct HttpServer::Impl {
  std::vector<asio::io_context*> loops;
  std::size_t next = 0;
  tcp::acceptor acceptor;
  asio::steady_timer pause;
  std::shared_ptr<Shared> shared;

  Impl(const std::vector<asio::io_context*>& pool, const tcp::endpoint& at)
      : loops(pool), acceptor(*pool.front()), pause(*pool.front()) {
    // These calls throw on failure, so an address that cannot be bound makes constructing the
    // server fail.
    acceptor.open(at.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(at);
    acceptor.listen(asio::socket_base::max_listen_connections);
  }

  void Accept() {
    // Loops are taken in turn: with three of them, connections go to 0, 1, 2 and then 0 again.
    asio::io_context& loop = *loops[next++ % loops.size()];
    acceptor.async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (ec) {
        // Out of descriptors, most likely: wait a little instead of spinning.
        pause.expires_after(std::chrono::milliseconds(50));
        // A cancelled wait calls Accept too; if the acceptor has been closed by then, that accept
        // fails and the is_open test ends the chain.
        pause.async_wait([this](beast::error_code) { Accept(); });
        return;
      }
      socket.set_option(tcp::no_delay(true), ec);
      std::make_shared<Session>(std::move(socket), shared)->Run();
      Accept();
    });
  }
};

HttpServer::HttpServer(const std::vector<asio::io_context*>& loops, const tcp::endpoint& at, Handler handler,
                       HttpLimits limits, Observer observer)
    : impl_(std::make_unique<Impl>(loops, at)), inFlight_(std::make_shared<std::atomic<std::int64_t>>(0)) {
  impl_->shared = std::make_shared<Shared>();
  impl_->shared->handler = std::move(handler);
  impl_->shared->limits = limits;
  impl_->shared->observer = std::move(observer);
  // The server and its sessions hold the same counter, so a session that outlives the server can
  // still lower it.
  impl_->shared->inFlight = inFlight_;
}

HttpServer::~HttpServer() = default;

tcp::endpoint HttpServer::Local() const { return impl_->acceptor.local_endpoint(); }

void HttpServer::Start() {
  asio::dispatch(impl_->acceptor.get_executor(), [this] { impl_->Accept(); });
}

void HttpServer::StopAccepting() {
  // Set at once, from the calling thread, so answers sent from now on close their connections. The
  // acceptor and timer are touched only on their own executor, where Accept runs.
  impl_->shared->draining = true;
  asio::dispatch(impl_->acceptor.get_executor(), [this] {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    impl_->pause.cancel();
  });
}

}  // namespace srv
