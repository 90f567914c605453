// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/RecentLines.h"
#include "platform/Types.h"

namespace pf {

class AudioOut;

// Persistent integers by key. Back-ends keep to what the medium can hold:
// a value that is not an integer is absent; one beyond 32 bits is handed on
// as it is, so that whoever knows the key's range can judge it.
class Store {
 public:
  virtual ~Store() = default;
  virtual std::optional<std::int64_t> Find(std::string_view key) = 0;
  // 0 when absent or beyond 32 bits: a caller of Get never sees a wrapped value.
  int Get(std::string_view key) {
    auto v = Find(key);
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int>(*v) : 0;
  }
  virtual void Set(std::string_view key, int value) = 0;
  virtual std::vector<std::pair<std::string, std::int64_t>> All() = 0;
  // Once a frame, after the frame's game code: writes that could not be
  // made when they were set get another try here.
  virtual void Tick() {}
  // At exit: tries for at most `maxSeconds` to save what is still unsaved and
  // returns the keys that could not be.
  virtual std::vector<std::string> Flush(double /*maxSeconds*/) { return {}; }
};

// A line sink without severities. Lines are kept until taken (the newest
// kKeptLines of them, for a game that nobody reads), and echoed to `echo`
// when one is set.
class DebugLog {
 public:
  static constexpr std::size_t kKeptLines = 4096;
  void Write(std::string line);
  void Write(long long number) { Write(std::to_string(number)); }
  std::vector<std::string> Take() { return lines_.Take(); }
  const std::deque<std::string>& lines() const { return lines_.kept(); }
  std::function<void(const std::string&)> echo;

 private:
  RecentLines lines_{kKeptLines, "lines"};
};

class Random {
 public:
  explicit Random(std::uint32_t seed = std::random_device{}()) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }
  // [a, b), upper bound excluded; a when the range is empty.
  int Range(int a, int b);

 private:
  std::mt19937 gen_;
};

// The global listener volume and the clips started, for tests and tools:
// the names of the newest kKeptClips until taken, and what is still playing.
class Audio {
 public:
  static constexpr std::size_t kKeptClips = 1024;
  // More at once than any screen starts; a loop started again and again
  // must not pile up.
  static constexpr std::size_t kMostPlaying = 64;
  explicit Audio(AudioOut& out) : out_(out) {}
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return volume_; }
  void Play(const Clip& clip, bool loop, double now);
  std::vector<std::string> TakePlayed() { return played_.Take(); }
  const std::deque<std::string>& played() const { return played_.kept(); }
  std::vector<std::string> Playing(double now) const;

 private:
  struct Started {
    std::string name;
    double start, length;
    bool loop;
  };
  AudioOut& out_;
  float volume_ = 1.f;
  RecentLines played_{kKeptClips, "clips"};
  std::vector<Started> started_;
};

// Quit and link requests; the back-end decides what they do. The newest
// kKeptLinks links asked for are kept for tests and tools.
class App {
 public:
  static constexpr std::size_t kKeptLinks = 64;
  std::function<void(const std::string&)> openLink;
  // False where the game cannot end itself (a browser tab cannot close
  // itself), so that no screen offers a Quit that does nothing. Set before
  // the first scene is built.
  bool canQuit = true;
  void Quit() { quitRequested_ = true; }
  void OpenLink(const std::string& url);
  bool quitRequested() const { return quitRequested_; }
  std::vector<std::string> links() const { return links_.Copy(); }
  // Words for a screen reader: what a player who cannot see the screen
  // must still learn, such as right or wrong and the score. A back-end that
  // has an assistive layer speaks them through `announce`.
  std::function<void(const std::string&)> announce;
  void Announce(const std::string& text);
  std::vector<std::string> TakeAnnounced() { return announced_.Take(); }

 private:
  bool quitRequested_ = false;
  RecentLines links_{kKeptLinks, "links"};
  RecentLines announced_{kKeptLinks, "announcements"};
};

}  // namespace pf
