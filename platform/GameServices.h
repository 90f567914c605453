// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

using Completion = std::function<void(bool success)>;

class LocalUser {
 public:
  virtual ~LocalUser() = default;
  virtual void Authenticate(Completion done) = 0;
  virtual bool authenticated() const = 0;
};

// A service the social facade can forward to.
class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual LocalUser& localUser() = 0;
  virtual void ReportScore(std::int64_t score, const std::string& board, Completion done) = 0;
};

// The game-services client: a social service with a few operations of its own.
class GameServicesClient : public SocialService {
 public:
  virtual void SetDebugLogging(bool on) = 0;
  virtual void ShowLeaderboard(const std::string& board) = 0;
  virtual void SignOut() = 0;
};

// Platform-wide entry point; forwards to whichever service is active.
class Social {
 public:
  SocialService* active() const { return active_; }
  void Activate(SocialService& s) { active_ = &s; }
  LocalUser& localUser() {
    if (!active_) throw std::runtime_error("no active social service");
    return active_->localUser();
  }
  void ReportScore(std::int64_t score, const std::string& board, Completion done) {
    if (!active_) throw std::runtime_error("no active social service");
    active_->ReportScore(score, board, std::move(done));
  }

 private:
  SocialService* active_ = nullptr;
};

// Where a game-services stand-in keeps what was reported; the record
// database implements it with a table of its own.
class ScoreTable {
 public:
  virtual ~ScoreTable() = default;
  virtual void Append(const std::string& board, std::int64_t score) = 0;
  struct Row {
    std::string board;
    std::int64_t score;
  };
  virtual std::vector<Row> Rows(const std::string& board) = 0;

  // A leaderboard shows a board's best score and its newest few, and every
  // right answer of a level run reports one: a table keeps the best (the
  // first of equals) and the newest kKeptRows of each board, and lets a
  // board reach twice that before it drops the rest, so that the dropping
  // is rare.
  static constexpr std::size_t kKeptRows = 100;
  // True when `board` holds more rows than it may: then `rows` (oldest
  // first) keeps only what a leaderboard needs of it.
  static bool Trim(std::vector<Row>& rows, const std::string& board);
};

}  // namespace pf
