// SPDX-License-Identifier: MIT
#include "platform/sim/Overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace pf {

namespace {

constexpr int kLayer = 100;
// A frame of 1/60 s summed many times drifts below the exact second.
constexpr double kSlack = 1e-6;

const Color kShade{0.04f, 0.04f, 0.07f, 0.94f};
const Color kText{1, 1, 1, 1};
const Color kCloseFace{1, 1, 1, 0.18f};

// Lives on the close button so the button's binding dies with it.
class CloseOverlay : public Component {
 public:
  CloseOverlay(OverlayHost& host, OverlayHost::Id id) : host_(host), id_(id) {}
  void Close() { host_.Close(id_); }

 private:
  OverlayHost& host_;
  OverlayHost::Id id_;
};

long WholeSecondsLeft(double left) { return static_cast<long>(std::ceil(std::max(0.0, left - kSlack))); }

}  // namespace

OverlayHost::OverlayHost(Engine& engine) : engine_(engine) {
  tick_ = engine_.AddFrameHook([this](double now) { Tick(now); });
  engine_.SetBackInterceptor([this] { return CloseTop(); });
}

OverlayHost::~OverlayHost() {
  engine_.SetBackInterceptor(nullptr);
  // Their close buttons point here.
  for (auto& e : open_) e->root->Destroy();
}

OverlayHost::Id OverlayHost::Open(OverlayDef def) {
  auto e = std::make_unique<Entry>();
  e->id = next_++;
  Object& root = engine_.CreateRoot(def.name, {0, 0, kCanvasW, kCanvasH}, kLayer);
  root.KeepAcrossLoads();
  root.Add<Image>(kShade);
  Object& title = root.AddChild(def.name + "Title", {60, 220, kCanvasW - 120, 140});
  title.Add<Label>(def.title, 76.f, kText);
  title.accessibleFocus = true;  // a reader starts at the top of what came over the game
  e->root = &root;
  e->def = std::move(def);
  if (e->def.content) e->def.content(root);
  e->endsAt = engine_.time() + e->def.countdown;
  e->counting = true;
  e->countdown = &root.AddChild(e->def.name + "Countdown", {60, 820, kCanvasW - 120, 240}).Add<Label>("", 180.f, kText);
  if (e->def.countdown > 0) ShowSecondsLeft(*e, e->def.countdown);
  if (!e->def.announce.empty()) engine_.app().Announce(e->def.announce);
  Id id = e->id;
  open_.push_back(std::move(e));
  if (open_.back()->def.countdown <= 0) FinishCountdown(*open_.back());
  return id;
}

bool OverlayHost::Close(Id id) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e->id == id; });
  if (it == open_.end()) return false;
  std::unique_ptr<Entry> e = std::move(*it);
  open_.erase(it);
  e->root->Destroy();
  if (e->def.onClosed) e->def.onClosed();
  return true;
}

bool OverlayHost::CloseTop() { return !open_.empty() && Close(open_.back()->id); }

bool OverlayHost::IsOpen(Id id) const {
  return std::any_of(open_.begin(), open_.end(), [id](auto& e) { return e->id == id; });
}

void OverlayHost::Tick(double now) {
  // A callback may open or close overlays, so look each one up afresh.
  std::vector<Id> ids;
  for (auto& e : open_)
    if (e->counting) ids.push_back(e->id);
  for (Id id : ids) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e->id == id; });
    if (it == open_.end()) continue;
    Entry& e = **it;
    double left = e.endsAt - now;
    if (left > kSlack) {
      ShowSecondsLeft(e, left);
    } else {
      FinishCountdown(e);
    }
  }
}

// Its words are worked out again only when the whole second changes.
void OverlayHost::ShowSecondsLeft(Entry& e, double left) {
  const long seconds = WholeSecondsLeft(left);
  std::string number = std::to_string(seconds);
  if (e.countdown->text() == number) return;
  e.countdown->SetText(std::move(number));
  if (e.def.countdownSpoken) e.countdown->object().accessibleName = e.def.countdownSpoken(seconds);
}

void OverlayHost::FinishCountdown(Entry& e) {
  e.counting = false;
  e.countdown->SetText("");
  e.countdown->object().accessibleName.clear();
  Object& close = e.root->AddChild(e.def.closeName, {kCanvasW - 200, 60, 140, 140});
  close.Add<Image>(kCloseFace, nullptr, 70.f);
  close.Add<Label>("\xE2\x9C\x95", 72.f, kText);  // ✕
  close.accessibleName = e.def.closeSpoken;
  close.accessibleFocus = true;
  auto& closer = close.Add<CloseOverlay>(*this, e.id);
  close.Add<Button>().bind(closer, &CloseOverlay::Close);
  // The callback may close this very overlay.
  auto done = e.def.onCountdownDone;
  if (done) done();
}

}  // namespace pf
