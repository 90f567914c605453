// SPDX-License-Identifier: MIT
#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pf::net {

namespace {

// Checks and normalises the two pieces of text that come from outside: the server's address and
// its Retry-After header. ParseServerAddress cuts the address into scheme, host, port and path,
// refuses at the first broken rule with a reason, and rebuilds a base that request paths can be
// appended to. ParseRetryAfter takes plain seconds or a fixed-width date and shares the digit
// reader with the port check.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An IPv6 host keeps its brackets in the parser below, so it is compared with them.
bool Loopback(const std::string& host) { return host == "127.0.0.1" || host == "[::1]" || Lower(host) == "localhost"; }

// Digits of `s` from `at`, `n` of them exactly; -1 when they are not.
int Digits(const std::string& s, std::size_t at, std::size_t n) {
  // The bounds come first, so a short string gives -1 instead of a read past its end. Callers keep
  // n small enough for an int.
  if (at + n > s.size()) return -1;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// "Sun, 06 Nov 1994 08:49:37 GMT", the one date form servers send.
bool ParseHttpDate(const std::string& s, double& seconds) {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (s.size() != 29 || s[3] != ',' || s[4] != ' ' || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' ||
      s[22] != ':' || s.compare(25, 4, " GMT") != 0)
    return false;
  // Finds the month by its place in the joined names: "Nov" is at 30, and 30 / 3 gives 10, as
  // tm_mon counts from 0. A match across two names, such as "anF" at 1, fails the remainder test
  // below.
  const char* m = std::strstr(kMonths, s.substr(8, 3).c_str());
  std::tm t{};
  t.tm_mday = Digits(s, 5, 2);
  t.tm_year = Digits(s, 12, 4) - 1900;
  t.tm_hour = Digits(s, 17, 2);
  t.tm_min = Digits(s, 20, 2);
  t.tm_sec = Digits(s, 23, 2);
  // A field that was not digits is -1 and falls out of range here; a bad year becomes -1901.
  // Second 60 allows for a leap second.
  if (!m || (m - kMonths) % 3 != 0 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_year < 70 || t.tm_hour < 0 ||
      t.tm_hour > 23 || t.tm_min < 0 || t.tm_min > 59 || t.tm_sec < 0 || t.tm_sec > 60)
    return false;
  t.tm_mon = int(m - kMonths) / 3;
  // timegm reads the fields as UTC, whatever the machine's time zone.
  seconds = static_cast<double>(timegm(&t));
  return true;
}

}  // namespace

bool ParseServerAddress(const std::string& text, std::string& base, std::string& why) {
  const std::string usage = "give it as https://HOST[:PORT][/PATH] (http:// only for 127.0.0.1, [::1] or localhost)";
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7f || c == '?' || c == '#' || c == '\\') {
      why = "a server address holds no spaces, control characters, '?', '#' or '\\'; " + usage;
      return false;
    }
  // Only the scheme is matched in lower case; the rest is cut from the original text, so the path
  // keeps its case.
  const std::string lower = Lower(text);
  std::string scheme;
  if (lower.rfind("https://", 0) == 0)
    scheme = "https";
  else if (lower.rfind("http://", 0) == 0)
    scheme = "http";
  else {
    why = "the server address must start with https:// (or http:// on this machine); " + usage;
    return false;
  }
  std::string rest = text.substr(scheme.size() + 3);
  const std::size_t slash = rest.find('/');
  // Without a slash the position is npos, and substr then takes the whole rest.
  const std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  if (authority.find('@') != std::string::npos) {
    why = "the server address must not hold a user name or password; " + usage;
    return false;
  }
  // The host, without its port: an IPv6 host comes in brackets.
  std::string host = authority, port;
  if (!host.empty() && host[0] == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) {
      why = "the server address has an unclosed '[' in its host; " + usage;
      return false;
    }
    // The port keeps its colon, so "[::1]:8080" splits into "[::1]" and ":8080", and stray text
    // after the bracket fails the check for ':' below.
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
    // Splits at the first colon, so an IPv6 host without brackets, such as ::1, is left with an
    // empty host and refused.
    port = host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty() || host == "[]") {
    why = "the server address has no host; " + usage;
    return false;
  }
  if (!port.empty()) {
    const std::string digits = port.substr(1);
    // The limit of five digits is tested before Digits runs, so the value cannot overflow: 99999
    // fits an int and then fails the range.
    if (port[0] != ':' || digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        Digits(digits, 0, digits.size()) < 1 || Digits(digits, 0, digits.size()) > 65535) {
      why = "the server address has a bad port '" + port + "'; " + usage;
      return false;
    }
  }
  if (scheme == "http" && !Loopback(host)) {
    why = "the server " + host +
          " must be reached over https://: the account's secret must not cross a network in "
          "the clear (http:// is only for 127.0.0.1, [::1] or localhost)";
    return false;
  }
  if (path.back() != '/') path += '/';
  // base is written only here, so a refused address leaves the caller's value alone.
  base = scheme + "://" + Lower(host) + port + path;
  return true;
}

double ParseRetryAfter(const std::string& value, double nowSeconds) {
  std::string v = value;
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
  std::size_t start = v.find_first_not_of(" \t");
  if (start == std::string::npos) return -1;
  v = v.substr(start);
  double seconds;
  if (std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // More than seven digits go straight to the ceiling without being read, as a long run would
    // overflow the int in Digits.
    seconds = v.size() > 7 ? HttpTransport::kLongestRetryAfter : Digits(v, 0, v.size());
  } else {
    double at;
    if (!ParseHttpDate(v, at)) return -1;
    // A date already past gives a negative wait, which the clamp turns into 0; negative results
    // are kept for "no usable header". A wait of 7200 comes back as 3600.
    seconds = at - nowSeconds;
  }
  return std::clamp(seconds, 0.0, HttpTransport::kLongestRetryAfter);
}

}  // namespace pf::net
