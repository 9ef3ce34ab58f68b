#include "platform/store/TKeptConnection.h"

#include <pthread.h>
#include <sqlite3.h>

namespace {

struct TKept {
  sqlite3* Database = nullptr;
  std::string Path;
  TStoreFiles Files;
};

TKept Kept;

// A child of fork must not use its parent's connection, nor close it: closing would touch the
// parent's locks and journal index. The child forgets it at once; asking for the process id at
// every store operation instead cost a tenth of opening the store.
void ForgetInChild() { Kept = {}; }

[[maybe_unused]] const int ForgottenInChildren = pthread_atfork(nullptr, nullptr, ForgetInChild);

}  // namespace

sqlite3* TKeptConnection::Take(const std::string& path, const TStoreFiles& files) {
  if (Kept.Database == nullptr) return nullptr;
  if (Kept.Path != path || Kept.Files != files) {
    Drop();
    return nullptr;
  }
  sqlite3* database = Kept.Database;
  Kept = {};
  return database;
}

void TKeptConnection::Keep(sqlite3* database, const std::string& path, const TStoreFiles& files) {
  if (database == nullptr) return;
  Drop();
  if (!sqlite3_get_autocommit(database) || sqlite3_next_stmt(database, nullptr) != nullptr) {
    sqlite3_close(database);
    return;
  }
  // What the connection cached is read again at the next use: nothing of a large store stays.
  sqlite3_db_release_memory(database);
  Kept = {database, path, files};
}

void TKeptConnection::Drop() {
  sqlite3_close(Kept.Database);
  Kept = {};
}
