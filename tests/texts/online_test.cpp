// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "game/Online.h"
#include "net/NetRig.h"
#include "platform/Image.h"
#include "texts/textgen/Catalogue.h"

namespace {

// Checks the words of the online client against the shipped catalogue: that what its labels show
// is a catalogue text, that those labels have measured boxes, and that its buttons cannot be
// mistaken for Quit or Sign out. Shipped reads the template and translations from the source tree,
// and Catalogue keeps the result for the tests to share. The Online rig then drives the client
// through its states against a fake server, and CheckLabels matches the visible labels after each
// one. Languages are numbered from 1 here but indexed from 0 in the catalogue, hence the "language
// - 1".
textgen::Catalogue Shipped() {
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(POPQUIZ_SOURCE_DIR) + "/texts/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return textgen::File{name, ss.str()};
  };
  return textgen::Read(read("popquiz.pot"), {read("tr.po"), read("en.po"), read("es.po"), read("fr.po")});
}

// The files are read at the first call and kept until the program ends, so the many lookups below
// do not parse them again.
const textgen::Catalogue& Catalogue() {
  static const textgen::Catalogue c = Shipped();
  return c;
}

// Whether `shown` is `pattern` with something in each of its placeholders.
bool Matches(std::string_view shown, std::string_view pattern) {
  // For the pattern "Your name: {name}" the brace is at 11, so the first 11 bytes must agree and
  // the rest of the pattern is empty.
  const std::size_t open = pattern.find('{');
  if (open == std::string_view::npos) return shown == pattern;
  if (shown.substr(0, open) != pattern.substr(0, open)) return false;
  const std::string_view rest = pattern.substr(pattern.find('}', open) + 1);
  // Starting one past the brace means a placeholder must hold at least one byte. Each possible end
  // is tried, because the text put in may itself contain what follows the placeholder.
  for (std::size_t from = open + 1; from <= shown.size(); ++from)
    if (Matches(shown.substr(from), rest)) return true;
  return false;
}

// The labels of the online client that show its words; the rows' names
// only in the player's own row.
const char* const kWordLabels[] = {"LeaderboardScreenTitle", "LeaderboardStatus",        "LeaderboardAge",
                                   "LeaderboardEmpty",       "LeaderboardName",          "LeaderboardMessage",
                                   "LeaderboardReroll/Yazi", "LeaderboardTypeName/Yazi", "LeaderboardNewAccount/Yazi",
                                   "OnlineNoticeText"};

// Every label of the online screens on show holds a text of the catalogue
// in the player's language, in one of the boxes the build measures it in.
int CheckLabels(NetRig& rig, int language, const std::string& when) {
  std::vector<pf::Object*> labels;
  for (const char* name : kWordLabels)
    if (pf::Object* o = rig.engine.Find(name)) labels.push_back(o);
  // The rows have ten numbered places in each list. An Image that is not fully transparent marks
  // the player's own row, the one whose name is checked.
  for (const char* rows : {"LeaderboardRow", "LeaderboardNear"})
    for (int i = 1; i <= 10; ++i)
      if (pf::Object* row = rig.engine.Find(rows + std::to_string(i)); row && row->Get<pf::Image>()->color.a > 0)
        labels.push_back(row->Find("Name"));
  int checked = 0;
  for (pf::Object* o : labels) {
    const pf::Label* l = o->Get<pf::Label>();
    // An empty label has nothing to match and is not counted, which keeps `checked` a count of
    // real comparisons.
    if (l->text().empty()) continue;
    bool known = false, boxed = false;
    // The search goes on after a match: a text may fit the pattern of several entries, and the box
    // of one of them is enough.
    for (const textgen::Entry& e : Catalogue().entries) {
      if (!Matches(l->text(), e.text[std::size_t(language - 1)])) continue;
      known = true;
      for (const textgen::Box& b : e.boxes)
        boxed |= b.w == o->rect.w && b.h == o->rect.h && std::abs(b.size - l->size) < 0.01f;
    }
    EXPECT_TRUE(known) << when << ": " << o->Path() << " shows \"" << l->text() << "\", no text of the catalogue";
    // A text that is not in the catalogue has failed just above, so it does not fail a second time
    // for its box.
    EXPECT_TRUE(!known || boxed) << when << ": " << o->Path() << " (\"" << l->text() << "\") is " << o->rect.w << "x"
                                 << o->rect.h << " at " << l->size << "px, which the template does not measure";
    ++checked;
  }
  return checked;
}

