// The registry store over SQLite: the one place that speaks to the database. Every failure here
// becomes a TPlatformError with the message the player sees.
#include "platform/TRegistry.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/TKeptConnection.h"
#include "platform/TPlatformError.h"

namespace {

constexpr int RegSz = 1;
constexpr int RegDword = 4;
// Long enough to outwait other copies of the program finishing their writes.
constexpr int DefaultBusyTimeoutMs = 5000;
constexpr int BusyPollMs = 2;

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS reg_keys (id INTEGER PRIMARY KEY,"
    " path TEXT NOT NULL UNIQUE COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS reg_values (key_id INTEGER NOT NULL REFERENCES reg_keys(id),"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY (key_id, name));";

// One prepared statement, finalized when it goes out of scope.
class TStatement {
public:
  TStatement(sqlite3* database, const char* sql) : Prepare(sqlite3_prepare_v2(database, sql, -1, &Handle, nullptr)) {
    if (Prepare != SQLITE_OK) {
      sqlite3_finalize(Handle);
      Handle = nullptr;
    }
  }
  ~TStatement() { sqlite3_finalize(Handle); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  bool Prepared() const { return Handle != nullptr; }
  void Bind(int index, std::int64_t value) { sqlite3_bind_int64(Handle, index, value); }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(Handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int index, const std::string& bytes) {
    sqlite3_bind_blob(Handle, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  // A statement that did not prepare answers with the reason, such as SQLITE_NOTADB.
  int Step() { return Handle == nullptr ? Prepare : sqlite3_step(Handle); }

  std::int64_t Integer(int column) const { return sqlite3_column_int64(Handle, column); }
  bool IsBlob(int column) const { return sqlite3_column_type(Handle, column) == SQLITE_BLOB; }
  // The bytes of a blob; null for null, and for an empty blob, which IsBlob tells apart.
  const char* BlobBytes(int column) const { return static_cast<const char*>(sqlite3_column_blob(Handle, column)); }
  std::size_t Bytes(int column) const { return static_cast<std::size_t>(sqlite3_column_bytes(Handle, column)); }
  // The views are valid until the next step.
  std::string_view TextView(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Handle, column));
    return {text == nullptr ? "" : text, Bytes(column)};
  }
  std::string_view BlobView(int column) const {
    const char* bytes = BlobBytes(column);
    return {bytes == nullptr ? "" : bytes, Bytes(column)};
  }
  std::string Text(int column) const { return std::string(TextView(column)); }
  std::string Blob(int column) const { return std::string(BlobView(column)); }

private:
  sqlite3_stmt* Handle = nullptr;
  int Prepare = SQLITE_OK;
};

// SQLite's own busy timeout sleeps longer the longer it has waited, up to 100 ms at a time, so
// a copy that has waited long checks the lock least often and loses it again and again to
// copies that just arrived: with four copies writing at once one waited over 5 s. Checking at
// a steady short interval gives every waiting copy the same chance.
// timeout points at the wait in ms.
int WaitWhileBusy(void* timeout, int attempts) {
  if (attempts >= *static_cast<const int*>(timeout) / BusyPollMs) return 0;
  sqlite3_sleep(BusyPollMs);
  return 1;
}

bool Execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The system's reason for the last failure; a file that is not the user's own sets EPERM.
std::string SystemReason() { return errno == EPERM ? "not a regular file of this user" : std::strerror(errno); }

// Creates the folder and every missing folder above it, readable by the owner only: the store
// says when the player played, which is nobody else's business. The store's own folder must be
// a real folder: a link planted in its place would lead the store into someone else's files.
bool CreateFolders(const std::string& folder) {
  struct stat existing {};
  if (lstat(folder.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return true;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) return true;
  errno = S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR;
  return false;
}

// Makes a file readable by others the owner's only, as a store made by an older version or
// copied in may be. The file is opened without following a link, so a link swapped in after the
// check changes nothing elsewhere.
bool Tighten(const std::string& path, const struct stat& checked) {
  const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  const bool same = fstat(file, &status) == 0 && status.st_dev == checked.st_dev && status.st_ino == checked.st_ino;
  const bool done = same && fchmod(file, status.st_mode & 0700) == 0;
  close(file);
  if (!same) errno = EPERM;
  return done;
}

// Creates a missing store file, the owner's only; false when another process made it first.
bool CreateNew(const std::string& path) {
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  close(file);
  return true;
}

// True when path is a regular file of user, reached without following a link; such a file is
// also made the owner's only. id tells which file it was.
bool IsOurFile(const std::string& path, uid_t user, TStoreFiles::TFileId& id) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  if (S_ISLNK(status.st_mode)) {
    errno = ELOOP;
    return false;
  }
  if (!S_ISREG(status.st_mode) || status.st_uid != user) {
    // A file this user may not even read says so first.
    if (S_ISDIR(status.st_mode) || ::access(path.c_str(), R_OK) == 0) errno = EPERM;
    return false;
  }
  if ((status.st_mode & 077) != 0 && !Tighten(path, status)) return false;
  id = {status.st_dev, status.st_ino};
  return true;
}

// True when the store file and those of its journal files that exist are this user's own regular
// files, reached without following a link: run as root, a planted link once made the program
// write into another user's store. The store must be readable, and writable for access O_RDWR;
// with create it is made when missing. files tells which files they were.
//
// The files are looked at, not opened: closing any descriptor of a file drops every lock this
// process holds on it, and a connection still open on the store holds its journal index by one.
// Another process then takes the index for unused and clears it under the connection.
bool AreOurFiles(const std::string& path, int access, bool create, TStoreFiles& files) {
  files = {};
  // Asked once for the three files: each question is a system call.
  const uid_t user = geteuid();
  bool ours = IsOurFile(path, user, files.Ids[0]);
  // Made here unless another process made it first; either way it is looked at again.
  if (!ours && create && errno == ENOENT && (CreateNew(path) || errno == EEXIST)) ours = IsOurFile(path, user, files.Ids[0]);
  if (!ours) return false;
  if (::access(path.c_str(), access == O_RDWR ? R_OK | W_OK : R_OK) != 0) return false;
  const char* const journals[] = {"-wal", "-shm"};
  for (std::size_t i = 0; i < 2; ++i)
    if (!IsOurFile(path + journals[i], user, files.Ids[i + 1]) && errno != ENOENT) return false;
  return true;
}

// Makes the store file exist with owner-only permissions before SQLite opens it. SQLite gives
// its -wal and -shm files the permissions of the database file, so they follow.
bool CreateStoreFile(const std::string& path, TStoreFiles& files) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !CreateFolders(path.substr(0, slash))) return false;
  return AreOurFiles(path, O_RDWR, true, files);
}

