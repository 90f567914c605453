// SPDX-License-Identifier: MIT
#include "progress/UnlockNote.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "rules/Rules.h"

void UnlockNote::Start() { openBefore_ = ctx().store.Get(kayit::kAcikLeveller); }

void UnlockNote::Write(int level, int score) {
  if (!text) return;
  auto& store = ctx().store;
  const int next = level + 1;
  const int open = store.Get(kayit::kAcikLeveller);
  const int dil = store.Get(kayit::kDil);
  std::string note;
  if (level < 1 || next > rules::kLevelCount) {
    note.clear();
  } else if (open >= next && openBefore_ < next) {
    note = WithNumbers(unlocked, {next}).In(dil);
    text->color = unlockedColor;
  } else if (open < next && score < rules::kUnlockScore) {
    const int missing = rules::kUnlockScore - score;
    note = WithNumbers(missing == 1 ? shortOne : shortMany, {next, missing}).In(dil);
    text->color = shortColor;
  }
  text->SetText(note);
}
