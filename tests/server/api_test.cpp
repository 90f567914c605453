// SPDX-License-Identifier: MIT
// The API end to end, through the real binary, on SQLite and PostgreSQL.
#include <thread>

#include "Fixture.h"

namespace srvtest {
namespace {

// Acts as players over HTTP: a test makes accounts, signs its requests with their secrets and
// compares status, headers and JSON with what it expects. Scores go in through `Report` and are
// read back from the board or from the player's own place on it, so the ranking checks write first
// and read afterwards. Exact totals, ranks and metric counts need a database that holds no players
// but the test's own. A restart changes the server's arguments and keeps the stored data, which
// the tests use both to reload ranks and to switch rate limits.
const std::string kScores = "/v1/boards/popquiz_gold/scores/me";

class Accounts : public OnBothStores {};
ON_BOTH_STORES(Accounts);

// Walks one account through its whole life with the secret it got at creation. The steps build on
// each other: each name check compares with the name the step before it left.
TEST_P(Accounts, CreateReadRenameRerollDelete) {
  Account a = NewAccount();
  EXPECT_EQ(a.id.size(), 22u);
  EXPECT_EQ(a.secret.size(), 43u);
  EXPECT_FALSE(a.name.empty());
  // `npos` means no digit was found, so a made-up name that was told apart by a number would fail
  // here.
  EXPECT_EQ(a.name.find_first_of("0123456789"), std::string::npos);

  Reply me = client().Send("GET", "/v1/players/me", {}, a.secret);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.Json(), (json{{"id", a.id}, {"name", a.name}}));
  // The header names are stored in lower case. A missing header reads as an empty string, so the
  // comparison fails and the test does not throw.
  EXPECT_EQ(me.headers["content-type"], "application/json");
  EXPECT_EQ(me.headers["cache-control"], "no-store");

  // The spaces around a name are dropped before it is stored: "  Zeynep  " comes back as "Zeynep".
  Reply renamed = client().Send("PATCH", "/v1/players/me", R"({"name": "  Zeynep  "})", a.secret);
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_EQ(renamed.Json(), (json{{"id", a.id}, {"name", "Zeynep"}}));
  // Its own name again, in another case: still its own.
  EXPECT_EQ(client().Send("PATCH", "/v1/players/me", R"({"name": "ZEYNEP"})", a.secret).status, 200);

  Reply reroll = client().Send("POST", "/v1/players/me/name", R"({"lang": "es"})", a.secret);
  ASSERT_EQ(reroll.status, 200) << reroll.body;
  // The PATCH just above left the name as "ZEYNEP", so this is the spelling the new one must
  // differ from.
  EXPECT_NE(reroll.Json()["name"], "ZEYNEP");
  EXPECT_EQ(reroll.Json()["id"], a.id);
  // The language may be left out here: an empty body is accepted too.
  EXPECT_EQ(client().Send("POST", "/v1/players/me/name", "", a.secret).status, 200);