// Two copies switching a new store to WAL at once can deadlock on the file lock, and SQLite
// then fails one of them at once instead of waiting. The failure drops that copy's locks, so
// asking again lets the other one finish and then finds the store in WAL already.
bool SwitchToWal(sqlite3* database) {
  constexpr int Attempts = 10;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    TStatement journal(database, "PRAGMA journal_mode=WAL");
    const int step = journal.Step();
    // The answer is the mode the store ended in; anything but "wal" means it could not switch.
    if (step == SQLITE_ROW) return journal.Text(0) == "wal";
    if (step != SQLITE_BUSY) return false;
  }
  return false;
}

bool IsBusy(int result) {
  const int primary = result & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A connection to the file, never through a link, that waits for busyTimeout (ms) on a busy
// store; null with the reason when SQLite cannot open it.
sqlite3* OpenConnection(const std::string& path, int flags, const int* busyTimeout, std::string& reason) {
  sqlite3* database = nullptr;
  // A store object and its connection stay on one thread, so SQLite need not lock the
  // connection at each call: the graph makes six for every score at each paint, and the locks
  // cost a tenth of its time.
  const int open = sqlite3_open_v2(path.c_str(), &database, flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
  if (open != SQLITE_OK) {
    reason = sqlite3_errmsg(database);
    sqlite3_close(database);
    return nullptr;
  }
  sqlite3_busy_handler(database, WaitWhileBusy, const_cast<int*>(busyTimeout));
  return database;
}

// Opens the store with the settings that let several copies share it and keep every committed
// write through a crash, waiting at most *busyTimeout ms for another process at each step. Null
// when the file cannot be opened or is not a database; reason says why, busy whether only
// another process was in the way. files tells which files the store's paths named.
sqlite3* OpenStore(const std::string& path, const int* busyTimeout, std::string& reason, bool& busy,
                   TStoreFiles& files) {
  busy = false;
  errno = 0;
  if (!CreateStoreFile(path, files)) {
    reason = SystemReason();
    return nullptr;
  }
  // The connection kept from the last operation on these very files is already set up.
  if (sqlite3* kept = TKeptConnection::Take(path, files)) {
    sqlite3_busy_handler(kept, WaitWhileBusy, const_cast<int*>(busyTimeout));
    return kept;
  }
  sqlite3* database = OpenConnection(path, SQLITE_OPEN_READWRITE, busyTimeout, reason);
  if (database == nullptr) return nullptr;
  // Each store operation opens and closes its own connection. A checkpoint at every close would
  // cost two more disk flushes per score and delete and remake the journal files; the journal
  // is checkpointed anyway as it grows, and what it holds is as safe as the database.
  sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!SwitchToWal(database) || !Execute(database, "PRAGMA synchronous=FULL") || !Execute(database, Schema)) {
    reason = sqlite3_errmsg(database);
    busy = IsBusy(sqlite3_errcode(database));
    sqlite3_close(database);
    return nullptr;
  }
  return database;
}

// Opens an existing store as it is, for reading only.
sqlite3* OpenStoreReadOnly(const std::string& path, std::string& reason) {
  errno = 0;
  TStoreFiles files;
  if (!AreOurFiles(path, O_RDONLY, false, files)) {
    reason = SystemReason();
    return nullptr;
  }
  return OpenConnection(path, SQLITE_OPEN_READONLY, &DefaultBusyTimeoutMs, reason);
}

struct TKey {
  std::int64_t Id = -1;
  std::string Path;  // as first created
};

std::optional<TKey> FindKey(sqlite3* database, const std::string& path) {
  TStatement find(database, "SELECT id, path FROM reg_keys WHERE path = ?");
  find.Bind(1, path);
  if (find.Step() != SQLITE_ROW) return std::nullopt;
  return TKey{find.Integer(0), find.Text(1)};
}

// The names along a key path; none when a name is empty.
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

// Each level takes its parent's stored spelling, as the registry keeps a key's name as it was
// first created however it is asked for later.
std::optional<TKey> InsertKeys(sqlite3* database, const std::vector<std::string>& names) {
  std::optional<TKey> key;
  for (const std::string& name : names) {
    const std::string path = key ? key->Path + "\\" + name : name;
    TStatement insert(database, "INSERT OR IGNORE INTO reg_keys (path) VALUES (?)");
    insert.Bind(1, path);
    if (insert.Step() != SQLITE_DONE || !(key = FindKey(database, path))) return std::nullopt;
  }
  return key;
}

// All missing levels are made in one transaction, so a crash leaves none of them half made.
std::optional<TKey> CreateKey(sqlite3* database, const std::vector<std::string>& names) {
  if (!Execute(database, "BEGIN IMMEDIATE")) return std::nullopt;
  const std::optional<TKey> key = InsertKeys(database, names);
  if (key && Execute(database, "COMMIT")) return key;
  Execute(database, "ROLLBACK");
  return std::nullopt;
}

// An upsert rather than INSERT OR REPLACE keeps the name spelled as it was first written.
bool WriteValue(sqlite3* database, std::int64_t keyId, const std::string& name, int type, const std::string& data) {
  TStatement write(database,
                   "INSERT INTO reg_values (key_id, name, type, data) VALUES (?, ?, ?, ?)"
                   " ON CONFLICT (key_id, name) DO UPDATE SET type = excluded.type, data = excluded.data");
  write.Bind(1, keyId);
  write.Bind(2, name);
  write.Bind(3, type);
  write.BindBlob(4, data);
  return write.Step() == SQLITE_DONE;
}

std::string DwordBytes(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// Short data reads as the low bytes of the number, the rest zero.
std::int32_t DwordValue(std::string_view bytes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

// The columns of a value that reading it as an integer needs: its name, its type, and its data
// when that is a blob of up to 4 bytes, null otherwise. Anything longer cannot be a 32-bit
// integer, and a value another program stored may be hundreds of megabytes: SQLite answers
// typeof and length without loading the data, and the CASE loads only short data.
constexpr const char* ValueColumns = "name, type, CASE WHEN typeof(data) = 'blob' AND length(data) <= 4 THEN data END";

// A row of ValueColumns read as ReadInteger reads it. Data that is not a short blob fails before
// the type is looked at.
TRegistry::TIntegerRead IntegerRead(const TStatement& row) {
  using TFault = TRegistry::TIntegerRead::TFault;
  TRegistry::TIntegerRead read;
  read.Type = static_cast<int>(row.Integer(1));
  // Asking for the bytes first spares asking for the type of every score: the graph reads every
  // one at each paint.
  const char* bytes = row.BlobBytes(2);
  if (bytes == nullptr && !row.IsBlob(2)) {
    read.Fault = TFault::NotShortData;
  } else if (read.Type != RegDword) {
    read.Fault = TFault::NotInteger;
  } else {
    read.Value = DwordValue({bytes == nullptr ? "" : bytes, row.Bytes(2)});
  }
  return read;
}

struct TListedValue {
  std::string Name;
  TRegistry::TIntegerRead Read;
};

// The values as the last listing of the open key read them, so that reading every listed value
// costs no query per name. Names are looked up as listed; another spelling queries.
class TListing {
public:
  void Keep(std::vector<TListedValue> values) {
    Forget();
    Values = std::move(values);
  }
  const TListedValue* Find(const std::string& name);
  void Forget();

private:
  std::vector<TListedValue> Values;
  // Values are mostly read in the order they were listed: the one after the last found is
  // tried first, and the index is only built when that guess fails.
  std::size_t Next = 0;
  std::unordered_map<std::string_view, std::size_t> Index;
};

const TListedValue* TListing::Find(const std::string& name) {
  if (Next < Values.size() && Values[Next].Name == name) return &Values[Next++];
  if (Index.empty()) {
    Index.reserve(Values.size());
    for (std::size_t i = 0; i < Values.size(); ++i) Index.emplace(Values[i].Name, i);
  }
  const auto found = Index.find(name);
  if (found == Index.end()) return nullptr;
  Next = found->second + 1;
  return &Values[found->second];
}

void TListing::Forget() {
  Index.clear();
  Values.clear();
  Next = 0;
}

// ---- Damaged stores ----

bool IsDamage(int result) {
  const int primary = result & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// True only when SQLite says the store is corrupt or not a database. A store that is busy, locked,
// read-only or missing is not damaged, and the check does not wait for a busy one.
bool IsDamaged(const std::string& path) {
  sqlite3* database = nullptr;
  int result = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
  if (result == SQLITE_OK) {
    TStatement check(database, "PRAGMA quick_check");
    result = check.Step();
    if (result == SQLITE_ROW) result = check.Text(0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
  }
  sqlite3_close(database);
  return IsDamage(result);
}

// The date and time as YYYYMMDD-HHMMSS.
std::string Stamp(const TDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.Year, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
  return text;
}

// Moves the store and its journal files to a new name beside it; the journal goes along, as it
// may hold the newest scores and would otherwise be read into the fresh store. An earlier store
// moved aside in the same second is never overwritten. The new name, or nothing.
std::optional<std::string> MoveAside(const std::string& path, const TDateTime& now) {
  const std::string base = path + ".corrupt-" + Stamp(now);
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      for (const char* suffix : {"-wal", "-shm"})
        renameat2(AT_FDCWD, (path + suffix).c_str(), AT_FDCWD, (target + suffix).c_str(), RENAME_NOREPLACE);
      return target;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

struct TSalvagedValue {
  std::int64_t KeyId = 0;
  std::string Name;
  int Type = 0;
  std::string Data;
};

// Every row of sql (rowid, key_id, name, type, data) up to the first that cannot be read.
void ReadRows(sqlite3* database, const char* sql, std::map<std::int64_t, TSalvagedValue>& values) {
  TStatement rows(database, sql);
  while (rows.Step() == SQLITE_ROW)
    values.try_emplace(rows.Integer(0), TSalvagedValue{rows.Integer(1), rows.Text(2), static_cast<int>(rows.Integer(3)),
                                                       rows.Blob(4)});
}

// What can still be read of a damaged store's values. A scan stops at the first damaged page, so
// the table is scanned from both ends, and every row that the name index still knows is then
// looked up by itself.
std::map<std::int64_t, TSalvagedValue> ReadDamagedValues(sqlite3* database) {
  std::map<std::int64_t, TSalvagedValue> values;
  ReadRows(database, "SELECT rowid, key_id, name, type, data FROM reg_values ORDER BY rowid", values);
  ReadRows(database, "SELECT rowid, key_id, name, type, data FROM reg_values ORDER BY rowid DESC", values);
  std::vector<std::int64_t> indexed;
  TStatement index(database, "SELECT rowid FROM reg_values INDEXED BY sqlite_autoindex_reg_values_1 ORDER BY key_id, name");
  while (index.Step() == SQLITE_ROW) indexed.push_back(index.Integer(0));
  for (const std::int64_t rowid : indexed) {
    if (values.count(rowid) != 0) continue;
    TStatement row(database, "SELECT rowid, key_id, name, type, data FROM reg_values WHERE rowid = ?");
    row.Bind(1, rowid);
    if (row.Step() == SQLITE_ROW)
      values.try_emplace(rowid, TSalvagedValue{row.Integer(1), row.Text(2), static_cast<int>(row.Integer(3)), row.Blob(4)});
  }
  return values;
}

std::map<std::int64_t, std::string> ReadDamagedKeys(sqlite3* database) {
  std::map<std::int64_t, std::string> keys;
  for (const char* sql : {"SELECT id, path FROM reg_keys ORDER BY id", "SELECT id, path FROM reg_keys ORDER BY id DESC"}) {
    TStatement rows(database, sql);
    while (rows.Step() == SQLITE_ROW) keys.try_emplace(rows.Integer(0), rows.Text(1));
  }
  return keys;
}

// Copies every readable value whose key is known from the damaged store into a fresh one, in
// one transaction.
bool CopySalvage(const std::string& damagedPath, const std::string& freshPath) {
  sqlite3* damaged = nullptr;
  std::map<std::int64_t, std::string> keys;
  std::map<std::int64_t, TSalvagedValue> values;
  if (sqlite3_open_v2(damagedPath.c_str(), &damaged, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    keys = ReadDamagedKeys(damaged);
    values = ReadDamagedValues(damaged);
  }
  sqlite3_close(damaged);

  std::string reason;
  bool busy = false;
  TStoreFiles files;
  sqlite3* fresh = OpenStore(freshPath, &DefaultBusyTimeoutMs, reason, busy, files);
  if (fresh == nullptr) return false;
  bool done = Execute(fresh, "BEGIN IMMEDIATE");
  for (const auto& [rowid, value] : values) {
    const auto key = keys.find(value.KeyId);
    if (!done || key == keys.end()) continue;
    const std::vector<std::string> names = SplitPath(key->second);
    const std::optional<TKey> made = names.empty() ? std::nullopt : InsertKeys(fresh, names);
    done = made && WriteValue(fresh, made->Id, value.Name, value.Type, value.Data);
  }
  done = done && Execute(fresh, "COMMIT");
  if (!done) Execute(fresh, "ROLLBACK");
  sqlite3_close(fresh);
  return done;
}

}  // namespace

struct TRegistry::TState {
  std::string DatabasePath;
  sqlite3* Database = nullptr;
  std::int64_t KeyId = -1;
  std::string KeyPath;  // as asked for
  std::string Reason;   // why the store last failed, for the terminal
  bool Busy = false;    // whether it failed only because another process held it
  int BusyTimeout = DefaultBusyTimeoutMs;  // ms
  TListing Listing;
  // The files a read-write connection was opened on; it is kept for the next operation when the
  // key closes. A read-only one is not kept.
  std::optional<TStoreFiles> Files;
};

TRegistry::TRegistry() : TRegistry(DefaultPath()) {}

TRegistry::TRegistry(std::string databasePath) : State(std::make_unique<TState>()) {
  State->DatabasePath = std::move(databasePath);
}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetBusyTimeout(int milliseconds) { State->BusyTimeout = milliseconds; }

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  CloseKey();
  State->Busy = false;
  const std::vector<std::string> names = SplitPath(key);
  if (names.empty()) return false;
  TStoreFiles files;
  State->Database = OpenStore(State->DatabasePath, &State->BusyTimeout, State->Reason, State->Busy, files);
  if (State->Database == nullptr) return false;
  State->Files = files;
  // The keys exist after the first start, so most openings only read.
  std::optional<TKey> found = FindKey(State->Database, key);
  if (!found && canCreate) found = CreateKey(State->Database, names);
  if (!found) {
    const std::string reason = canCreate ? sqlite3_errmsg(State->Database) : "no such key";
    const bool busy = canCreate && IsBusy(sqlite3_errcode(State->Database));
    CloseKey();
    State->Reason = reason;
    State->Busy = busy;
    return false;
  }
  State->KeyId = found->Id;
  State->KeyPath = key;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  CloseKey();
  State->Busy = false;
  if (SplitPath(key).empty()) return false;
  State->Database = OpenStoreReadOnly(State->DatabasePath, State->Reason);
  if (State->Database == nullptr) return false;
  const std::optional<TKey> found = FindKey(State->Database, key);
  if (!found) {
    CloseKey();
    State->Reason = "no such key";
    return false;
  }
  State->KeyId = found->Id;
  State->KeyPath = key;
  return true;
}

void TRegistry::CloseKey() {
  State->Listing.Forget();
  if (State->Files && State->Database != nullptr) {
    // This store object's busy timeout goes with it.
    sqlite3_busy_handler(State->Database, WaitWhileBusy, const_cast<int*>(&DefaultBusyTimeoutMs));
    TKeptConnection::Keep(State->Database, State->DatabasePath, *State->Files);
  } else {
    sqlite3_close(State->Database);
  }
  State->Files.reset();
  State->Database = nullptr;
  State->KeyId = -1;
  State->KeyPath.clear();
}

void TRegistry::WriteValue(const std::string& name, int type, const std::string& data) {
  const std::string failure = "Failed to set data for '" + name + "'";
  if (State->Database == nullptr) Fail(failure);
  State->Listing.Forget();
  State->Busy = false;
  if (!::WriteValue(State->Database, State->KeyId, name, type, data)) {
    State->Reason = sqlite3_errmsg(State->Database);
    State->Busy = IsBusy(sqlite3_errcode(State->Database));
    Fail(failure);
  }
}

// The message box keeps its text; the terminal or the journal also learns which file and why.
// A busy store is no failure to tell anyone about: the caller tries again later.
void TRegistry::Fail(const std::string& message) const {
  if (State->Busy) throw TStoreBusy(message);
  const std::string path = State->DatabasePath.empty() ? "(no home folder)" : State->DatabasePath;
  std::fprintf(stderr, "blinkshot: %s: %s: %s\n", path.c_str(), message.c_str(),
               State->Reason.empty() ? "no key is open" : State->Reason.c_str());
  throw TPlatformError(message);
}

std::optional<std::string> TRegistry::SalvageIfDamaged(const TDateTime& now) {
  CloseKey();
  // The damaged files may be moved aside: no connection may stay open on them.
  TKeptConnection::Drop();
  if (!IsDamaged(State->DatabasePath)) return std::nullopt;
  std::optional<std::string> movedTo = MoveAside(State->DatabasePath, now);
  if (movedTo) CopySalvage(*movedTo, State->DatabasePath);
  return movedTo;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteValue(name, RegSz, value + '\0');
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteValue(name, RegDword, DwordBytes(value));
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
  if (State->Database == nullptr) Fail("Failed to get data for '" + name + "'");
  TIntegerRead read;
  if (const TListedValue* listed = State->Listing.Find(name)) {
    read = listed->Read;
  } else {
    TStatement query(State->Database,
                     (std::string("SELECT ") + ValueColumns + " FROM reg_values WHERE key_id = ? AND name = ?").c_str());
    query.Bind(1, State->KeyId);
    query.Bind(2, name);
    const int step = query.Step();
    if (step != SQLITE_ROW) {
      State->Reason = step == SQLITE_DONE ? "no such value" : sqlite3_errmsg(State->Database);
      Fail("Failed to get data for '" + name + "'");
    }
    read = IntegerRead(query);
  }
  if (read.Fault != TIntegerRead::TFault::None) ThrowReadError(name, read);
  return read.Value;
}

void TRegistry::ThrowReadError(std::string_view name, const TIntegerRead& read) {
  assert(read.Fault != TIntegerRead::TFault::None);
  // An integer or text in the data column would otherwise read as its text: 7 as "7", 55.
  if (read.Fault == TIntegerRead::TFault::NotShortData) {
    State->Reason = "the data is not a blob of up to 4 bytes";
    Fail("Failed to get data for '" + std::string(name) + "'");
  }
  State->Reason = "the value's type is " + std::to_string(read.Type);
  Fail("Invalid data type for '" + std::string(name) + "'");
}

// One scan takes every value with its name, as a caller that lists a key mostly goes on to read
// what it listed: a query per value costs a statement and a read transaction each, sixty times
// the scan for a hundred thousand values. The name index gives them in order without sorting.
std::vector<std::string> TRegistry::GetValueNames() {
  State->Listing.Forget();
  std::vector<TListedValue> values;
  ReadValues(std::string("SELECT ") + ValueColumns + " FROM reg_values WHERE key_id = ? ORDER BY name",
             [&](std::string_view name, const TIntegerRead& read) { values.push_back({std::string(name), read}); });
  std::vector<std::string> names;
  names.reserve(values.size());
  for (const TListedValue& value : values) names.push_back(value.Name);
  State->Listing.Keep(std::move(values));
  return names;
}

// The table holds hardly any rows but scores, and a pass over it costs a quarter less than
// following the name index, which looks up every row in the table again.
void TRegistry::VisitIntegers(const TIntegerVisitor& visit) {
  ReadValues(std::string("SELECT ") + ValueColumns + " FROM reg_values NOT INDEXED WHERE key_id = ?", visit);
}

void TRegistry::ReadValues(const std::string& sql, const TIntegerVisitor& visit) {
  if (State->Database == nullptr) return;
  TStatement rows(State->Database, sql.c_str());
  rows.Bind(1, State->KeyId);
  int step;
  while ((step = rows.Step()) == SQLITE_ROW) visit(rows.TextView(0), IntegerRead(rows));
  // A listing cut short by a damaged page is not the end of the list: saying so is better than
  // a graph of some of the scores with a wrong average.
  if (step != SQLITE_DONE) {
    State->Reason = sqlite3_errmsg(State->Database);
    Fail("Failed to get data for '" + State->KeyPath + "'");
  }
}

// The names' column compares with SQLite's NOCASE, which is this.
bool TRegistry::ListsBefore(std::string_view a, std::string_view b) {
  const int order = sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(std::min(a.size(), b.size())));
  return order != 0 ? order < 0 : a.size() < b.size();
}

TRegistry::TTransaction::TTransaction(TRegistry& store) : Store(store) {
  Run("BEGIN IMMEDIATE");
  Open = true;
}

TRegistry::TTransaction::~TTransaction() {
  // A closed key has rolled the transaction back already, with its connection.
  if (Open && Store.State->Database != nullptr) Execute(Store.State->Database, "ROLLBACK");
}

void TRegistry::TTransaction::Commit() {
  Run("COMMIT");
  Open = false;
}

void TRegistry::TTransaction::Run(const char* sql) {
  TState& state = *Store.State;
  state.Busy = false;
  if (state.Database == nullptr || !Execute(state.Database, sql)) {
    if (state.Database != nullptr) {
      state.Reason = sqlite3_errmsg(state.Database);
      state.Busy = IsBusy(sqlite3_errcode(state.Database));
    }
    Store.Fail("Failed to set data for '" + state.KeyPath + "'");
  }
}

const std::string& TRegistry::Path() const { return State->DatabasePath; }

namespace {

// HOME, or the password database's home folder when HOME is unset or not a full path: an
// empty HOME once put the store at /.local/share. Empty when there is none.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

}  // namespace

std::string TRegistry::DefaultPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/blinkshot/registry.db";
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share/blinkshot/registry.db";
}
