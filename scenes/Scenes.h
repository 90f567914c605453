// SPDX-License-Identifier: MIT
#pragma once

#include "scenes/Parts.h"

class Basit;
class Diller;
class LevelKontrol;
class SoruKontrol;
class Survival;

// One builder per screen; each creates and wires every object of its scene
// and hands back the parts it made that the screen's play goes through.
struct MainMenuParts {
  ScreenParts screen;
  GoldBoxParts gold;
  Basit& services;
};
struct GameModeParts {
  ScreenParts screen;
};
struct LevelSelectParts {
  ScreenParts screen;
  LevelKontrol& levels;
  Notice& notice;
};
struct LevelRunParts {
  ScreenParts screen;
  SoruKontrol& run;
  Notice& notice;
  Notice& reward;
  Announcer& speaker;
};
struct SurvivalParts {
  ScreenParts screen;
  Survival& run;
  Announcer& speaker;
};
struct LanguagesParts {
  ScreenParts screen;
  Diller& languages;
};
struct MarketParts {
  ScreenParts screen;
  Odullu& advert;
  GoldLabel& gold;
  Notice& notice;
  Notice& reward;
};

MainMenuParts MainMenuScene(const Kit& k);
GameModeParts GameModeScene(const Kit& k);
LevelSelectParts LevelSelectScene(const Kit& k);
LevelRunParts LevelRunScene(const Kit& k);
SurvivalParts SurvivalScene(const Kit& k);
LanguagesParts LanguagesScene(const Kit& k);
MarketParts MarketScene(const Kit& k);

// Registers the seven scenes and asks for the first one.
void RegisterScenes(const Kit& k);