  // A score is put on the board right before the delete, so that the total of 0 at the end shows
  // the entry left with its player.
  ASSERT_EQ(client().Report(a.secret, 50).status, 200);
  Reply del = client().Send("DELETE", "/v1/players/me", {}, a.secret);
  EXPECT_EQ(del.status, 204);
  EXPECT_EQ(del.body, "");
  // Once the account is gone its secret signs nobody in, so the answer is 401 and not 404, for a
  // second DELETE as well.
  for (const char* method : {"GET", "DELETE"})
    EXPECT_EQ(client().Send(method, "/v1/players/me", {}, a.secret).status, 401) << method;
  EXPECT_EQ(client().Report(a.secret, 50).status, 401);
  Reply board = client().Send("GET", "/v1/boards/popquiz_gold");
  EXPECT_EQ(board.Json()["total"], 0);
}

TEST_P(Accounts, EachLanguageNamesInItsOwnWords) {
  for (const char* lang : {"tr", "en", "es", "fr"}) {
    Reply r = client().Create(lang);
    ASSERT_EQ(r.status, 201) << lang << r.body;
  }
  // No body and an empty object both mean that no language was chosen, and an account is still
  // made.
  EXPECT_EQ(client().Send("POST", "/v1/players", "").status, 201);
  EXPECT_EQ(client().Send("POST", "/v1/players", "{}").status, 201);
  // An unknown language, the wrong case, a number, an explicit null and a body that is no object
  // are all refused. A null is therefore not the same as leaving the field out.
  for (const char* body : {R"({"lang": "de"})", R"({"lang": "EN"})", R"({"lang": 2})", R"({"lang": null})", "[]"}) {
    Reply r = client().Send("POST", "/v1/players", body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_TRUE(r.Json()["error"].is_string()) << body;
  }
}

// Player a holds the name and player b tries variants of it, so a 409 comes from another player's
// name and not from b's own.
TEST_P(Accounts, NamesAreUniqueWhateverTheirCase) {
  Account a = NewAccount(), b = NewAccount();
  ASSERT_EQ(client().Send("PATCH", "/v1/players/me", json{{"name", "İpek Şahin"}}.dump(), a.secret).status, 200);
  struct Case {
    std::string name;
    int status;
  };
  // The order matters: the last case succeeds and renames b, so the refused ones come first.
  // Dotted and dotless i count as the same letter in either case, so "ıpek şahın" collides with
  // "İpek Şahin". Outer spaces do not make a name new, but the added " 2" does.
  const std::vector<Case> cases = {
      {"İpek Şahin", 409}, {"ipek şahin", 409},   {"IPEK ŞAHİN", 409},
      {"ıpek şahın", 409}, {" ipek şahin ", 409}, {"İpek Şahin 2", 200},
  };
  for (const Case& c : cases) {
    Reply r = client().Send("PATCH", "/v1/players/me", json{{"name", c.name}}.dump(), b.secret);
    EXPECT_EQ(r.status, c.status) << c.name << " " << r.body;
    if (c.status == 409) {
      EXPECT_EQ(r.Json()["error"], "that name is taken");
    }
  }
  // A deleted player's name is free again.
  ASSERT_EQ(client().Send("DELETE", "/v1/players/me", {}, a.secret).status, 204);
  // By now b is called "İpek Şahin 2", so this is a real change to the freed name, again in
  // another case.
  EXPECT_EQ(client().Send("PATCH", "/v1/players/me", R"({"name": "İPEK ŞAHİN"})", b.secret).status, 200);
}

TEST_P(Accounts, BadNamesSayWhatIsWrong) {
  Account a = NewAccount();
  struct Case {
    std::string body;
    std::string error;
  };
  const std::vector<Case> cases = {
      {R"({"name": ""})", "the name is empty"},
      {R"({"name": "   "})", "the name is empty"},
      {json{{"name", std::string(21, 'x')}}.dump(), "the name is longer than 20 characters"},
      {R"({"name": "Bob\u0007"})", "the name holds a control character"},
      {R"({"name": "Bob\u202Eevil"})", "the name holds a bidirectional control character"},
      {R"({"name": "\u2066Bob"})", "the name holds a bidirectional control character"},
      {R"({"name": "\ud800"})", "the body is not valid UTF-8 (at byte 17)"},
      {"{\"name\": \"Bob\xC0\xAF\"}", "the body is not valid UTF-8 (at byte 14)"},
      {"{\"name\": \"Jos\xE9\"}", "the body is not valid UTF-8 (at byte 15)"},
      {R"({"name": 5})", "\"name\" must be a string"},
      {R"({"nom": "Bob"})", "\"name\" must be a string"},
      {"", "the request needs a JSON body"},
  };
  for (const Case& c : cases) {
    Reply r = client().Send("PATCH", "/v1/players/me", c.body, a.secret);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.Json()["error"], c.error) << c.body;
  }
  // None of the refused names may have been stored: the account still has the one it was created
  // with.
  EXPECT_EQ(client().Send("GET", "/v1/players/me", {}, a.secret).Json()["name"], a.name);
}

// Each header is tried on two routes, the account and the player's place on the board, since both
// need a signed-in player.
TEST_P(Accounts, SecretsThatDoNotSignIn) {
  Account a = NewAccount();
  std::string other = a.secret;
  // Swaps the first character for a different letter, so the secret keeps its length and alphabet
  // and is merely the wrong one.
  other[0] = other[0] == 'A' ? 'B' : 'A';
  const std::vector<std::pair<const char*, std::string>> headers = {
      {"none", ""},
      {"not bearer", "Basic " + a.secret},
      {"lower-case scheme", "bearer " + a.secret},
      {"bearer alone", "Bearer "},
      {"too short", "Bearer " + a.secret.substr(1)},
      {"padded", "Bearer " + a.secret + "="},
      {"another secret", "Bearer " + other},
      {"not base64", "Bearer " + std::string(43, '!')},
      {"two secrets", "Bearer " + a.secret + " " + a.secret},
  };
  for (auto& [label, header] : headers) {
    for (const char* target : {"/v1/players/me", "/v1/boards/popquiz_gold/scores/me"}) {
      // Sent by hand: the client helper only writes well-formed headers.
      std::string req = std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
      // An empty entry sends no Authorization line at all, which differs from a line with an empty
      // value.
      if (!header.empty()) req += "Authorization: " + header + "\r\n";
      req += "\r\n";
      // The request asks for the connection to be closed, so this returns once the answer is in
      // and does not wait out the five seconds.
      std::string got = RawExchange(server().port(), req, std::chrono::seconds(5));
      EXPECT_EQ(got.rfind("HTTP/1.1 401", 0), 0u) << label << " " << target << ": " << got.substr(0, 40);
      // The answer must not repeat the secret, in its headers or in its body.
      EXPECT_EQ(got.find(a.secret), std::string::npos);
    }
  }
  // The untouched secret still works, so the refusals above came from the form of the header and
  // not from a broken account.
  EXPECT_EQ(client().Send("GET", "/v1/players/me", {}, a.secret).status, 200);
}

class Reports : public OnBothStores {};
ON_BOTH_STORES(Reports);

// Follows the three numbers of a reply: `best` never falls, `reported` is the latest balance, and
// `rank` goes by best. The scores stay under 100, the welcome gold of the next test, so the limit
// on pace does not cut them.
TEST_P(Reports, BestReportedAndRank) {
  Account a = NewAccount(), b = NewAccount();
  Reply r = client().Report(a.secret, 60, 1);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.Json(), (json{{"best", 60}, {"reported", 60}, {"rank", 1}}));
  r = client().Report(b.secret, 80);
  EXPECT_EQ(r.Json(), (json{{"best", 80}, {"reported", 80}, {"rank", 1}}));
  // A lower balance (a joker bought) is reported; the best stays.
  r = client().Report(a.secret, 10, 2);
  // Player b's 80 has pushed a to second place. Dropping to 10 does not change that, because a is
  // still ranked by 60.
  EXPECT_EQ(r.Json(), (json{{"best", 60}, {"reported", 10}, {"rank", 2}}));
  r = client().Report(a.secret, 0, 3);
  EXPECT_EQ(r.Json(), (json{{"best", 60}, {"reported", 0}, {"rank", 2}}));
  // Survives a restart: the database is the truth the ranks are loaded from.
  Restart();
  Reply place = client().Send("GET", kScores + "?around=1", {}, a.secret);
  ASSERT_EQ(place.status, 200);
  EXPECT_EQ(place.Json()["rank"], 2);
  EXPECT_EQ(place.Json()["score"], 60);
  // Sends the last report again, same seq and same score, as a client would that missed the
  // answer. The reply after the restart equals the one before it.
  EXPECT_EQ(client().Report(a.secret, 0, 3).Json(), (json{{"best", 60}, {"reported", 0}, {"rank", 2}}));
}

