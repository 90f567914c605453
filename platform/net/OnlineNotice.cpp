// SPDX-License-Identifier: MIT
#include "platform/net/OnlineNotice.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace pf::net {

namespace {
// Over the scenes, under the full-screen overlays.
constexpr int kLayer = 90;
}  // namespace

OnlineNotice::OnlineNotice(Engine& engine, const OnlineLook& look) : engine_(engine), look_(look) {
  tick_ = engine_.AddFrameHook([this](double now) {
    if (root_ && now >= until_) Hide();
  });
}

OnlineNotice::~OnlineNotice() { Hide(); }

void OnlineNotice::Hide() {
  if (root_) root_->Destroy();
  root_ = nullptr;
}

void OnlineNotice::Show(const std::string& text) {
  Hide();
  Object& root = engine_.CreateRoot("OnlineNotice", {60, 1600, kCanvasW - 120, 240}, kLayer);
  root.KeepAcrossLoads();
  // A solid card: the words must read whatever lies under them.
  auto& card = root.Add<Image>(look_.backgroundColor, nullptr, 36.f);
  card.raycastTarget = false;
  root.AddChild("OnlineNoticeText", {36, 20, kCanvasW - 192, 200}).Add<Label>(text, look_.textSize, look_.text);
  root_ = &root;
  until_ = engine_.time() + kSeconds;
  engine_.app().Announce(text);
}

}  // namespace pf::net
