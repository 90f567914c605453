// SPDX-License-Identifier: MIT
// The leaderboard screen of ServerGameServices and the name changes made on it.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/net/ServerGameServices.h"

namespace pf::net {

namespace {

// The server's reasons for a refused name, in the player's words where we
// know them; any other reason is shown as the server gave it.
std::string NameRefused(const std::string& why, const OnlineTexts& t) {
  // The tests run in order and the first match wins. They look for parts of the server's sentence,
  // so a reason with none of these words reaches the last line and is shown unchanged.
  if (why.find("empty") != std::string::npos) return t.nameEmpty;
  if (why.find("longer than") != std::string::npos) return t.nameTooLong;
  if (why.find("control character") != std::string::npos || why.find("UTF-8") != std::string::npos)
    return t.nameControl;
  return why.empty() ? t.noAnswer : why;
}

}  // namespace

void ServerGameServices::ShowLeaderboard(const std::string& board) {
  ++counts_.leaderboardShows;
  if (board != board_) lastBoard_.reset();
  board_ = board;
  if (!lastBoard_)
    if (auto b = ReadBoard(row_.board)) lastBoard_ = std::move(*b);
  message_.clear();
  // With both flags down, View() reports Loading until the round of answers ends.
  boardLive_ = boardFailed_ = false;
  screen_.Open(View(), Texts());
  FetchBoard();
}

// One round of requests runs at a time: boardFetches_ counts the answers still due, and a call
// made meanwhile does nothing.
void ServerGameServices::FetchBoard() {
  if (boardFetches_ > 0 || board_.empty()) return;
  fetchedTop_.reset();
  fetchedNear_.reset();
  const std::string path = "v1/boards/" + PathSegment(board_);
  // The transport outlives this client, so an answer may arrive after the client is gone. The
  // handler tests life_ before it touches `this`.
  std::weak_ptr<int> alive = life_;
  auto answer = [this, alive](bool top) {
    return [this, alive, top](HttpResponse r) {
      if (!alive.expired()) BoardAnswered(top, r);
    };
  };
  const bool mine = HasAccount() && !revoked_;
  // Set to the full number before anything is sent, so that the first of two answers leaves 1 and
  // cannot end the round early.
  boardFetches_ = mine ? 2 : 1;
  counts_.boardRequests += boardFetches_;
  transport_.Send({"GET", path + "?limit=" + std::to_string(LeaderboardScreen::kTopRows), "", ""}, answer(true));
  if (mine)
    transport_.Send({"GET", path + "/scores/me?around=" + std::to_string(kNearAround), "", row_.secret}, answer(false));
}

// Runs once for each request of a round, in either order. Only the last answer builds the board,
// stores it and updates the status.
void ServerGameServices::BoardAnswered(bool top, const HttpResponse& r) {
  --boardFetches_;
  if (top) {
    if (auto b = r.status == 200 ? ReadTop(r.body) : std::nullopt)
      fetchedTop_ = std::move(*b);
    else
      Diagnose("cannot fetch the leaderboard: " + Describe(r));
  } else if (r.status == 200) {
    // Rows around the player are an extra: if they fail to arrive, the round still succeeds on the
    // top rows alone.
    fetchedNear_ = ReadAround(r.body);
  } else if (r.status == 404) {
    fetchedNear_.emplace();  // no score on the board yet
  } else if (r.status == 401) {
    Revoked();
  }
  if (boardFetches_ > 0) return;
  // Without the top rows the round has failed, even if the player's own rows came. lastBoard_ is
  // left alone, so the older board stays on view as Offline.
  if (!fetchedTop_) {
    boardFailed_ = true;
    boardLive_ = false;
    return RefreshScreen();
  }
  Board b = std::move(*fetchedTop_);
  fetchedTop_.reset();
  if (fetchedNear_) {
    // The two answers may overlap, so rows already in the top are skipped by id. If the top held
    // 10 rows and the player were 9th, the request would cover ranks 7 to 11 and only the 11th
    // would be new.
    for (BoardRow& row : *fetchedNear_) {
      const bool inTop = std::any_of(b.top.begin(), b.top.end(), [&](const BoardRow& t) { return t.id == row.id; });
      if (!inTop && b.near.size() < std::size_t(LeaderboardScreen::kNearRows)) b.near.push_back(std::move(row));
    }
  }
  lastBoard_ = std::move(b);
  row_.board = WriteBoard(*lastBoard_);
  row_.boardSeen = Now();
  Keep();
  boardLive_ = true;
  boardFailed_ = false;
  RefreshScreen();
}

LeaderboardView ServerGameServices::View() const {
  LeaderboardView v;
  using S = LeaderboardView::Status;
  v.status = boardLive_ ? S::Live : boardFailed_ ? S::Offline : S::Loading;
  v.board = lastBoard_;
  // A wall clock that was set back would give a negative age: seen at 1000 and read at 940 gives
  // 0, not -60.
  v.ageSeconds = std::max<std::int64_t>(0, Now() - row_.boardSeen);
  v.me = row_.id;
  v.name = row_.name;
  v.revoked = revoked_;
  v.canTypeName = def_.askName != nullptr && HasAccount() && !revoked_;
  v.message = message_;
  v.messageIsAlert = messageAlert_;
  return v;
}

void ServerGameServices::RefreshScreen() { screen_.Show(View(), Texts()); }

void ServerGameServices::Reroll() {
  // nameBusy_ is shared with Rename(), so a re-roll and a typed name are never out together.
  if (!HasAccount() || revoked_ || nameBusy_) return;
  nameBusy_ = true;
  ++counts_.nameRequests;
  std::weak_ptr<int> alive = life_;
  nlohmann::ordered_json body = {{"lang", Language().empty() ? "en" : Language()}};
  transport_.Send({"POST", "v1/players/me/name", body.dump(), row_.secret}, [this, alive](HttpResponse r) {
    if (!alive.expired()) NameAnswered(r);
  });
}

void ServerGameServices::Rename(const std::string& name) {
  if (!HasAccount() || revoked_ || nameBusy_) return;
  std::string body;
  try {
    // Far beyond any name the server takes, and never more than a body holds.
    if (name.size() > 512) throw std::length_error("long");
    // dump() throws on text that is not valid UTF-8. The catch below turns that into a message on
    // the screen, and no request is sent.
    body = nlohmann::ordered_json{{"name", name}}.dump();
  } catch (const std::exception&) {
    message_ = name.size() > 512 ? Texts().nameTooLong : Texts().nameControl;
    messageAlert_ = true;
    return RefreshScreen();
  }
  nameBusy_ = true;
  ++counts_.nameRequests;
  std::weak_ptr<int> alive = life_;
  transport_.Send({"PATCH", "v1/players/me", body, row_.secret}, [this, alive](HttpResponse r) {
    if (!alive.expired()) NameAnswered(r);
  });
}

void ServerGameServices::NameAnswered(const HttpResponse& r) {
  nameBusy_ = false;
  const OnlineTexts& t = Texts();
  messageAlert_ = true;
  if (r.status == 200) {
    // A 200 counts only if it can be read and carries this account's id; otherwise it ends as a
    // failure below and the old name stays.
    if (auto p = ReadPlayer(r.body); p && p->id == row_.id) {
      row_.name = p->name;
      Keep();
      message_.clear();
      messageAlert_ = false;
      RefreshScreen();
      if (screen_.open()) FetchBoard();
      return;
    }
    message_ = t.noAnswer;
  } else if (r.status == 401) {
    return Revoked();
  } else if (r.status == 409) {
    message_ = t.nameTaken;
  } else if (r.status == 400) {
    message_ = NameRefused(ReadError(r.body), t);
  } else if (r.status == 429) {
    message_ = t.tooMany;
  } else {
    message_ = t.noAnswer;
  }
  Diagnose("name change: " + Describe(r));
  engine_.app().Announce(message_);
  RefreshScreen();
}

}  // namespace pf::net
