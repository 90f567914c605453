// SPDX-License-Identifier: MIT
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "shell/MenuKontrol.h"

void OyunModuSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "OyunModu");
  auto& menu = ortak::Menu(e, v, kok);
  ortak::UstCubuk(e, kok, menu, v, true);
  ortak::Yazi(kok, "Baslik", {90, 300, 900, 160}, 100, {"Oyun modu", "Game mode", "Modo de juego", "Mode de jeu"});

  ortak::Dugme(kok, "Leveller", {170, 620, 740, 260}, v.anaButon, {"Seviyeler", "Levels", "Niveles", "Niveaux"}, 96)
      .bind(menu, &MenuKontrol::Leveller);
  ortak::Yazi(kok, "LevellerAciklama", {120, 890, 840, 110}, 44,
              WithNumbers({"{} seviye, {}’şer soru", "{} levels of {} questions", "{} niveles de {} preguntas",
                           "{} niveaux de {} questions"},
                          {rules::kLevelCount, rules::kQuestionsPerRun}),
              renk::kSoluk);
  ortak::Dugme(kok, "Survival", {170, 1080, 740, 260}, v.anaButon,
               {"Hayatta kal", "Survival", "Supervivencia", "Survie"}, 96)
      .bind(menu, &MenuKontrol::Survival);
  ortak::Yazi(kok, "SurvivalAciklama", {120, 1350, 840, 110}, 44,
              WithNumbers({"{} saniye, her doğru +{} saniye", "{} seconds, +{} for each right answer",
                           "{} segundos, +{} por acierto", "{} secondes, +{} par bonne réponse"},
                          {int(rules::kSurvivalSeconds), int(rules::kSecondsPerRightAnswer)}),
              renk::kSoluk);
}