// The reported score is stored as sent, while the best may not pass what the account could have
// earned in its lifetime. The bounds are ranges because that limit grows with the clock.
TEST_P(Reports, AForgedScoreIsKeptButTheBestFollowsTheGamesPace) {
  Account a = NewAccount();
  Reply r = client().Report(a.secret, 2147483647, 1);
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.Json()["reported"], 2147483647);
  const auto first = r.Json()["best"].get<std::int64_t>();
  EXPECT_GE(first, 100);  // the welcome gold
  EXPECT_LE(first, 140);  // and what the moments since the account was made allow
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const auto second = client().Report(a.secret, 2147483647, 2).Json()["best"].get<std::int64_t>();
  // A second of waiting must raise the best by at least 8 and by no more than 24, which leaves
  // room for a slow run. If the first best was 104, the second must lie between 112 and 128.
  EXPECT_GE(second, first + 8);
  EXPECT_LE(second, first + 8 * 3);
}

// A seq at or below the last one applied changes nothing and is answered 200 with the stored
// state, so a client can repeat a report whose answer was lost.
TEST_P(Reports, ARetriedSeqIsAnsweredAndNotAppliedAgain) {
  Account a = NewAccount();
  ASSERT_EQ(client().Report(a.secret, 40, 7).status, 200);
  Reply again = client().Report(a.secret, 90, 7);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.Json(), (json{{"best", 40}, {"reported", 40}, {"rank", 1}}));
  // An older seq is passed over like a repeated one: 3 is below 7, so the 90 is dropped and 40
  // stays.
  EXPECT_EQ(client().Report(a.secret, 90, 3).Json()["reported"], 40);
  EXPECT_EQ(client().Report(a.secret, 30, 8).Json(), (json{{"best", 40}, {"reported", 30}, {"rank", 1}}));
  // 9007199254740992 is 2^53, the largest seq accepted. The next number up is among the refused
  // bodies of the test below.
  EXPECT_EQ(client().Report(a.secret, 20, 9007199254740992).Json()["reported"], 20);
  EXPECT_EQ(client().Report(a.secret, 25).Json()["reported"], 25);  // no seq: always applied
}

