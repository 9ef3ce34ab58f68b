// Any text as a scores file. What reads must write back as the same games, and importing it
// into an empty store, twice, must add each game once and then find them all there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "game/ScoreTransfer.h"
#include "platform/store/TRegistry.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<TScoreRow> rows;
  try {
    rows = ReadScoreCsv(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csv");
  } catch (const TScoreFileError&) {
    return 0;
  }
  if (ReadScoreCsv(WriteScoreCsv(rows), "again") != rows) std::abort();

  std::set<std::string> games;
  for (const TScoreRow& row : rows) games.insert(ScoreValueName(row.Time));
  TRegistry store(EmptyScratchFolder() + "/registry.db");
  if (!store.OpenKey(ScoresKey, true)) std::abort();
  const TImportCounts first = AddMissingScores(store, rows);
  const TImportCounts second = AddMissingScores(store, rows);
  if (first.Added != games.size() || first.Added + first.AlreadyThere != rows.size()) std::abort();
  if (second.Added != 0 || second.AlreadyThere != rows.size()) std::abort();
  const TStoredScores stored = ReadStoredScores(store);
  if (stored.Rows.size() != games.size() || !stored.Skipped.empty()) std::abort();
  return 0;
}
