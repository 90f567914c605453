// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/net/OnlineTexts.h"

struct Assets;
class Player;

// The words of the game-services client in the game's four languages, all
// in one table, and the game's look for its screens.
namespace online {

// "tr", "en", "es" or "fr" for the record's language; empty before one is picked.
std::string Language(const Player& player);
const pf::net::OnlineTexts& Texts(const std::string& language);
pf::net::OnlineLook Look(const Assets& assets);

}  // namespace online
