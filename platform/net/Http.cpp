// SPDX-License-Identifier: MIT
#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pf::net {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Loopback(const std::string& host) { return host == "127.0.0.1" || host == "[::1]" || Lower(host) == "localhost"; }

// "Sun, 06 Nov 1994 08:49:37 GMT", the one date form servers send.
bool ParseHttpDate(const std::string& text, double& seconds) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char day[4] = {}, month[4] = {}, zone[4] = {};
  int mday = 0, year = 0, h = 0, m = 0, s = 0;
  if (std::sscanf(text.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3s", day, &mday, month, &year, &h, &m, &s,
                  zone) != 8 ||
      std::strcmp(zone, "GMT") != 0)
    return false;
  int mon = -1;
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(month, kMonths[i]) == 0) mon = i;
  if (mon < 0 || mday < 1 || mday > 31 || year < 1970 || h > 23 || m > 59 || s > 60) return false;
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = mon;
  t.tm_mday = mday;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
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
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
    port = host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty() || host == "[]") {
    why = "the server address has no host; " + usage;
    return false;
  }
  if (!port.empty()) {
    const std::string digits = port.substr(1);
    if (port[0] != ':' || digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(digits) < 1 || std::stoi(digits) > 65535) {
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
    seconds = v.size() > 7 ? HttpTransport::kLongestRetryAfter : std::stod(v);
  } else {
    double at;
    if (!ParseHttpDate(v, at)) return -1;
    seconds = at - nowSeconds;
  }
  return std::clamp(seconds, 0.0, HttpTransport::kLongestRetryAfter);
}

}  // namespace pf::net
