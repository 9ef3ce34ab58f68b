// Any values under the scores key, as another program could leave them: names, registry types,
// SQLite storage classes and data of any kind. The graph draws them, and what --export makes of
// them must read back as the same games.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/ScoreTransfer.h"
#include "platform/services/FontSetup.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/StoredGraph.h"

namespace {

// Each row: a name of up to 31 bytes, a byte of registry type (low 4 bits) and storage class,
// and up to 15 bytes of data.
void PutRows(const std::string& path, TFuzzInput& input) {
  sqlite3* database = nullptr;
  sqlite3_open(path.c_str(), &database);
  sqlite3_exec(database, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database,
                     "INSERT OR REPLACE INTO reg_values (key_id, name, type, data)"
                     " SELECT id, ?, ?, CASE ?4 WHEN 1 THEN CAST(?3 AS INTEGER) WHEN 2 THEN CAST(?3 AS TEXT) ELSE ?3 END"
                     " FROM reg_keys WHERE path = 'SOFTWARE\\QZ\\Blinkshot\\Scores'",
                     -1, &insert, nullptr);
  while (!input.Empty()) {
    const std::string_view name = input.TakeText(input.Take<std::uint8_t>() % 32);
    const auto kind = input.Take<std::uint8_t>();
    const std::string_view bytes = input.TakeText(input.Take<std::uint8_t>() % 16);
    sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, kind & 0x0F);
    sqlite3_bind_blob(insert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, (kind >> 4) % 3);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(database);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnsureHeadlessGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = EmptyScratchFolder() + "/registry.db";
  TRegistry(path).OpenKey(ScoresKey, true);
  TFuzzInput input(data, size);
  PutRows(path, input);

  TRegistry store(path);
  DrawStoredGraph(store);
  if (!store.OpenKeyReadOnly(ScoresKey)) std::abort();
  const TStoredScores stored = ReadStoredScores(store);
  if (ReadScoreCsv(WriteScoreCsv(stored.Rows), "export") != stored.Rows) std::abort();
  return 0;
}
