#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "shell/MenuKontrol.h"

void LevelOyunuSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "LevelOyunu");
  auto& menu = ortak::Menu(e, v, kok);
  ortak::UstCubuk(kok, menu, v, true);
  ortak::Yazi(kok, "Baslik", {190, 60, 700, 150}, 80, {"Seviye", "Level", "Nivel", "Niveau"});
  ortak::Dugme(kok, "Leveller", {170, 1600, 740, 160}, v.ikinciButon, {"Seviyeler", "Levels", "Niveles", "Niveaux"})
      .bind(menu, &MenuKontrol::Leveller);
}
