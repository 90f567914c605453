// SPDX-License-Identifier: MIT
#include "shell/Diller.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"

// Stores the choice before the menu loads; without a player the menu loads all the same.
void Diller::DilSec(int dil) {
  if (player) {
    player->ChooseLanguage(dil);
    ctx().log.Write(player->language());
  }
  ctx().scenes.Load(scene::kMainMenu);
  if (_ses) _ses->Play();
}
