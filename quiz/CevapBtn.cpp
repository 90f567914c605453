// SPDX-License-Identifier: MIT
#include "quiz/CevapBtn.h"

#include "platform/Button.h"
#include "platform/Object.h"
#include "quiz/QuizRun.h"

void CevapBtn::OnPointerClick() {
  // A removed option is blank and disabled: a tap on it is no answer.
  if (auto* b = object().Get<pf::Button>(); b && !b->interactable) return;
  if (run) run->CevapKontrol(hangiButon);
}
