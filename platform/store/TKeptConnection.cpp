#include "platform/store/TKeptConnection.h"

#include <pthread.h>
#include <sqlite3.h>

#include <utility>

namespace {

struct TKept {
  sqlite3* Database = nullptr;
  std::string Path;
  TStoreFiles Files;
  std::unique_ptr<TStatement> KeyLookup;
};

TKept Kept;

constexpr int KeptCacheBytes = 64 * 1024;

// A child of fork must not use its parent's connection, nor close it: closing would touch the
// parent's locks and journal index. The child forgets it at once; asking for the process id at
// every store operation instead cost a tenth of opening the store.
void ForgetInChild() {
  // Finalizing the key lookup would touch the parent's connection too.
  [[maybe_unused]] TStatement* parents = Kept.KeyLookup.release();
  Kept = {};
}

// Whether a statement other than keyLookup is alive on database.
bool HasOtherStatements(sqlite3* database, const std::unique_ptr<TStatement>& keyLookup) {
  for (sqlite3_stmt* statement = sqlite3_next_stmt(database, nullptr); statement != nullptr;
       statement = sqlite3_next_stmt(database, statement))
    if (!keyLookup || !keyLookup->Is(statement)) return true;
  return false;
}

[[maybe_unused]] const int ForgottenInChildren = pthread_atfork(nullptr, nullptr, ForgetInChild);

}  // namespace

sqlite3* TKeptConnection::Take(const std::string& path, const TStoreFiles& files,
                               std::unique_ptr<TStatement>& keyLookup) {
  if (Kept.Database == nullptr) return nullptr;
  if (Kept.Path != path || Kept.Files != files) {
    Drop();
    return nullptr;
  }
  sqlite3* database = Kept.Database;
  keyLookup = std::move(Kept.KeyLookup);
  Kept = {};
  return database;
}

void TKeptConnection::Keep(sqlite3* database, const std::string& path, const TStoreFiles& files,
                           std::unique_ptr<TStatement> keyLookup) {
  if (database == nullptr) return;
  Drop();
  if (!sqlite3_get_autocommit(database) || HasOtherStatements(database, keyLookup)) {
    keyLookup.reset();
    sqlite3_close(database);
    return;
  }
  // What the connection cached of a large read is read again at the next use: nothing of a
  // large store stays. The few pages of a key lookup stay, so that the graph screen's repaint
  // does not read them from the file again; SQLite drops them itself when the store changes.
  int cached = 0;
  int highest = 0;
  if (sqlite3_db_status(database, SQLITE_DBSTATUS_CACHE_USED, &cached, &highest, 0) != SQLITE_OK ||
      cached > KeptCacheBytes)
    sqlite3_db_release_memory(database);
  Kept = {database, path, files, std::move(keyLookup)};
}

void TKeptConnection::Drop() {
  Kept.KeyLookup.reset();
  sqlite3_close(Kept.Database);
  Kept = {};
}
