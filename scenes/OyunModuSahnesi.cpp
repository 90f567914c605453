// SPDX-License-Identifier: MIT
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "shell/MenuKontrol.h"

void OyunModuSahnesi(const Kit& k) {
  Varliklar& v = k.assets;
  ScreenParts ekran = ortak::Ekran(k, "OyunModu", true);
  auto& kok = ekran.root;
  auto& menu = ekran.menu;
  ortak::Yazi(k, kok, "Baslik", {90, 300, 900, 160}, 100, {"Oyun modu", "Game mode", "Modo de juego", "Mode de jeu"});

  ortak::Dugme(k, kok, "Leveller", {170, 620, 740, 260}, v.anaButon, {"Seviyeler", "Levels", "Niveles", "Niveaux"}, 96)
      .button.bind(menu, &MenuKontrol::Leveller);
  ortak::Yazi(k, kok, "LevellerAciklama", {120, 890, 840, 110}, 44,
              WithNumbers({"{} seviye, {}’şer soru", "{} levels of {} questions", "{} niveles de {} preguntas",
                           "{} niveaux de {} questions"},
                          {rules::kLevelCount, rules::kQuestionsPerRun}),
              renk::kSoluk);
  ortak::Dugme(k, kok, "Survival", {170, 1080, 740, 260}, v.anaButon,
               {"Hayatta kal", "Survival", "Supervivencia", "Survie"}, 96)
      .button.bind(menu, &MenuKontrol::Survival);
  ortak::Yazi(k, kok, "SurvivalAciklama", {120, 1350, 840, 110}, 44,
              WithNumbers({"{} saniye, her doğru +{} saniye", "{} seconds, +{} for each right answer",
                           "{} segundos, +{} por acierto", "{} secondes, +{} par bonne réponse"},
                          {int(rules::kSurvivalSeconds), int(rules::kSecondsPerRightAnswer)}),
              renk::kSoluk);
}
