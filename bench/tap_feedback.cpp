// SPDX-License-Identifier: MIT
// Counts the frames between a tap on an answer button of a level run and
// the first draw list that shows the button in its answer colour. The frame
// that handles the tap counts as 0: feedback there means no visible delay.
// Exits 1 when the colour never shows or the button was not idle before.
#include <cstdio>
#include <string>

#include "Bankalar.h"
#include "bench/HeadlessGame.h"
#include "platform/Object.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"

namespace {

constexpr int kGiveUpAfter = 30;

bool Drawn(const pf::DrawList& list, const pf::Rect& r, const pf::Color& c, const pf::Sprite* sprite) {
  for (const pf::DrawCmd& cmd : list.cmds)
    if (cmd.kind == pf::DrawCmd::Kind::Rect && cmd.rect == r && cmd.color == c && cmd.sprite == sprite) return true;
  return false;
}

// Returns the frames of delay, or -1.
int Measure(bool correct) {
  HeadlessGame g;
  g.Start(scene::kLevelRun);
  pf::Object* control = g.engine.Find("SoruKontrol");
  auto* sk = control ? control->Get<SoruKontrol>() : nullptr;
  if (!sk) {
    std::fprintf(stderr, "tap_feedback: no level run on screen\n");
    return -1;
  }
  const std::string right(ScEN().DogruCevaplar[std::size_t(sk->kacinciSoru)]);
  const std::string letter = correct ? right : (right == "A" ? "B" : "A");
  pf::Object* button = g.engine.Find("SoruSistem/" + letter);
  if (!button) {
    std::fprintf(stderr, "tap_feedback: no answer button %s\n", letter.c_str());
    return -1;
  }
  const pf::Rect r = button->ScreenRect();
  if (!Drawn(g.engine.drawList(), r, colour::kIdle, &HeadlessGame::SharedAssets().answerButton)) {
    std::fprintf(stderr, "tap_feedback: button %s was not drawn idle before the tap\n", letter.c_str());
    return -1;
  }
  const pf::Color want = correct ? colour::kRight : colour::kWrong;
  g.engine.InjectTap(r.x + r.w / 2, r.y + r.h / 2);
  for (int frames = 0; frames <= kGiveUpAfter; ++frames) {
    g.Frame();
    if (Drawn(g.engine.drawList(), r, want, nullptr)) return frames;
  }
  return -1;
}

}  // namespace

int main() {
  int status = 0;
  for (bool correct : {true, false}) {
    int frames = Measure(correct);
    const char* which = correct ? "correct" : "wrong";
    if (frames < 0) {
      std::printf("tap-to-feedback %s: not shown within %d frames\n", which, kGiveUpAfter);
      status = 1;
    } else {
      std::printf("tap-to-feedback %s: %d frames\n", which, frames);
    }
  }
  return status;
}
