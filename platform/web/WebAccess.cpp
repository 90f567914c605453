// SPDX-License-Identifier: MIT
#include "platform/web/WebAccess.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/web/WebBridge.h"

namespace pf::web {

WebAccess::WebAccess(Engine& engine, WebAccessDef def) : engine_(engine), def_(std::move(def)) {
  popquiz_access_start();
  engine_.app().announce = [](const std::string& text) { popquiz_access_announce(text.c_str()); };
}

WebAccess::~WebAccess() { engine_.app().announce = nullptr; }

void WebAccess::Update() {
  std::string language = def_.language ? def_.language() : std::string();
  const float aspect = engine_.drawList().aspect;
  const bool changed = screen_.Look(engine_);
  if (!changed && language == language_ && aspect == aspect_) return;
  language_ = std::move(language);
  aspect_ = aspect;
  Send();
}

// The page hears of the screen item by item, between a begin that gives
// the page's language and an end that lays the layer out.
void WebAccess::Send() {
  popquiz_access_begin(language_.c_str());
  for (const AccessibleItem& it : screen_.items()) {
    const std::string language = def_.languageOf ? def_.languageOf(it.object) : std::string();
    popquiz_access_item(it.kind == AccessibleItem::Kind::Control, double(it.id), it.object.c_str(), it.text.c_str(),
                        it.rect.x, it.rect.y, it.rect.w, it.rect.h, it.interactable, it.focus, language.c_str());
  }
  popquiz_access_end();
}

}  // namespace pf::web
