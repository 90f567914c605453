// SPDX-License-Identifier: MIT
#include "platform/net/OnlineNotice.h"

#include <functional>
#include <utility>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace pf::net {

namespace {
// Over the scenes, under the full-screen overlays.
constexpr int kLayer = 90;

// A tap on the notice takes it away, and goes no further.
class TapAway : public Component, public PointerClickHandler {
 public:
  explicit TapAway(std::function<void()> away) : away_(std::move(away)) {}
  void OnPointerClick() override { away_(); }

 private:
  std::function<void()> away_;
};
}  // namespace

OnlineNotice::OnlineNotice(Engine& engine, const OnlineLook& look) : engine_(engine), look_(look) {
  tick_ = engine_.AddFrameHook([this](double now) {
    if (root_ && now >= until_) Hide();
    // Across screens it moves to each one's place for notices.
    if (root_) Place();
  });
}

OnlineNotice::~OnlineNotice() { Hide(); }

void OnlineNotice::Hide() {
  if (root_) root_->Destroy();
  root_ = nullptr;
  engine_.notices().Leave(this);
}

void OnlineNotice::Place() {
  const Rect r = engine_.notices().place;
  root_->rect = r;
  text_->rect = {30, 12, r.w - 60, r.h - 24};
}

void OnlineNotice::Show(const std::string& text) {
  Hide();
  engine_.notices().Take(this, [this] { Hide(); });
  Object& root = engine_.CreateRoot("OnlineNotice", {}, kLayer);
  root.KeepAcrossLoads();
  // A solid card: the words must read whatever lies under them, and no tap
  // on it reaches what lies under it.
  if (look_.notice)
    root.Add<Image>(Color{}, look_.notice);
  else
    root.Add<Image>(look_.backgroundColor, nullptr, 36.f);
  root.Add<TapAway>([this] { Hide(); });
  text_ = &root.AddChild("OnlineNoticeText");
  text_->Add<Label>(text, look_.textSize, look_.text);
  root_ = &root;
  Place();
  until_ = engine_.time() + kSeconds;
  engine_.app().Announce(text);
}

}  // namespace pf::net
