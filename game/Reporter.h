// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Services.h"

// Where trouble with the record or the leaderboard's table is told: said at
// once where the program says things (stderr, the page's console), and
// written to the game's log from the moment a game runs, so that the driver
// sees it too. Copies share one destination, so a store opened before the
// game can be handed a copy.
class Reporter {
 public:
  Reporter() = default;
  explicit Reporter(std::function<void(const std::string&)> say) { state_->say = std::move(say); }

  void operator()(const std::string& line) const {
    if (state_->say) state_->say(line);
    if (state_->log) state_->log->Write(line);
  }
  // The game's log, or null once the game has gone.
  void Attach(pf::DebugLog* log) const { state_->log = log; }

 private:
  struct State {
    std::function<void(const std::string&)> say;
    pf::DebugLog* log = nullptr;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
