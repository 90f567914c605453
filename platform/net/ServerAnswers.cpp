// SPDX-License-Identifier: MIT
#include "platform/net/ServerAnswers.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace pf::net {

using json = nlohmann::ordered_json;

namespace {

// Turns JSON text, from the server or from storage, into checked values, and writes the stored
// kinds back out. Parse admits only objects, Text and Whole check single fields, and Row and Rows
// build board entries from them; the public readers chain these checks and give up at the first
// failure. ReadPending differs by skipping a bad entry and keeping the others. WritePending pairs
// with ReadPending and WriteBoard with ReadBoard, so their key names must change together.
constexpr std::size_t kLongestName = 256;  // bytes; the server allows 20 characters
constexpr std::size_t kMostRows = 100;

// With exceptions switched off, malformed or empty text comes back as a discarded value, which
// ends as nullopt just like a bare array or number.
std::optional<json> Parse(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// The limit counts bytes, not characters. `out` is already overwritten when an overlong value
// returns false, so callers must drop it on failure.
bool Text(const json& j, const char* key, std::size_t most, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return out.size() <= most;
}

// Numbers written with a fraction or exponent, such as 5.0, are parsed as floats and refused.
// `out` may hold an out-of-range value when this returns false.
bool Whole(const json& j, const char* key, std::int64_t least, std::int64_t most, std::int64_t& out) {
  auto it = j.find(key);
  if (it == j.end() || !(it->is_number_integer() || it->is_number_unsigned())) return false;
  // Tested before the conversion, since 9223372036854775808 would turn negative as a signed value.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return false;
  out = it->get<std::int64_t>();
  return out >= least && out <= most;
}

std::optional<BoardRow> Row(const json& j) {
  if (!j.is_object()) return std::nullopt;
  BoardRow r;
  std::int64_t rank = 0;
  // The INT32_MAX bound is what lets `rank` narrow to int below without loss.
  if (!Whole(j, "rank", 1, INT32_MAX, rank) || !Text(j, "id", 64, r.id) || !SafeToken(r.id, 1, 64) ||
      !Text(j, "name", kLongestName, r.name) || !Whole(j, "score", 0, INT64_MAX, r.score))
    return std::nullopt;
  r.rank = int(rank);
  return r;
}

std::optional<std::vector<BoardRow>> Rows(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() > kMostRows) return std::nullopt;
  std::vector<BoardRow> out;
  for (const json& e : *it) {
    auto r = Row(e);
    // One bad row rejects the whole list, so a board is never shown with silent holes.
    if (!r) return std::nullopt;
    out.push_back(std::move(*r));
  }
  return out;
}

json RowsJson(const std::vector<BoardRow>& rows) {
  json out = json::array();
  for (const BoardRow& r : rows) out.push_back({{"rank", r.rank}, {"id", r.id}, {"name", r.name}, {"score", r.score}});
  return out;
}

}  // namespace

bool SafeToken(const std::string& s, std::size_t least, std::size_t most) {
  if (s.size() < least || s.size() > most) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::optional<NewAccount> ReadNewAccount(const std::string& body) {
  auto j = Parse(body);
  NewAccount a;
  // The order matters: `!j` must come first, because the later terms dereference it.
  if (!j || !Text(*j, "id", 64, a.id) || !SafeToken(a.id, 1, 64) || !Text(*j, "secret", 256, a.secret) ||
      !SafeToken(a.secret, 16, 256) || !Text(*j, "name", kLongestName, a.name))
    return std::nullopt;
  return a;
}

std::optional<Player> ReadPlayer(const std::string& body) {
  auto j = Parse(body);
  Player p;
  if (!j || !Text(*j, "id", 64, p.id) || !SafeToken(p.id, 1, 64) || !Text(*j, "name", kLongestName, p.name))
    return std::nullopt;
  return p;
}

std::optional<ReportAnswer> ReadReportAnswer(const std::string& body) {
  auto j = Parse(body);
  ReportAnswer a;
  if (!j || !Whole(*j, "best", 0, INT64_MAX, a.best) || !Whole(*j, "reported", 0, INT64_MAX, a.reported) ||
      !Whole(*j, "rank", 1, INT64_MAX, a.rank))
    return std::nullopt;
  return a;
}

std::optional<Board> ReadTop(const std::string& body) {
  auto j = Parse(body);
  Board b;
  if (!j || !Whole(*j, "total", 0, INT64_MAX, b.total)) return std::nullopt;
  auto rows = Rows(*j, "entries");
  if (!rows) return std::nullopt;
  b.top = std::move(*rows);
  return b;
}

std::optional<std::vector<BoardRow>> ReadAround(const std::string& body) {
  auto j = Parse(body);
  if (!j) return std::nullopt;
  return Rows(*j, "entries");
}

// A reason over 200 bytes gives "" rather than a shortened text; one that fits still passes
// through ShownName before display.
std::string ReadError(const std::string& body) {
  auto j = Parse(body);
  std::string why;
  if (!j || !Text(*j, "error", 200, why)) return "";
  return ShownName(why, 200);
}

std::string WritePending(const std::map<std::string, Pending>& pending) {
  json out = json::object();
  for (const auto& [board, p] : pending) out[board] = {{"score", p.score}, {"seq", p.seq}};
  return out.dump();
}

std::map<std::string, Pending> ReadPending(const std::string& text) {
  std::map<std::string, Pending> out;
  auto j = Parse(text);
  if (!j) return out;
  // The cap counts accepted entries, so skipped ones do not use up the 16 places.
  for (auto it = j->begin(); it != j->end() && out.size() < 16; ++it) {
    Pending p;
    if (it.key().size() <= 128 && it->is_object() && Whole(*it, "score", 0, INT64_MAX, p.score) &&
        Whole(*it, "seq", 1, std::int64_t(1) << 53, p.seq))
      out[it.key()] = p;
  }
  return out;
}

// Writes the same "total" and "entries" keys that ReadTop expects, plus "near", which is an empty
// array when there are no such rows.
std::string WriteBoard(const Board& board) {
  return json{{"total", board.total}, {"entries", RowsJson(board.top)}, {"near", RowsJson(board.near)}}.dump(
      -1, ' ', false, json::error_handler_t::replace);
}

// Parses the text twice: ReadTop takes the total and top rows, the second pass takes "near". A
// missing "near" makes the whole board unreadable.
std::optional<Board> ReadBoard(const std::string& text) {
  auto b = ReadTop(text);
  auto j = Parse(text);
  if (!b || !j) return std::nullopt;
  auto near = Rows(*j, "near");
  if (!near) return std::nullopt;
  b->near = std::move(*near);
  return b;
}

std::string PathSegment(const std::string& s) {
  std::string out;
  // Unsigned matters here: a negative char would be sign-extended and print as FFFFFFC3 instead of
  // C3.
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += char(c);
    } else {
      // Room for '%', two hex digits and the terminator. "a/b" becomes "a%2Fb", so a slash cannot
      // start a new segment, and a two-byte UTF-8 character becomes two such groups.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace pf::net
