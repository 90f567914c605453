// SPDX-License-Identifier: MIT
#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/Engine.h"

namespace pf::net {

namespace {

// Runs HTTP requests through one libcurl multi handle on a network thread. Send queues a Job under
// the mutex and wakes that thread; Run turns queued jobs into easy handles, drives them, and gives
// each finished one to Post, which queues the callback on the engine. The mutex guards the queue,
// the stop flag and the outstanding count, while inFlight_ belongs to the main thread. On shutdown
// the thread must be joined before the multi handle is cleaned up.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Called for each piece of the body as it arrives, so the limit is on the running total: 65536
// bytes pass, and one more ends the transfer, which Run reports as status 0 with an error.
std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const std::size_t n = size * count;
  // Returning short makes libcurl stop with an error: an answer this long
  // is not one of ours.
  if (body->size() + n > HttpTransport::kMostBodyBytes) return 0;
  body->append(data, n);
  return n;
}

std::size_t KeepRetryAfter(char* data, std::size_t size, std::size_t count, void* user) {
  const std::size_t n = size * count;
  std::string line(data, n);
  constexpr const char* kName = "retry-after:";
  // The name with its colon is 12 characters, so only a longer line can carry a value. Header
  // names ignore case, hence the lowered copy.
  if (line.size() > 12) {
    std::string head = line.substr(0, 12);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == kName) {
      std::string value = line.substr(12);
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
      *static_cast<double*>(user) = ParseRetryAfter(value, static_cast<double>(std::time(nullptr)));
    }
  }
  // The full count goes back for unwanted headers too, since any other number makes libcurl abort
  // the transfer.
  return n;
}

}  // namespace

// Holds everything libcurl points into during a transfer: the body, the retry time, the error
// buffer and the header list. It is kept behind a unique_ptr so that those addresses stay put when
// ownership moves from the queue to the running list.
struct CurlTransport::Job {
  HttpRequest request;
  HttpDone done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  double retryAfter = -1;
  char error[CURL_ERROR_SIZE] = {};
  ~Job() {
    // The handle goes before the list, because libcurl does not copy the headers given to it. A
    // job that was never started has null for both, which is fine here.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

CurlTransport::CurlTransport(Engine& engine, CurlTransportDef def) : engine_(engine), def_(std::move(def)) {
  GlobalInit();
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
  // Answers already posted to the engine but not yet run see the expired pointer and return
  // without touching this object.
  life_.reset();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Ends a poll in progress, so the join need not wait out its one second. This is the multi call
  // that libcurl allows from another thread.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Send(HttpRequest request, HttpDone done) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->done = std::move(done);
  ++inFlight_;
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
    ++outstanding_;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool CurlTransport::WaitAnswered(double seconds) {
  std::unique_lock lock(mutex_);
  // A zero count means posted, not run: the callbacks still wait for the engine to run them on the
  // main thread.
  return answered_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return outstanding_ == 0; });
}

void CurlTransport::Post(std::unique_ptr<Job> job, HttpResponse response) {
  std::weak_ptr<int> alive = alive_;
  HttpDone done = std::move(job->done);
  job.reset();  // the handle goes on this thread, with the secret in its headers
  engine_.Post([this, alive, done = std::move(done), response = std::move(response)]() mutable {
    if (alive.expired()) return;
    // Counted off before the callback, so one that reads inFlight() no longer sees its own
    // request.
    --inFlight_;
    if (done) done(std::move(response));
  });
  // Lowered only after engine_.Post, so when WaitAnswered returns true the answers are already
  // queued.
  std::lock_guard lock(mutex_);
  if (--outstanding_ == 0) answered_.notify_all();
}

void CurlTransport::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Job>> running;
  for (;;) {
    std::deque<std::unique_ptr<Job>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      // The swap keeps the lock short: Send never waits for a transfer to be set up or driven.
      fresh.swap(queued_);
    }
    for (auto& job : fresh) {
      CURL* e = job->easy = curl_easy_init();
      const HttpRequest& r = job->request;
      const std::string url = def_.base + r.path;
      curl_easy_setopt(e, CURLOPT_URL, url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect comes back as an ordinary answer with its 3xx status, and the bearer header is
      // not sent on to another address.
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
      // Keeps libcurl from using signals for timeouts, which do not mix with threads.
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(def_.connectSeconds * 1000));
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(def_.timeoutSeconds * 1000));
      curl_easy_setopt(e, CURLOPT_USERAGENT, "popquiz");
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->error);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, KeepBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, &job->body);
      curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, KeepRetryAfter);
      curl_easy_setopt(e, CURLOPT_HEADERDATA, &job->retryAfter);
      curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
      if (!def_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, def_.caFile.c_str());
      job->headers = curl_slist_append(job->headers, "Accept: application/json");
      if (!r.body.empty()) job->headers = curl_slist_append(job->headers, "Content-Type: application/json");
      if (!r.bearer.empty())
        job->headers = curl_slist_append(job->headers, ("Authorization: Bearer " + r.bearer).c_str());
      // No "Expect: 100-continue" wait for our small bodies.
      job->headers = curl_slist_append(job->headers, "Expect:");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
      if (r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise it
        // would measure the body up to its first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
      }
      // PUT and PATCH were set up as a POST by the fields above; this changes only the verb sent.
      if (r.method != "GET" && r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
      curl_multi_add_handle(multi, e);
      running.push_back(std::move(job));
    }
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Read before the handle is removed, since the message does not survive that call.
      const CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi, msg->easy_handle);
      HttpResponse response;
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.body = std::move(raw->body);
        response.retryAfter = raw->retryAfter;
      } else {
        // libcurl's words name the host and the trouble, never a header.
        response.error = raw->error[0] ? raw->error : curl_easy_strerror(code);
      }
      // The pointer from libcurl does not own the job, so its owner is looked up here and moved
      // out to Post.
      for (auto it = running.begin(); it != running.end(); ++it)
        if (it->get() == raw) {
          std::unique_ptr<Job> job = std::move(*it);
          running.erase(it);
          Post(std::move(job), std::move(response));
          break;
        }
    }
    // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent before the
    // poll starts still ends it at once, so a job queued just after the swap is not held up.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Handles must leave the multi handle before the jobs clean them up. Their callbacks are dropped
  // without running.
  for (auto& job : running) curl_multi_remove_handle(multi, job->easy);
  running.clear();
}

}  // namespace pf::net
