// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"

// Builds the screen where the player picks between the levels and survival. Both choices are
// equally large buttons bound to the menu component, each with a faded line below that explains
// it. The number and letter keys are tied to the same button objects, so the buttons must exist
// before the keys are set up.
GameModeParts GameModeScene(const Kit& k) {
  Assets& v = k.assets;
  ScreenParts screen = parts::Screen(k, "OyunModu", true);
  auto& kok = screen.root;
  auto& menu = screen.menu;
  parts::TextLabel(k, kok, "Baslik", {90, 300, 900, 160}, 100, texts::kModeTitle);

  ButtonParts levels = parts::TextButton(k, kok, "Leveller", {170, 620, 740, 260}, v.mainButton, texts::kLevels, 96);
  levels.button.bind(menu, &MenuKontrol::Leveller);
  // The numbers come from the rules, 8 levels and 20 questions here, so the text follows when a
  // rule changes.
  parts::TextLabel(k, kok, "LevellerAciklama", {120, 890, 840, 110}, 44,
                   WithNumbers(texts::kModeLevelsAbout, {rules::kLevelCount, rules::kQuestionsPerRun}), colour::kFaded);
  ButtonParts survival =
      parts::TextButton(k, kok, "Survival", {170, 1080, 740, 260}, v.mainButton, texts::kModeSurvival, 96);
  survival.button.bind(menu, &MenuKontrol::Survival);
  // The rules keep seconds as floats; the casts give 60 and 3, and would cut off any fraction.
  parts::TextLabel(
      k, kok, "SurvivalAciklama", {120, 1350, 840, 110}, 44,
      WithNumbers(texts::kModeSurvivalAbout, {int(rules::kSurvivalSeconds), int(rules::kSecondsPerRightAnswer)}),
      colour::kFaded);
  parts::NoticePlace(k, {90, 1500, 900, 200});
  // The two modes in the order they stand, or by their English initials.
  for (pf::Key key : {pf::Key::Num1, pf::Key::L}) screen.keys.Press(key, {&levels.object});
  for (pf::Key key : {pf::Key::Num2, pf::Key::S}) screen.keys.Press(key, {&survival.object});
  return {screen};
}
