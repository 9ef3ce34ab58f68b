// A store of many scores for the benchmarks, written straight into the file in one transaction,
// as fast as SQLite takes them: through the store's own calls a million would take minutes.
#pragma once

#include <sqlite3.h>

#include <random>
#include <string>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "platform/store/TRegistry.h"

inline bool Execute(sqlite3* database, const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The name of the second'th game: the program's own form, or a foreign one that another program
// could have written under the scores key.
enum class TNames { Own, Foreign };

inline std::string ValueName(TNames names, int second) {
  if (names == TNames::Foreign) return "game " + std::to_string(second);
  return ScoreValueName({2000, 1 + second / 2592000 % 12, 1 + second / 86400 % 30, second / 3600 % 24,
                         second / 60 % 60, second % 60, second % 1000});
}

// count scores of 1 to 150 clicks, a second apart, written in one transaction around the store.
inline bool FillStore(const std::string& path, int count, TNames names) {
  if (!TRegistry(path).OpenKey(ScoresKey, true)) return false;
  sqlite3* database = nullptr;
  sqlite3_stmt* insert = nullptr;
  bool done = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              Execute(database, "BEGIN") &&
              sqlite3_prepare_v2(database,
                                 "INSERT INTO reg_values (key_id, name, type, data)"
                                 " SELECT id, ?1, 4, ?2 FROM reg_keys WHERE path = ?3",
                                 -1, &insert, nullptr) == SQLITE_OK;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> clicks(1, 150);
  for (int second = 0; done && second < count; ++second) {
    const std::string name = ValueName(names, second);
    const unsigned char data[4] = {static_cast<unsigned char>(clicks(random)), 0, 0, 0};
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, data, 4, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, ScoresKey, -1, SQLITE_STATIC);
    done = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  }
  sqlite3_finalize(insert);
  done = done && Execute(database, "COMMIT");
  sqlite3_close(database);
  return done;
}
