/*
 * Finds out what is wrong with a store, repairs its indexes, and rescues the data of one whose
 * pages are damaged. FindDamage tells the two cases apart: bad indexes can be rebuilt in place by
 * RebuildIndexes, while bad pages call for a fresh store. For that, MoveAside frees the store's
 * path and returns the new name, which CopySalvage can then read from. Rows pass through memory on
 * the way, keyed by their old row ids, and get new key ids when they are written.
 */
#include "platform/store/StoreSalvage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/store/StoreDatabase.h"
#include "platform/store/TRegistry.h"
#include "platform/store/TStatement.h"

namespace {

// The date and time as YYYYMMDD-HHMMSS.
std::string Stamp(const TDateTime& time) {
  char text[32];
  // Zero padding keeps the width fixed, so names made from the stamp sort by time: five past seven
  // and nine seconds gives 070509.
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.Year, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
  return text;
}

// SQLite's quick check does not compare an index with its table, and a whole check costs seven
// times as much at every start. An index that lacks rows or has rows to spare, or whose entries
// are out of order, is found in one pass over it: such an index once made export drop a game
// and import store a second row for a stored one.
bool IsInOrder(sqlite3* database, const char* sql) {
  TStatement entries(database, sql);
  std::int64_t lastKey = 0;
  std::string lastName;
  bool first = true;
  int step;
  while ((step = entries.Step()) == SQLITE_ROW) {
    const std::int64_t key = entries.Integer(0);
    const std::string_view name = entries.TextView(1);
    // Equal names under one key fail too, since ListsBefore must hold strictly. With "A" listed
    // before "B", the entries (3, B), (4, A) pass, but (3, B), (3, A) do not.
    if (!first && (key < lastKey || (key == lastKey && !TRegistry::ListsBefore(lastName, name)))) return false;
    first = false;
    lastKey = key;
    lastName.assign(name);
  }
  return step == SQLITE_DONE;
}

bool IndexesAgree(sqlite3* database) {
  // NOT INDEXED makes SQLite count the table itself. Left to choose, it may count through the
  // index, and the comparison would then set the index against itself.
  TStatement counts(database,
                    "SELECT (SELECT count(*) FROM reg_keys NOT INDEXED)"
                    " = (SELECT count(*) FROM reg_keys INDEXED BY sqlite_autoindex_reg_keys_1)"
                    " AND (SELECT count(*) FROM reg_values NOT INDEXED)"
                    " = (SELECT count(*) FROM reg_values INDEXED BY sqlite_autoindex_reg_values_1)");
  return counts.Step() == SQLITE_ROW && counts.Integer(0) == 1 &&
         IsInOrder(database, "SELECT 0, path FROM reg_keys INDEXED BY sqlite_autoindex_reg_keys_1 ORDER BY path") &&
         IsInOrder(database,
                   "SELECT key_id, name FROM reg_values INDEXED BY sqlite_autoindex_reg_values_1 ORDER BY key_id, name");
}

struct TSalvagedValue {
  // The id in the damaged store. It means nothing in the fresh one, so CopySalvage goes through
  // the key's path instead.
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
  // With rows 1 to 100 and damaged pages at 40 and 80, the first scan yields 1 to 39 and the
  // second 100 down to 81. Rows 41 to 79 are reached only by the lookups through the index. Where
  // scans overlap, the copy read first stays.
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

// Unlike values, keys get no lookup row by row, so one lying between two damaged pages stays
// unknown, and CopySalvage leaves out its values.
std::map<std::int64_t, std::string> ReadDamagedKeys(sqlite3* database) {
  std::map<std::int64_t, std::string> keys;
  for (const char* sql : {"SELECT id, path FROM reg_keys ORDER BY id", "SELECT id, path FROM reg_keys ORDER BY id DESC"}) {
    TStatement rows(database, sql);
    while (rows.Step() == SQLITE_ROW) keys.try_emplace(rows.Integer(0), rows.Text(1));
  }
  return keys;
}

}  // namespace

bool IsDamage(int result) {
  // The low byte is the primary code, so extended results count as well: SQLITE_CORRUPT_INDEX is
  // 779, and 779 & 0xFF is 11, SQLITE_CORRUPT.
  const int primary = result & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

TDamage FindDamage(const std::string& path, std::string& reason) {
  TStoreFiles files;
  if (!AreOurFiles(path, O_RDONLY, false, files, reason)) return TDamage::None;
  sqlite3* database = nullptr;
  int result = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (result == SQLITE_OK) {
    // The check reports problems as rows of text, so a row other than "ok" is turned into
    // SQLITE_CORRUPT. A busy result passes through unchanged and ends as None. The block finalizes
    // the statement before the connection is closed.
    TStatement check(database, "PRAGMA quick_check");
    result = check.Step();
    if (result == SQLITE_ROW) result = check.Text(0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
  }
  // The indexes are compared only when the pages passed; otherwise this stays true, so that a
  // failed check is not taken for index damage.
  const bool indexesAgree = result != SQLITE_OK || IndexesAgree(database);
  sqlite3_close(database);
  if (IsDamage(result)) return TDamage::Pages;
  return indexesAgree ? TDamage::None : TDamage::Indexes;
}

int RebuildIndexes(const std::string& path) {
  sqlite3* database = OpenStore(path, &DefaultBusyTimeoutMs).Database;
  // Whatever kept the store from opening is reported as SQLITE_CANTOPEN, which ShowsDamage does
  // not count as damage.
  const int rebuilt = database == nullptr ? SQLITE_CANTOPEN : RebuildIndexes(database);
  sqlite3_close(database);
  return rebuilt;
}

int RebuildIndexes(sqlite3* database) { return sqlite3_exec(database, "REINDEX", nullptr, nullptr, nullptr); }

bool ShowsDamage(int rebuild) { return IsDamage(rebuild) || (rebuild & 0xFF) == SQLITE_CONSTRAINT; }

TSalvage MoveAside(const std::string& path, const TDateTime& now) {
  const std::string base = path + ".corrupt-" + Stamp(now);
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    // RENAME_NOREPLACE tests for the name and takes it in one step, so no other process can slip a
    // file in between. A taken name leads to the next: base, then base-2, up to base-99.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      for (const char* suffix : {"-wal", "-shm"})
        renameat2(AT_FDCWD, (path + suffix).c_str(), AT_FDCWD, (target + suffix).c_str(), RENAME_NOREPLACE);
      return {target, ""};
    }
    if (errno != EEXIST) return {std::nullopt, std::strerror(errno)};
  }
  return {std::nullopt, AsideNamesTaken};
}

bool CopySalvage(const std::string& damagedPath, const std::string& freshPath) {
  sqlite3* damaged = nullptr;
  std::map<std::int64_t, std::string> keys;
  std::map<std::int64_t, TSalvagedValue> values;
  std::string reason;
  TStoreFiles files;
  if (AreOurFiles(damagedPath, O_RDONLY, false, files, reason) &&
      sqlite3_open_v2(damagedPath.c_str(), &damaged, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    keys = ReadDamagedKeys(damaged);
    values = ReadDamagedValues(damaged);
  }
  // Needed after a failed open too, as SQLite usually hands back a connection even then; closing
  // null does nothing.
  sqlite3_close(damaged);

  sqlite3* fresh = OpenStore(freshPath, &DefaultBusyTimeoutMs).Database;
  if (fresh == nullptr) return false;
  // Taking the write lock at the start keeps another writer from getting in between the rows.
  bool done = Execute(fresh, "BEGIN IMMEDIATE");
  {
    // Rows come in order of row id, so if a damaged index let rows 12 and 40 share a key and name,
    // row 40 wins. The block finalizes the statement before the commit and the close.
    TStatement write(fresh, WriteValueSql(TOnConflict::Replace));
    for (const auto& [rowid, value] : values) {
      const auto key = keys.find(value.KeyId);
      // After a failure the remaining rows are passed over without writing, whereas a value of an
      // unknown key is skipped and the copy goes on.
      if (!done || key == keys.end()) continue;
      const std::vector<std::string> names = SplitPath(key->second);
      const std::optional<TKey> made = names.empty() ? std::nullopt : InsertKeys(fresh, names);
      done = made && WriteValueRow(write, made->Id, value.Name, value.Type, value.Data) == SQLITE_DONE;
    }
  }
  done = done && Execute(fresh, "COMMIT");
  // A commit that failed may leave the transaction open, so it is ended here and the fresh store
  // keeps none of the copied rows.
  if (!done) Execute(fresh, "ROLLBACK");
  sqlite3_close(fresh);
  return done;
}
