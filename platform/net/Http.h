// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace pf::net {

// One call on the game-services server. `path` is joined to the server's
// base address; `bearer` goes only into the Authorization header, never into
// an address, a log line or an error text.
struct HttpRequest {
  std::string method = "GET";
  std::string path;  // e.g. "v1/players/me", no leading slash
  std::string body;  // JSON, or empty for none
  std::string bearer;
};

struct HttpResponse {
  // 0: no answer at all (unreachable, refused, dropped, timed out).
  int status = 0;
  std::string body;
  // Seconds the server asked us to wait (Retry-After); negative when it did not.
  double retryAfter = -1;
  // Why there was no answer, in a few words, when status is 0.
  std::string error;
};

using HttpDone = std::function<void(HttpResponse)>;

// Carries requests to the server off the frame loop. Every `done` runs on
// the main thread at the start of a frame, never inside Send, and not at all
// once the transport is gone.
class HttpTransport {
 public:
  // The longest any request may take, answer included.
  static constexpr double kTimeoutSeconds = 15;
  // Answers beyond this are cut off and count as no answer.
  static constexpr std::size_t kMostBodyBytes = 64 * 1024;
  // A Retry-After beyond this is read as this.
  static constexpr double kLongestRetryAfter = 3600;

  virtual ~HttpTransport() = default;
  virtual void Send(HttpRequest request, HttpDone done) = 0;
  // Requests sent whose `done` has not run yet.
  virtual int inFlight() const = 0;
  // For drivers and tests: waits, in real time and for at most `seconds`,
  // until every request sent has an answer posted to the main thread. True
  // when none is left outstanding.
  virtual bool WaitAnswered(double seconds) = 0;
};

// A server address as the player or the build gave it: http or https, a
// host, an optional port and path, no user name, query or fragment. Plain
// http only to this machine (127.0.0.1, ::1, localhost): a secret must never
// cross a network in the clear. On success `base` ends with one "/".
bool ParseServerAddress(const std::string& text, std::string& base, std::string& why);

// Retry-After as seconds (an integer, or an HTTP date against `now`,
// seconds since 1970), clamped to 0 … kLongestRetryAfter; negative when
// the header says neither.
double ParseRetryAfter(const std::string& value, double nowSeconds);

}  // namespace pf::net
