// SPDX-License-Identifier: MIT
#include "Harness.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace srvtest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;

// Gives the server tests a real server process, an HTTP client and a new database. FreshDb makes
// the database, Server starts the binary on it with a port chosen by the system and reads that
// port from the ready line, and Client then connects to it. The database lives outside the
// process, so a server can be killed and another started on the same data. PostgreSQL databases
// are made in one cluster that the test process shares, while SQLite ones are files in a TempDir,
// which must outlive the server using it.
std::string DbName(Db db) {
  switch (db) {
    case Db::kSqlite: return "Sqlite";
    case Db::kSqliteNormal: return "SqliteNormal";
    case Db::kPostgres: break;
  }
  return "Postgres";
}

json Reply::Json() const {
  // With exceptions turned off, a body that is empty or not JSON gives a discarded value instead
  // of throwing.
  json j = json::parse(body, nullptr, false);
  return j;
}

// The connection kept between requests. The context stands before the stream because members are
// built in order and the stream needs it.
struct Client::Impl {
  asio::io_context io;
  beast::tcp_stream stream{io};
  int port;
  bool open = false;
  void Connect() {
    // Drops the old socket first, so a reconnect never carries on with a half-used one.
    stream.close();
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), std::uint16_t(port)));
    open = true;
  }
};

// Nothing is connected yet; the first Send does that. The object is owned here and deleted in the
// destructor.
Client::Client(int port) : impl_(new Impl) { impl_->port = port; }
Client::~Client() { delete impl_; }

// Failures do not throw: after two failed attempts the caller gets a default Reply.
Reply Client::Send(const std::string& method, const std::string& target, const std::string& body,
                   const std::string& secret, const Headers& headers) {
  // One retry on a fresh connection: the server may have closed a kept-alive one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (!impl_->open) impl_->Connect();
      // 11 stands for HTTP/1.1, where a connection stays open unless one side says otherwise.
      http::request<http::string_body> req(http::string_to_verb(method), target, 11);
      // A method the library does not know is sent as written, so tests can try invented ones.
      if (req.method() == http::verb::unknown) req.method_string(method);
      req.set(http::field::host, "127.0.0.1");
      if (!secret.empty()) req.set(http::field::authorization, "Bearer " + secret);
      // Inserted, not set: a header given twice, or one already set above, goes out twice instead
      // of being replaced.
      for (const auto& [name, value] : headers) req.insert(name, value);
      if (!body.empty()) {
        req.set(http::field::content_type, "application/json");
        req.body() = body;
      }
      // Works out the content length from the body, so it has to come after the body is set.
      req.prepare_payload();
      impl_->stream.expires_after(std::chrono::seconds(30));
      http::write(impl_->stream, req);
      beast::flat_buffer buffer;
      http::response<http::string_body> res;
      http::read(impl_->stream, buffer, res);
      Reply r;
      r.status = int(res.result_int());
      for (auto& f : res) {
        std::string name(f.name_string());
        // Names are lowered so that lookups do not depend on the server's spelling; the cast is
        // needed because tolower is undefined for negative values. A repeated header keeps its
        // last value.
        for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        r.headers[name] = std::string(f.value());
      }
      r.body = res.body();
      // The server is closing this connection, so the next Send opens a new one.
      if (!res.keep_alive()) impl_->open = false;
      return r;
    } catch (const std::exception&) {
      // Makes the second attempt connect again instead of using the broken stream.
      impl_->open = false;
      if (attempt == 1) return Reply{};
    }
  }
  return Reply{};
}

Reply Client::Create(const std::string& lang) {
  // Without a language the request has no body at all, and so no content type either.
  return Send("POST", "/v1/players", lang.empty() ? std::string() : json{{"lang", lang}}.dump());
}

Reply Client::Report(const std::string& secret, std::int64_t score, std::optional<std::int64_t> seq) {
  json body{{"score", score}};
  // Left out entirely when not given, which is not the same as sending null.
  if (seq) body["seq"] = *seq;
  return Send("PUT", "/v1/boards/popquiz_gold/scores/me", body.dump(), secret);
}

// Sends the bytes untouched, so malformed requests can be tried, and returns all that arrives
// until the server closes or the wait is over. The result is empty if the connection fails.
std::string RawExchange(int port, const std::string& bytes, std::chrono::milliseconds wait) {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), std::uint16_t(port)), ec);
  if (ec) return {};
  // An error here is not the end: the server may have answered and hung up before taking all the
  // bytes, and that answer is still read.
  asio::write(s, asio::buffer(bytes), ec);
  std::string got;
  const auto until = std::chrono::steady_clock::now() + wait;
  const int fd = s.native_handle();
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // At least 1 ms, because a remainder under a millisecond rounds to 0 and would spin, and a
    // negative timeout would make poll wait without end.
    if (::poll(&p, 1, int(std::max<std::int64_t>(1, left.count()))) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // Zero means the server closed the connection; if it keeps it open, the loop lasts for the
    // whole wait.
    if (n <= 0) break;
    got.append(buf, std::size_t(n));
  }
  return got;
}

Server::Server(std::string db, std::vector<std::string> extra) : db_(std::move(db)), extra_(std::move(extra)) {
  Start();
}

