// The store's database over one SQLite connection: opened as several copies of the program share
// it, and its tables of keys and values at the level of rows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreFiles.h"
#include "platform/store/TKeptConnection.h"
#include "platform/store/TStatement.h"


// Long enough to outwait other copies of the program finishing their writes.
inline constexpr int DefaultBusyTimeoutMs = 5000;

// ---- Failures ----

// Why the store could not do what was asked: what SQLite or the system said, and whether only
// another process was in the way, so that it can be done later.
struct TStoreFailure {
  std::string Reason;
  bool Busy = false;
};
// The failure a result of SQLite on database stands for. The connection's own message says
// more, but only while it is about that result: after a failure on a full disk has rolled the
// transaction back, it speaks of the rollback.
TStoreFailure SqliteFailure(sqlite3* database, int result);

// ---- Connections ----

// SQLite's busy handler for a wait of *timeout ms: timeout points at the wait.
int WaitWhileBusy(void* timeout, int attempts);
bool Execute(sqlite3* database, const char* sql);
// How many connections this process has opened to stores so far. While it stays the same, no
// connection was opened, so a connection at the same address is the same connection.
std::uint64_t StoreConnectionsOpened();
// Whether a result says only that another process or connection was in the way.
bool IsBusy(int result);
// A connection to the store, or why there is none.
struct TOpenedStore {
  sqlite3* Database = nullptr;
  TStoreFiles Files;  // which files the store's paths named
  TStoreFailure Failure;
  bool Missing = false;  // for reading only: there is no store to read
  // The statements prepared on a connection kept from an earlier operation, if any.
  TKeptStatements Statements;
};
// Opens the store with the settings that let several copies share it and keep every committed
// write through a crash, waiting at most *busyTimeout ms for another process at each step. No
// connection when the file cannot be opened or is not a database.
TOpenedStore OpenStore(const std::string& path, const int* busyTimeout);
// Opens an existing store as it is, for reading only, waiting at most *busyTimeout ms for
// another process.
TOpenedStore OpenStoreReadOnly(const std::string& path, const int* busyTimeout);

// ---- Keys and values ----

struct TKey {
  std::int64_t Id = -1;
  std::string Path;  // as first created
};

// The key, and the query's result: SQLITE_DONE when the key is not there.
struct TKeyLookup {
  std::optional<TKey> Key;
  int Result = 0;
};
TKeyLookup FindKey(sqlite3* database, const std::string& path);
// The same with a statement prepared by PrepareKeyLookup, kept for the next lookup: preparing it
// cost a tenth of a repaint of the graph screen.
TKeyLookup FindKey(TStatement& find, const std::string& path);
std::unique_ptr<TStatement> PrepareKeyLookup(sqlite3* database);
// The names along a key path; none when a name is empty.
std::vector<std::string> SplitPath(const std::string& path);
// Each level takes its parent's stored spelling, as the registry keeps a key's name as it was
// first created however it is asked for later.
std::optional<TKey> InsertKeys(sqlite3* database, const std::vector<std::string>& names);
// All missing levels are made in one transaction, so a crash leaves none of them half made.
std::optional<TKey> CreateKey(sqlite3* database, const std::vector<std::string>& names);
// What writing a value does to a stored value of the same name.
enum class TOnConflict { Replace, Keep };
// The statement that writes a value of a key, replacing or keeping one of that name: prepared
// once and run for every value written, as a merge or an import writes thousands.
const char* WriteValueSql(TOnConflict onConflict);
// Writes the value name of the key with write, a statement of WriteValueSql: SQLITE_DONE, or why
// SQLite could not. sqlite3_changes tells whether it was written. The result is the reason: once
// the statement is reset, a write that failed on a full disk has been rolled back, and the
// connection's message speaks of the rollback instead.
int WriteValueRow(TStatement& write, std::int64_t keyId, const std::string& name, int type, const std::string& data);
