// SPDX-License-Identifier: MIT
#include "progress/UnlockNote.h"

#include "progress/Player.h"
#include "rules/Rules.h"

// Compares the open levels at the start of a run with those at its end to word the note. Start
// must run before the run can unlock anything, or a newly opened level would look like an old one.
void UnlockNote::Start() {
  if (player) openBefore_ = player->openLevels();
}

void UnlockNote::Write(int level, int score) {
  if (!text || !player) return;
  const int next = level + 1;
  const int open = player->openLevels();
  const int dil = player->language();
  std::string note;
  if (level < 1 || next > rules::kLevelCount) {
    note.clear();
  } else if (open >= next && openBefore_ < next) {
    note = WithNumbers(unlocked, {next}).In(dil);
    text->color = unlockedColor;
  } else if (open < next && score < rules::kUnlockScore) {
    // At least 1 here, since the score is below kUnlockScore.
    const int missing = rules::kUnlockScore - score;
    note = WithNumbers(missing == 1 ? shortOne : shortMany, {next, missing}).In(dil);
    text->color = shortColor;
  }
  text->SetText(note);
}
