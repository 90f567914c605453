// SPDX-License-Identifier: MIT
#include "platform/web/FetchTransport.h"

#include <emscripten.h>

#include <ctime>

#include "platform/Engine.h"
#include "platform/web/NetBridge.h"

namespace pf::web {

namespace {
// Lets popquiz_http_done, a plain C function with no object to call, find the transport; the one
// built last takes the place.
FetchTransport* the = nullptr;
}

FetchTransport::FetchTransport(Engine& engine, std::string base) : engine_(engine), base_(std::move(base)) {
  the = this;
}

FetchTransport::~FetchTransport() {
  // An older transport going away leaves a newer one registered.
  if (the == this) the = nullptr;
}

FetchTransport* FetchTransport::current() { return the; }

void FetchTransport::Send(net::HttpRequest request, net::HttpDone done) {
  const int id = next_++;
  // Stored before the send, so that even an answer given during the call finds its callback.
  open_[id] = std::move(done);
  popquiz_http_send(id, request.method.c_str(), (base_ + request.path).c_str(), request.body.c_str(),
                    request.bearer.c_str());
}

void FetchTransport::Answered(int id, net::HttpResponse response) {
  auto it = open_.find(id);
  // An unknown or already answered id is dropped, so a callback is posted at most once.
  if (it == open_.end()) return;
  net::HttpDone done = std::move(it->second);
  open_.erase(it);
  // The posted task may run after this transport is gone; the expired pointer then keeps `done`
  // from being called.
  std::weak_ptr<int> alive = life_;
  engine_.Post([alive, done = std::move(done), response = std::move(response)]() mutable {
    if (!alive.expired() && done) done(std::move(response));
  });
}

}  // namespace pf::web

extern "C" EMSCRIPTEN_KEEPALIVE void popquiz_http_done(int id, int status, const char* body, const char* retryAfter,
                                                       const char* error) {
  pf::web::FetchTransport* t = pf::web::FetchTransport::current();
  if (!t) return;
  pf::net::HttpResponse r;
  r.status = status;
  // Building a std::string from null is undefined, so null becomes empty text.
  r.body = body ? body : "";
  r.retryAfter = pf::net::ParseRetryAfter(retryAfter ? retryAfter : "", double(std::time(nullptr)));
  r.error = error ? error : "";
  t->Answered(id, std::move(r));
}
