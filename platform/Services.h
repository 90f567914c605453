#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace pf {

class AudioOut;

// Persistent integers by key; 0 when a key was never stored.
class Store {
 public:
  virtual ~Store() = default;
  virtual int Get(std::string_view key) = 0;
  virtual void Set(std::string_view key, int value) = 0;
  virtual std::vector<std::pair<std::string, int>> All() = 0;
};

// A line sink without severities. Lines are kept until taken, and echoed
// to `echo` when one is set.
class DebugLog {
 public:
  void Write(std::string line);
  void Write(long long number) { Write(std::to_string(number)); }
  std::vector<std::string> Take();
  const std::vector<std::string>& lines() const { return lines_; }
  std::function<void(const std::string&)> echo;

 private:
  std::vector<std::string> lines_;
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

// The global listener volume and every clip started, for tests and tools.
class Audio {
 public:
  explicit Audio(AudioOut& out) : out_(out) {}
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return volume_; }
  void Play(const Clip& clip, bool loop, double now);
  std::vector<std::string> TakePlayed();
  std::vector<std::string> Playing(double now) const;

 private:
  struct Started {
    std::string name;
    double start, length;
    bool loop;
  };
  AudioOut& out_;
  float volume_ = 1.f;
  std::vector<std::string> played_;
  std::vector<Started> started_;
};

// Quit and link requests; the back-end decides what they do.
class App {
 public:
  std::function<void(const std::string&)> openLink;
  // False where the game cannot end itself (a browser tab cannot close
  // itself), so that no screen offers a Quit that does nothing. Set before
  // the first scene is built.
  bool canQuit = true;
  void Quit() { quitRequested_ = true; }
  void OpenLink(const std::string& url);
  bool quitRequested() const { return quitRequested_; }
  const std::vector<std::string>& links() const { return links_; }

 private:
  bool quitRequested_ = false;
  std::vector<std::string> links_;
};

}  // namespace pf
