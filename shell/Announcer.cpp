// SPDX-License-Identifier: MIT
#include "shell/Announcer.h"

#include "platform/Button.h"
#include "platform/Context.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace {

// Sentences run on with a full stop where the text has none of its own.
void Append(std::string& out, const std::string& words) {
  if (words.empty()) return;
  if (!out.empty()) {
    const char last = out.back();
    // "Score" followed by "Ready" reads "Score. Ready", while "Well done!" gets only the space.
    if (last != '.' && last != '!' && last != '?') out += '.';
    out += ' ';
  }
  out += words;
}

// Walks the tree depth first. An inactive object silences everything under it, and an accessible
// name stands for its whole subtree. Buttons are skipped only below the top, so a watched button
// still speaks for itself.
void Collect(const pf::Object& o, std::string& out, bool top) {
  if (!o.activeSelf()) return;
  if (!top && o.Get<pf::Button>()) return;
  if (!o.accessibleName.empty()) {
    Append(out, o.accessibleName);
    return;
  }
  if (auto* l = o.Get<pf::Label>()) Append(out, l->text());
  for (auto& c : o.children()) Collect(*c, out, false);
}

}  // namespace

std::string Announcer::Words(const pf::Object& o) {
  std::string out;
  Collect(o, out, true);
  return out;
}

void Announcer::Start() {
  between_ = ctx().world.AddFrameHook([this](double) { Look(); });
}

void Announcer::Look() {
  std::string news;
  for (Watched& w : watched_) {
    const bool shown = w.object->ActiveInHierarchy();
    std::string words = shown ? Words(*w.object) : std::string();
    // The first look only records. A hidden object is stored as not shown, so it is spoken again
    // on its return even if its words are the same.
    if (looked_ && shown && (!w.shown || words != w.words)) Append(news, words);
    w.shown = shown;
    w.words = std::move(words);
  }
  looked_ = true;
  if (!news.empty()) ctx().app.Announce(news);
}
