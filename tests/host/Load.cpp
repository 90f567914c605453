// SPDX-License-Identifier: MIT
#include "Load.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace hosttest {

namespace {

// libcurl may hand over one answer in several pieces, so each is appended. Returning any count
// other than s * n would make libcurl fail the transfer.
size_t Keep(char* p, size_t s, size_t n, void* to) {
  static_cast<std::string*>(to)->append(p, s * n);
  return s * n;
}

// One request of one connection, on its way.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // body is what the request sends and must stay unchanged until the transfer ends:
  // CURLOPT_POSTFIELDS keeps the pointer and copies nothing.
  std::string body, answer;
  Outcome outcome;
  int turn = 0;  // the connection's requests so far
  ~Transfer() {
    curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

// Sets what account creation and the load's requests have in common. libcurl keeps the addresses
// of t and t.answer, so a Transfer must not move while its handle is in use; Run holds them by
// unique_ptr, which lets its vector grow.
void Prepare(Transfer& t, const std::string& url, const std::string& ca) {
  curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(t.easy, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(t.easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, 10000L);
  // Run works on a thread of its own, where libcurl must not use signals for its timeouts.
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Keep);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t.answer);
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
}

}  // namespace

Load::Load(std::string url, std::string ca, int players) : url_(std::move(url)), ca_(std::move(ca)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* c = curl_easy_init();
  // Accounts are made one after another, before the clock starts. A transfer that fails leaves
  // status at 0 and so throws just as a wrong status does.
  for (int i = 0; i < players; ++i) {
    Transfer t;
    t.easy = curl_easy_duphandle(c);
    Prepare(t, url_ + "v1/players", ca_);
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, "");
    long status = 0;
    if (curl_easy_perform(t.easy) == CURLE_OK) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 201)
      throw std::runtime_error("POST /v1/players answered " + std::to_string(status) + ": " + t.answer);
    auto j = nlohmann::json::parse(t.answer);
    players_.push_back({j.at("id"), j.at("secret")});
  }
  curl_easy_cleanup(c);
}

Load::~Load() { Stop(); }

void Load::Start() {
  // The clock is set before the thread exists, because Run reads it through Now() from its first
  // request on.
  start_ = std::chrono::steady_clock::now();
  thread_ = std::thread([this] { Run(); });
}

// Waits for the thread, which first lets running requests finish. A second call finds nothing to
// join, so the destructor may follow an explicit Stop().
void Load::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

double Load::Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

std::vector<Outcome> Load::Outcomes() {
  std::lock_guard lock(mutex_);
  return outcomes_;
}

void Load::Run() {
  CURLM* multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(kConnections));
  curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(kConnections));
  std::vector<std::unique_ptr<Transfer>> slots;
  std::vector<std::int64_t> seq(players_.size(), 0);
  // Connection k asks for players k, k + 64, …: one report of a player is
  // answered before its next is sent, as a phone's would be.
  auto next = [&](int k) {
    Transfer& t = *slots[std::size_t(k)];
    // libcurl uses the header list without copying it, so the old one is freed only here, when its
    // request is over.
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
    t.answer.clear();
    // How many players fall to connection k. With 100 players, k = 35 gives 128 / 64 = 2 (players
    // 35 and 99), and k = 36 gives 127 / 64 = 1.
    const int mine = int((players_.size() + kConnections - 1 - std::size_t(k)) / kConnections);
    // Four turns go to one player before the next. With 256 players, connection 1 serves player 1
    // in turns 0 to 3, player 65 in turns 4 to 7, and player 1 again from turn 16.
    const int player = k + kConnections * (t.turn / 4 % std::max(1, mine));
    // Turns 0, 1 and 2 of each four are reports, turn 3 is the read.
    const bool report = t.turn % 4 != 3;
    t.outcome = Outcome{};
    t.outcome.report = report;
    t.outcome.player = player;
    t.outcome.asked = Now();
    t.headers = curl_slist_append(t.headers, ("Authorization: Bearer " + players_[std::size_t(player)].secret).c_str());
    if (report) {
      // The number is used up even if the report fails, so a player's seq rises with every new
      // report; a resend carries the same one.
      t.outcome.seq = ++seq[std::size_t(player)];
      t.body = R"({"score": )" + std::to_string(t.outcome.seq) + R"(, "seq": )" + std::to_string(t.outcome.seq) + "}";
      t.headers = curl_slist_append(t.headers, "Content-Type: application/json");
      Prepare(t, url_ + "v1/boards/popquiz_gold/scores/me", ca_);
      curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, "PUT");
      curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.c_str());
    } else {
      Prepare(t, url_ + "v1/boards/popquiz_gold/scores/me?around=5", ca_);
      // The handle may still carry PUT and a body from the report before; both must be undone or
      // the read would go out as a PUT.
      curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, nullptr);
      curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    ++t.turn;
    curl_multi_add_handle(multi, t.easy);
  };
  for (int k = 0; k < kConnections && std::size_t(k) < players_.size(); ++k) {
    slots.push_back(std::make_unique<Transfer>());
    slots.back()->easy = curl_easy_init();
    next(k);
  }
  int running = 0;
  // After stop_ is set no new turn begins, but the loop goes on while transfers are running.
  while (!stop_ || running > 0) {
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
      // Failures get a time too; their status stays 0.
      t->outcome.answered = Now();
      if (m->data.result == CURLE_OK) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->outcome.status);
      curl_multi_remove_handle(multi, t->easy);
      // A connection kept alive may be closed by the server (nginx's old
      // workers after a reload) just as a request goes out on it: a
      // browser sends such a request again, once, on a new connection.
      long connects = 1;
      curl_easy_getinfo(t->easy, CURLINFO_NUM_CONNECTS, &connects);
      const CURLcode why = m->data.result;
      // No new connection, no byte of an answer and no earlier resend: only then is it tried
      // again. asked is kept, so the outcome spans both tries.
      if (!t->outcome.resent && connects == 0 && t->answer.empty() &&
          (why == CURLE_GOT_NOTHING || why == CURLE_SEND_ERROR || why == CURLE_RECV_ERROR)) {
        t->outcome.resent = true;
        curl_easy_setopt(t->easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_multi_add_handle(multi, t->easy);
        continue;
      }
      // The option stays on the handle; left at 1, it would cost every later request a new
      // connection.
      curl_easy_setopt(t->easy, CURLOPT_FRESH_CONNECT, 0L);
      {
        std::lock_guard lock(mutex_);
        outcomes_.push_back(t->outcome);
      }
      if (stop_) continue;
      // next() needs the slot's index, since the index decides which players it serves.
      for (std::size_t k = 0; k < slots.size(); ++k)
        if (slots[k].get() == t) next(int(k));
    }
    // The 50 ms limit lets the loop notice stop_ even when no socket stirs.
    if (running > 0 || !stop_) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  // Handles leave the multi handle before clear() frees them, and the multi handle goes last.
  for (auto& s : slots) curl_multi_remove_handle(multi, s->easy);
  slots.clear();
  curl_multi_cleanup(multi);
}

}  // namespace hosttest
