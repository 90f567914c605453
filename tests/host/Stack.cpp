// SPDX-License-Identifier: MIT
#include "Stack.h"

#include <curl/curl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace hosttest {

namespace fs = std::filesystem;

// Output is appended, so the log gathers every command's. A shell that could not be run or was
// ended by a signal gives -1.
int Shell(const std::string& line, const fs::path& log) {
  const std::string cmd = line + " >>'" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Opens a connection for each call and throws if connecting or the statement fails. A command that
// returns no rows gives an empty result, and a NULL column reads as empty text.
std::vector<std::vector<std::string>> PgRows(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    std::string why = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("cannot connect to " + url + ": " + why);
  }
  PGresult* r = PQexec(c, sql.c_str());
  std::vector<std::vector<std::string>> rows;
  const auto status = PQresultStatus(r);
  for (int i = 0; status == PGRES_TUPLES_OK && i < PQntuples(r); ++i) {
    rows.emplace_back();
    for (int j = 0; j < PQnfields(r); ++j) rows.back().push_back(PQgetvalue(r, i, j));
  }
  // Copied for the same reason, before PQclear; the throw waits until both result and connection
  // are released.
  const std::string why = PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + why);
  return rows;
}

// A request that fails or takes over 3 s leaves status at 0, so a caller can poll a process that
// is still starting.
Plain GetPlain(int port, const std::string& path) {
  Plain out;
  CURL* c = curl_easy_init();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 3000L);
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* to) {
        static_cast<std::string*>(to)->append(p, s * n);
        return s * n;
      });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &out.body);
  if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  curl_easy_cleanup(c);
  return out;
}

Stack::Stack(const Options& o) {
  std::random_device rd;
  // The pid and a random number keep stacks of parallel or repeated runs apart.
  dir_ = fs::temp_directory_path() / ("popquiz-host-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(dir_ / "site");
  // The API and its health are what the fault test asks; a page is enough
  // for nginx to serve.
  std::ofstream(dir_ / "site" / "index.html") << "<!doctype html><title>Pop Quiz</title>\n";
  // The variable is set for this one command only, and single quotes keep a path with spaces in
  // one piece.
  const std::string line = "POPQUIZ_HOST_SERVER_OPTIONS='" + o.serverOptions +
                           "' '" POPQUIZ_SOURCE_DIR "/scripts/host.sh' up --dir '" + (dir_ / "stack").string() +
                           "' --site '" + (dir_ / "site").string() +
                           "' --server-bin '" POPQUIZ_SERVER_BINARY "' --processes " + std::to_string(o.processes) +
                           (o.replica ? " --replica" : "");
  if (Shell(line, dir_ / "host.log") != 0) throw std::runtime_error("scripts/host.sh up failed:\n" + Log());
  std::ifstream in(dir_ / "stack" / "state");
  // Splits at the first '=', so a value may hold more of them: "url=x?a=b" stores "x?a=b" under
  // "url". Lines without one are passed over.
  for (std::string kv; std::getline(in, kv);)
    if (auto eq = kv.find('='); eq != std::string::npos) state_[kv.substr(0, eq)] = kv.substr(eq + 1);
}

Stack::~Stack() {
  // The stack is brought down first, while the directory it runs from still exists.
  Host("down");
  std::error_code ec;
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  fs::remove_all(dir_, ec);
}

// Read from the file at each call, so a changed number of processes shows at once. A missing file
// gives an empty list.
std::vector<int> Stack::Ports() const {
  std::ifstream in(dir_ / "stack" / "ports");
  std::vector<int> ports;
  for (int p; in >> p;) ports.push_back(p);
  return ports;
}

int Stack::ServerPid(int port) const {
  std::ifstream in(dir_ / "stack" / ("server-" + std::to_string(port)) / "child");
  int pid = 0;
  in >> pid;
  // Signal 0 sends nothing and only asks whether the process exists, so a pid left in the file by
  // a dead server counts as none.
  return pid > 0 && ::kill(pid, 0) == 0 ? pid : 0;
}

// args goes in unquoted, so "scale 4" reaches the script as two words.
bool Stack::Host(const std::string& args) const {
  return Shell("'" POPQUIZ_SOURCE_DIR "/scripts/host.sh' " + args + " --dir '" + (dir_ / "stack").string() + "'",
               dir_ / "host.log") == 0;
}

bool Stack::Pg(const std::string& verb, const std::string& sub) const {
  return Shell("'" POPQUIZ_SOURCE_DIR "/scripts/pg.sh' " + verb + " '" + (dir_ / "stack" / sub).string() + "'",
               dir_ / "host.log") == 0;
}

std::string Stack::Log() const {
  std::ifstream in(dir_ / "host.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace hosttest
