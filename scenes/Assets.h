// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Types.h"
#include "shell/Sounds.h"
#include "texts/Text.h"

// The game's look and sounds, made once and shared by every scene.
struct Assets {
  Assets();
  Sounds sounds;
  pf::Sprite mainButton;    // orange call-to-action
  pf::Sprite secondButton;  // calm teal
  pf::Sprite answerButton;  // idle answer button
  pf::Sprite panel;         // cards and panels
  pf::Sprite locked;        // locked level
  pf::Sprite circle;        // round icon buttons
  pf::Sprite ring;          // film reel rim
  pf::Sprite coin;          // gold coin
  pf::Sprite notice;        // a message that comes up and goes
  std::string moreGamesLink;
};

namespace colour {
inline constexpr pf::Color kWhite{1, 1, 1, 1};
inline constexpr pf::Color kFaded{1, 1, 1, 0.72f};
inline constexpr pf::Color kDark{0.10f, 0.08f, 0.22f, 1};
inline constexpr pf::Color kSkyTop{0.13f, 0.09f, 0.33f, 1};
inline constexpr pf::Color kSkyBottom{0.04f, 0.16f, 0.36f, 1};
inline constexpr pf::Color kGold{1.0f, 0.80f, 0.22f, 1};
// The feedback tints carry white text and marks; the titles that name them
// sit on the dark cards, so they are the light shades of the same hues.
inline constexpr pf::Color kRight{0.07f, 0.47f, 0.22f, 1};
inline constexpr pf::Color kWrong{0.80f, 0.16f, 0.20f, 1};
inline constexpr pf::Color kRightText{0.40f, 0.88f, 0.55f, 1};
inline constexpr pf::Color kWrongText{1.0f, 0.52f, 0.52f, 1};
// Under a price: gold reads on it whatever the button's colour.
inline constexpr pf::Color kPriceGround{0, 0, 0, 0.35f};
inline constexpr pf::Color kIdle{1, 1, 1, 1};
}  // namespace colour