TEST_P(Reports, BadBodiesAreRefused) {
  Account a = NewAccount();
  // A score must be written as an integer from 0 to 2147483647, so 1.0 and 1e3 are refused
  // although their values are whole. 18446744073709551616 is 2^64, which would wrap to 0 in an
  // unsigned 64-bit number. A key given twice is refused too, as neither value can be preferred.
  const std::vector<std::string> bodies = {
      R"({"score": 1.0})",
      R"({"score": 1e3})",
      R"({"score": "5"})",
      R"({"score": true})",
      R"({"score": null})",
      R"({"score": -1})",
      R"({"score": 2147483648})",
      R"({"score": 18446744073709551616})",
      R"({"score": 99999999999999999999999})",
      R"({"score": [5]})",
      R"({"seq": 1})",
      R"({"score": 5, "seq": 0})",
      R"({"score": 5, "seq": -3})",
      R"({"score": 5, "seq": 9007199254740993})",
      R"({"score": 5, "seq": "2"})",
      R"({"score": 5, "seq": 1.5})",
      R"({"score": 5, "score": 6})",
      R"({"score": 5)",
      R"([{"score": 5}])",
      "",
      "null",
  };
  for (const std::string& body : bodies) {
    Reply r = client().Send("PUT", kScores, body, a.secret);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_TRUE(r.Json().contains("error")) << body;
  }
  // 404 means the player has no score yet, so none of the bodies above was stored. The two reports
  // that follow show that both ends of the range are accepted.
  EXPECT_EQ(client().Send("GET", kScores, {}, a.secret).status, 404);
  EXPECT_EQ(client().Report(a.secret, 2147483647).status, 200);
  EXPECT_EQ(client().Report(a.secret, 0).status, 200);
}

class Boards : public OnBothStores {};
ON_BOTH_STORES(Boards);

