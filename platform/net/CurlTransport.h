// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/Http.h"

namespace pf {
class Engine;
}

namespace pf::net {

struct CurlTransportDef {
  // A base address that ParseServerAddress accepted.
  std::string base;
  // A PEM file of the certificate authorities to trust instead of the
  // system's; empty: the system's.
  std::string caFile;
  double connectSeconds = 5;
  double timeoutSeconds = HttpTransport::kTimeoutSeconds;
};

// Requests over libcurl on a thread of its own, several at once over kept
// connections; each answer is posted to the main thread with Engine::Post.
// Nothing here blocks the caller: Send only queues.
class CurlTransport : public HttpTransport {
 public:
  // `engine` must outlive the transport.
  CurlTransport(Engine& engine, CurlTransportDef def);
  // Requests in flight are abandoned; their answers never run.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Send(HttpRequest request, HttpDone done) override;
  int inFlight() const override { return inFlight_; }
  bool WaitAnswered(double seconds) override;

 private:
  struct Job;
  void Run();
  void Post(std::unique_ptr<Job> job, HttpResponse response);

  Engine& engine_;
  const CurlTransportDef def_;
  int inFlight_ = 0;  // main thread
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  // What the network thread checks answers against: set once, never written
  // again, so reading it there races with nothing.
  const std::weak_ptr<int> alive_ = life_;

  std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<std::unique_ptr<Job>> queued_;
  int outstanding_ = 0;  // sent and not yet posted back
  bool stop_ = false;
  void* multi_ = nullptr;  // CURLM*, woken from Send
  std::thread thread_;     // last: starts once the rest is ready
};

}  // namespace pf::net
