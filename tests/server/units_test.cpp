// SPDX-License-Identifier: MIT
// The server's pieces that need no process: names, the trust bound, ranks,
// the secrets' check.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "server/Board.h"
#include "server/JsonBody.h"
#include "server/Names.h"
#include "server/Proxies.h"
#include "server/Secrets.h"
#include "server/Service.h"
#include "server/Trust.h"

namespace {

using namespace srv;

struct BadName {
  const char* label;
  std::string name;
  const char* reason;
};

TEST(Names, BadNamesAreRefusedWithTheirReason) {
  const std::vector<BadName> table = {
      {"empty", "", "the name is empty"},
      {"spaces only", "   \t ", "the name is empty"},
      {"no-break spaces only", "\xC2\xA0\xE2\x80\xAF", "the name is empty"},
      {"21 letters", std::string(21, 'a'), "the name is longer than 20 characters"},
      {"21 Turkish letters",
       [] {
         std::string s;
         for (int i = 0; i < 21; ++i) s += "\xC4\x9F";
         return s;
       }(),
       "the name is longer than 20 characters"},
      {"newline inside", "Bob\nAlice", "the name holds a control character"},
      {"NUL inside", std::string("Bo\0b", 4), "the name holds a control character"},
      {"DEL", "Bob\x7F", "the name holds a control character"},
      {"C1 control", "Bob\xC2\x85x", "the name holds a control character"},
      {"right-to-left override", "Bob\xE2\x80\xAEtxt", "the name holds a bidirectional control character"},
      {"left-to-right mark",
       "\xE2\x80\x8E"
       "Bob",
       "the name holds a bidirectional control character"},
      {"isolate", "Bob\xE2\x81\xA6x", "the name holds a bidirectional control character"},
      {"Arabic letter mark", "Bob\xD8\x9C", "the name holds a bidirectional control character"},
      {"lone continuation byte", "Bob\x80", "the name is not valid UTF-8"},
      {"truncated sequence", "Bob\xC4", "the name is not valid UTF-8"},
      {"overlong slash", "\xC0\xAF", "the name is not valid UTF-8"},
      {"surrogate", "\xED\xA0\x80", "the name is not valid UTF-8"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "the name is not valid UTF-8"},
      {"Latin-1 byte", "Jos\xE9", "the name is not valid UTF-8"},
  };
  for (const BadName& b : table) {
    const NameCheck c = CheckName(b.name);
    EXPECT_EQ(c.error, b.reason) << b.label;
  }
}

TEST(Names, GoodNamesAreTrimmedAndKept) {
  EXPECT_EQ(CheckName("  Zeynep \t").name, "Zeynep");
  EXPECT_EQ(CheckName(std::string(20, 'x')).name, std::string(20, 'x'));
  // 20 code points of two bytes each: 40 bytes, still a name.
  std::string turkish;
  for (int i = 0; i < 20; ++i) turkish += "\xC5\x9F";
  EXPECT_EQ(CheckName(turkish).error, "");
  EXPECT_EQ(CheckName("Renard Rapide \xF0\x9F\xA6\x8A").error, "");  // an emoji is a letter of a name too
  EXPECT_EQ(CheckName("a  b").name, "a  b");
}

TEST(Names, FoldingMakesCaseAndTurkishIsOneName) {
  EXPECT_EQ(FoldName("BRAVE Otter"), FoldName("brave otter"));
  EXPECT_EQ(FoldName("\xC4\xB0PEK"), FoldName("ipek"));             // İPEK
  EXPECT_EQ(FoldName("IPEK"), FoldName("\xC4\xB1pek"));             // ıpek
  EXPECT_EQ(FoldName("\xC3\x87\xC4\x9E\xC5\x9E\xC3\x96\xC3\x9C"),   // ÇĞŞÖÜ
            FoldName("\xC3\xA7\xC4\x9F\xC5\x9F\xC3\xB6\xC3\xBC"));  // çğşöü
  EXPECT_EQ(FoldName("\xC3\x89LODIE"), FoldName("\xC3\xA9lodie"));  // Élodie
  EXPECT_NE(FoldName("\xC3\x97"), FoldName("\xC3\xB7"));            // × and ÷ are not a pair
  EXPECT_NE(FoldName("Bob"), FoldName("Bobb"));
}

TEST(Names, GeneratedNamesAreWordsThatFitAndDoNotRepeat) {
  for (Lang lang : {Lang::kTr, Lang::kEn, Lang::kEs, Lang::kFr}) {
    EXPECT_GT(WordNameCount(lang), 1500u);
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
      const std::string n = GenerateName(lang, [&](const std::string& f) { return seen.count(f) > 0; });
      const NameCheck c = CheckName(n);
      ASSERT_EQ(c.error, "") << n;
      EXPECT_EQ(c.name, n);
      EXPECT_EQ(n.find_first_of("0123456789"), std::string::npos) << n;
      EXPECT_TRUE(seen.insert(FoldName(n)).second) << n;
    }
  }
  // When every pair of words is taken, a number tells namesakes apart.
  const std::string n =
      GenerateName(Lang::kEn, [](const std::string& f) { return f.find_first_of("0123456789") == std::string::npos; });
  EXPECT_NE(n.find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(CheckName(n).error, "");
}

TEST(Secrets, SecretsAreLongRandomAndOnlyTheirOwnSpellingHashes) {
  ASSERT_TRUE(InitSecrets());
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string s = NewSecret();
    ASSERT_EQ(s.size(), kSecretLength);
    EXPECT_EQ(s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_TRUE(seen.insert(s).second);
    ASSERT_TRUE(HashSecret(s));
    EXPECT_TRUE(SameHash(*HashSecret(s), *HashSecret(s)));
  }
  const std::string s = NewSecret();
  EXPECT_FALSE(HashSecret(s.substr(1)));
  EXPECT_FALSE(HashSecret(s + "A"));
  EXPECT_FALSE(HashSecret(s.substr(0, 42) + "="));
  EXPECT_FALSE(HashSecret(s.substr(0, 42) + "+"));
  EXPECT_FALSE(HashSecret(std::string(43, ' ')));
  // The last character carries two bits too many; only one spelling is the secret.
  std::string other = s;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (const char* c = alphabet; *c; ++c) {
    other.back() = *c;
    if (other != s && HashSecret(other)) {
      EXPECT_FALSE(SameHash(*HashSecret(other), *HashSecret(s)));
    }
  }
}

TEST(Trust, BestRisesTowardTheReportNoFasterThanTheGamePays) {
  static_assert(kMsPerGold == 125, "8 gold a second: 4 from answers, 4 from adverts");
  const std::int64_t created = 1'000'000;
  // First report a moment after the account was made: the welcome gold.
  Applied a = ApplyReport(std::nullopt, created, 2147483647, 1, created + 10);
  EXPECT_EQ(a.state.best, 100);
  EXPECT_EQ(a.state.reported, 2147483647);
  // One second later: 8 more, and no more.
  Applied b = ApplyReport(a.state, created, 2147483647, 2, created + 1010);
  EXPECT_EQ(b.state.best, 108);
  // A player back from a week offline gets their whole balance at once.
  Applied c = ApplyReport(b.state, created, 5000, 3, created + 1010 + 7 * 24 * 3600 * 1000LL);
  EXPECT_EQ(c.state.best, 5000);
  EXPECT_EQ(c.state.reported, 5000);
  // A lower report keeps the best and does not bank the unused allowance.
  Applied d = ApplyReport(c.state, created, 10, 4, c.state.sinceMs + 3600 * 1000);
  EXPECT_EQ(d.state.best, 5000);
  EXPECT_EQ(d.state.reported, 10);
  Applied e = ApplyReport(d.state, created, 999999, 5, d.state.sinceMs + 1000);
  EXPECT_EQ(e.state.best, 5008);
  // A clock that went back gives nothing, and takes nothing.
  Applied f = ApplyReport(e.state, created, 999999, 6, e.state.sinceMs - 60000);
  EXPECT_EQ(f.state.best, 5008);
  EXPECT_EQ(f.state.sinceMs, e.state.sinceMs);
}

TEST(Trust, AnHonestPlayerIsNeverHeldBack) {
  // Answers half a second apart, a skip (−50, +2 at once) now and then, an
  // advert's 20 after five seconds: every report is taken in full.
  std::mt19937 r(7);
  std::int64_t t = 0, gold = 100;
  std::optional<ScoreState> s;
  for (int i = 1; i < 2000; ++i) {
    const int what = int(r() % 10);
    if (what == 0 && gold >= 50) {
      gold -= 50;
      s = ApplyReport(s, 0, gold, std::nullopt, t).state;
      gold += 2;
    } else if (what == 1) {
      t += 5000;
      gold += 20;  // an advert's grant is not reported; the next answer carries it
      continue;
    } else {
      t += 500;
      gold += 2;
    }
    s = ApplyReport(s, 0, gold, std::nullopt, t).state;
    ASSERT_EQ(s->reported, gold);
    ASSERT_GE(s->best, gold) << "report " << i;
  }
}

TEST(Trust, ASeqAlreadyAppliedChangesNothing) {
  Applied a = ApplyReport(std::nullopt, 0, 50, 5, 100000);
  Applied again = ApplyReport(a.state, 0, 70, 5, 200000);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(again.state.reported, 50);
  EXPECT_FALSE(ApplyReport(a.state, 0, 70, 4, 200000).changed);
  Applied later = ApplyReport(a.state, 0, 70, 6, 200000);
  EXPECT_TRUE(later.changed);
  EXPECT_EQ(later.state.seq, 6);
  // A report without seq is always applied and keeps the counter.
  Applied bare = ApplyReport(later.state, 0, 71, std::nullopt, 300000);
  EXPECT_TRUE(bare.changed);
  EXPECT_EQ(bare.state.seq, 6);
}

std::vector<std::int64_t> Ranks(const std::vector<BoardRow>& rows) {
  std::vector<std::int64_t> out;
  for (auto& r : rows) out.push_back(r.rank);
  return out;
}
std::vector<std::int64_t> Players(const std::vector<BoardRow>& rows) {
  std::vector<std::int64_t> out;
  for (auto& r : rows) out.push_back(r.player);
  return out;
}

TEST(Board, CompetitionRanksAndTieOrder) {
  Board b;
  b.Set(1, 90, 10);
  b.Set(2, 80, 30);
  b.Set(3, 80, 20);  // reached 80 before player 2
  b.Set(4, 70, 5);
  b.Set(5, 80, 20);  // the same moment as player 3: the lower id first
  std::int64_t total = 0;
  auto top = b.Top(10, &total);
  EXPECT_EQ(total, 5);
  EXPECT_EQ(Players(top), (std::vector<std::int64_t>{1, 3, 5, 2, 4}));
  EXPECT_EQ(Ranks(top), (std::vector<std::int64_t>{1, 2, 2, 2, 5}));
  // Moving a player takes them out of their old place.
  b.Set(4, 95, 40);
  top = b.Top(2, &total);
  EXPECT_EQ(Players(top), (std::vector<std::int64_t>{4, 1}));
  b.Erase(1);
  b.Erase(42);
  EXPECT_EQ(b.Size(), 4);
  auto place = b.Around(2, 0);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->rank, 2);
  EXPECT_EQ(place->rows.size(), 1u);
  EXPECT_FALSE(b.Around(1, 3));
}

