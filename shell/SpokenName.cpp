// SPDX-License-Identifier: MIT
#include "shell/SpokenName.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"

// Sets the object's accessible name once, using language 0 without a player.
void SpokenName::Start() { object().accessibleName = name.In(player ? player->language() : 0); }
