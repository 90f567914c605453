#pragma once

#include <initializer_list>
#include <string>

#include "platform/Types.h"
#include "shell/Sesler.h"

// The game's look and sounds, made once and shared by every scene.
struct Varliklar {
  Varliklar();
  Sesler ses;
  pf::Sprite anaButon;     // orange call-to-action
  pf::Sprite ikinciButon;  // calm teal
  pf::Sprite butonBg;      // idle answer button
  pf::Sprite panel;        // cards and panels
  pf::Sprite kilitli;      // locked level
  pf::Sprite daire;        // round icon buttons
  pf::Sprite halka;        // film reel rim
  pf::Sprite altin;        // gold coin
  std::string moreGamesLink;
};

// Text of a fixed label in the four languages; the scene's own text is the
// English one until a language is picked.
struct Metin {
  std::string tr, en, es, fr;
};

// The text with each "{}" replaced by the next number, in every language:
// a label that states a rule takes its number from the rule.
Metin WithNumbers(const Metin& m, std::initializer_list<int> numbers);

namespace renk {
inline constexpr pf::Color kBeyaz{1, 1, 1, 1};
inline constexpr pf::Color kSoluk{1, 1, 1, 0.72f};
inline constexpr pf::Color kKoyu{0.10f, 0.08f, 0.22f, 1};
inline constexpr pf::Color kArkaUst{0.13f, 0.09f, 0.33f, 1};
inline constexpr pf::Color kArkaAlt{0.04f, 0.16f, 0.36f, 1};
inline constexpr pf::Color kAltin{1.0f, 0.80f, 0.22f, 1};
inline constexpr pf::Color kDogru{0.18f, 0.74f, 0.38f, 1};
inline constexpr pf::Color kYanlis{0.90f, 0.24f, 0.28f, 1};
inline constexpr pf::Color kNormal{1, 1, 1, 1};
}  // namespace renk
