// SPDX-License-Identifier: MIT
#include "shell/Notice.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"

// Puts a message on the label and takes it down once world time reaches until_. Show sets that
// deadline, and Update pushes it back or calls Hide. Until the first Show, board_ is null.
void Notice::Show(const Text& message) {
  const std::string& words = message.In(player ? player->language() : 0);
  // Read before SetText, which would make the words always match.
  const bool again = object().activeSelf() && text && text->text() == words;
  if (text) text->SetText(words);
  board_ = &ctx().world.notices();
  board_->Take(this, [this] { Hide(); });
  if (!again) until_ = ctx().world.time() + seconds;
  object().SetActive(true);
}

void Notice::Hide() {
  object().SetActive(false);
  if (board_) board_->Leave(this);
}

Notice::~Notice() {
  if (board_) board_->Leave(this);
}

void Notice::Update() {
  pf::World& world = ctx().world;
  // Time under an advert or a panel is not time seen.
  if (!world.Reachable(object())) until_ += world.deltaTime();
  if (world.time() + 1e-9 >= until_) Hide();
}
