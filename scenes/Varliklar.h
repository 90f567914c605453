// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Types.h"
#include "shell/Sesler.h"
#include "texts/Text.h"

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

namespace renk {
inline constexpr pf::Color kBeyaz{1, 1, 1, 1};
inline constexpr pf::Color kSoluk{1, 1, 1, 0.72f};
inline constexpr pf::Color kKoyu{0.10f, 0.08f, 0.22f, 1};
inline constexpr pf::Color kArkaUst{0.13f, 0.09f, 0.33f, 1};
inline constexpr pf::Color kArkaAlt{0.04f, 0.16f, 0.36f, 1};
inline constexpr pf::Color kAltin{1.0f, 0.80f, 0.22f, 1};
// The feedback tints carry white text and marks; the titles that name them
// sit on the dark cards, so they are the light shades of the same hues.
inline constexpr pf::Color kDogru{0.07f, 0.47f, 0.22f, 1};
inline constexpr pf::Color kYanlis{0.80f, 0.16f, 0.20f, 1};
inline constexpr pf::Color kDogruYazi{0.40f, 0.88f, 0.55f, 1};
inline constexpr pf::Color kYanlisYazi{1.0f, 0.52f, 0.52f, 1};
// Under a price: gold reads on it whatever the button's colour.
inline constexpr pf::Color kFiyatZemini{0, 0, 0, 0.35f};
inline constexpr pf::Color kNormal{1, 1, 1, 1};
}  // namespace renk
