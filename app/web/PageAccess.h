#pragma once

#include "game/Game.h"
#include "platform/web/WebAccess.h"

// What the page's accessible layer must know of this game: its tree, the
// player's language, and the words that make a bare number on screen say
// what it counts.
pf::web::WebAccessDef PageAccess(Game& game);
