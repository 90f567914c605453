// SPDX-License-Identifier: MIT
#pragma once

// Who a request really comes from, when it reaches us through our own
// reverse proxy: the per-address rate limit must count the player's
// address, not nginx's. A forwarding header is believed only from a peer
// named with --trusted-proxy, and only as far as the trusted hops go; the
// entries a client wrote itself (to the left of them) are never read.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace srv {

class TrustedProxies {
 public:
  // "127.0.0.1", "::1", "10.0.0.0/8", "fd00::/8"; nullopt when malformed.
  static std::optional<TrustedProxies> Parse(const std::vector<std::string>& networks, std::string* error);

  bool Empty() const { return nets_.empty(); }
  bool Trusted(std::string_view address) const;

  // The client's address: `peer` itself unless it is trusted; then the
  // rightmost address of X-Forwarded-For that is not a trusted hop, or
  // X-Real-IP when there is no X-Forwarded-For. A hop that is not an
  // address stops the walk at the trusted one after it.
  std::string Client(const std::string& peer, std::string_view forwardedFor, std::string_view realIp) const;

 private:
  struct Net {
    std::array<unsigned char, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
    int prefix = 128;
  };
  std::vector<Net> nets_;
};

}  // namespace srv
