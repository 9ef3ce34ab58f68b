#include "platform/store/StoreSalvage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/store/StoreDatabase.h"
#include "platform/store/TStatement.h"

namespace {

bool IsDamage(int result) {
  const int primary = result & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The date and time as YYYYMMDD-HHMMSS.
std::string Stamp(const TDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.Year, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
  return text;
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

}  // namespace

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
    done = made && WriteValueRow(fresh, made->Id, value.Name, value.Type, value.Data);
  }
  done = done && Execute(fresh, "COMMIT");
  if (!done) Execute(fresh, "ROLLBACK");
  sqlite3_close(fresh);
  return done;
}
