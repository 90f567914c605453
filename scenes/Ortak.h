#pragma once

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "scenes/Varliklar.h"

class MenuKontrol;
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
// The dark rounded box at the top centre that holds the gold or the clock.
pf::Object& UstKutu(pf::Object& kok, const char* ad);
// The four answer buttons of a quiz run, "A" … "D" from `top` down, each
// `height` tall with its label as child 0 and its answer delivered to
// `run`, which also gets the feedback colours and the idle picture.
void CevapDugmeleri(pf::Object& parent, QuizRun& run, Varliklar& v, float top, float step, float height);
// Home button on the left (when asked) and the sound switch on the right.
void UstCubuk(pf::Object& root, MenuKontrol& menu, Varliklar& v, bool ev);

}  // namespace ortak
