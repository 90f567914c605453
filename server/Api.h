// SPDX-License-Identifier: MIT
#pragma once

// The routes of docs/API.md: each request is checked (route, method,
// limits, secret, body) and answered from memory, or queued as a write and
// answered when its transaction has committed.

#include <chrono>

#include "server/Http.h"
#include "server/Metrics.h"
#include "server/Names.h"
#include "server/Proxies.h"
#include "server/RateLimit.h"
#include "server/Service.h"

namespace srv {

struct ApiLimits {
  double perAddress = 100;  // requests a second, 0 for none
  double perPlayer = 20;
  double perPlayerBurst = 40;
  // Peers whose forwarding headers name the client (our reverse proxy).
  TrustedProxies proxies;
};

class Api {
 public:
  Api(Service& service, ApiLimits limits);
  void Handle(Request&& req, Responder respond);
  struct Call;  // one request on its way to its answer

 private:
  void Dispatch(const std::shared_ptr<Call>& call);
  using CallPtr = std::shared_ptr<Call>;
  void CreatePlayer(const CallPtr& call);
  void Me(const CallPtr& call, std::int64_t player);
  void Rename(const CallPtr& call, std::int64_t player);
  void Reroll(const CallPtr& call, std::int64_t player);
  void Delete(const CallPtr& call, std::int64_t player);
  void Report(const CallPtr& call, std::int64_t player, const std::string& board);
  void MyPlace(const CallPtr& call, std::int64_t player, Board& board);
  void TopOfBoard(const CallPtr& call, Board& board);
  void Health(const CallPtr& call);
  void Metrics(const CallPtr& call);
  // Queues a new account, trying another name when the one drawn was taken
  // by a write this process had not seen yet.
  void SubmitCreate(const CallPtr& call, Lang lang, int attemptsLeft);
  // Queues a rename; `generated` names are drawn again when taken.
  void SubmitRename(const CallPtr& call, std::int64_t player, std::string name, std::optional<Lang> generated,
                    int attemptsLeft);

  Service& service_;
  TrustedProxies proxies_;
  RateLimit perAddress_;
  RateLimit perPlayer_;
};

}  // namespace srv
