// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "scenes/Varliklar.h"

class Announcer;
class KeyControls;
class MenuKontrol;
class Notice;
class Odullu;
class QuizRun;

// Building blocks shared by the scene builders.
namespace ortak {

pf::Object& Kok(pf::Engine& e, const char* name);
pf::Label& Yazi(pf::Object& parent, const char* name, pf::Rect r, float size, const Metin& m,
                pf::Color c = renk::kBeyaz);
// A button with a picture and a localised label as its child 0.
pf::Button& Dugme(pf::Object& parent, const char* name, pf::Rect r, const pf::Sprite& sprite, const Metin& m,
                  float size = 64);
// Music, the drifting background and the main camera: what every scene has.
void Temel(pf::Engine& e, Varliklar& v);
MenuKontrol& Menu(pf::Engine& e, Varliklar& v, pf::Object& root);
// A hidden modal card over a dimmed screen, with a title and an empty score
// label ("Kart/Skor"): taps never reach what lies beneath it.
pf::Object& Panel(pf::Object& kok, const char* ad, Varliklar& v, const Metin& baslik, pf::Color renk);
// The gold price of a joker or reward on a dark strip of its own.
void Price(pf::Object& button, pf::Rect r, const std::string& text, Varliklar& v);
// The dark rounded box at the top centre that holds the gold or the clock.
pf::Object& UstKutu(pf::Object& kok, const char* ad);
// The four answer buttons of a quiz run, "A" … "D" from `top` down, each
// `height` tall with its label as child 0, its right and wrong marks after
// it, and its answer delivered to `run`, which also gets the feedback
// colours and the idle picture. The options share one size; keys 1–4 and
// A–D press them, and `speaker` says the mark that comes up.
void CevapDugmeleri(pf::Object& parent, QuizRun& run, Varliklar& v, float top, float step, float height,
                    KeyControls& keys, Announcer& speaker);
// Home button on the left (when asked) and the sound switch on the right,
// which the M key switches too; returns the scene's keys for more bindings.
KeyControls& UstCubuk(pf::Engine& e, pf::Object& root, MenuKontrol& menu, Varliklar& v, bool ev);
// What the scene tells a screen reader as it happens.
Announcer& Speaker(pf::Object& root);
// A hidden message box that goes by itself (see Notice).
Notice& NoticeBox(pf::Object& root, const char* name, pf::Rect r);
// What the player is told of the rewarded advert beside the rules: none to
// show, or one closed before it paid.
void AdvertNotices(Odullu& odullu, Notice& notice);
// The dark box at the top with the coin and a gold label ("Altin"), which
// the caller keeps up to date.
pf::Label& GoldBox(pf::Object& root, Varliklar& v);

}  // namespace ortak
