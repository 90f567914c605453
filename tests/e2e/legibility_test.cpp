// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Contrast.h"
#include "common/GameRig.h"
#include "platform/Backend.h"
#include "platform/Utf8.h"
#include "quiz/BankChoice.h"
#include "quiz/QuizRun.h"
#include "quiz/Survival.h"
#include "shell/Announcer.h"
#include "shell/UILang.h"

namespace {

const char* const kLanguages[] = {"", "tr", "en", "es", "fr"};

// A player with two levels behind them and a little gold, in one language.
struct Player : GameRig {
  explicit Player(int dil) : dil(dil) {
    store->Set("acikLeveller", 3);
    store->Set("skor1", 14);
    store->Set("skor2", 10);
    store->Set("altin", 30);
    StartWithLanguage(dil);
    services.FinishSignIn(true);
  }
  QuizRun& run() {
    pf::Object* o = Find("SoruKontrol");
    if (!o) o = Find("SurvivalKontrol");
    return *o->Get<QuizRun>();
  }
  std::string Right() { return std::string((*BankFor(dil)->DogruCevaplar)[std::size_t(run().kacinciSoru)]); }
  // A wrong option still on offer (the fifty-fifty leaves one).
  std::string Wrong() {
    for (const AnswerButton& a : run().cevapButonlari)
      if (pf::Button* b = a.button; b->interactable && b->object().name() != Right()) return b->object().name();
    return Right();
  }
  void Answer(const std::string& area, bool right) { Tap(area + "/" + (right ? Right() : Wrong())); }
  int dil;
};

// A rewarded advert shown and paid for from `button`.
void PaidAdvert(Player& p, const char* button) {
  auto shown = p.ads.rewarded.back();
  shown->ready = true;
  p.Tap(button);
  shown->GrantReward(20);
  p.Step();
  ASSERT_NE(p.Find("Reward"), nullptr);
}

// Every screen and every message a player meets, walked in one language;
// `look` sees each of them as drawn.
void Walk(Player& p, const std::function<void(const std::string&)>& look) {
  look("main menu");
  p.Tap("OyunModu");
  look("mode");
  p.Tap("Leveller");
  look("levels");
  p.Tap("Level5/Kilitli");
  ASSERT_NE(p.Find("Bildirim"), nullptr);
  look("levels, lock hint");
  p.Step(2.1);
  p.Tap("Level1");
  look("level run");
  p.Answer("SoruSistem", true);
  look("right answer");
  p.Step(0.5);
  look("correct panel");
  p.Tap("SonrakiSoru");
  p.Answer("SoruSistem", false);
  look("wrong answer");
  p.Step(0.5);
  look("wrong panel");
  p.Tap("SonrakiSoru");
  p.Tap("SoruGec");
  look("not enough gold");
  p.Step(2.1);
  p.ads.rewarded.back()->ready = false;
  p.Tap("OdulluReklam");
  ASSERT_NE(p.Find("Bildirim"), nullptr);
  look("no advert");
  p.Step(2.1);
  PaidAdvert(p, "OdulluReklam");
  look("advert paid");
  p.Step(2.1);
  p.Tap("CevapEle");
  look("fifty-fifty");
  for (int i = 0; i < 40 && !p.Find("BittiPanel"); ++i) {
    p.Answer("SoruSistem", false);
    p.Step(0.5);
    if (pf::Object* s = p.Find("SonrakiSoru")) p.Tap(s->Path());
  }
  ASSERT_NE(p.Find("BittiPanel"), nullptr);
  look("finish panel");
  p.engine.scenes().Load(scene::kSurvival);
  p.Step();
  look("survival");
  p.Answer("SoruPanel", true);
  look("survival, right answer");
  p.Step(0.5);
  p.Answer("SoruPanel", false);
  p.Step(0.5);
  look("survival, wrong panel");
  p.engine.scenes().Load(scene::kSurvival);
  p.Step();
  dynamic_cast<Survival&>(p.run()).zaman = 0.01f;
  p.Step(0.1);
  ASSERT_NE(p.Find("BittiPanel"), nullptr);
  look("survival, out of time");
  p.engine.scenes().Load(scene::kMarket);
  p.Step();
  look("market");
  p.ads.rewarded.back()->ready = false;
  p.Tap("Reklam");
  ASSERT_NE(p.Find("Bildirim"), nullptr);
  look("market, no advert");
  PaidAdvert(p, "Reklam");
  look("market, advert paid");
  p.engine.scenes().Load(scene::kLanguages);
  p.Step();
  look("languages");
}

TEST(Legibility, EveryTextReadsAgainstWhatLiesUnderItInEveryLanguage) {
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      auto faults = contrast::Faults(p.engine.drawList());
      std::string all;
      for (auto& f : faults) all += "\n  " + f;
      EXPECT_TRUE(faults.empty()) << kLanguages[dil] << ", " << where << ":" << all;
    });
  }
}

// A fixed label that cannot fit its box at the size it asks for shrinks,
// and one that shrinks far below its neighbours looks broken: every such
// label gets room enough in every language.
TEST(Legibility, FixedLabelsKeepTheSizeTheyAskForInEveryLanguage) {
  constexpr float kLeast = 0.85f;
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      for (pf::Object* o : p.engine.ActiveObjects()) {
        auto* l = o->Get<pf::Label>();
        if (!l || !o->Get<UILang>() || l->text().empty()) continue;
        EXPECT_GE(l->laidSize(), kLeast * l->size) << kLanguages[dil] << ", " << where << ": \"" << l->text()
                                                   << "\" at " << l->laidSize() << " of " << l->size << " px";
      }
    });
  }
}

