// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Services.h"
#include "platform/net/OnlineTexts.h"

struct Varliklar;

// The words of the game-services client in the game's four languages, all
// in one table, and the game's look for its screens.
namespace online {

// "tr", "en", "es" or "fr" for the record's language; empty before one is picked.
std::string Language(pf::Store& record);
const pf::net::OnlineTexts& Texts(const std::string& language);
pf::net::OnlineLook Look(const Varliklar& v);

}  // namespace online
