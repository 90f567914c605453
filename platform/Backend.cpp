// SPDX-License-Identifier: MIT
#include "platform/Backend.h"

#include "platform/Utf8.h"

namespace pf {

float EstimatedMetrics::Width(std::string_view utf8, float px) {
  // DejaVu Sans averages a little over half an em per glyph.
  return float(Utf8Length(utf8)) * px * 0.56f;
}

}  // namespace pf
