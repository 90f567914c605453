// SPDX-License-Identifier: MIT
#include "server/JsonBody.h"

#include <set>
#include <vector>

namespace srv {
namespace {

using json = nlohmann::json;

// A first pass over the body that builds nothing and only decides whether it is acceptable. The
// parser calls one method per token, and a false return stops it with error holding the reason.
// Plain values are let through, so the work is in keys and nesting. ParseBody builds the value
// only after this pass succeeds, because json::parse by itself accepts a repeated key.
class StrictSax : public nlohmann::json_sax<json> {
 public:
  std::string error;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    if (keys_.back().insert(k).second) return true;
    error = "the body names \"" + Printable(k) + "\" twice";
    return false;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    const std::string what = e.what();
    const bool utf8 = what.find("UTF-8") != std::string::npos || what.find("surrogate") != std::string::npos;
    error = std::string(utf8 ? "the body is not valid UTF-8" : "the body is not valid JSON") + " (at byte " +
            std::to_string(position) + ")";
    return false;
  }

 private:
  bool Open() {
    // Tested before the push, so 16 containers may be open at once and the 17th is refused. Arrays
    // get a set too, though no key enters it, so that they count as a level.
    if (keys_.size() >= std::size_t(kMaxJsonDepth)) {
      error = "the body is nested deeper than 16 levels";
      return false;
    }
    keys_.emplace_back();
    return true;
  }
  bool Close() {
    keys_.pop_back();
    return true;
  }
  // Keys go back to the client in an error: short, and nothing that could
  // break the line.
  static std::string Printable(const std::string& k) {
    std::string out;
    // Bytes above ASCII are dropped as well, so a cut at 32 bytes inside a UTF-8 character leaves
    // no half of it behind.
    for (char c : k.substr(0, 32))
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') out += c;
    return out;
  }
  std::vector<std::set<std::string>> keys_;
};

}  // namespace

JsonBody ParseBody(std::string_view text, bool optional) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    if (optional) return {json::object(), {}};
    return {{}, "the request needs a JSON body"};
  }
  // The parser would stop at a NUL and take what came before it as the
  // whole body.
  if (text.find('\0') != std::string_view::npos) return {{}, "the body is not valid JSON (it holds a NUL byte)"};
  StrictSax sax;
  if (!json::sax_parse(text, &sax, json::input_format_t::json, /*strict=*/true)) {
    return {{}, sax.error.empty() ? "the body is not valid JSON" : sax.error};
  }
  JsonBody out;
  try {
    out.value = json::parse(text);
  } catch (const json::exception&) {
    return {{}, "the body is not valid JSON"};
  }
  if (!out.value.is_object()) return {{}, "the body must be a JSON object"};
  return out;
}

}  // namespace srv
