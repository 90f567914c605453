// SPDX-License-Identifier: MIT
#include "platform/Label.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Utf8.h"

namespace pf {

namespace {

bool IsNumber(std::string_view word) {
  std::size_t i = 0;
  while (i < word.size() && (word[i] == '+' || word[i] == '-' || word[i] == '(')) ++i;
  return i < word.size() && word[i] >= '0' && word[i] <= '9';
}

// Whether a number after `word` reads with it ("Level 3", "fifty-fifty
// 25.", "Seviye 4’te"): not after a clause ends ("advert: +20 gold") and
// not after another number ("4’te 10 puan").
bool TakesNumber(std::string_view word) {
  if (word.empty() || IsNumber(word)) return false;
  const char last = word.back();
  return last != ',' && last != ':' && last != ';' && last != '.' && last != '!' && last != '?';
}

// The pieces a line may break between: the words between ASCII blanks, a
// number kept with the word before it that it belongs to. A no-break space
// (French puts U+202F before ? ! : ; and inside « », the catalogue U+00A0
// between a number and its unit) is part of its word.
std::vector<std::string> Pieces(std::string_view para) {
  std::vector<std::string> out;
  std::string_view previous;
  std::size_t i = 0;
  while (i <= para.size()) {
    auto sp = para.find(' ', i);
    std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
    if (!out.empty() && IsNumber(word) && TakesNumber(previous))
      out.back().append(" ").append(word);
    else
      out.emplace_back(word);
    previous = word;
    if (sp == std::string_view::npos) break;
    i = sp + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& pieces, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to; ++k) out.append(k > from ? " " : "").append(pieces[k]);
  return out;
}

// A word this short alone on the last line reads as a leftover ("al",
// "oro", "25.").
constexpr std::size_t kShortWord = 4;

// One paragraph, greedily, then with a short last word given company: the
// last piece of the line before it comes down when the last line takes it.
// A piece wider than the box does not fit, as a long word does not, unless
// `split` lets it go back to its words.
bool WrapParagraph(std::string_view para, float px, float w, bool split, TextMetrics& m,
                   std::vector<std::string>& lines) {
  std::vector<std::string> pieces = Pieces(para);
  bool fits = true;
  for (std::size_t k = 0; split && k < pieces.size(); ++k) {
    if (m.Width(pieces[k], px) <= w || pieces[k].find(' ') == std::string::npos) continue;
    std::vector<std::string> words;
    for (std::size_t i = 0, sp;; i = sp + 1) {
      sp = pieces[k].find(' ', i);
      words.push_back(pieces[k].substr(i, sp == std::string::npos ? std::string::npos : sp - i));
      if (sp == std::string::npos) break;
    }
    pieces.erase(pieces.begin() + std::ptrdiff_t(k));
    pieces.insert(pieces.begin() + std::ptrdiff_t(k), words.begin(), words.end());
    k += words.size() - 1;
  }
  std::vector<std::size_t> starts = {0};  // the first piece of each line
  std::string line;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    std::string trial = k == starts.back() ? pieces[k] : line + " " + pieces[k];
    if (k != starts.back() && m.Width(trial, px) > w) {
      starts.push_back(k);
      line = pieces[k];
    } else {
      line = std::move(trial);
    }
    fits &= m.Width(pieces[k], px) <= w;
  }
  const std::size_t n = starts.size();
  if (n >= 2 && pieces.size() - starts[n - 1] == 1 && Utf8Length(pieces.back()) <= kShortWord &&
      starts[n - 1] - starts[n - 2] >= 2 && m.Width(Join(pieces, starts[n - 1] - 1, pieces.size()), px) <= w)
    --starts[n - 1];
  for (std::size_t l = 0; l < n; ++l)
    lines.push_back(Join(pieces, starts[l], l + 1 < n ? starts[l + 1] : pieces.size()));
  return fits;
}

// Wrapped at ASCII blanks only; explicit newlines always break. Returns
// false when a single word, or a piece that `split` keeps whole, is wider
// than the box.
bool WrapText(const std::string& text, float px, float w, bool wrap, TextMetrics& m, std::vector<std::string>& lines,
              bool split = false) {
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
      fits &= WrapParagraph(para, px, w, split, m, lines);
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
  if (wrap && title)
    for (float px = from; px >= from * kTitleShare - 1e-3f; px -= 2.f)
      if (WrapText(text_, px, w, false, m, lines) && float(lines.size()) * m.LineHeight(px) <= h) return px;
  float px = from;
  for (;;) {
    bool fits = WrapText(text_, px, w, wrap, m, lines);
    fits &= float(lines.size()) * m.LineHeight(px) <= h;
    if (fits) return px;
    if (!shrinkToFit || px <= minSize) break;
    px = std::max(minSize, px - 2.f);
  }
  // Smallest as it can be and still too wide: a number leaves its word
  // rather than the box.
  WrapText(text_, px, w, wrap, m, lines, true);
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
  if (!dirty_ && w == keyW_ && h == keyH_ && from == keySize_ && wrap == keyWrap_ && shrinkToFit == keyShrink_ &&
      title == keyTitle_)
    return;
  dirty_ = false;
  keyW_ = w, keyH_ = h, keySize_ = from, keyWrap_ = wrap, keyShrink_ = shrinkToFit, keyTitle_ = title;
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
