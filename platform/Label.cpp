// SPDX-License-Identifier: MIT
#include "platform/Label.h"

#include <algorithm>

#include "platform/Backend.h"

namespace pf {

namespace {

// Greedy wrap at ASCII blanks only, so a no-break space (French puts U+202F
// before ? ! : ; and inside « ») keeps its neighbours on one line; explicit
// newlines always break. Returns false when a single word is wider than the box.
bool WrapText(const std::string& text, float px, float w, bool wrap, TextMetrics& m, std::vector<std::string>& lines) {
  lines.clear();
  bool fits = true;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!wrap) {
      fits &= m.Width(para, px) <= w;
      lines.push_back(para);
    } else {
      std::string line;
      std::size_t i = 0;
      while (i <= para.size()) {
        auto sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string trial = line.empty() ? word : line + " " + word;
        if (!line.empty() && m.Width(trial, px) > w) {
          lines.push_back(line);
          line = word;
        } else {
          line = trial;
        }
        fits &= m.Width(word, px) <= w;
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return fits;
}

}  // namespace

void Label::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  dirty_ = true;
}

float Label::Fit(float from, float w, float h, TextMetrics& m, std::vector<std::string>& lines) const {
  float px = from;
  for (;;) {
    bool fits = WrapText(text_, px, w, wrap, m, lines);
    fits &= float(lines.size()) * m.LineHeight(px) <= h;
    if (fits || !shrinkToFit || px <= minSize) break;
    px = std::max(minSize, px - 2.f);
  }
  return px;
}

float Label::FittingSize(float w, float h, TextMetrics& m) const {
  std::vector<std::string> lines;
  return Fit(size, w, h, m, lines);
}

bool Label::FitsAt(float px, float w, float h, TextMetrics& m) const {
  std::vector<std::string> lines;
  return WrapText(text_, px, w, wrap, m, lines) && float(lines.size()) * m.LineHeight(px) <= h;
}

void Label::Layout(float w, float h, TextMetrics& m) {
  const float from = sizeLimit > 0 ? std::min(size, sizeLimit) : size;
  if (!dirty_ && w == keyW_ && h == keyH_ && from == keySize_ && wrap == keyWrap_ && shrinkToFit == keyShrink_) return;
  dirty_ = false;
  keyW_ = w, keyH_ = h, keySize_ = from, keyWrap_ = wrap, keyShrink_ = shrinkToFit;
  laidSize_ = Fit(from, w, h, m, lines_);
}

void Label::Draw(DrawList& out, const Rect& screen, TextMetrics& m) {
  if (text_.empty() || color.a <= 0.f) return;
  Layout(screen.w, screen.h, m);
  float lh = m.LineHeight(laidSize_);
  float y = screen.y + (screen.h - lh * float(lines_.size())) / 2.f;
  for (auto& line : lines_) {
    float lw = m.Width(line, laidSize_);
    float x = align == Align::Left    ? screen.x
              : align == Align::Right ? screen.x + screen.w - lw
                                      : screen.x + (screen.w - lw) / 2.f;
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Text;
    cmd.rect = {x, y, lw, lh};
    cmd.color = color;
    cmd.text = line;
    cmd.size = laidSize_;
    out.cmds.push_back(cmd);
    y += lh;
  }
}

}  // namespace pf