TEST_P(Boards, CompetitionRanksTiesAndAround) {
  // Five players; two pairs tie. Ties go to whoever reached the score first.
  std::vector<Account> p;
  for (int i = 0; i < 5; ++i) p.push_back(NewAccount());
  const int scores[] = {50, 80, 50, 90, 80};
  // The order of reporting settles the ties: player 1 reaches 80 before player 4, and player 0
  // reaches 50 before player 2. This gives the order 3, 1, 4, 0, 2.
  for (int i : {1, 4, 0, 2, 3}) ASSERT_EQ(client().Report(p[i].secret, scores[i]).status, 200);
  Reply top = client().Send("GET", "/v1/boards/popquiz_gold?limit=100");
  ASSERT_EQ(top.status, 200);
  json want = json::array();
  const int order[] = {3, 1, 4, 0, 2};
  // Equal scores share a rank and the next rank skips the places they used: 90 is 1, both 80s are
  // 2, both 50s are 4.
  const int ranks[] = {1, 2, 2, 4, 4};
  for (int k = 0; k < 5; ++k)
    want.push_back(
        {{"rank", ranks[k]}, {"id", p[order[k]].id}, {"name", p[order[k]].name}, {"score", scores[order[k]]}});
  EXPECT_EQ(top.Json(), (json{{"total", 5}, {"entries", want}}));
  EXPECT_EQ(client().Send("GET", "/v1/boards/popquiz_gold?limit=2").Json()["entries"].size(), 2u);
  EXPECT_EQ(client().Send("GET", "/v1/boards/popquiz_gold").Json()["entries"].size(), 5u);

  Reply mine = client().Send("GET", kScores + "?around=1", {}, p[4].secret);
  ASSERT_EQ(mine.status, 200);
  EXPECT_EQ(mine.Json()["rank"], 2);
  EXPECT_EQ(mine.Json()["score"], 80);
  EXPECT_EQ(mine.Json()["total"], 5);
  // Player 4 is at index 2 of the board, so one neighbour on each side gives the indexes 1 to 3.
  EXPECT_EQ(mine.Json()["entries"], json(std::vector<json>(want.begin() + 1, want.begin() + 4)));
  // The window is cut at the ends of the board: 25 places around the last of five players is
  // simply the whole board.
  Reply last = client().Send("GET", kScores + "?around=25", {}, p[2].secret);
  EXPECT_EQ(last.Json()["entries"], want);
  // Without `around` the reply holds the player's own row and no neighbours.
  Reply alone = client().Send("GET", kScores, {}, p[3].secret);
  EXPECT_EQ(alone.Json()["entries"], json::array({want[0]}));

  // Leaving the board moves everyone below up.
  ASSERT_EQ(client().Send("DELETE", "/v1/players/me", {}, p[3].secret).status, 204);
  // With the 90 gone, the two 80s share first place.
  EXPECT_EQ(client().Send("GET", kScores, {}, p[4].secret).Json()["rank"], 1);
  EXPECT_EQ(client().Send("GET", "/v1/boards/popquiz_gold").Json()["total"], 4);
}

TEST_P(Boards, QueryAndBoardErrors) {
  Account a = NewAccount();
  ASSERT_EQ(client().Send("GET", kScores, {}, a.secret).Json(), (json{{"error", "no score on this board yet"}}));
  // The player needs a score first, or the `around` cases expected to give 200 would answer 404.
  ASSERT_EQ(client().Report(a.secret, 5).status, 200);
  struct Case {
    std::string target;
    int status;
  };
  // `limit` runs from 1 to 100 and `around` from 0 to 25. Values outside are refused, not clamped,
  // and so are a sign, trailing letters, an empty value, a repeated parameter and a number too
  // large to hold. Board names are matched with their case.
  const std::vector<Case> cases = {
      {"/v1/boards/popquiz_gold?limit=1", 200},
      {"/v1/boards/popquiz_gold?limit=100", 200},
      {"/v1/boards/popquiz_gold?limit=0", 400},
      {"/v1/boards/popquiz_gold?limit=101", 400},
      {"/v1/boards/popquiz_gold?limit=abc", 400},
      {"/v1/boards/popquiz_gold?limit=5x", 400},
      {"/v1/boards/popquiz_gold?limit=", 400},
      {"/v1/boards/popquiz_gold?limit=-1", 400},
      {"/v1/boards/popquiz_gold?limit=+5", 400},
      {"/v1/boards/popquiz_gold?limit=1&limit=2", 400},
      {"/v1/boards/popquiz_gold?limit=99999999999999999999", 400},
      {kScores + "?around=0", 200},
      {kScores + "?around=25", 200},
      {kScores + "?around=26", 400},
      {kScores + "?around=x", 400},
      {"/v1/boards/other", 404},
      {"/v1/boards/other/scores/me", 404},
      {"/v1/boards/POPQUIZ_GOLD", 404},
      {"/v1/boards/", 404},
  };
  for (const Case& c : cases) {
    Reply r = client().Send("GET", c.target, {}, a.secret);
    EXPECT_EQ(r.status, c.status) << c.target << " " << r.body;
    if (c.status != 200) {
      EXPECT_TRUE(r.Json()["error"].is_string()) << c.target;
    }
  }
  EXPECT_EQ(client().Send("PUT", "/v1/boards/other/scores/me", R"({"score": 5})", a.secret).status, 404);
}

