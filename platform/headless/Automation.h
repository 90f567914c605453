// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace pf {

class Engine;
class HeadlessBackend;

// One command a line in, one JSON object a line out. On a clock of its own
// (virtual, or a window's frames) it drives the game: taps, the back key,
// time; without one it only answers questions, for a host whose clock is
// real. The same object serves tests
// as a C++ API through Handle().
class Automation {
 public:
  Automation(Engine& engine, HeadlessBackend& clock);
  // A window of a real back-end on the driver's clock: `beforeFrame` runs
  // before each stepped frame (to follow the window's shape), and the frame
  // then goes to the window as usual.
  Automation(Engine& engine, std::function<void()> beforeFrame);
  explicit Automation(Engine& engine);
  // Writes the last presented frame to a file, for "screenshot PATH"; left
  // empty where nothing is drawn.
  std::function<bool(const std::string& path)> screenshot;
  // A command: gets the rest of the line and returns a JSON answer text.
  // The layers that own extra commands ("ads", "services") add them here.
  using Command = std::function<std::string(const std::string& args)>;
  void Extend(const std::string& verb, Command handler) { commands_[verb] = std::move(handler); }

  // Answers one command. `done` becomes true after "quit" or when the game
  // asked to quit.
  std::string Handle(const std::string& line, bool& done);
  // Reads commands until quit or end of input.
  int Run(std::istream& in, std::ostream& out);
  // Frames on the driver's clock; nothing without one.
  void StepFrames(long frames);
  // Runs the first frame and any scene load it asked for.
  void Settle();

 private:
  void AddQuestions();
  void AddControls();
  std::string Click(const std::string& path);
  std::string Step(const std::string& seconds);
  std::string Screenshot(const std::string& path);

  Engine& engine_;
  std::function<void()> beforeFrame_;  // empty: no clock of the driver's own
  std::map<std::string, Command> commands_;
  bool quitAsked_ = false;
};

}  // namespace pf
