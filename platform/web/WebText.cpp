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
  if (utf8.empty() || !(px > 0)) return 0;
  std::string key(utf8);
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(&px), sizeof px);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  const float width = popquiz_text_width(Id(utf8), px);
  widths_.emplace(std::move(key), width);
  return width;
}

void WebText::Trim() {
  if (widths_.size() > kMaxWidths) widths_.clear();
  if (ids_.size() <= kMaxTexts) return;
  ids_.clear();
  next_ = 0;
  popquiz_text_forget_all();
}

}  // namespace pf::web
