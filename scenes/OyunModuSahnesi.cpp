// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "shell/MenuKontrol.h"

// Builds the mode selection screen: two large buttons, one above the other, are bound to the menu
// controller, and a dimmer line under each explains the mode with figures taken from the rules.
void OyunModuSahnesi(const Kit& k) {
  Varliklar& v = k.assets;
  ScreenParts ekran = ortak::Ekran(k, "OyunModu", true);
  auto& kok = ekran.root;
  auto& menu = ekran.menu;
  ortak::Yazi(k, kok, "Baslik", {90, 300, 900, 160}, 100, texts::kModeTitle);

  ortak::Dugme(k, kok, "Leveller", {170, 620, 740, 260}, v.anaButon, texts::kLevels, 96)
      .button.bind(menu, &MenuKontrol::Leveller);
  // Each explanation starts 10 units under its button: 620 + 260 = 880 with the text at 890, and
  // 1080 + 260 = 1340 with the text at 1350.
  ortak::Yazi(k, kok, "LevellerAciklama", {120, 890, 840, 110}, 44,
              WithNumbers(texts::kModeLevelsAbout, {rules::kLevelCount, rules::kQuestionsPerRun}), renk::kSoluk);
  ortak::Dugme(k, kok, "Survival", {170, 1080, 740, 260}, v.anaButon, texts::kModeSurvival, 96)
      .button.bind(menu, &MenuKontrol::Survival);
  ortak::Yazi(
      k, kok, "SurvivalAciklama", {120, 1350, 840, 110}, 44,
      WithNumbers(texts::kModeSurvivalAbout, {int(rules::kSurvivalSeconds), int(rules::kSecondsPerRightAnswer)}),
      renk::kSoluk);
}
