// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "platform/AudioSource.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "shell/Diller.h"
#include "shell/MenuKontrol.h"

// Builds the language choice: a title in four languages, then a column of buttons that each hand
// their own language code to one shared Diller component. That component is set up before the
// buttons because they bind to it, and it is returned with the screen.
LanguagesParts LanguagesScene(const Kit& k) {
  Assets& v = k.assets;
  ScreenParts screen = parts::Screen(k, "DilSecimi", false);
  auto& kok = screen.root;
  auto& menu = screen.menu;
  menu.firstLaunchRedirect = false;

  // Before a pick the title speaks all four languages at once.
  const Text& baslik = texts::kLanguagesTitle;
  // The label is made as usual, then its text is replaced by the four titles, one to a line, hence
  // the tall box.
  parts::TextLabel(k, kok, "Baslik", {90, 260, 900, 380}, 70, baslik)
      .SetText(baslik.tr + "\n" + baslik.en + "\n" + baslik.es + "\n" + baslik.fr);

  auto& d = kok.AddChild("Diller");
  auto& tik = d.Add<pf::AudioSource>(&v.sounds.click);
  auto& diller = d.Add<Diller>();
  // Held by pointer, so the player must outlive this screen.
  diller.player = &k.player;
  diller._ses = &tik;
  const struct {
    const char* ad;
    const Text& yazi;  // each language in its own words
    int kod;
  } secenekler[] = {{"TR", texts::kLanguageTurkish, rules::kTurkish},
                    {"EN", texts::kLanguageEnglish, rules::kEnglish},
                    {"ES", texts::kLanguageSpanish, rules::kSpanish},
                    {"FR", texts::kLanguageFrench, rules::kFrench}};
  // Buttons 180 high in steps of 220 start at 760, 980, 1200 and 1420. The last ends at 1600,
  // clear of the notice at 1660.
  float y = 760;
  for (auto& s : secenekler) {
    parts::TextButton(k, kok, s.ad, {190, y, 700, 180}, v.mainButton, s.yazi, 80)
        .button.bind(diller, &Diller::DilSec, s.kod);
    y += 220;
  }
  parts::NoticePlace(k, {90, 1660, 900, 200});
  return {screen, diller};
}
