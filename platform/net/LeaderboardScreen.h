// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/OnlineTexts.h"
#include "platform/sim/Overlay.h"

namespace pf {
class Engine;
class Label;
class Object;
}  // namespace pf

namespace pf::net {

struct BoardRow {
  int rank = 0;
  std::string id, name;
  std::int64_t score = 0;
  bool operator==(const BoardRow&) const = default;
};

// A leaderboard as the server last gave it.
struct Board {
  std::vector<BoardRow> top;   // best first
  std::vector<BoardRow> near;  // around the player, when the player is not among `top`
  std::int64_t total = 0;
  bool operator==(const Board&) const = default;
};

// What the screen shows.
struct LeaderboardView {
  enum class Status { Loading, Live, Offline } status = Status::Loading;
  std::optional<Board> board;   // the newest seen; while offline, the last one
  std::int64_t ageSeconds = 0;  // of `board`, while offline
  std::string me;               // the player's account id, whose row stands out
  std::string name;             // the player's name; empty: no account yet
  bool revoked = false;         // offer a new account instead of a new name
  bool canTypeName = false;
  std::string message;  // one line under the buttons
  bool messageIsAlert = false;
};

// The leaderboard drawn by the engine over the game, in the game's look:
// the top rows with rank, name and gold, the player's own row marked, the
// rows around the player when not among the top, the number of players,
// the state of the board, and the player's name with the ways to change it.
// Every row reads as one line for a screen reader.
class LeaderboardScreen {
 public:
  struct Actions {
    std::function<void()> reroll, typeName, newAccount;
    std::function<void()> closed;  // however it was closed
  };
  static constexpr int kTopRows = 10;
  static constexpr int kNearRows = 5;

  LeaderboardScreen(OverlayHost& host, const OnlineLook& look, Actions actions);
  ~LeaderboardScreen();
  LeaderboardScreen(const LeaderboardScreen&) = delete;
  LeaderboardScreen& operator=(const LeaderboardScreen&) = delete;

  void Open(const LeaderboardView& view, const OnlineTexts& texts);
  // Shows `view` on the open screen; nothing when it is closed.
  void Show(const LeaderboardView& view, const OnlineTexts& texts);
  void Close();
  bool open() const { return id_ != 0; }

 private:
  struct Row {
    Object* object = nullptr;
    Label *rank = nullptr, *name = nullptr, *score = nullptr;
  };
  void Build(Object& root);
  Row MakeRow(Object& card, const std::string& name, float y);
  void Fill(Row& row, const BoardRow* data, const LeaderboardView& view, const OnlineTexts& texts);
  Object& MakeButton(Object& root, const std::string& name, const std::function<void()>& action);

  OverlayHost& host_;
  const OnlineLook& look_;
  Actions actions_;
  OverlayHost::Id id_ = 0;
  Object* root_ = nullptr;
  Label *status_ = nullptr, *age_ = nullptr, *empty_ = nullptr, *name_ = nullptr, *message_ = nullptr;
  Object *card_ = nullptr, *gap_ = nullptr, *reroll_ = nullptr, *typeName_ = nullptr, *newAccount_ = nullptr;
  std::vector<Row> top_, near_;
};

// Words of a row for display: control and direction characters left out,
// at most `most` characters, so that a name from the server can never
// reorder or break what is drawn around it.
std::string ShownName(const std::string& name, std::size_t most = 24);

// How long ago, in the player's words.
std::string Age(std::int64_t seconds, const OnlineTexts& texts);

}  // namespace pf::net
