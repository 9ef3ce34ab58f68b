#include "platform/store/StoreDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>

#include <cerrno>
#include <utility>

#include "platform/store/TKeptConnection.h"
#include "platform/store/TStatement.h"

namespace {

constexpr int BusyPollMs = 2;

std::uint64_t ConnectionsOpened = 0;

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS reg_keys (id INTEGER PRIMARY KEY,"
    " path TEXT NOT NULL UNIQUE COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS reg_values (key_id INTEGER NOT NULL REFERENCES reg_keys(id),"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY (key_id, name));";

// Two copies switching a new store to WAL at once can deadlock on the file lock, and SQLite
// then fails one of them at once instead of waiting. The failure drops that copy's locks, so
// asking again lets the other one finish and then finds the store in WAL already.
// SQLITE_OK, or why the store is not in WAL: the result of the statement itself, as the
// connection's message is no longer about it once the statement is gone.
int SwitchToWal(sqlite3* database) {
  constexpr int Attempts = 10;
  int step = SQLITE_BUSY;
  for (int attempt = 0; attempt < Attempts && step == SQLITE_BUSY; ++attempt) {
    TStatement journal(database, "PRAGMA journal_mode=WAL");
    step = journal.Step();
    // The answer is the mode the store ended in; anything but "wal" means it could not switch.
    if (step == SQLITE_ROW) return journal.Text(0) == "wal" ? SQLITE_OK : SQLITE_ERROR;
  }
  return step;
}

// A connection to the file, never through a link, that waits for busyTimeout (ms) on a busy
// store, or why SQLite cannot open it.
TOpenedStore OpenConnection(const std::string& path, int flags, const int* busyTimeout) {
  TOpenedStore opened;
  // A store object and its connection stay on one thread, so SQLite need not lock the
  // connection at each call: the graph makes six for every score at each paint, and the locks
  // cost a tenth of its time.
  const int open = sqlite3_open_v2(path.c_str(), &opened.Database, flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
  ++ConnectionsOpened;
  if (open != SQLITE_OK) {
    opened.Failure = SqliteFailure(opened.Database, open);
    sqlite3_close(opened.Database);
    opened.Database = nullptr;
    return opened;
  }
  sqlite3_busy_handler(opened.Database, WaitWhileBusy, const_cast<int*>(busyTimeout));
  return opened;
}

}  // namespace

// SQLite's own busy timeout sleeps longer the longer it has waited, up to 100 ms at a time, so
// a copy that has waited long checks the lock least often and loses it again and again to
// copies that just arrived: with four copies writing at once one waited over 5 s. Checking at
// a steady short interval gives every waiting copy the same chance.
int WaitWhileBusy(void* timeout, int attempts) {
  if (attempts >= *static_cast<const int*>(timeout) / BusyPollMs) return 0;
  sqlite3_sleep(BusyPollMs);
  return 1;
}

std::uint64_t StoreConnectionsOpened() { return ConnectionsOpened; }

bool Execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

TStoreFailure SqliteFailure(sqlite3* database, int result) {
  const bool current = database != nullptr && sqlite3_errcode(database) == result;
  return {current ? sqlite3_errmsg(database) : sqlite3_errstr(result), IsBusy(result)};
}

bool IsBusy(int result) {
  const int primary = result & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

TOpenedStore OpenStore(const std::string& path, const int* busyTimeout) {
  TStoreFiles files;
  std::string reason;
  if (!CreateStoreFile(path, files, reason)) return {nullptr, files, {reason, false}, false, {}};
  // The connection kept from the last operation on these very files is already set up.
  TKeptStatements statements;
  if (sqlite3* kept = TKeptConnection::Take(path, files, statements)) {
    sqlite3_busy_handler(kept, WaitWhileBusy, const_cast<int*>(busyTimeout));
    return {kept, files, {}, false, std::move(statements)};
  }
  TOpenedStore opened = OpenConnection(path, SQLITE_OPEN_READWRITE, busyTimeout);
  opened.Files = files;
  sqlite3* database = opened.Database;
  if (database == nullptr) return opened;
  // Each store operation opens and closes its own connection. A checkpoint at every close would
  // cost two more disk flushes per score and delete and remake the journal files; the journal
  // is checkpointed anyway as it grows, and what it holds is as safe as the database.
  sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const int wal = SwitchToWal(database);
  if (wal != SQLITE_OK || !Execute(database, "PRAGMA synchronous=FULL") || !Execute(database, Schema)) {
    opened.Failure = SqliteFailure(database, wal != SQLITE_OK ? wal : sqlite3_errcode(database));
    sqlite3_close(database);
    opened.Database = nullptr;
  }
  return opened;
}

TOpenedStore OpenStoreReadOnly(const std::string& path, const int* busyTimeout) {
  TStoreFiles files;
  std::string reason;
  if (!AreOurFiles(path, O_RDONLY, false, files, reason)) {
    struct stat status {};
    return {nullptr, files, {reason, false}, lstat(path.c_str(), &status) != 0 && errno == ENOENT, {}};
  }
  return OpenConnection(path, SQLITE_OPEN_READONLY, busyTimeout);
}

namespace {

constexpr const char* KeyLookupSql = "SELECT id, path FROM reg_keys WHERE path = ?";

}  // namespace

TKeyLookup FindKey(sqlite3* database, const std::string& path) {
  TStatement find(database, KeyLookupSql);
  return FindKey(find, path);
}

std::unique_ptr<TStatement> PrepareKeyLookup(sqlite3* database) {
  return std::make_unique<TStatement>(database, KeyLookupSql);
}

// The statement is reset before it returns, which ends its read of the store.
TKeyLookup FindKey(TStatement& find, const std::string& path) {
  find.Bind(1, path);
  const int step = find.Step();
  TKeyLookup lookup{std::nullopt, step};
  if (step == SQLITE_ROW) lookup.Key = TKey{find.Integer(0), find.Text(1)};
  find.Reset();
  return lookup;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('\\', start);
    names.push_back(path.substr(start, end == std::string::npos ? end : end - start));
    if (names.back().empty()) return {};
    if (end == std::string::npos) return names;
    start = end + 1;
  }
}

std::optional<TKey> InsertKeys(sqlite3* database, const std::vector<std::string>& names) {
  std::optional<TKey> key;
  for (const std::string& name : names) {
    const std::string path = key ? key->Path + "\\" + name : name;
    TStatement insert(database, "INSERT OR IGNORE INTO reg_keys (path) VALUES (?)");
    insert.Bind(1, path);
    if (insert.Step() != SQLITE_DONE || !(key = FindKey(database, path).Key)) return std::nullopt;
  }
  return key;
}

std::optional<TKey> CreateKey(sqlite3* database, const std::vector<std::string>& names) {
  if (!Execute(database, "BEGIN IMMEDIATE")) return std::nullopt;
  const std::optional<TKey> key = InsertKeys(database, names);
  if (key && Execute(database, "COMMIT")) return key;
  // A failure on a full disk has rolled back already, and a second rollback would put its own
  // complaint in place of the reason.
  if (!sqlite3_get_autocommit(database)) Execute(database, "ROLLBACK");
  return std::nullopt;
}

// An upsert rather than INSERT OR REPLACE keeps the name spelled as it was first written.
const char* WriteValueSql(TOnConflict onConflict) {
  return onConflict == TOnConflict::Replace
             ? "INSERT INTO reg_values (key_id, name, type, data) VALUES (?, ?, ?, ?)"
               " ON CONFLICT (key_id, name) DO UPDATE SET type = excluded.type, data = excluded.data"
             : "INSERT INTO reg_values (key_id, name, type, data) VALUES (?, ?, ?, ?)"
               " ON CONFLICT (key_id, name) DO NOTHING";
}

int WriteValueRow(TStatement& write, std::int64_t keyId, const std::string& name, int type, const std::string& data) {
  write.Bind(1, keyId);
  write.Bind(2, name);
  write.Bind(3, type);
  write.BindBlob(4, data);
  const int step = write.Step();
  write.Reset();
  return step;
}
