#include "platform/TKeptConnection.h"

#include <sqlite3.h>
#include <unistd.h>

namespace {

struct TKept {
  sqlite3* Database = nullptr;
  std::string Path;
  TStoreFiles Files;
  pid_t Process = 0;  // a child of fork must not use its parent's connection
};

TKept Kept;

}  // namespace

sqlite3* TKeptConnection::Take(const std::string& path, const TStoreFiles& files) {
  if (Kept.Database == nullptr) return nullptr;
  if (Kept.Process != getpid()) {
    // Closing would touch the parent's locks and journal index; the child leaves it alone.
    Kept = {};
    return nullptr;
  }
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
  Kept = {database, path, files, getpid()};
}

void TKeptConnection::Drop() {
  if (Kept.Process == getpid()) sqlite3_close(Kept.Database);
  Kept = {};
}
