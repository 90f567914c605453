#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace pf {

class Engine;
class HeadlessBackend;

// One command a line in, one JSON object a line out, on a virtual clock.
// The same object serves tests as a C++ API through Handle().
class Automation {
 public:
  Automation(Engine& engine, HeadlessBackend& backend);
  // A window of a real back-end on the driver's clock: `beforeFrame` runs
  // before each stepped frame (to follow the window's shape), and the frame
  // then goes to the window as usual.
  Automation(Engine& engine, std::function<void()> beforeFrame);
  // Writes the last presented frame to a file, for "screenshot PATH"; left
  // empty where nothing is drawn.
  std::function<bool(const std::string& path)> screenshot;
  // Extra commands ("ads", "services") added by the layers that own them;
  // the handler gets the rest of the line and returns a JSON answer text.
  using Extension = std::function<std::string(const std::string& args)>;
  void Extend(const std::string& verb, Extension handler) { extensions_[verb] = std::move(handler); }

  // Answers one command. `done` becomes true after "quit" or when the game
  // asked to quit.
  std::string Handle(const std::string& line, bool& done);
  // Reads commands until quit or end of input.
  int Run(std::istream& in, std::ostream& out);
  void StepFrames(long frames);
  // Runs the first frame and any scene load it asked for.
  void Settle();

 private:
  Engine& engine_;
  std::function<void()> beforeFrame_;
  std::map<std::string, Extension> extensions_;
};

}  // namespace pf
