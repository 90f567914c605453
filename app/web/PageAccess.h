// SPDX-License-Identifier: MIT
#pragma once

#include "game/Game.h"
#include "platform/web/WebAccess.h"

// What the page's accessible layer must know of this game: the player's
// language, and the buttons named in languages of their own.
pf::web::WebAccessDef PageAccess(Game& game);
