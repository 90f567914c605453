// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "quiz/Survival.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "services/Gecis.h"
#include "shell/Announcer.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"
#include "shell/SpokenName.h"

namespace {

// A panel that ends the run, with its way back in.
struct EndPanel {
  // A set of references, so copying an EndPanel copies no objects.
  PanelParts panel;
  pf::Object& again;  // "Kart/Tekrar"
};

// Adds the two ways out to a common panel, which is already hidden when the buttons go in. They
// stack under the score, which ends at 420: the replay button runs from 480 to 650 and the menu
// button from 680 to 820, inside the 900 high card.
EndPanel EndingPanel(const Kit& k, pf::Object& kok, const char* ad, MenuKontrol& menu, const Text& baslik,
                     pf::Color renk) {
  const Assets& v = k.assets;
  PanelParts p = parts::Panel(k, kok, ad, baslik, renk);
  ButtonParts again = parts::TextButton(k, p.card, "Tekrar", {150, 480, 600, 170}, v.mainButton, texts::kPlayAgain);
  again.button.bind(menu, &MenuKontrol::Tekrar);
  parts::TextButton(k, p.card, "Menü", {150, 680, 600, 140}, v.secondButton, texts::kMainMenu)
      .button.bind(menu, &MenuKontrol::Menü);
  return {p, again.object};
}

}  // namespace

// The order matters: the screen supplies the keys, and these, the speaker and the Survival
// component must exist before AnswerButtons, which wires the buttons to all three. The panels come
// last, and their parts are then handed to the controller.
SurvivalParts SurvivalScene(const Kit& k) {
  Assets& v = k.assets;
  ScreenParts screen = parts::Screen(k, "Survival", true);
  auto& kok = screen.root;
  auto& menu = screen.menu;
  KeyControls& keys = screen.keys;
  Announcer& speaker = parts::Speaker(kok);

  auto& servis = kok.AddChild("Servisler");
  auto& gecis = servis.Add<Gecis>();
  auto& dogruSes = servis.Add<pf::AudioSource>(&v.sounds.chime);

  auto& obje = kok.AddChild("SurvivalKontrol");
  auto& s = obje.Add<Survival>();
  s.gecisReklam = &gecis;
  s.rightChime = &dogruSes;

  parts::TopBox(kok, "Saat").Add<SpokenName>(texts::kSurvivalTimeLeft).player = &k.player;
  // The time is a sibling of the box and uses the same rectangle as TopBox, so the two have to be
  // moved together.
  s.zamanText = &kok.AddChild("Zaman", {330, 70, 420, 130})
                     .Add<pf::Label>(rules::ClockText(rules::kSurvivalSeconds), 90.f, colour::kGold);
  s.skorText = &kok.AddChild("Skor", {190, 240, 700, 110}).Add<pf::Label>(rules::RunningScore(0), 70.f, colour::kWhite);

  auto& panel = kok.AddChild("SoruPanel", {0, 400, pf::kCanvasW, 1200});
  s.SoruPanel = &panel;
  panel.AddChild("Kart", {60, 0, 960, 470}).Add<pf::Image>(colour::kWhite, &v.panel).raycastTarget = false;
  s.soruText = &panel.AddChild("Soru", {100, 30, 880, 410}).Add<pf::Label>("", 66.f, colour::kWhite);
  parts::AnswerButtons(k, panel, s, 520, 170, 150, keys, speaker);
  // The last answer ends at 400 + 520 + 3 * 170 + 150 = 1580 on the screen, so a strip from 1640
  // to 1840 leaves it uncovered.
  parts::NoticePlace(k, {90, 1640, 900, 200});  // under the answers

  EndPanel yanlis = EndingPanel(k, kok, "YanlışPanel", menu, texts::kWrong, colour::kWrongText);
  EndPanel bitti = EndingPanel(k, kok, "BittiPanel", menu, texts::kSurvivalGameOver, colour::kGold);
  // The EndPanel structs end with this function, but their members refer to objects in the scene,
  // so these addresses stay valid.
  s.YanlışPanel = &yanlis.panel.root;
  s.BittiPanel = &bitti.panel.root;
  s.skorText2 = &yanlis.panel.score;
  s.skorText3 = &bitti.panel.score;

  for (pf::Key key : {pf::Key::Enter, pf::Key::Space}) keys.Press(key, {&bitti.again, &yanlis.again});
  // The running score follows each right answer: a sighted player sees it
  // rise beside the mark.
  for (pf::Object* o : {&s.skorText->object(), &yanlis.panel.root, &bitti.panel.root}) speaker.Watch(*o);
  return {screen, s, speaker};
}
