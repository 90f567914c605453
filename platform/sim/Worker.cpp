// SPDX-License-Identifier: MIT
#include "platform/sim/Worker.h"

#include <cstdio>
#include <exception>

namespace pf {

namespace {

void RunGuarded(std::function<void()>& job) {
  // A game handler that throws here would otherwise end the program.
  try {
    job();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "exception in a client callback: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown exception in a client callback\n");
  }
}

}  // namespace

#ifdef __EMSCRIPTEN__

// A browser page has no threads here, so each job runs as soon as it is
// pushed. A job pushed by a running job waits for it, which keeps the order
// (and the one-at-a-time rule) of the threaded version.

Worker::Worker() = default;

// Every job has run by the time Push returns, so nothing is left to drop;
// as in the threaded version, a worker that is going takes no more jobs.
Worker::~Worker() { stop_ = true; }

void Worker::Push(std::function<void()> job) {
  if (stop_) return;
  jobs_.push_back(std::move(job));
  if (busy_) return;
  busy_ = true;
  while (!jobs_.empty() && !stop_) {
    std::function<void()> next = std::move(jobs_.front());
    jobs_.pop_front();
    RunGuarded(next);
  }
  busy_ = false;
}

void Worker::WaitIdle() {}

void Worker::Run() {}

#else

Worker::Worker() : thread_([this] { Run(); }) {}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void Worker::Push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Worker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Worker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) break;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    RunGuarded(job);
    job = nullptr;  // captures go on this thread, before anyone is told
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

#endif

}  // namespace pf
