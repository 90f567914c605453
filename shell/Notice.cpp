// SPDX-License-Identifier: MIT
#include "shell/Notice.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"

void Notice::Show(const Text& message) {
  if (text) text->SetText(message.In(player ? player->language() : 0));
  object().SetActive(true);
  ++pendingHides_;
  Invoke(hide_, seconds);
}

void Notice::Hide() {
  // Only the hide of the newest message takes it away.
  if (--pendingHides_ > 0) return;
  pendingHides_ = 0;
  object().SetActive(false);
}
