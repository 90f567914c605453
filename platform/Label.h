// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/Widgets.h"

namespace pf {

// UTF-8 text laid out inside its object's rectangle: wrapped at spaces and
// shrunk until it fits when asked. Layout is cached until something changes.
class Label : public Component, public Drawable {
 public:
  enum class Align { Left, Center, Right };
  Label() = default;
  Label(std::string t, float px, Color c = {}, Align a = Align::Center)
      : size(px), color(c), align(a), text_(std::move(t)) {}

  const std::string& text() const { return text_; }
  void SetText(std::string t);
  float size = 48;
  Color color;
  Align align = Align::Center;
  bool wrap = true;
  bool shrinkToFit = true;
  float minSize = 20;
  // A title: a text that fits one line at kTitleShare of its size or more
  // is shrunk onto that line instead of being wrapped.
  bool title = false;
  static constexpr float kTitleShare = 0.8f;
  // When above 0, the layout starts from no more than this: a LabelGroup
  // sets it so that its labels share one size.
  float sizeLimit = 0;

  void Draw(DrawList& out, const Rect& screen, TextMetrics& metrics) override;
  // Lines and size of the last layout, for tests.
  const std::vector<std::string>& lines() const { return lines_; }
  float laidSize() const { return laidSize_; }
  void Layout(float w, float h, TextMetrics& metrics);
  // The size the layout would choose in a w x h box, ignoring sizeLimit.
  float FittingSize(float w, float h, TextMetrics& metrics) const;
  // Whether the text, laid out at `px`, fits a w x h box.
  bool FitsAt(float px, float w, float h, TextMetrics& metrics) const;

 private:
  std::string text_;
  std::vector<std::string> lines_;
  float laidSize_ = 0;
  float Fit(float from, float w, float h, TextMetrics& m, std::vector<std::string>& lines) const;
  float keyW_ = -1, keyH_ = -1, keySize_ = -1;
  bool keyWrap_ = false, keyShrink_ = false;
  bool keyTitle_ = false;
  bool dirty_ = true;
};

}  // namespace pf
