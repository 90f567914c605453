// SPDX-License-Identifier: MIT
#pragma once

#include "scenes/Parts.h"

// One builder per screen; each creates and wires every object of its scene.
void MainMenuScene(const Kit& k);
void GameModeScene(const Kit& k);
void LevelSelectScene(const Kit& k);
void LevelRunScene(const Kit& k);
void SurvivalScene(const Kit& k);
void LanguagesScene(const Kit& k);
void MarketScene(const Kit& k);

// Registers the seven scenes and asks for the first one.
void RegisterScenes(const Kit& k);
