// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "platform/net/ServerAnswers.h"

namespace {

// Holds the net code's readers of outside text to their contract: a server address, a Retry-After
// value, JSON answers and the JSON the game keeps for itself. The tests call each function
// directly with literal strings, share no state and can run in any order. Refusals take several
// forms: false with a reason, a negative number, a result that tests false, or an empty string or
// map.
TEST(ServerAddress, OnlyHttpsLeavesThisMachineAndAddressesAreNormalised) {
  struct Case {
    const char* given;
    const char* base;  // null: refused
    const char* why;   // a word of the reason
  };
  const Case cases[] = {
      {"https://Games.Example", "https://games.example/", ""},
      {"https://games.example:8443/quiz", "https://games.example:8443/quiz/", ""},
      {"http://127.0.0.1:8787/", "http://127.0.0.1:8787/", ""},
      {"http://[::1]:9", "http://[::1]:9/", ""},
      {"http://localhost", "http://localhost/", ""},
      {"http://games.example", nullptr, "in the clear"},
      {"http://192.168.1.5:8787", nullptr, "in the clear"},
      {"ftp://games.example", nullptr, "https://"},
      {"games.example", nullptr, "https://"},
      {"https://user:pw@games.example", nullptr, "user name"},
      {"https://games.example/?x=1", nullptr, "'?'"},
      {"https://games.example/#top", nullptr, "'#'"},
      {"https://games example", nullptr, "spaces"},
      {"https://:443", nullptr, "no host"},
      {"https://games.example:0", nullptr, "port"},
      {"https://games.example:99999", nullptr, "port"},
      {"https://[::1", nullptr, "unclosed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    std::string base, why;
    const bool ok = pf::net::ParseServerAddress(c.given, base, why);
    // The reason is printed on a mismatch, so an address refused by mistake says which rule caught
    // it.
    EXPECT_EQ(ok, c.base != nullptr) << why;
    if (c.base)
      EXPECT_EQ(base, c.base);
    else
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST(RetryAfter, SecondsOrAnHttpDateWithinAnHour) {
  // The clock is passed in, so the date cases do not depend on the day the test runs.
  const double now = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
  EXPECT_EQ(pf::net::ParseRetryAfter("7", now), 7);
  EXPECT_EQ(pf::net::ParseRetryAfter(" 0 ", now), 0);
  EXPECT_EQ(pf::net::ParseRetryAfter("999999999999", now), 3600) << "at most an hour";
  // 08:50:07 is 30 seconds after 08:49:37. The next case lies 30 seconds before it and gives 0,
  // not -30, because a negative result means unreadable.
  EXPECT_EQ(pf::net::ParseRetryAfter("Sun, 06 Nov 1994 08:50:07 GMT", now), 30);
  EXPECT_EQ(pf::net::ParseRetryAfter("Sun, 06 Nov 1994 08:49:07 GMT", now), 0) << "a date gone by: now";
  // The last value names the very second of `now`; with its zone ignored it would give 0, so it
  // shows that CET is refused.
  for (const char* bad : {"", "soon", "-5", "1.5", "Sun, 06 Nov 1994 08:49:37 CET"})
    EXPECT_LT(pf::net::ParseRetryAfter(bad, now), 0) << bad;
}

TEST(ServerAnswers, AnythingOutOfShapeIsUnreadableAsAWhole) {
  EXPECT_TRUE(pf::net::ReadNewAccount(R"({"id":"abc_-1","secret":"0123456789abcdef0123","name":"Brave Otter"})"));
  // The \r\n inside the raw string is a JSON escape, so the parser turns it into a real line break
  // within the secret.
  for (const char* bad : {
           R"({"id":"abc","secret":"short","name":"x"})",
           R"({"id":"a/b","secret":"0123456789abcdef0123","name":"x"})",
           R"({"id":"abc","secret":"0123456789abcdef0123 \r\nX: y","name":"x"})",
           R"({"id":"abc","secret":"0123456789abcdef0123","name":7})",
           R"({"id":"abc","secret":"0123456789abcdef0123"})",
           R"(["id","abc"])",
           "not json",
       })
    EXPECT_FALSE(pf::net::ReadNewAccount(bad)) << bad;
  EXPECT_TRUE(pf::net::ReadTop(R"({"total":1,"entries":[{"rank":1,"id":"a","name":"A","score":3}]})"));
  // One bad entry refuses the whole board; it is not skipped.
  for (const char* bad : {
           R"({"total":-1,"entries":[]})",
           R"({"total":1,"entries":[{"rank":0,"id":"a","name":"A","score":3}]})",
           R"({"total":1,"entries":[{"rank":1,"id":"a","name":"A","score":3.5}]})",
           R"({"total":1,"entries":[{"rank":1,"id":"a","name":"A","score":-3}]})",
           R"({"total":1,"entries":{}})",
       })
    EXPECT_FALSE(pf::net::ReadTop(bad)) << bad;
  EXPECT_EQ(pf::net::ReadError(R"({"error":"that name is taken"})"), "that name is taken");
  // The line break is dropped with no space put in its place, hence "oneline".
  EXPECT_EQ(pf::net::ReadError(R"({"error":"line one\nline two"})"), "line oneline two");
  EXPECT_EQ(pf::net::ReadError("<html>"), "");
}

TEST(ServerAnswers, WhatIsKeptReadsBackAndDamageReadsAsNothing) {
  const std::map<std::string, pf::net::Pending> pending{{"popquiz_gold", {120, 7}}};
  EXPECT_EQ(pf::net::ReadPending(pf::net::WritePending(pending)), pending);
  EXPECT_TRUE(pf::net::ReadPending("garbage").empty());
  EXPECT_TRUE(pf::net::ReadPending(R"({"b":{"score":1,"seq":0}})").empty()) << "numbers start at 1";
  pf::net::Board b;
  b.total = 40;
  b.top = {{1, "a", "Ünlü Kedi", 900}};
  b.near = {{21, "me", "Me", 5}};
  EXPECT_EQ(pf::net::ReadBoard(pf::net::WriteBoard(b)), b);
  EXPECT_FALSE(pf::net::ReadBoard(""));
}

TEST(ServerAnswers, ABoardNameIsOneSegmentOfThePath) {
  EXPECT_EQ(pf::net::PathSegment("popquiz_gold"), "popquiz_gold");
  // The dots stay, but with each slash turned into %2F they cannot form a path step of their own.
  EXPECT_EQ(pf::net::PathSegment("a/../b c"), "a%2F..%2Fb%20c");
}

}  // namespace