class Service_ : public OnBothStores {};
ON_BOTH_STORES(Service_);

TEST_P(Service_, HealthMetricsAndRouting) {
  EXPECT_EQ(client().Send("GET", "/healthz").Json(), (json{{"ok", true}}));
  Account a = NewAccount();
  ASSERT_EQ(client().Report(a.secret, 5).status, 200);
  // Adds one request to a path that does not exist. It is counted under the route "unknown", not
  // under its own path.
  client().Send("GET", "/nowhere");
  Reply m = client().Send("GET", "/metrics");
  ASSERT_EQ(m.status, 200);
  EXPECT_EQ(m.headers["content-type"], "text/plain; version=0.0.4");
  // The counts are exact, so the metrics are read before the routing cases below, which send more
  // requests to the same routes. Board paths are counted under their pattern, with {board} in
  // place of the name.
  for (const char* line :
       {"popquiz_requests_total{route=\"/v1/players\",status=\"201\"} 1",
        "popquiz_requests_total{route=\"/v1/boards/{board}/scores/me\",status=\"200\"} 1",
        "popquiz_requests_total{route=\"unknown\",status=\"404\"} 1", "popquiz_players 1",
        "popquiz_board_entries{board=\"popquiz_gold\"} 1", "popquiz_db_errors_total 0",
        "popquiz_request_duration_seconds_count{route=\"/v1/players\"} 1", "popquiz_reports_committed_total 1"})
    EXPECT_NE(m.body.find(line), std::string::npos) << line << "\n" << m.body;

  struct Case {
    const char* method;
    std::string target;
    int status;
    const char* allow;
  };
  // An unknown path gives 404, and a trailing slash already makes a path unknown. A known path
  // with a method it does not take, even an invented one, gives 405 and lists the right ones in
  // Allow.
  const std::vector<Case> cases = {
      {"GET", "/", 404, nullptr},
      {"GET", "/v1", 404, nullptr},
      {"GET", "/v1/players/you", 404, nullptr},
      {"GET", "/v1/players/me/", 404, nullptr},
      {"GET", "/healthz/", 404, nullptr},
      {"GET", "/v1/players", 405, "POST"},
      {"PUT", "/v1/players/me", 405, "GET, PATCH, DELETE"},
      {"GET", "/v1/players/me/name", 405, "POST"},
      {"POST", kScores, 405, "GET, PUT"},
      {"DELETE", "/v1/boards/popquiz_gold", 405, "GET"},
      {"POST", "/healthz", 405, "GET"},
      {"HEAD", "/metrics", 405, "GET"},
      {"BREW", "/v1/players", 405, "POST"},
  };
  for (const Case& c : cases) {
    Reply r = client().Send(c.method, c.target, {}, a.secret);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.target;
    if (c.allow) {
      EXPECT_EQ(r.headers["allow"], c.allow) << c.method << " " << c.target;
    }
    // A reply to HEAD carries no body, so there is no JSON to look at.
    if (std::string(c.method) != "HEAD") {
      EXPECT_TRUE(r.Json()["error"].is_string()) << c.method << " " << c.target;
    }
  }
}

