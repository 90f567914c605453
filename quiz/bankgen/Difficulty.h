// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The difficulty ratings kept beside the question files: every question
// rated 1 to 5 by two raters, and levels that never get easier.
namespace bankgen {

// `text` is the content of `file` (lines "index rater1 rater2", # comments).
// Broken rules are appended to `errors` as "file:line: rule".
void CheckDifficulty(const std::string& file, const std::string& text, std::vector<std::string>& errors);

}  // namespace bankgen
