// SPDX-License-Identifier: MIT
#include "server/Store.h"

#include "server/PgStore.h"
#include "server/SqliteStore.h"

namespace srv {

namespace {
// Picks the store by the URL's prefix, which rfind from position 0 tests at the front only, and
// refuses a read URL unless both URLs are PostgreSQL ones.
bool IsPostgres(const std::string& url) {
  return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}
}  // namespace

std::unique_ptr<Store> OpenStore(const std::string& url, const StoreOptions& options) {
  if (!options.readUrl.empty() && !(IsPostgres(url) && IsPostgres(options.readUrl)))
    throw StoreError("--db-read wants a postgresql://… replica of a --db postgresql://… database");
  if (url.rfind("sqlite:", 0) == 0) {
    // The prefix is seven characters long, so sqlite:a.db gives a.db.
    const std::string path = url.substr(7);
    if (path.empty()) throw StoreError("--db sqlite:PATH needs a path");
    return OpenSqliteStore(path, options.sqliteFullSync);
  }
  if (IsPostgres(url)) return OpenPgStore(url, options.readUrl);
  throw StoreError("--db must be sqlite:PATH or postgresql://…");
}

}  // namespace srv
