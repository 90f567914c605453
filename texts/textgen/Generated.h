// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// What the build's generators (the question banks', the texts') share.
namespace generated {

// `s` as a C++ (and JavaScript) string literal.
inline std::string Literal(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Writes `content` to `path`, leaving an unchanged file alone so the build
// does not compile it again.
inline bool WriteIfChanged(const std::string& path, const std::string& content) {
  std::ifstream old(path, std::ios::binary);
  std::stringstream ss;
  ss << old.rdbuf();
  if (old && ss.str() == content) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return bool(out);
}

}  // namespace generated
