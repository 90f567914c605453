// SPDX-License-Identifier: MIT
#include "progress/GoldLabel.h"

#include <string>

#include "platform/Label.h"

void GoldLabel::Start() {
  // Write dereferences player unchecked, so without one the label keeps its text and nothing is
  // subscribed.
  if (!player) return;
  Write();
  changes_ = player->Subscribe([this](Player::Change c) {
    if (c == Player::Change::Gold) Write();
  });
}

void GoldLabel::Write() {
  if (label) label->SetText(std::to_string(player->gold()));
}
