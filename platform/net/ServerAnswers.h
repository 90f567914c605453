// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/net/LeaderboardScreen.h"

namespace pf::net {

// The server's answers, read without trusting them: a field of the wrong
// type, an id or secret outside its alphabet, a name or list out of bounds
// makes the whole answer unreadable, as if it had not come.

struct NewAccount {
  std::string id, secret, name;
};
std::optional<NewAccount> ReadNewAccount(const std::string& body);

struct Player {
  std::string id, name;
};
std::optional<Player> ReadPlayer(const std::string& body);

struct ReportAnswer {
  std::int64_t best = 0, reported = 0, rank = 0;
};
std::optional<ReportAnswer> ReadReportAnswer(const std::string& body);

// GET /v1/boards/B: the total and the top entries.
std::optional<Board> ReadTop(const std::string& body);
// GET /v1/boards/B/scores/me: the entries around the player.
std::optional<std::vector<BoardRow>> ReadAround(const std::string& body);

// The one-line reason of an error answer, or "".
std::string ReadError(const std::string& body);

// Reports not yet answered, by board, as the account row keeps them.
struct Pending {
  std::int64_t score = 0, seq = 0;
  bool operator==(const Pending&) const = default;
};
std::string WritePending(const std::map<std::string, Pending>& pending);
std::map<std::string, Pending> ReadPending(const std::string& text);

// The last board seen, as the account row keeps it.
std::string WriteBoard(const Board& board);
std::optional<Board> ReadBoard(const std::string& text);

// Ids and secrets are URL-safe base64 or hex: nothing else is sent back.
bool SafeToken(const std::string& s, std::size_t least, std::size_t most);

// `s` percent-encoded for one segment of a path.
std::string PathSegment(const std::string& s);

}  // namespace pf::net
