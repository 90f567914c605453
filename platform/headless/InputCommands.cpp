// SPDX-License-Identifier: MIT
#include "platform/headless/InputCommands.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/headless/Automation.h"
#include "platform/headless/Words.h"

namespace pf {

namespace {

using json = nlohmann::ordered_json;

// Turns text verbs into game input. AddInputCommands registers handlers on the driver; a handler
// checks its argument, injects one event into the engine and asks the driver for one frame, so
// that with a clock the game has run on the event before the answer returns. A bad argument gets
// an error and neither injects nor steps. The handlers keep references to the driver and the
// engine, so both must outlive them.
std::string Answer(bool ok, const std::string& error = {}) {
  json j = ok ? json{{"ok", true}} : json{{"ok", false}, {"error", error}};
  return j.dump();
}

// A whole word that reads as a finite number.
bool Number(const std::string& word, double& out) {
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  // strtod stops at the first character it cannot use: "12x" leaves end on the x and an empty word
  // leaves it at the start. isfinite refuses "inf" and "nan", which strtod accepts.
  return end != word.c_str() && *end == '\0' && std::isfinite(out);
}

bool ParseKey(const std::string& name, Key& k, bool& back) {
  static const std::pair<const char*, Key> kNames[] = {
      {"1", Key::Num1},      {"2", Key::Num2},     {"3", Key::Num3}, {"4", Key::Num4}, {"5", Key::Num5},
      {"6", Key::Num6},      {"7", Key::Num7},     {"8", Key::Num8}, {"a", Key::A},    {"b", Key::B},
      {"c", Key::C},         {"d", Key::D},        {"l", Key::L},    {"s", Key::S},    {"m", Key::M},
      {"enter", Key::Enter}, {"space", Key::Space}};
  back = name == "escape";
  // Escape has no entry in the table: k stays as it was, and the caller must look at back first.
  if (back) return true;
  for (auto& [n, key] : kNames)
    if (name == n) {
      k = key;
      return true;
    }
  return false;
}

}  // namespace

void AddInputCommands(Automation& driver, Engine& engine) {
  driver.Extend("key", [&driver, &engine](const std::string& args) {
    Key k{};
    bool back = false;
    if (!ParseKey(args, k, back))
      return Answer(false, "key needs one of 1 to 8, a b c d l s m, enter, space, escape, e.g. key enter");
    if (back)
      engine.InjectBack();
    else
      engine.InjectKey(k);
    driver.StepFrames(1);
    return Answer(true);
  });
  driver.Extend("tap", [&driver, &engine](const std::string& args) {
    const std::vector<std::string> w = Words(args);
    double x = 0, y = 0;
    // The upper bounds are exclusive, so on this canvas "tap 1080 0" is refused.
    if (w.size() != 2 || !Number(w[0], x) || !Number(w[1], y) || x < 0 || y < 0 || x >= kCanvasW || y >= kCanvasH)
      return Answer(false, "tap needs a point of the 1080x1920 canvas, e.g. tap 540 960");
    engine.InjectTap(float(x), float(y));
    driver.StepFrames(1);
    return Answer(true);
  });
  for (bool suspend : {true, false})
    driver.Extend(suspend ? "suspend" : "resume", [&driver, &engine, suspend](const std::string& args) {
      if (!args.empty()) return Answer(false, std::string(suspend ? "suspend" : "resume") + " takes no argument");
      engine.InjectSuspend(suspend);
      driver.StepFrames(1);
      return Answer(true);
    });
}

}  // namespace pf
