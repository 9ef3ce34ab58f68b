// The registry store: keys and typed values over the store's database. Every failure here
// becomes a TPlatformError with the message the player sees.
#include "platform/store/TRegistry.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/StoreDatabase.h"
#include "platform/store/StoreSalvage.h"
#include "platform/store/TKeptConnection.h"
#include "platform/store/TStatement.h"

namespace {

constexpr int RegSz = 1;
constexpr int RegDword = 4;

std::string DwordBytes(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// Short data reads as the low bytes of the number, the rest zero.
std::int32_t DwordValue(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  // Nearly every value is four bytes long: read in one go, where the loop below takes a shift
  // that depends on the last.
  if (bytes.size() == 4) return static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) bits |= byte(i) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// The columns of a value that reading it as an integer needs: its name, its type, and its data
// when that is a blob of up to 4 bytes, null otherwise. Anything longer cannot be a 32-bit
// integer, and a value another program stored may be hundreds of megabytes: SQLite answers
// typeof and length without loading the data, and the CASE loads only short data.
constexpr const char* ValueColumns = "name, type, CASE WHEN typeof(data) = 'blob' AND length(data) <= 4 THEN data END";

// A row of ValueColumns read as ReadInteger reads it, into read. Data that is not a short blob
// fails before the type is looked at. Each field is written on its own: a read handed back whole
// was put together on the stack from a store of each field and one load of both, which the
// processor cannot forward, at every score of every paint.
void ReadIntegerRow(const TStatement& row, TRegistry::TIntegerRead& read) {
  using TFault = TRegistry::TIntegerRead::TFault;
  read.Type = static_cast<int>(row.Integer(1));
  read.Value = 0;
  const std::optional<std::string_view> data = row.BlobOnly(2);
  if (!data) {
    read.Fault = TFault::NotShortData;
  } else if (read.Type != RegDword) {
    read.Fault = TFault::NotInteger;
  } else {
    read.Fault = TFault::None;
    read.Value = DwordValue(*data);
  }
}

// Resets a statement however the reading ends: one kept with the connection and left stepping
// would hold its read open, and later readings would see the store as it was then.
class TResetAtEnd {
public:
  explicit TResetAtEnd(TStatement& statement) : Statement(statement) {}
  ~TResetAtEnd() { Statement.Reset(); }
  TResetAtEnd(const TResetAtEnd&) = delete;
  TResetAtEnd& operator=(const TResetAtEnd&) = delete;

private:
  TStatement& Statement;
};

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

}  // namespace

namespace {

TRegistry::TFailureTeller FailureTeller = nullptr;

}  // namespace

struct TRegistry::TState {
  std::string DatabasePath;
  sqlite3* Database = nullptr;
  std::int64_t KeyId = -1;
  std::string KeyPath;    // as asked for
  TStoreFailure Failure;  // why the store last failed, for the terminal
  bool Quiet = false;     // whether failures go without their line on standard error
  // What the last opening found, and the key it asked for.
  TKeyOpening Opening{TKeyState::Missing};
  std::string AskedKey;
  int BusyTimeout = DefaultBusyTimeoutMs;  // ms
  TListing Listing;
  // The open key's writes, each prepared at its first use and kept while the key is open: a
  // journal's merge or an import writes thousands of values in one go.
  std::unique_ptr<TStatement> Writes[2];
  // The statements kept with a read-write connection; a read-only one's go with it.
  TKeptStatements Statements;
  // The files a read-write connection was opened on; it is kept for the next operation when the
  // key closes. A read-only one is not kept.
  std::optional<TStoreFiles> Files;
};

TRegistry::TRegistry(std::string databasePath) : State(std::make_unique<TState>()) {
  State->DatabasePath = std::move(databasePath);
}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetBusyTimeout(int milliseconds) { State->BusyTimeout = milliseconds; }

void TRegistry::SetQuiet() { State->Quiet = true; }

TKeyOpening TRegistry::OpenKey(const std::string& key, bool canCreate) {
  CloseKey();
  State->AskedKey = key;
  State->Failure = {};
  const std::vector<std::string> names = SplitPath(key);
  if (names.empty()) return State->Opening = {TKeyState::Failed};
  TOpenedStore opened = OpenStore(State->DatabasePath, &State->BusyTimeout);
  State->Database = opened.Database;
  if (State->Database == nullptr) {
    State->Failure = opened.Failure;
    return State->Opening = {opened.Failure.Busy ? TKeyState::Busy : TKeyState::Failed};
  }
  State->Files = opened.Files;
  State->Statements = std::move(opened.Statements);
  std::unique_ptr<TStatement>& keyLookup = State->Statements.KeyLookup;
  if (!keyLookup) keyLookup = PrepareKeyLookup(State->Database);
  // The keys exist after the first start, so most openings only read.
  TKeyLookup lookup = FindKey(*keyLookup, key);
  if (!lookup.Key && canCreate && lookup.Result == SQLITE_DONE) {
    lookup.Key = CreateKey(State->Database, names);
    // The connection's last result says why; one that reads as success is still a failure.
    const int code = sqlite3_errcode(State->Database);
    if (!lookup.Key) lookup.Result = code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_ERROR : code;
  }
  return FinishOpening(key, lookup.Key, lookup.Result);
}

TKeyOpening TRegistry::OpenKeyReadOnly(const std::string& key) {
  CloseKey();
  State->AskedKey = key;
  State->Failure = {};
  if (SplitPath(key).empty()) return State->Opening = {TKeyState::Failed};
  const TOpenedStore opened = OpenStoreReadOnly(State->DatabasePath, &State->BusyTimeout);
  State->Database = opened.Database;
  if (State->Database == nullptr) {
    State->Failure = opened.Failure;
    if (opened.Missing) return State->Opening = {TKeyState::Missing};
    return State->Opening = {opened.Failure.Busy ? TKeyState::Busy : TKeyState::Failed};
  }
  const TKeyLookup lookup = FindKey(State->Database, key);
  return FinishOpening(key, lookup.Key, lookup.Result);
}

// A key that is not there is no failure to read: it reads as empty. Anything else is.
TKeyOpening TRegistry::FinishOpening(const std::string& key, const std::optional<TKey>& found, int result) {
  if (found) {
    State->KeyId = found->Id;
    State->KeyPath = key;
    return State->Opening = {TKeyState::Opened};
  }
  const TStoreFailure failure =
      result == SQLITE_DONE ? TStoreFailure{"no such key", false} : SqliteFailure(State->Database, result);
  CloseKey();
  State->Failure = failure;
  if (result == SQLITE_DONE) return State->Opening = {TKeyState::Missing};
  return State->Opening = {failure.Busy ? TKeyState::Busy : TKeyState::Failed};
}

bool TRegistry::IsUnreadable() const {
  return State->Opening.State == TKeyState::Busy || State->Opening.State == TKeyState::Failed;
}

void TRegistry::ThrowUnreadable() { Fail(GetDataFailed, State->AskedKey); }

// The pager's data version is brought up to date at the start of every read, and opening the key
// read the key's row: asking for it needs no statement of its own.
std::optional<TRegistry::TChangeMark> TRegistry::ChangeMark() const {
  if (State->Database == nullptr || State->KeyId < 0) return std::nullopt;
  unsigned version = 0;
  if (sqlite3_file_control(State->Database, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
    return std::nullopt;
  return TChangeMark{StoreConnectionsOpened(), State->Database, version};
}

void TRegistry::CloseKey() {
  State->Listing.Forget();
  for (std::unique_ptr<TStatement>& write : State->Writes) write.reset();
  if (State->Files && State->Database != nullptr) {
    // This store object's busy timeout goes with it.
    sqlite3_busy_handler(State->Database, WaitWhileBusy, const_cast<int*>(&DefaultBusyTimeoutMs));
    TKeptConnection::Keep(State->Database, State->DatabasePath, *State->Files, std::move(State->Statements));
  } else {
    State->Statements = {};
    sqlite3_close(State->Database);
  }
  State->Files.reset();
  State->Database = nullptr;
  State->KeyId = -1;
  State->KeyPath.clear();
}

bool TRegistry::WriteValue(const std::string& name, int type, const std::string& data, TOnConflict onConflict) {
  if (State->Database == nullptr) Fail(SetDataFailed, name);
  State->Listing.Forget();
  std::unique_ptr<TStatement>& write = State->Writes[static_cast<int>(onConflict)];
  if (!write) write = std::make_unique<TStatement>(State->Database, WriteValueSql(onConflict));
  int result = WriteValueRow(*write, State->KeyId, name, type, data);
  if (result != SQLITE_DONE && Repair(result, SetDataFailed, name))
    result = WriteValueRow(*write, State->KeyId, name, type, data);
  if (result != SQLITE_DONE) {
    State->Failure = SqliteFailure(State->Database, result);
    Fail(SetDataFailed, name);
  }
  return sqlite3_changes(State->Database) > 0;
}

// The message box keeps its text; the terminal or the journal also learns which file and why.
// A busy store is no failure to tell anyone about: the caller tries again later.
void TRegistry::Fail(const char* sentence, const std::string& name) const {
  if (State->Failure.Busy) throw TStoreBusy(sentence, name);
  const TPlatformError error(sentence, name);
  if (!State->Quiet && FailureTeller != nullptr)
    FailureTeller(State->DatabasePath, error.what(), State->Failure.Reason.empty() ? "no key is open" : State->Failure.Reason);
  throw error;
}

void TRegistry::SetFailureTeller(TFailureTeller tell) { FailureTeller = tell; }

std::optional<TSalvage> TRegistry::SalvageIfDamaged(const TDateTime& now) {
  CloseKey();
  // The damaged files may be moved aside: no connection may stay open on them.
  TKeptConnection::Drop();
  const TDamage damage = FindDamage(State->DatabasePath, State->Failure.Reason);
  if (damage == TDamage::None) return std::nullopt;
  if (damage == TDamage::Indexes && RebuildIndexes(State->DatabasePath) == SQLITE_OK &&
      FindDamage(State->DatabasePath, State->Failure.Reason) == TDamage::None)
    return std::nullopt;
  return Salvage(now);
}

TSalvage TRegistry::Salvage(const TDateTime& now) {
  CloseKey();
  TKeptConnection::Drop();
  TSalvage salvage = MoveAside(State->DatabasePath, now);
  if (salvage.MovedTo) CopySalvage(*salvage.MovedTo, State->DatabasePath);
  return salvage;
}

// The start's check does not see an index go wrong later, and SQLite only finds out when a
// statement follows an entry to a row that is not there. Rebuilding the indexes mends that at
// once; a rebuild that finds two rows of one name, or damaged pages, shows the store damaged. A
// read-only connection cannot rebuild: a connection of its own does, when the store may be
// written at all.
bool TRegistry::Repair(int result, const char* sentence, const std::string& name) {
  if (!IsDamage(result) || State->Database == nullptr) return false;
  State->Listing.Forget();
  const int rebuilt = State->Files ? RebuildIndexes(State->Database) : RebuildIndexes(State->DatabasePath);
  if (rebuilt == SQLITE_OK) return true;
  if (!ShowsDamage(rebuilt)) return false;
  throw TStoreDamaged(sentence, name, Salvage(Now()));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteValue(name, RegSz, value + '\0', TOnConflict::Replace);
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteValue(name, RegDword, DwordBytes(value), TOnConflict::Replace);
}

bool TRegistry::AddInteger(const std::string& name, std::int32_t value) {
  return WriteValue(name, RegDword, DwordBytes(value), TOnConflict::Keep);
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
  if (State->Database == nullptr) Fail(GetDataFailed, name);
  TIntegerRead read;
  if (const TListedValue* listed = State->Listing.Find(name)) {
    read = listed->Read;
  } else {
    const auto lookUp = [&] {
      TStatement query(State->Database,
                       (std::string("SELECT ") + ValueColumns + " FROM reg_values WHERE key_id = ? AND name = ?").c_str());
      query.Bind(1, State->KeyId);
      query.Bind(2, name);
      const int step = query.Step();
      if (step == SQLITE_ROW) ReadIntegerRow(query, read);
      if (step != SQLITE_ROW && step != SQLITE_DONE) State->Failure = SqliteFailure(State->Database, step);
      return step;
    };
    int step = lookUp();
    if (Repair(step, GetDataFailed, name)) step = lookUp();
    if (step != SQLITE_ROW) {
      if (step == SQLITE_DONE) State->Failure = {"no such value", false};
      Fail(GetDataFailed, name);
    }
  }
  if (read.Fault != TIntegerRead::TFault::None) ThrowReadError(name, read);
  return read.Value;
}

void TRegistry::ThrowReadError(std::string_view name, const TIntegerRead& read) {
  assert(read.Fault != TIntegerRead::TFault::None);
  // An integer or text in the data column would otherwise read as its text: 7 as "7", 55.
  if (read.Fault == TIntegerRead::TFault::NotShortData) {
    State->Failure = {"the data is not a blob of up to 4 bytes", false};
    Fail(GetDataFailed, std::string(name));
  }
  State->Failure = {"the value's type is " + std::to_string(read.Type), false};
  Fail(InvalidDataType, std::string(name));
}

// One scan takes every value with its name, as a caller that lists a key mostly goes on to read
// what it listed: a query per value costs a statement and a read transaction each, sixty times
// the scan for a hundred thousand values. The name index gives them in order without sorting.
std::vector<std::string> TRegistry::GetValueNames() {
  State->Listing.Forget();
  std::vector<TListedValue> values;
  std::unique_ptr<TStatement> rows;
  ReadValues(rows, std::string("SELECT ") + ValueColumns + " FROM reg_values WHERE key_id = ? ORDER BY name",
             [&](std::string_view name, const TIntegerRead& read) { values.push_back({std::string(name), read}); },
             [&] { values.clear(); });
  std::vector<std::string> names;
  names.reserve(values.size());
  for (const TListedValue& value : values) names.push_back(value.Name);
  State->Listing.Keep(std::move(values));
  return names;
}

// The table holds hardly any rows but scores, and a pass over it costs a quarter less than
// following the name index, which looks up every row in the table again.
void TRegistry::VisitIntegers(const TIntegerVisitor& visit) {
  static const std::string scan = std::string("SELECT ") + ValueColumns + " FROM reg_values NOT INDEXED WHERE key_id = ?";
  ReadValues(State->Statements.ValueScan, scan, visit);
}

void TRegistry::ReadValues(std::unique_ptr<TStatement>& rows, const std::string& sql, const TIntegerVisitor& visit,
                           const std::function<void()>& restart) {
  if (State->Database == nullptr) return;
  const std::string key = State->KeyPath;
  for (bool again = static_cast<bool>(restart);; again = false) {
    if (!rows) rows = std::make_unique<TStatement>(State->Database, sql.c_str());
    int step;
    {
      const TResetAtEnd reset(*rows);
      rows->Bind(1, State->KeyId);
      TIntegerRead read;
      while ((step = rows->Step()) == SQLITE_ROW) {
        ReadIntegerRow(*rows, read);
        visit(rows->TextView(0), read);
      }
      if (step == SQLITE_DONE) return;
      State->Failure = SqliteFailure(State->Database, step);
    }
    // Prepared afresh for the next reading, as one that failed to prepare must be.
    rows.reset();
    // A listing cut short by a damaged page is not the end of the list: saying so is better
    // than a graph of some of the scores with a wrong average.
    if (!Repair(step, GetDataFailed, key) || !again) Fail(GetDataFailed, key);
    restart();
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
  if (state.Database == nullptr) {
    // Why the key did not open, or none is open.
    Store.Fail(SetDataFailed, state.KeyPath);
  }
  if (!Execute(state.Database, sql)) {
    state.Failure = SqliteFailure(state.Database, sqlite3_errcode(state.Database));
    Store.Fail(SetDataFailed, state.KeyPath);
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

std::string TRegistry::UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return dataHome;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}
