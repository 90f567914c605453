// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "quiz/QuizRun.h"
#include "scenes/Assets.h"

class Announcer;
class GoldLabel;
class KeyControls;
class MenuKontrol;
class MusicButton;
class Notice;
class Odullu;
class Player;

// What every scene builder works with: the engine it builds in, the looks
// and sounds, and the player whose record the components read and write.
struct Kit {
  pf::Engine& engine;
  Assets& assets;
  Player& player;
};

// The parts the building blocks made, so that a builder wires what it got
// and never looks a part up by its place among the children.
struct ButtonParts {
  pf::Object& object;
  pf::Button& button;
  pf::Label& label;  // "Yazi"
};
struct PanelParts {
  pf::Object& root;
  pf::Object& card;  // "Kart"
  pf::Label& title;  // "Kart/Baslik"
  pf::Label& score;  // "Kart/Skor"
};
struct TopBarParts {
  KeyControls& keys;
  MusicButton& sound;
};
struct ScreenParts {
  pf::Object& root;
  MenuKontrol& menu;
  KeyControls& keys;
};
struct AdvertNoticeParts {
  Notice& notice;  // "Bildirim"
  Notice& reward;  // "Reward"
};
struct GoldBoxParts {
  pf::Object& box;   // "Kasa"
  pf::Label& label;  // "Altin"
  GoldLabel& gold;
};

// Building blocks shared by the scene builders.
namespace parts {

pf::Object& Root(const Kit& k, const char* name);
// A label with its text in the player's language.
pf::Label& TextLabel(const Kit& k, pf::Object& parent, const char* name, pf::Rect r, float size, const Text& m,
                     pf::Color c = colour::kWhite);
// A button with a picture and a localised label.
ButtonParts TextButton(const Kit& k, pf::Object& parent, const char* name, pf::Rect r, const pf::Sprite& sprite,
                       const Text& m, float size = 64);
// Music, the drifting background and the main camera: what every scene has.
void Backdrop(const Kit& k);
MenuKontrol& Menu(const Kit& k, pf::Object& root);
// A hidden modal card over a dimmed screen, with a title and an empty score
// label: taps never reach what lies beneath it.
PanelParts Panel(const Kit& k, pf::Object& kok, const char* ad, const Text& baslik, pf::Color renk);
// The gold price of a joker or reward on a dark strip of its own.
void Price(pf::Object& button, pf::Rect r, const std::string& text);
// The dark rounded box at the top centre that holds the gold or the clock.
pf::Object& TopBox(pf::Object& kok, const char* ad);
// The four answer buttons of a quiz run, "A" … "D" from `top` down, each
// `height` tall with its label and its right and wrong marks, and its
// answer delivered to `run`, which also gets the feedback colours and the
// idle picture. The options share one size; keys 1–4 and A–D press them,
// and `speaker` says the mark that comes up.
void AnswerButtons(const Kit& k, pf::Object& parent, QuizRun& run, float top, float step, float height,
                   KeyControls& keys, Announcer& speaker);
// Home button on the left (when asked) and the sound switch on the right,
// which the M key switches too.
TopBarParts TopBar(const Kit& k, pf::Object& root, MenuKontrol& menu, bool ev);
// What every screen starts with: the music, background and camera, its
// root, its menu controller and its top bar.
ScreenParts Screen(const Kit& k, const char* name, bool ev);
// What the scene tells a screen reader as it happens.
Announcer& Speaker(pf::Object& root);
// Where the screen's notices come up, one at a time, the game's and the
// online client's: a place that leaves every control of the screen
// uncovered.
void NoticePlace(const Kit& k, pf::Rect place);
// A hidden message box in that place that goes by itself (see Notice), its
// words in `colour` at `size`.
Notice& NoticeBox(const Kit& k, pf::Object& root, const char* name, pf::Color colour = colour::kWhite, float size = 52);
// What the player is told of the rewarded advert beside the rules: none to
// show, or one closed before it paid; and the gold it paid, in gold.
AdvertNoticeParts AdvertNotices(const Kit& k, pf::Object& root, Odullu& odullu);
// The dark box at the top with the coin and the player's gold.
GoldBoxParts GoldBox(const Kit& k, pf::Object& root);

}  // namespace parts