// A NetRig in one language, numbered from 1. The words and the typing setting are in place before
// Restart is called.
struct Online : NetRig {
  Online(int language, bool typing) : NetRig(nullptr, textgen::kLanguages[std::size_t(language - 1)]) {
    words = online::Texts;
    this->typing = typing;
    Restart();
  }
  void Open() {
    client->ShowLeaderboard("popquiz_gold");
    Frames(1);
  }
  // Refuses requests until none is open. The list is looked at again after each answer, so a
  // request started by a failure is refused as well.
  void Down() {
    while (!transport.open.empty()) transport.Answer({0, "", -1, "Couldn't connect to server"});
    Frames(2);
  }
};

// Each state of the leaderboard screen and the client's notices, in each
// language.
TEST(OnlineTexts, EveryLabelOfTheOnlineScreensIsABoxTheCatalogueMeasures) {
  for (int language = 1; language <= 4; ++language) {
    int checked = 0;
    {
      Online s(language, true);
      // The scores run from 1000 down to 710 in tens. The 805 reported below falls between 810 and
      // 800, behind twenty players, so the player's row is outside the first ten.
      for (int i = 0; i < 30; ++i) s.server.Add("Player " + std::to_string(i + 1), 1000 - 10 * i);
      s.SignIn();
      s.client->ReportScore(805, "popquiz_gold", nullptr);
      s.Frames(1);
      s.Serve();
      s.Open();
      s.Serve();
      checked += CheckLabels(s, language, "below the top");
      // The refusal has to be queued before the reroll is served, or the server would answer the
      // request normally.
      s.server.faults.push_back(FakeServer::Error(409, "that name is taken"));
      s.client->Reroll();
      s.Frames(1);
      s.Serve();
      checked += CheckLabels(s, language, "a name refused");
      s.wall += 3 * 3600;
      s.Open();
      // There is no Serve between opening and checking, so the request is still unanswered and the
      // labels are those of loading.
      checked += CheckLabels(s, language, "loading over the last board");
      s.Down();
      checked += CheckLabels(s, language, "offline");
      // With its players gone the server no longer knows the account the client signed in with.
      s.server.players.clear();
      s.Open();
      s.Serve();
      checked += CheckLabels(s, language, "revoked");
    }
    {
      Online s(language, false);
      s.SignIn();
      s.Open();
      s.Serve();
      checked += CheckLabels(s, language, "no scores");
      // One stranger's score makes the board non-empty while the signed-in player still has none.
      s.server.Add("Player", 10);
      s.Open();
      s.Serve();
      checked += CheckLabels(s, language, "not on the board");
    }
    {
      Online s(language, false);
      s.client->localUser().Authenticate(nullptr);
      s.Frames(1);
      s.Down();
      checked += CheckLabels(s, language, "signing in failed");
      s.Open();
      checked += CheckLabels(s, language, "loading");
      s.Down();
      checked += CheckLabels(s, language, "unreachable");
    }
    // Counted for each language on its own, so one that showed too few labels is not hidden by the
    // others.
    EXPECT_GT(checked, 30) << language << ": the walk saw the screens";
  }
}

// The ways out of something read apart from one another in every
// language: none of the online client's is all words of Quit or Sign out,
// or the other way round (Spanish "Cerrar" beside "Cerrar sesión").
TEST(OnlineTexts, TheWaysOutReadApart) {
  auto text = [](const std::string& key, int language) {
    for (const textgen::Entry& e : Catalogue().entries)
      if (e.key == key) return e.text[std::size_t(language - 1)];
    // The empty text returned after this failure has no words, and an empty set lies within any
    // other, so the comparison fails too.
    ADD_FAILURE() << key << " is not in the catalogue";
    return std::string();
  };
  // Sets, because std::includes needs sorted ranges and the order of words does not matter. Only A
  // to Z are lowered; accented letters stay as written.
  auto words = [](const std::string& s) {
    std::set<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) {
      for (char& c : w) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
      out.insert(w);
    }
    return out;
  };
  for (int language = 1; language <= 4; ++language)
    for (const char* menu : {"menu.quit", "menu.sign_out"})
      for (const char* online : {"online.close", "online.new_account", "online.reroll"}) {
        const std::set<std::string> a = words(text(menu, language)), b = words(text(online, language));
        auto within = [](const std::set<std::string>& x, const std::set<std::string>& y) {
          return std::includes(y.begin(), y.end(), x.begin(), x.end());
        };
        EXPECT_FALSE(within(a, b) || within(b, a))
            << language << ": \"" << text(menu, language) << "\" and \"" << text(online, language) << "\"";
      }
}

}  // namespace
