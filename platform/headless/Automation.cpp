#include "platform/headless/Automation.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputCommands.h"

namespace pf {

using json = nlohmann::ordered_json;

namespace {

// Floats travel as short decimals: 0.07, not 0.07000000029802322.
double Short(float v) { return std::round(double(v) * 10000.0) / 10000.0; }

json Error(const std::string& why) { return {{"ok", false}, {"error", why}}; }

json Tree(Engine& engine) {
  json objects = json::array();
  for (Object* o : engine.ActiveObjects()) {
    json j = {{"path", o->Path()}, {"name", o->name()}, {"tag", o->tag}};
    if (auto* l = o->Get<Label>()) j["label"] = l->text();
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

Automation::Automation(Engine& engine, HeadlessBackend& backend)
    : Automation(engine, [&backend] { backend.Advance(kFrameSeconds); }) {}

Automation::Automation(Engine& engine, std::function<void()> beforeFrame)
    : engine_(engine), beforeFrame_(std::move(beforeFrame)) {
  AddInputCommands(*this, engine);
}

void Automation::StepFrames(long frames) {
  for (long i = 0; i < frames && !engine_.app().quitRequested(); ++i) {
    beforeFrame_();
    engine_.Frame(kFrameSeconds);
  }
}

std::string Automation::Handle(const std::string& line, bool& done) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  std::string rest;
  std::getline(in, rest);
  if (auto p = rest.find_first_not_of(' '); p != std::string::npos)
    rest = rest.substr(p);
  else
    rest.clear();
  json answer;
  if (verb.empty()) {
    answer = Error("empty command; try tree, click PATH, back, step SECONDS, scene, record, log, audio, app or quit");
  } else if (verb == "tree") {
    answer = Tree(engine_);
  } else if (verb == "click") {
    Object* o = rest.empty() ? nullptr : engine_.Find(rest);
    if (!o) {
      answer = Error(rest.empty() ? "click needs a path, e.g. click Menü"
                                  : "no visible object '" + rest + "'; see tree for what is on screen");
    } else {
      Rect r = o->ScreenRect();
      engine_.InjectPress(r.x + r.w / 2, r.y + r.h / 2);
      StepFrames(1);
      answer = {{"ok", true}};
    }
  } else if (verb == "back") {
    engine_.InjectBack();
    StepFrames(1);
    answer = {{"ok", true}};
  } else if (verb == "step") {
    char* end = nullptr;
    double s = std::strtod(rest.c_str(), &end);
    if (rest.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 86400) {
      answer = Error("step needs seconds between 0 and 86400, e.g. step 0.5");
    } else {
      StepFrames(std::lround(s * 60.0));
      answer = {{"ok", true}};
    }
  } else if (verb == "scene") {
    answer = {{"ok", true}, {"scene", engine_.scenes().Active()}};
  } else if (verb == "record") {
    json rec = json::object();
    for (auto& [k, v] : engine_.store().All()) rec[k] = v;
    answer = {{"ok", true}, {"record", rec}};
  } else if (verb == "log") {
    answer = {{"ok", true}, {"lines", engine_.log().Take()}};
  } else if (verb == "audio") {
    answer = {{"ok", true},
              {"volume", Short(engine_.audio().ListenerVolume())},
              {"played", engine_.audio().TakePlayed()},
              {"playing", engine_.audio().Playing(engine_.time())}};
  } else if (verb == "app") {
    answer = {{"ok", true}, {"links", engine_.app().links()}, {"quit", engine_.app().quitRequested()}};
  } else if (verb == "screenshot") {
    if (!screenshot) {
      answer = Error("nothing is drawn without a window; run popquiz --automation without --headless");
    } else if (rest.empty()) {
      answer = Error("screenshot needs a file, e.g. screenshot /tmp/menu.bmp");
    } else if (!screenshot(rest)) {
      answer = Error("cannot write '" + rest + "' (is the folder there and writable?)");
    } else {
      answer = {{"ok", true}};
    }
  } else if (verb == "quit") {
    done = true;
    answer = {{"ok", true}};
  } else if (auto ext = extensions_.find(verb); ext != extensions_.end()) {
    return ext->second(rest);
  } else {
    answer = Error("unknown command '" + verb + "'");
  }
  if (engine_.app().quitRequested()) done = true;
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Automation::Settle() {
  // The first frames may chain loads (a first launch goes on to the
  // language screen); a driver starts once the screen has settled.
  StepFrames(1);
  for (int i = 0; i < 10 && engine_.scenes().pending() >= 0; ++i) StepFrames(1);
}

int Automation::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool done = false;
  while (!done && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << Handle(line, done) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace pf
