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
};

}  // namespace pf