// Breaks a reader trips over: "…end / start…" across two lines; some at
// any width, some where there is room enough to avoid them.
struct Break {
  std::string_view end, start;
  bool anyWidth = true;
};
constexpr Break kNever[] = {
    {"+20", "altın"},       {"+20", "de"},        {"de", "oro"},  {"+20", "or"},
    {"+20", "gold"},        {"yarı", "yarıya"},   {"Nivel", "1"}, {"Nivel", "completado", false},
    {"fifty-fifty", "25."}, {"cincuenta", "por"}, {"10", "puan"}, {"10", "points"},
    {"10", "puntos"},       {"2", "points"}};

std::string_view LastWord(std::string_view line) { return line.substr(line.rfind(' ') + 1); }
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

// What is wrong with these lines of one label, laid out in its own box or
// a narrower one, or nothing.
std::string BadBreak(const std::vector<std::string>& lines, bool ownBox) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view end = LastWord(lines[i - 1]), start = FirstWord(lines[i]);
    const std::string bad = std::string(end) + " / " + std::string(start);
    for (const Break& b : kNever)
      if (end == b.end && start == b.start && (b.anyWidth || ownBox)) return bad;
    // A number reads with the word before it ("Level / 3" never), unless a
    // clause ended there ("advert: / +20 gold").
    const bool number = !start.empty() && std::isdigit(static_cast<unsigned char>(start[start[0] == '+']));
    const char last = end.empty() ? ' ' : end.back();
    if (number && !std::isdigit(static_cast<unsigned char>(end.empty() ? ' ' : end[0])) &&
        std::string_view(",:;.!?").find(last) == std::string_view::npos)
      return bad;
  }
  if (ownBox && lines.size() >= 2 && pf::Utf8Length(lines.back()) <= 3 && lines.back().find(' ') == std::string::npos)
    return "\"" + lines.back() + "\" alone";
  return {};
}

// Lines break where a reader expects, on every screen and notice, and at
// any width the label might be given (another font, another window): a
// number stays with its word, words that go together stay together, and a
// short word is never left alone on a label's last line.
TEST(Legibility, LinesBreakWhereAReaderExpectsInEveryLanguage) {
  pf::EstimatedMetrics metrics;
  int labels = 0;
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      for (pf::Object* o : p.engine.ActiveObjects()) {
        auto* l = o->Get<pf::Label>();
        if (!l || l->text().find(' ') == std::string::npos) continue;
        ++labels;
        if (std::string bad = BadBreak(l->lines(), true); !bad.empty())
          ADD_FAILURE() << kLanguages[dil] << ", " << where << ": \"" << l->text() << "\" breaks as " << bad;
        for (int percent = 95; percent >= 50; percent -= 5) {
          pf::Label at(l->text(), l->size);
          at.shrinkToFit = l->shrinkToFit;
          at.title = l->title;
          at.Layout(o->rect.w * float(percent) / 100, o->rect.h, metrics);
          if (std::string bad = BadBreak(at.lines(), false); !bad.empty()) {
            ADD_FAILURE() << kLanguages[dil] << ", " << where << ": \"" << l->text() << "\" breaks as " << bad << " at "
                          << percent << "% of its width";
            break;
          }
        }
      }
    });
  }
  EXPECT_GT(labels, 200) << "the walk saw the screens";
}

// A screen reader names each control by its words: a label, or for an icon,
// a padlock or a mark, its accessible name. A symbol alone is no name.
bool Sayable(const std::string& words) {
  for (unsigned char c : words)
    if (std::isalnum(c) || (c >= 0xC3 && c <= 0xC5)) return true;  // Latin letters, with their accents
  return false;
}

TEST(Legibility, EveryControlHasANameAScreenReaderCanSay) {
  for (int dil = 1; dil <= 4; ++dil) {
    Player p(dil);
    Walk(p, [&](const std::string& where) {
      for (pf::Object* o : p.engine.ActiveObjects()) {
        auto* b = o->Get<pf::Button>();
        if (!b || !b->interactable) continue;
        EXPECT_TRUE(Sayable(Announcer::Words(*o)))
            << kLanguages[dil] << ", " << where << ": " << o->Path() << " says \"" << Announcer::Words(*o) << "\"";
      }
    });
  }
}

// The stand-ins' screens and the first launch, which speak no language yet.
TEST(Legibility, TheFirstLaunchAndTheOnlineScreensReadToo) {
  SimGame g;
  auto look = [&](const std::string& where) {
    auto faults = contrast::Faults(g.engine().drawList());
    std::string all;
    for (auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << where << ":" << all;
  };
  look("first launch");
  g.Ask("click EN");
  g.Ask("services signin ok");
  g.Ask("click Leaderboard");
  g.Ask("step 0.1");
  ASSERT_NE(g.engine().Find("LeaderboardScreen"), nullptr);
  look("leaderboard");
  g.Ask("back");
  g.Ask("click Market");
  g.Ask("step 1");
  g.Ask("click Reklam");
  ASSERT_NE(g.engine().Find("Advert"), nullptr);
  look("advert, counting down");
  g.Ask("step 6");
  look("advert, with its close button");
}

}  // namespace
