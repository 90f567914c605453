#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "shell/MenuKontrol.h"

void SurvivalSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "Survival");
  auto& menu = ortak::Menu(e, v, kok);
  ortak::UstCubuk(kok, menu, v, true);
  ortak::Yazi(kok, "Baslik", {190, 60, 700, 150}, 80, {"Hayatta kal", "Survival", "Supervivencia", "Survie"});
  ortak::Dugme(kok, "OyunModu", {170, 1600, 740, 160}, v.ikinciButon,
               {"Oyun modu", "Game mode", "Modo de juego", "Mode de jeu"})
      .bind(menu, &MenuKontrol::OyunModu);
}
