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

// The page hears of the screen item by item, between a begin that says
// whether objects came or went (and then hands it the driver's tree, when
// that names objects for a reader) and an end that lays the layer out.
void WebAccess::Send() {
  const bool fresh = screen_.objectsChanged();
  std::string tree;
  if (fresh && def_.tree) {
    tree = def_.tree();
    if (tree.find("\"a11y\"") == std::string::npos) tree.clear();
  }
  popquiz_access_begin(language_.c_str(), fresh, tree.c_str());
  for (const AccessibleItem& it : screen_.items()) {
    std::string text = it.text;
    if (const std::string caption = def_.caption ? def_.caption(it.object) : std::string(); !caption.empty())
      text = text.empty() ? caption : caption + ": " + text;
    const std::string language = def_.languageOf ? def_.languageOf(it.object) : std::string();
    popquiz_access_item(it.kind == AccessibleItem::Kind::Control, double(it.id), int(it.index), it.object.c_str(),
                        text.c_str(), it.rect.x, it.rect.y, it.rect.w, it.rect.h, it.interactable, language.c_str());
  }
  popquiz_access_end();
}

}  // namespace pf::web
