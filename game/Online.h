// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/net/OnlineTexts.h"

struct Assets;
class Player;

// What the game-services client takes from the game: the player's
// language, its words from the game's catalogue, and the game's look.
namespace online {

// "tr", "en", "es" or "fr" for the record's language; empty before one is picked.
std::string Language(const Player& player);
const pf::net::OnlineTexts& Texts(const std::string& language);
// Every text of the table in one language, for the checks the catalogue's
// texts meet too.
std::vector<std::string> AllTexts(const std::string& language);
pf::net::OnlineLook Look(const Assets& assets);

}  // namespace online
