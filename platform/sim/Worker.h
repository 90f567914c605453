// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pf {

// The thread a stand-in client calls back from, as the real SDKs do from
// theirs. Jobs run one at a time in the order they were pushed.
class Worker {
 public:
  Worker();
  // Jobs not yet started are dropped; the running one is let finish.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Push(std::function<void()> job);
  // Returns once every job pushed so far has run. Not from a job.
  void WaitIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace pf
