// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/Types.h"

namespace pf::net {

// Every word the online client puts on screen or says, in one language.
// The game hands over its own; these defaults only keep a bare client
// readable. In patterns, {n}, {name}, {rank} and {score} are filled in.
struct OnlineTexts {
  std::string title = "Leaderboard";
  std::string loading = "Loading…";
  std::string onePlayer = "1 player";
  std::string players = "{n} players";
  std::string offline = "Offline: showing the last board seen";
  std::string unreachable = "The leaderboard cannot be reached right now";
  std::string empty = "No scores yet";
  std::string noScore = "Play a level to get on the board";
  std::string seenNow = "seen just now";
  std::string seenMinute = "seen 1 minute ago";
  std::string seenMinutes = "seen {n} minutes ago";
  std::string seenHour = "seen 1 hour ago";
  std::string seenHours = "seen {n} hours ago";
  std::string seenDay = "seen 1 day ago";
  std::string seenDays = "seen {n} days ago";
  std::string row = "{rank}. {name}, {score} gold";  // a row as a screen reader says it
  std::string you = "you";                           // beside the player's own row
  std::string yourName = "Your name: {name}";
  std::string reroll = "New name";
  std::string typeName = "Type a name";
  std::string newAccount = "Start a new account";
  std::string close = "Close";
  std::string signInFailed = "The leaderboard cannot be reached. Your gold is kept and sent when it is back.";
  std::string revoked = "Your leaderboard account is gone. Open the leaderboard to start a new one.";
  std::string accountGone = "This account is no longer on the leaderboard.";
  std::string nameTaken = "That name is taken";
  std::string nameEmpty = "The name is empty";
  std::string nameTooLong = "The name is longer than 20 characters";
  std::string nameControl = "The name holds a character that cannot be shown";
  std::string tooMany = "Too many tries; wait a moment";
  std::string noAnswer = "The server does not answer; try again later";
  std::string namePrompt = "Your name on the leaderboard";
  std::string ok = "OK";
  std::string cancel = "Cancel";
};

// `pattern` with each {key} replaced by its value.
std::string Fill(std::string pattern, std::initializer_list<std::pair<const char*, std::string>> values);

// The game's look for the online client's screens: what the game draws its
// own screens with.
struct OnlineLook {
  const Sprite* background = nullptr;  // the whole screen; null: `backgroundColor`
  Color backgroundColor{0.10f, 0.08f, 0.22f, 1};
  const Sprite* card = nullptr;    // under the rows and behind notices
  const Sprite* button = nullptr;  // null: a flat `buttonColor`
  Color cardColor{1, 1, 1, 0.10f};
  Color buttonColor{0.05f, 0.45f, 0.52f, 1};
  Color title{1.0f, 0.80f, 0.22f, 1};
  Color text{1, 1, 1, 1};
  Color dim{1, 1, 1, 0.72f};
  Color gold{1.0f, 0.80f, 0.22f, 1};
  Color mine{1.0f, 0.80f, 0.22f, 0.24f};  // under the player's own row
  Color alert{1.0f, 0.52f, 0.52f, 1};
  float titleSize = 96;
  float rowSize = 46;
  float textSize = 44;
  float buttonSize = 50;
};

}  // namespace pf::net
