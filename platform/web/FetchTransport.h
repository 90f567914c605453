// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/net/Http.h"

namespace pf {
class Engine;
}

namespace pf::web {

// Requests to the game-services server with the page's fetch (js/net.js).
// The page has one thread: an answer comes between frames and is posted to
// the next one, like the desktop transport's.
class FetchTransport : public net::HttpTransport {
 public:
  // `base` as ParseServerAddress gave it; `engine` must outlive the transport.
  FetchTransport(Engine& engine, std::string base);
  ~FetchTransport() override;
  FetchTransport(const FetchTransport&) = delete;
  FetchTransport& operator=(const FetchTransport&) = delete;

  void Send(net::HttpRequest request, net::HttpDone done) override;
  int inFlight() const override { return int(open_.size()); }
  // Waiting would hold back the very answers it waits for.
  bool WaitAnswered(double) override { return open_.empty(); }

  // From the page (popquiz_http_done).
  void Answered(int id, net::HttpResponse response);
  static FetchTransport* current();

 private:
  Engine& engine_;
  const std::string base_;
  int next_ = 1;
  std::map<int, net::HttpDone> open_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pf::web