Server::~Server() {
  if (pid_ > 0) Kill();
  // The form with an error code, so that a missing file cannot throw out of the destructor.
  std::error_code ec;
  fs::remove(errFile_, ec);
}

void Server::Start() {
  int out[2];
  // The pipe's own ends close at exec. The copy made by dup2 does not carry the flag, so the
  // server keeps just its standard output.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  static std::atomic<int> counter{0};
  // The process id separates test programs running side by side, and the counter separates servers
  // within one program.
  errFile_ = fs::temp_directory_path() /
             ("popquiz-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".err");
  // Port 0 lets the system pick a free port, so parallel tests do not collide.
  std::vector<std::string> args{POPQUIZ_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", db_};
  args.insert(args.end(), extra_.begin(), extra_.end());
  pid_ = ::fork();
  // The child. If exec fails it leaves by _exit, which skips the parent's exit work, such as
  // stopping the shared cluster.
  if (pid_ == 0) {
    ::dup2(out[1], 1);
    // A file, not a second pipe: the server cannot block on it when nobody reads, and Stderr can
    // look at it at any time.
    const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The one line that says the server is ready, with the port it bound.
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char c[256];
    const ssize_t n = ::read(out[0], c, sizeof c);
    // Zero means the child ended without a ready line. This is noticed only because the parent
    // closed its own writing end above.
    if (n <= 0) break;
    line.append(c, std::size_t(n));
  }
  ::close(out[0]);
  const auto at = line.rfind(':');
  if (line.rfind("listening on ", 0) != 0 || at == std::string::npos) {
    Kill();
    // Read after the kill, when the output is complete, and before the file is removed.
    const std::string why = "the server did not start: " + line + Stderr();
    std::error_code ec;
    fs::remove(errFile_, ec);  // the destructor does not run for a constructor that throws
    throw std::runtime_error(why);
  }
  port_ = std::atoi(line.c_str() + at + 1);
}

// Returns the exit code, or -1 if no server was running, a signal ended it, or it had not stopped
// after about 15 seconds (3000 waits of 5 ms), when it is killed.
int Server::Terminate() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  for (int i = 0; i < 3000; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The process is reaped and its id may be given to another one, so it must not be signalled
      // again.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Kill();
  return -1;
}

// Gives the server no chance to tidy up, as in a crash. The wait that follows means the process is
// really gone on return.
void Server::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

// Finding the server ended also reaps it, so its exit code is lost and a later Terminate returns
// -1.
bool Server::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

std::string Server::Stderr() const {
  std::ifstream in(errFile_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("popquiz-server-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {

// The cluster: the one ctest's fixture started (its directory is named in
// a file), or one of this process's own, stopped when the process ends.
class Cluster {
 public:
  // Built at the first call, so a run that uses only SQLite never needs a cluster, and destroyed
  // when the process ends.
  static Cluster& Get() {
    static Cluster c;
    return c;
  }
  const std::string& url() const { return url_; }
  ~Cluster() {
    // Empty when the cluster came from ctest's fixture, which must be left running for other test
    // programs.
    if (!ownDir_.empty()) {
      const std::string cmd = std::string(POPQUIZ_SOURCE_DIR) + "/scripts/pg.sh stop '" + ownDir_ + "'";
      if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "could not stop the test cluster in %s\n", ownDir_.c_str());
    }
  }

 private:
  Cluster() {
    if (const char* file = std::getenv("POPQUIZ_TEST_PG_DIRFILE"); file && *file) {
      std::ifstream in(file);
      std::string dir;
      std::getline(in, dir);
      std::ifstream u(dir + "/url");
      std::getline(u, url_);
      // Without a readable address the code goes on and starts a cluster of its own.
      if (!url_.empty()) return;
    }
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char tmpl[] = "/tmp/popquiz-pg-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    ownDir_ = tmpl;
    const std::string cmd = std::string(POPQUIZ_SOURCE_DIR) + "/scripts/pg.sh start '" + ownDir_ + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("scripts/pg.sh start failed");
    std::ifstream u(ownDir_ + "/url");
    std::getline(u, url_);
  }
  std::string url_;
  std::string ownDir_;
};

std::string WithDatabase(const std::string& url, const std::string& name) {
  // Replaces what follows the last slash, so an address ending in /postgres ends in /t12_0. The
  // address must end in a database name.
  return url.substr(0, url.rfind('/') + 1) + name;
}

}  // namespace

void PgExec(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // Copied before PQfinish, which frees the text; the same holds for the result's message below.
    std::string why = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("cannot connect: " + why);
  }
  PGresult* r = PQexec(c, sql.c_str());
  const auto st = PQresultStatus(r);
  std::string why = PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  // Thrown only after both objects are released. Statements with and without rows count as
  // success.
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw std::runtime_error(sql + ": " + why);
}

std::string FreshDb(Db db, const TempDir& dir) {
  // The same directory gives the same file each time, so each test needs its own TempDir.
  if (db != Db::kPostgres) return "sqlite:" + (dir.path() / "server.db").string();
  static std::atomic<int> counter{0};
  // A letter first, then digits and an underscore, so the name needs no quoting in the SQL below.
  const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  const std::string base = Cluster::Get().url();
  PgExec(base, "CREATE DATABASE " + name);
  return WithDatabase(base, name);
}

}  // namespace srvtest
