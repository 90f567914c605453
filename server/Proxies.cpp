// SPDX-License-Identifier: MIT
#include "server/Proxies.h"

#include <charconv>

#include <boost/asio/ip/address.hpp>

namespace srv {
namespace {

namespace ip = boost::asio::ip;

// Finds the address a request counts for when it passed through known proxies. Parse turns the
// configured networks into 16-byte prefixes, Trusted tests an address against them, and Client
// uses Trusted to walk a forwarding header from its right end. Configured, peer and header
// addresses all go through the same parser, and IPv4 is held in its IPv4-mapped IPv6 form, so one
// bitwise comparison serves both families.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// An address as a forwarding header may carry it: bare, "[v6]" or with a
// port ("1.2.3.4:5678", "[v6]:5678"). IPv4-mapped IPv6 reads as IPv4.
std::optional<ip::address> ParseAddress(std::string_view text) {
  text = Trim(text);
  if (text.size() > 64) return std::nullopt;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Takes what stands between the brackets; a port after them is ignored.
    text = text.substr(1, close - 1);
  } else if (text.find(':') == text.rfind(':') && text.find(':') != std::string_view::npos) {
    text = text.substr(0, text.find(':'));  // one colon: IPv4 with a port
  }
  boost::system::error_code ec;
  auto a = ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  if (a.is_v6() && a.to_v6().is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, a.to_v6());
  return a;
}

std::array<unsigned char, 16> Bytes(const ip::address& a) {
  return a.is_v4() ? ip::make_address_v6(ip::v4_mapped, a.to_v4()).to_bytes() : a.to_v6().to_bytes();
}

}  // namespace

std::optional<TrustedProxies> TrustedProxies::Parse(const std::vector<std::string>& networks, std::string* error) {
  TrustedProxies out;
  for (const std::string& text : networks) {
    const auto slash = text.find('/');
    auto address = ParseAddress(std::string_view(text).substr(0, slash));
    // Without a slash the prefix covers the full address, so the entry names a single host.
    int prefix = address && address->is_v4() ? 32 : 128;
    // A network is written bare: no brackets, no port.
    bool ok = address.has_value() && text.find('[') == std::string::npos &&
              !(address->is_v4() && text.find(':') != std::string::npos);
    if (ok && slash != std::string::npos) {
      const std::string_view p = std::string_view(text).substr(slash + 1);
      int v = -1;
      auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
      // The number must fill the whole rest of the text, so "/8x", a bare "/" and "/33" on IPv4
      // are all refused.
      ok = !p.empty() && ec == std::errc() && end == p.data() + p.size() && v >= 0 && v <= prefix;
      prefix = v;
    }
    if (!ok) {
      *error = "--trusted-proxy wants an address or a network such as 127.0.0.1, ::1 or 10.0.0.0/8, not '" + text + "'";
      return std::nullopt;
    }
    Net net;
    net.bytes = Bytes(*address);
    net.prefix = address->is_v4() ? 96 + prefix : prefix;
    out.nets_.push_back(net);
  }
  return out;
}

bool TrustedProxies::Trusted(std::string_view address) const {
  if (nets_.empty()) return false;
  auto a = ParseAddress(address);
  if (!a) return false;
  const auto bytes = Bytes(*a);
  for (const Net& net : nets_) {
    bool match = true;
    // Compares a byte at a time. An IPv4 /20 is 116 bits: 14 whole bytes, then take = 4 and mask
    // 0xF0 for the last one.
    for (int bit = 0; bit < net.prefix && match; bit += 8) {
      const int take = std::min(8, net.prefix - bit);
      const unsigned mask = (0xFFu << (8 - take)) & 0xFFu;
      match = (bytes[bit / 8] & mask) == (net.bytes[bit / 8] & mask);
    }
    if (match) return true;
  }
  return false;
}

std::string TrustedProxies::Client(const std::string& peer, std::string_view forwardedFor,
                                   std::string_view realIp) const {
  if (!Trusted(peer)) return peer;
  std::string hop = peer;  // the nearest hop that is known to tell the truth
  if (Trim(forwardedFor).empty()) {
    auto a = ParseAddress(realIp);
    return a ? a->to_string() : hop;
  }
  // For "a, b, c" with c trusted and b not, c is passed over, b is returned and a is never read.
  // If every entry is trusted, the leftmost is the answer.
  while (!forwardedFor.empty()) {
    const auto comma = forwardedFor.rfind(',');
    const std::string_view entry = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
    forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
    auto a = ParseAddress(entry);
    if (!a) return hop;
    hop = a->to_string();
    if (!Trusted(hop)) return hop;
  }
  return hop;
}

}  // namespace srv
