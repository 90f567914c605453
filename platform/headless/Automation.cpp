// SPDX-License-Identifier: MIT
#include "platform/headless/Automation.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputCommands.h"
#include "platform/headless/Words.h"

namespace pf {

using json = nlohmann::ordered_json;

namespace {

// Floats travel as short decimals: 0.07, not 0.07000000029802322.
double Short(float v) { return std::round(double(v) * 10000.0) / 10000.0; }

// Without indentation the answer stays on one line, as Run's line-by-line exchange needs. Invalid
// UTF-8 is replaced, where the default handler would throw.
std::string Text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
std::string Error(const std::string& why) { return Text({{"ok", false}, {"error", why}}); }
std::string Ok() { return Text({{"ok", true}}); }

// The keys label, a11y, color, sprite and interactable appear only for objects that have them, so
// a driver must test for a key before reading it. An image without a sprite still gets the key, as
// null.
json Tree(Engine& engine) {
  json objects = json::array();
  for (Object* o : engine.ActiveObjects()) {
    json j = {{"path", o->Path()}, {"name", o->name()}, {"tag", o->tag}};
    if (auto* l = o->Get<Label>()) j["label"] = l->text();
    if (!o->accessibleName.empty()) j["a11y"] = o->accessibleName;
    if (auto* i = o->Get<Image>()) {
      j["color"] = {Short(i->color.r), Short(i->color.g), Short(i->color.b), Short(i->color.a)};
      j["sprite"] = i->sprite ? json(i->sprite->name) : json(nullptr);
    }
    if (auto* b = o->Get<Button>()) j["interactable"] = b->interactable;
    Rect r = o->ScreenRect();
    j["rect"] = {Short(r.x), Short(r.y), Short(r.w), Short(r.h)};
    objects.push_back(std::move(j));
  }
  return {{"ok", true}, {"scene", engine.scenes().Active()}, {"objects", std::move(objects)}};
}

}  // namespace

// The headless clock moves by the same kFrameSeconds that StepFrames hands to the engine, so the
// two advance together.
Automation::Automation(Engine& engine, HeadlessBackend& clock)
    : Automation(engine, [&clock] { clock.Advance(kFrameSeconds); }) {}

Automation::Automation(Engine& engine, std::function<void()> beforeFrame)
    : engine_(engine), beforeFrame_(std::move(beforeFrame)) {
  AddQuestions();
  AddControls();
}

// beforeFrame_ stays empty, which turns StepFrames into a no-op. The control verbs are still
// registered, so a driver learns why they fail instead of being told they are unknown.
Automation::Automation(Engine& engine) : engine_(engine) {
  AddQuestions();
  for (const char* verb : {"click", "back", "step", "key", "tap", "suspend", "resume"})
    commands_[verb] = [](const std::string&) {
      return Error("this host keeps its own clock: taps and time are real here");
    };
}

// What any host can answer: the state of the game, read without changing it.
void Automation::AddQuestions() {
  // The handlers capture the engine by reference, so it must outlive this object.
  Engine& e = engine_;
  commands_["tree"] = [&e](const std::string&) { return Text(Tree(e)); };
  commands_["scene"] = [&e](const std::string&) { return Text({{"ok", true}, {"scene", e.scenes().Active()}}); };
  commands_["record"] = [&e](const std::string&) {
    json rec = json::object();
    for (auto& [k, v] : e.store().All()) rec[k] = v;
    return Text({{"ok", true}, {"record", rec}});
  };
  // Taking empties the log, so a line is reported once. The played and announced lists below work
  // the same way, while links are copied and come again with each call.
  commands_["log"] = [&e](const std::string&) { return Text({{"ok", true}, {"lines", e.log().Take()}}); };
  commands_["audio"] = [&e](const std::string&) {
    return Text({{"ok", true},
                 {"volume", Short(e.audio().ListenerVolume())},
                 {"played", e.audio().TakePlayed()},
                 {"playing", e.audio().Playing(e.time())}});
  };
  commands_["app"] = [&e](const std::string&) {
    return Text({{"ok", true},
                 {"links", e.app().links()},
                 {"quit", e.app().quitRequested()},
                 {"announced", e.app().TakeAnnounced()}});
  };
  commands_["screenshot"] = [this](const std::string& path) { return Screenshot(path); };
  commands_["quit"] = [this](const std::string&) {
    // Handle turns this flag into `done` once the answer is made, so the driver still gets its ok.
    quitAsked_ = true;
    return Ok();
  };
}

// What only a driver that keeps the clock can do: input and time.
void Automation::AddControls() {
  commands_["click"] = [this](const std::string& path) { return Click(path); };
  commands_["back"] = [this](const std::string&) {
    engine_.InjectBack();
    // The frame runs before the answer goes out, so the driver's next command comes after it.
    StepFrames(1);
    return Ok();
  };
  commands_["step"] = [this](const std::string& seconds) { return Step(seconds); };
  AddInputCommands(*this, engine_);
}

std::string Automation::Click(const std::string& path) {
  Object* o = path.empty() ? nullptr : engine_.Find(path);
  if (!o)
    return Error(path.empty() ? "click needs a path, e.g. click Menü"
                              : "no visible object '" + path + "'; see tree for what is on screen");
  Rect r = o->ScreenRect();
  // The press goes to a position, the middle of the rectangle: x 100 with width 200 is pressed at
  // 200.
  engine_.InjectPress(r.x + r.w / 2, r.y + r.h / 2);
  StepFrames(1);
  return Ok();
}

std::string Automation::Screenshot(const std::string& path) {
  if (!screenshot) return Error("nothing is drawn without a window; run popquiz --automation without --headless");
  if (path.empty()) return Error("screenshot needs a file, e.g. screenshot /tmp/menu.bmp");
  if (!screenshot(path)) return Error("cannot write '" + path + "' (is the folder there and writable?)");
  return Ok();
}

std::string Automation::Step(const std::string& seconds) {
  char* end = nullptr;
  double s = std::strtod(seconds.c_str(), &end);
  // The check on `end` refuses trailing text such as "1s". Empty input needs its own test, as
  // strtod reads it as 0 and stops at the terminator; isfinite catches "nan", which passes both
  // range comparisons.
  if (seconds.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 86400)
    return Error("step needs seconds between 0 and 86400, e.g. step 0.5");
  // Rounded to whole frames at 60 a second: 0.5 runs 30, while 0.005 comes to 0.3 and runs none.
  StepFrames(std::lround(s * 60.0));
  return Ok();
}

std::string Automation::Handle(const std::string& line, bool& done) {
  auto [verb, rest] = VerbAndRest(line);
  std::string answer;
  if (verb.empty())
    answer = Error("empty command; try tree, click PATH, back, step SECONDS, scene, record, log, audio, app or quit");
  else if (auto it = commands_.find(verb); it != commands_.end())
    answer = it->second(rest);
  else
    answer = Error("unknown command '" + verb + "'");
  // The exchange clears the driver's request as it is read. `done` is only ever set here, never
  // cleared, so the caller must start it as false.
  if (std::exchange(quitAsked_, false) || engine_.app().quitRequested()) done = true;
  return answer;
}

void Automation::StepFrames(long frames) {
  if (!beforeFrame_) return;  // the host's own clock drives the frames
  // Quitting is checked before each frame, so a long step ends early when the game asks to quit,
  // and is still answered with ok.
  for (long i = 0; i < frames && !engine_.app().quitRequested(); ++i) {
    beforeFrame_();
    engine_.Frame(kFrameSeconds);
  }
}

void Automation::Settle() {
  // The first frames may chain loads (a first launch goes on to the
  // language screen); a driver starts once the screen has settled.
  StepFrames(1);
  // A pending number below 0 means that no load waits. The bound ends a chain of loads that never
  // settles: at most 11 frames run in all.
  for (int i = 0; i < 10 && engine_.scenes().pending() >= 0; ++i) StepFrames(1);
}

int Automation::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool done = false;
  while (!done && std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF line, which would otherwise become part of the
    // verb or path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Flushed after each answer, since a driver on a pipe may wait for it before sending its next
    // command.
    out << Handle(line, done) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace pf