TEST(Board, AroundStopsAtBothEnds) {
  Board b;
  for (std::int64_t p = 1; p <= 10; ++p) b.Set(p, 100 - p, 0);  // player p at rank p
  struct Case {
    std::int64_t player, around;
    std::vector<std::int64_t> players;
  };
  const std::vector<Case> cases = {
      {1, 2, {1, 2, 3}},
      {2, 2, {1, 2, 3, 4}},
      {5, 1, {4, 5, 6}},
      {10, 3, {7, 8, 9, 10}},
      {5, 25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {7, 0, {7}},
  };
  for (const Case& c : cases) {
    auto place = b.Around(c.player, c.around);
    ASSERT_TRUE(place);
    EXPECT_EQ(Players(place->rows), c.players) << "player " << c.player << " around " << c.around;
    EXPECT_EQ(place->rank, c.player);
    EXPECT_EQ(place->total, 10);
  }
}

TEST(Board, RanksAgreeWithACountOverARandomBoard) {
  Board b;
  std::mt19937 r(3);
  std::map<std::int64_t, std::int64_t> best;
  for (int i = 0; i < 5000; ++i) {
    const std::int64_t p = r() % 700, s = r() % 50;
    b.Set(p, s, i);
    best[p] = s;
    if (r() % 7 == 0) {
      b.Erase(p);
      best.erase(p);
    }
  }
  ASSERT_EQ(b.Size(), std::int64_t(best.size()));
  for (auto& [p, s] : best) {
    std::int64_t above = 0;
    for (auto& [q, t] : best) above += t > s;
    auto place = b.Around(p, 2);
    ASSERT_TRUE(place);
    ASSERT_EQ(place->rank, above + 1) << "player " << p;
  }
}

TEST(JsonBody, StrictReading) {
  struct Case {
    const char* body;
    const char* error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {R"({"score": 1})", ""},
      {R"({"score": 1, "score": 2})", "the body names \"score\" twice"},
      {R"({"a": {"b": 1, "b": 2}})", "the body names \"b\" twice"},
      {R"({"a": {"b": 1}, "c": {"b": 2}})", ""},
      {R"([1, 2])", "the body must be a JSON object"},
      {R"("score")", "the body must be a JSON object"},
      {R"({"score": 1)", "the body is not valid JSON (at byte 12)"},
      {R"({"score": 1} {"score": 2})", "the body is not valid JSON (at byte 14)"},
      {"{\"score\": \"\xFF\"}", "the body is not valid UTF-8 (at byte 12)"},
      {R"({'score': 1})", "the body is not valid JSON (at byte 2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBody(c.body, false).error, c.error) << c.body;
  }
  std::string deep;
  for (int i = 0; i < 17; ++i) deep += "{\"a\":";
  deep += "1" + std::string(17, '}');
  EXPECT_EQ(ParseBody(deep, false).error, "the body is nested deeper than 16 levels");
  EXPECT_EQ(ParseBody("", true).error, "");
  EXPECT_EQ(ParseBody(" \n", false).error, "the request needs a JSON body");
}

TEST(TrustedProxies, TheClientIsTheFirstHopNotOurs) {
  std::string error;
  auto proxies = TrustedProxies::Parse({"127.0.0.1", "10.1.0.0/16", "fd00::/8"}, &error);
  ASSERT_TRUE(proxies) << error;
  struct Case {
    const char* peer;
    const char* forwardedFor;
    const char* realIp;
    const char* client;
  };
  const std::vector<Case> cases = {
      {"203.0.113.5", "198.51.100.1", "198.51.100.2", "203.0.113.5"},  // not a proxy of ours: its word counts nothing
      {"127.0.0.1", "", "", "127.0.0.1"},
      {"127.0.0.1", "198.51.100.1", "", "198.51.100.1"},
      {"::ffff:127.0.0.1", "198.51.100.1", "", "198.51.100.1"},
      {"127.0.0.1", "", "198.51.100.2", "198.51.100.2"},
      {"127.0.0.1", "198.51.100.1", "198.51.100.2", "198.51.100.1"},
      // What the client wrote itself stands left of what our proxies added.
      {"127.0.0.1", "6.6.6.6, 198.51.100.1", "", "198.51.100.1"},
      {"127.0.0.1", "6.6.6.6,198.51.100.1, 10.1.2.3", "", "198.51.100.1"},
      {"127.0.0.1", "198.51.100.1:4711", "", "198.51.100.1"},
      {"127.0.0.1", "[2001:db8::7]:4711, fd00::1", "", "2001:db8::7"},
      {"fd12::1", "2001:db8::7", "", "2001:db8::7"},
      // Garbage from a trusted hop: the hop itself is the client.
      {"127.0.0.1", "not-an-address", "", "127.0.0.1"},
      {"127.0.0.1", "198.51.100.1, junk, 10.1.0.9", "", "10.1.0.9"},
      {"127.0.0.1", "", "junk", "127.0.0.1"},
      // Only trusted hops: the farthest of them.
      {"127.0.0.1", "10.1.9.9, 127.0.0.1", "", "10.1.9.9"},
      {"10.2.0.1", "198.51.100.1", "", "10.2.0.1"},  // outside 10.1/16
  };
  for (const Case& c : cases) EXPECT_EQ(proxies->Client(c.peer, c.forwardedFor, c.realIp), c.client) << c.forwardedFor;

  for (const char* bad :
       {"", "localhost", "10.0.0.0/33", "::1/129", "10.0.0.0/", "10.0.0.0/8x", "127.0.0.1:80", "[::1]", "1.2.3.4/-1"}) {
    error.clear();
    EXPECT_FALSE(TrustedProxies::Parse({bad}, &error)) << bad;
    EXPECT_NE(error.find("--trusted-proxy"), std::string::npos) << bad;
  }
  auto none = TrustedProxies::Parse({}, &error);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Client("127.0.0.1", "198.51.100.1", ""), "127.0.0.1");
}

// A database shared with other processes, which answers a lookup with
// nobody, or not at all.
class LookupStore : public Store {
 public:
  explicit LookupStore(bool answers) : answers_(answers) {}
  bool Shared() const override { return true; }
  LoadedFrom Load(const LoadSink&) override { return LoadedFrom::kPrimary; }
  void Commit(std::vector<WriteOp*>&) override {}
  std::optional<Player> FindBySecret(const SecretHash&) override {
    if (!answers_) throw StoreError("server closed the connection unexpectedly");
    return std::nullopt;
  }
  bool Ping() override { return answers_; }

 private:
  bool answers_;
};

// A secret no account has is refused; one the database cannot be asked
// about is not, since a client takes a refusal as its account gone.
TEST(Service, ASecretThatCannotBeLookedUpIsNotRefused) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the database answers" : "the database does not answer");
    Metrics metrics;
    Service service(std::make_unique<LookupStore>(answers), "popquiz_gold", metrics);
    const Service::Auth a = service.Authenticate(NewSecret());
    EXPECT_FALSE(a.player);
    EXPECT_EQ(a.unavailable, !answers);
    EXPECT_FALSE(service.Authenticate("not a secret").unavailable) << "a malformed secret needs no lookup";
  }
}

}  // namespace