TEST_P(Service_, RateLimitsAnswer429WithRetryAfter) {
  Restart({"--rate-limit", "5"});
  int ok = 0, limited = 0;
  for (int i = 0; i < 20; ++i) {
    Reply r = client().Send("GET", "/healthz");
    if (r.status == 200) ++ok;
    if (r.status == 429) {
      ++limited;
      EXPECT_EQ(r.headers["retry-after"], "1");
      EXPECT_EQ(r.Json()["error"], "too many requests, slow down");
    }
  }
  // The full bucket lets at least 5 through. It refills while the loop runs, so a few more may
  // pass and the bounds are loose, but the sum shows that no third status came back.
  EXPECT_GE(ok, 5);
  EXPECT_GE(limited, 10);
  EXPECT_EQ(ok + limited, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(client().Send("GET", "/healthz").status, 200);

  // One player is held to 20 a second (a burst of 40) from any address.
  Restart();
  Account a = NewAccount();
  int mine = 0;
  for (int i = 0; i < 60; ++i) mine += client().Send("GET", "/v1/players/me", {}, a.secret).status == 429;
  // Of 60 requests 40 fit the burst, which leaves 20. Ten of those may still pass if the loop
  // takes half a second, at 20 a second.
  EXPECT_GE(mine, 10);
  Account b = NewAccount();
  EXPECT_EQ(client().Send("GET", "/v1/players/me", {}, b.secret).status, 200);
}

// Behind our own proxy every request comes from its address; the limit
// must still hold each player's address to its own share.
TEST_P(Service_, TheRateLimitCountsTheAddressOurProxyNames) {
  // Five requests, the burst of a fresh bucket: how many were refused.
  auto limited = [&](const char* forwardedFor) {
    int n = 0;
    for (int i = 0; i < 5; ++i)
      n += client().Send("GET", "/healthz", {}, {}, {{"X-Forwarded-For", forwardedFor}}).status == 429;
    return n;
  };
  Restart({"--rate-limit", "5", "--trusted-proxy", "127.0.0.1"});
  EXPECT_EQ(limited("198.51.100.1"), 0);
  // The first call emptied this address's bucket. At 5 a second a new token takes 200 ms, so at
  // most one of these quick requests may get through.
  EXPECT_GE(limited("198.51.100.1"), 4);
  EXPECT_EQ(limited("198.51.100.2"), 0);
  // A client cannot slip out of its bucket by writing an address of its own.
  EXPECT_GE(limited("6.6.6.6, 198.51.100.1"), 4);
  // From a peer that is not a proxy of ours the header changes nothing.
  Restart({"--rate-limit", "5", "--trusted-proxy", "10.0.0.0/8"});
  // This call empties the bucket of the peer itself, so the next one is refused although its
  // header names another address.
  EXPECT_EQ(limited("198.51.100.3"), 0);
  EXPECT_GE(limited("198.51.100.4"), 4);
}

TEST_P(Service_, SigtermAnswersWhatIsInFlightAndExitsZero) {
  std::vector<Account> players;
  for (int i = 0; i < 16; ++i) players.push_back(NewAccount());
  std::vector<std::thread> threads;
  std::atomic<int> answered{0}, failed{0};
  for (auto& p : players)
    threads.emplace_back([&, secret = p.secret] {
      Client c(server().port());
      // Thirty reports stay within a player's burst of 40, so the player limit does not turn up as
      // a refusal in `failed`.
      for (int k = 1; k <= 30; ++k) {
        Reply r = c.Report(secret, k, k);
        if (r.status == 200)
          ++answered;
        else if (r.status != 0)
          ++failed;  // refused, not merely cut off
        if (r.status == 0) break;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // `Terminate` gives -1 if the server had to be killed, so 0 means it stopped by itself. The
  // pause before it lets the reports get under way.
  EXPECT_EQ(server().Terminate(), 0);
  for (auto& t : threads) t.join();
  // Without a single answer the check on `failed` would prove nothing.
  EXPECT_GT(answered, 0);
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace srvtest
