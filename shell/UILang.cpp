// SPDX-License-Identifier: MIT
#include "shell/UILang.h"

#include "platform/Context.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"

// Replaces the text of the label on the same object once, at start. Without a label it does
// nothing, and a null player counts as language 0.
void UILang::Start() {
  auto* label = object().Get<pf::Label>();
  if (!label) return;
  switch (player ? player->language() : 0) {
    case rules::kTurkish: label->SetText(TR); break;
    case rules::kEnglish: label->SetText(EN); break;
    case rules::kSpanish: label->SetText(ES); break;
    case rules::kFrench: label->SetText(FR); break;
    default: break;
  }
}
