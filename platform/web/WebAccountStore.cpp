// SPDX-License-Identifier: MIT
#include "platform/web/WebAccountStore.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "platform/web/NetBridge.h"

namespace pf::web {

using json = nlohmann::ordered_json;

namespace {

std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An absent or non-integer value reads as 0, and so does 3.0.
std::int64_t Whole(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

WebAccountStore::WebAccountStore() {
  char* text = popquiz_online_load();
  // With exceptions off, malformed text gives a discarded value instead of a throw, and
  // is_object() is false for it.
  const json all = json::parse(text ? text : "", nullptr, false);
  std::free(text);
  // Anything else there is not ours to read: a fresh start, written over.
  if (!all.is_object()) return;
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (!it->is_object()) continue;
    const json& e = *it;
    rows_[it.key()] = {it.key(),        Text(e, "id"),      Text(e, "secret"), Text(e, "name"),
                       Whole(e, "seq"), Text(e, "pending"), Text(e, "board"),  Whole(e, "boardSeen")};
  }
}

AccountRow WebAccountStore::Load(const std::string& server) { return RowFor(rows_, server); }

bool WebAccountStore::Save(const AccountRow& row) {
  // Kept in memory first, so Load returns the new row even when the page refuses the write.
  rows_[row.server] = row;
  unsaved_ = true;
  return Retry();
}

bool WebAccountStore::Retry() {
  if (!unsaved_) return true;
  // The whole object is rebuilt from rows_, so stored entries the constructor skipped vanish with
  // the first successful write.
  json all = json::object();
  for (const auto& [server, r] : rows_)
    all[server] = {{"id", r.id},           {"secret", r.secret}, {"name", r.name},          {"seq", r.seq},
                   {"pending", r.pending}, {"board", r.board},   {"boardSeen", r.boardSeen}};
  // Bytes that are not valid UTF-8 become U+FFFD; the default handler would throw.
  const std::string text = all.dump(-1, ' ', false, json::error_handler_t::replace);
  // 0 and -1 both leave unsaved_ set, so the next Retry sends every row again.
  unsaved_ = popquiz_online_save(text.c_str()) != 1;
  return !unsaved_;
}

}  // namespace pf::web
