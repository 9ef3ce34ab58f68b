#include "platform/store/TKeptConnection.h"

#include <pthread.h>
#include <sqlite3.h>

#include <utility>

namespace {

struct TKept {
  sqlite3* Database = nullptr;
  std::string Path;
  TStoreFiles Files;
  TKeptStatements Statements;
};

TKept Kept;

constexpr int KeptCacheBytes = 64 * 1024;

// A child of fork must not use its parent's connection, nor close it: closing would touch the
// parent's locks and journal index. The child forgets it at once; asking for the process id at
// every store operation instead cost a tenth of opening the store.
void ForgetInChild() {
  // Finalizing the statements would touch the parent's connection too.
  for (std::unique_ptr<TStatement>* statement : {&Kept.Statements.KeyLookup, &Kept.Statements.ValueScan})
    [[maybe_unused]] TStatement* parents = statement->release();
  Kept = {};
}

// Whether a statement other than the kept ones is alive on database.
bool HasOtherStatements(sqlite3* database, const TKeptStatements& kept) {
  for (sqlite3_stmt* statement = sqlite3_next_stmt(database, nullptr); statement != nullptr;
       statement = sqlite3_next_stmt(database, statement))
    if (!kept.Holds(statement)) return true;
  return false;
}

// A kept statement left stepping would hold its read open, and every later reading on the
// connection would see the store as it was then. One that did not prepare is not kept: the
// next use prepares it afresh, after a repair say.
void ResetForKeeping(std::unique_ptr<TStatement>& statement) {
  if (!statement) return;
  if (statement->Prepared()) {
    statement->Reset();
  } else {
    statement.reset();
  }
}

[[maybe_unused]] const int ForgottenInChildren = pthread_atfork(nullptr, nullptr, ForgetInChild);

}  // namespace

bool TKeptStatements::Holds(const sqlite3_stmt* handle) const {
  return (KeyLookup && KeyLookup->Is(handle)) || (ValueScan && ValueScan->Is(handle));
}

sqlite3* TKeptConnection::Take(const std::string& path, const TStoreFiles& files, TKeptStatements& statements) {
  if (Kept.Database == nullptr) return nullptr;
  if (Kept.Path != path || Kept.Files != files) {
    Drop();
    return nullptr;
  }
  sqlite3* database = Kept.Database;
  statements = std::move(Kept.Statements);
  Kept = {};
  return database;
}

void TKeptConnection::Keep(sqlite3* database, const std::string& path, const TStoreFiles& files,
                           TKeptStatements statements) {
  if (database == nullptr) return;
  Drop();
  ResetForKeeping(statements.KeyLookup);
  ResetForKeeping(statements.ValueScan);
  if (!sqlite3_get_autocommit(database) || HasOtherStatements(database, statements)) {
    statements = {};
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
  Kept = {database, path, files, std::move(statements)};
}

void TKeptConnection::Drop() {
  Kept.Statements = {};
  sqlite3_close(Kept.Database);
  Kept = {};
}
