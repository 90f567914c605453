// SPDX-License-Identifier: MIT
#include "platform/web/WebText.h"

#include "platform/web/WebBridge.h"

namespace pf::web {

namespace {

constexpr std::size_t kMaxTexts = 4096;
constexpr std::size_t kMaxWidths = 8192;

}  // namespace

int WebText::Id(std::string_view utf8) {
  if (auto it = ids_.find(utf8); it != ids_.end()) return it->second;
  const int id = next_++;
  popquiz_text_define(id, utf8.data(), int(utf8.size()));
  ids_.emplace(std::string(utf8), id);
  return id;
}

float WebText::Width(std::string_view utf8, float px) {
  // Negated so that a NaN size gives 0 too.
  if (utf8.empty() || !(px > 0)) return 0;
  // Labels measure every line every frame: a hit must not allocate.
  auto it = widths_.find(utf8);
  if (it == widths_.end()) it = widths_.emplace(std::string(utf8), std::vector<Measured>{}).first;
  for (const Measured& m : it->second)
    if (m.px == px) return m.width;
  // Id changes ids_ alone, so `it` into widths_ stays valid.
  const float width = popquiz_text_width(Id(utf8), px);
  it->second.push_back({px, width});
  // Counts pairs of text and size: one text at three sizes adds 3.
  ++measured_;
  return width;
}

void WebText::Trim() {
  if (measured_ > kMaxWidths) {
    widths_.clear();
    measured_ = 0;
  }
  if (ids_.size() <= kMaxTexts) return;
  // Numbers restart at 0, so the page must forget its texts in the same step, and an id taken
  // before this is void afterwards. Widths can stay, being keyed by text.
  ids_.clear();
  next_ = 0;
  popquiz_text_forget_all();
}

}  // namespace pf::web
