// SPDX-License-Identifier: MIT
// The game over HTTPS, as a publisher serves it: nginx in front of the
// server with a certificate of the test's own, which the game trusts only
// when told to (--ca-file).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "online/Online.h"

namespace online {
namespace {

// Finds an nginx binary, runs it as a TLS front for a test server and sends two players through
// it, one given the test's certificate and one not. The helpers look for the binary, pick a port,
// poll it and spawn processes; TlsFront strings them together in its constructor and keeps the
// port and process id that its accessors read. The server has to run before the front is built,
// because its port goes into the nginx configuration. Locals of the test go in reverse order, so
// nginx stops before the server and before its directory is removed.
std::string Nginx() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (::access(p, X_OK) == 0) return p;
  return "";
}

// Binds to port 0 on loopback, so that the kernel picks an unused port, and reads the number back
// with getsockname. The socket is closed again before nginx can bind, so another process may take
// the port in between.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Returns at once with the child's process id, or -1 if it could not be spawned; the caller has to
// reap the child. args[0] must be a path, since posix_spawn does not search PATH.
int Run(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<char*> argv;
  // argv takes writable pointers, so it points into this copy, which must stay unchanged until
  // posix_spawn returns.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The two streams open the file separately; O_APPEND keeps one from writing over the other.
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// nginx with TLS on a free port, handing every request to `serverPort`;
// stopped, by its process id, when it goes.
struct TlsFront {
  TlsFront(const fs::path& dir, int serverPort) : dir_(dir) {
    const fs::path log = dir / "tls.log";
    const int made =
        ::waitpid(Run({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", (dir / "key.pem").string(), "-out", (dir / "cert.pem").string(), "-days",
                       "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"},
                      log),
                  nullptr, 0);
    // waitpid gives the child's id however openssl ended, so the certificate's presence is what
    // shows that it worked. On this return pid_ stays -1 and up() is false.
    if (made <= 0 || !fs::exists(dir / "cert.pem")) return;
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
      port_ = FreePort();
      // The temporary stream closes at the end of the statement, so the file is complete before
      // nginx reads it.
      std::ofstream(dir / "nginx.conf")
          << "worker_processes 1;\npid " << (dir / "nginx.pid").string() << ";\nerror_log "
          << (dir / "nginx.err").string() << ";\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
          << "  client_body_temp_path " << (dir / "body").string() << ";\n  proxy_temp_path "
          << (dir / "proxy").string() << ";\n  fastcgi_temp_path " << (dir / "fcgi").string() << ";\n  uwsgi_temp_path "
          << (dir / "uwsgi").string() << ";\n  scgi_temp_path " << (dir / "scgi").string()
          << ";\n  server {\n    listen 127.0.0.1:" << port_ << " ssl;\n"
          << "    ssl_certificate " << (dir / "cert.pem").string() << ";\n    ssl_certificate_key "
          << (dir / "key.pem").string() << ";\n    location / {\n      proxy_pass http://127.0.0.1:" << serverPort
          << ";\n      proxy_http_version 1.1;\n      proxy_set_header Connection \"\";\n    }\n  }\n}\n";
      // With "daemon off;" nginx stays in the spawned process, so this id is the one to poll,
      // signal and reap.
      const int pid = Run({Nginx(), "-p", dir.string(), "-c", (dir / "nginx.conf").string(), "-g", "daemon off;"},
                          dir / "nginx.out");
      // 200 looks 25 ms apart give nginx about five seconds to listen.
      for (int i = 0; i < 200 && pid > 0; ++i) {
        if (Accepts(port_)) {
          pid_ = pid;
          break;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) break;  // the port was taken meanwhile
        ::usleep(25000);
      }
      // An nginx that runs without answering is stopped and reaped before the next attempt. One
      // that exited was reaped in the loop above, so kill finds no process and the wait is
      // skipped.
      if (pid_ <= 0 && pid > 0 && ::kill(pid, SIGTERM) == 0) ::waitpid(pid, nullptr, 0);
    }
  }
  ~TlsFront() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool up() const { return pid_ > 0; }
  std::string url() const { return "https://localhost:" + std::to_string(port_) + "/"; }
  fs::path ca() const { return dir_ / "cert.pem"; }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST(Https, TheGameSignsInOverTlsToACertificateItIsToldToTrustAndNoOtherwise) {
  if (Nginx().empty()) GTEST_SKIP() << "nginx is not installed (scripts/deps.sh test installs it)";
  srvtest::TempDir dir;
  srvtest::Server server("sqlite:" + (dir.path() / "server.db").string(), {"--rate-limit", "0"});
  TlsFront tls(dir.path(), server.port());
  ASSERT_TRUE(tls.up()) << "nginx did not start; see " << (dir.path() / "nginx.err");

  Player trusting(dir.path() / "trusting", tls.url(), 31, {"--ca-file", tls.ca().string()});
  trusting.Click("EN");
  trusting.Settle();
  json s = trusting.Services();
  EXPECT_TRUE(s["confirmed"]) << s.dump();
  EXPECT_EQ(s["server"], tls.url());

  // The system's authorities do not vouch for the test's certificate.
  Player wary(dir.path() / "wary", tls.url(), 32);
  wary.Click("EN");
  wary.Settle();
  s = wary.Services();
  EXPECT_FALSE(s["confirmed"]);
  EXPECT_TRUE(s["account"].is_null());
  EXPECT_NE(s["lastError"].get<std::string>().find("certificate"), std::string::npos) << s.dump();
}

}  // namespace
}  // namespace online
