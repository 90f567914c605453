// SPDX-License-Identifier: MIT
#include "game/Online.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "Texts.h"
#include "progress/Player.h"
#include "rules/Rules.h"
#include "scenes/Assets.h"

namespace online {

namespace {

using T = pf::net::OnlineTexts;

// Which text of the catalogue each of the client's words is.
constexpr std::pair<std::string T::*, const Text*> kWords[] = {
    {&T::title, &texts::kOnlineTitle},
    {&T::loading, &texts::kOnlineLoading},
    {&T::onePlayer, &texts::kOnlineOnePlayer},
    {&T::players, &texts::kOnlinePlayers},
    {&T::offline, &texts::kOnlineOffline},
    {&T::unreachable, &texts::kOnlineUnreachable},
    {&T::empty, &texts::kOnlineEmpty},
    {&T::noScore, &texts::kOnlineNoScore},
    {&T::seenNow, &texts::kOnlineSeenNow},
    {&T::seenMinute, &texts::kOnlineSeenMinute},
    {&T::seenMinutes, &texts::kOnlineSeenMinutes},
    {&T::seenHour, &texts::kOnlineSeenHour},
    {&T::seenHours, &texts::kOnlineSeenHours},
    {&T::seenDay, &texts::kOnlineSeenDay},
    {&T::seenDays, &texts::kOnlineSeenDays},
    {&T::row, &texts::kOnlineRow},
    {&T::rowMine, &texts::kOnlineRowMine},
    {&T::mine, &texts::kOnlineMine},
    {&T::yourName, &texts::kOnlineYourName},
    {&T::reroll, &texts::kOnlineReroll},
    {&T::typeName, &texts::kOnlineTypeName},
    {&T::newAccount, &texts::kOnlineNewAccount},
    {&T::close, &texts::kOnlineClose},
    {&T::signInFailed, &texts::kOnlineSignInFailed},
    {&T::revoked, &texts::kOnlineRevoked},
    {&T::accountGone, &texts::kOnlineAccountGone},
    {&T::nameTaken, &texts::kOnlineNameTaken},
    {&T::nameEmpty, &texts::kOnlineNameEmpty},
    {&T::nameTooLong, &texts::kOnlineNameTooLong},
    {&T::nameControl, &texts::kOnlineNameControl},
    {&T::tooMany, &texts::kOnlineTooMany},
    {&T::noAnswer, &texts::kOnlineNoAnswer},
};

// Every word once: one left out would stay English in every language.
constexpr bool EachWordOnce() {
  // Compares each member pointer with those after it, so a pair is met once: 32 entries make 32 *
  // 31 / 2 = 496 comparisons, all made while compiling, for the static_assert below.
  for (std::size_t i = 0; i < std::size(kWords); ++i)
    for (std::size_t j = i + 1; j < std::size(kWords); ++j)
      if (kWords[i].first == kWords[j].first) return false;
  // With duplicates ruled out, equal sizes mean no word is missing: 32 different strings fill a
  // struct of exactly 32. A 33rd string in T makes the right side larger and stops the build. This
  // counts on T holding std::string members and nothing else.
  return std::size(kWords) * sizeof(std::string) == sizeof(T);
}
static_assert(EachWordOnce(), "every word of pf::net::OnlineTexts comes from the catalogue, once");

T In(int language) {
  T t;
  // Writes through the member pointer, so a new word needs a line in kWords and no change here.
  for (const auto& [word, text] : kWords) t.*word = text->In(language);
  return t;
}

}  // namespace

std::string Language(const Player& player) {
  switch (player.language()) {
    case rules::kTurkish: return "tr";
    case rules::kEnglish: return "en";
    case rules::kSpanish: return "es";
    case rules::kFrench: return "fr";
    // Also met by a number not listed above. Texts() turns the empty code into English, yet a
    // caller can still tell it from a picked "en".
    default: return "";
  }
}

// Refers to a static built on the first call and kept to the program's end, so the reference may
// be held. After a change of language it still gives the old words; call again with the new code.
const pf::net::OnlineTexts& Texts(const std::string& language) {
  // English until a language is picked, as the game's own labels.
  static const T tr = In(rules::kTurkish), en = In(rules::kEnglish), es = In(rules::kSpanish), fr = In(rules::kFrench);
  if (language == "tr") return tr;
  if (language == "es") return es;
  if (language == "fr") return fr;
  return en;
}

std::vector<std::string> AllTexts(const std::string& language) {
  const T& t = Texts(language);
  std::vector<std::string> out;
  // Follows the order of kWords whatever the language, so two results can be compared place by
  // place.
  for (const auto& [word, text] : kWords) out.push_back(t.*word);
  return out;
}

pf::net::OnlineLook Look(const Assets& assets) {
  // The sky every scene is drawn on.
  static const pf::Sprite sky = {"gok", pf::Sprite::Shape::RoundRect, colour::kSkyTop, colour::kSkyBottom, {}, 0, 0};
  pf::net::OnlineLook look;
  // The look keeps addresses: the sky is static to outlive this call, and the assets passed in
  // must outlive the look's use.
  look.background = &sky;
  look.backgroundColor = colour::kDark;
  look.card = &assets.panel;
  look.button = &assets.secondButton;
  look.notice = &assets.notice;
  look.title = colour::kGold;
  look.text = colour::kWhite;
  look.dim = colour::kFaded;
  look.gold = colour::kGold;
  look.alert = colour::kWrongText;
  return look;
}

}  // namespace online
