// SPDX-License-Identifier: MIT
#include "scenes/Assets.h"

#include "GameSettings.h"

Assets::Assets() : moreGamesLink(ayar::kMoreGamesLink) {
  using S = pf::Sprite::Shape;
  // White text reads on every button at 4.5:1 or better, even at the light
  // end of its gradient.
  mainButton = {"anaButon", S::RoundRect, {0.78f, 0.28f, 0.10f, 1}, {0.70f, 0.14f, 0.28f, 1}, {1, 1, 1, 0.35f}, 4, 44};
  secondButton = {
      "ikinciButon", S::RoundRect, {0.04f, 0.48f, 0.56f, 1}, {0.03f, 0.34f, 0.48f, 1}, {1, 1, 1, 0.3f}, 4, 44};
  answerButton = {"butonBg", S::RoundRect, {0.36f, 0.33f, 0.72f, 1}, {0.24f, 0.20f, 0.55f, 1}, {1, 1, 1, 0.45f}, 4, 36};
  panel = {"panel", S::RoundRect, {0.22f, 0.18f, 0.48f, 0.96f}, {0.14f, 0.12f, 0.36f, 0.96f}, {1, 1, 1, 0.25f}, 3, 48};
  locked = {"kilitli", S::RoundRect, {0.30f, 0.30f, 0.38f, 1}, {0.20f, 0.20f, 0.27f, 1}, {1, 1, 1, 0.15f}, 3, 40};
  circle = {"daire", S::Circle, {0.30f, 0.26f, 0.62f, 1}, {0.20f, 0.16f, 0.46f, 1}, {1, 1, 1, 0.5f}, 4, 0};
  ring = {"halka", S::Ring, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 0, 14};
  // Dark as the cards, with a gold rim that sets it apart from them; never
  // the red of a wrong answer, which it would be taken for.
  notice = {"bildirim", S::RoundRect, {0.12f, 0.09f, 0.28f, 1}, {0.07f, 0.05f, 0.18f, 1}, {1.0f, 0.80f, 0.22f, 0.9f}, 4,
            40};
  coin = {"altin", S::Circle, {1.0f, 0.88f, 0.35f, 1}, {0.92f, 0.62f, 0.10f, 1}, {0.75f, 0.45f, 0.05f, 1}, 6, 0};
}
