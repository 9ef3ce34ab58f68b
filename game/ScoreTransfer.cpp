// Between the store and a scores file. Both commands run without a window; the store tells the
// terminal itself why it failed, so what is added here is only what it cannot know.
#include "game/ScoreTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "game/ScoreStore.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"

namespace {

TCommandResult Failure(const std::string& message) { return {"", "blinkshot: " + message + "\n", 1}; }

constexpr const char* NoStore = "there is no score store: this user has no home folder";

// The name "-" is standard input, as for most programs that read a file.
constexpr const char* StandardInput = "-";

// The file's bytes; nothing, with errno set, when it cannot be read (a folder opens, but does not read).
std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  const bool standardInput = fileName == StandardInput;
  std::FILE* file = standardInput ? stdin : std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  if (!standardInput) std::fclose(file);
  errno = error;
  if (failed) return std::nullopt;
  return text;
}

}  // namespace

TStoredScores ReadStoredScores(TRegistry& store) {
  TStoredScores scores;
  std::vector<std::string> names = store.GetValueNames();
  // Names of four-digit years sort as the games ended; all of ours are digits and asterisks.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::optional<TDateTime> time = ParseScoreValueName(name);
    if (!time) {
      scores.Skipped.push_back("skipped the value '" + name + "': not the end time of a game");
      continue;
    }
    std::int32_t score = 0;
    try {
      score = store.ReadInteger(name);
    } catch (const TStoreBusy&) {
      throw;
    } catch (const TPlatformError&) {
      continue;  // the store has said why
    }
    if (score < LeastScore) {
      scores.Skipped.push_back("skipped the value '" + name + "': " + std::to_string(score) + " is no game's score");
      continue;
    }
    scores.Rows.push_back({*time, score});
  }
  return scores;
}

TImportCounts AddMissingScores(TRegistry& store, std::span<const TScoreRow> rows) {
  TImportCounts counts;
  // Listed inside the transaction, which holds the write lock: a game another copy stores
  // meanwhile is not overwritten.
  TRegistry::TTransaction transaction(store);
  const std::vector<std::string> stored = store.GetValueNames();
  std::set<std::string> names(stored.begin(), stored.end());
  for (const TScoreRow& row : rows) {
    const std::string name = ScoreValueName(row.Time);
    if (!names.insert(name).second) {
      ++counts.AlreadyThere;
      continue;
    }
    store.WriteInteger(name, row.Score);
    ++counts.Added;
  }
  transaction.Commit();
  return counts;
}

TCommandResult ExportScores(TRegistry& store) {
  if (store.Path().empty()) return Failure(NoStore);
  // Read-only, so that exporting never creates or changes a store; a store without scores, or
  // with none at all, exports the header alone.
  TStoredScores scores;
  try {
    if (store.OpenKeyReadOnly(ScoresKey)) scores = ReadStoredScores(store);
  } catch (const TStoreBusy&) {
    return Failure("the score store is busy with another program; try again");
  } catch (const TPlatformError&) {
    return {"", "", 1};
  }
  store.CloseKey();
  TCommandResult result{WriteScoreCsv(scores.Rows), "", 0};
  for (const std::string& note : scores.Skipped) result.Err += "blinkshot: " + note + "\n";
  return result;
}

TCommandResult ImportScores(TRegistry& store, const std::string& fileName) {
  const std::optional<std::string> text = ReadWholeFile(fileName);
  const std::string shownName = fileName == StandardInput ? "standard input" : fileName;
  if (!text) return Failure(shownName + ": " + std::strerror(errno));
  std::vector<TScoreRow> rows;
  try {
    rows = ReadScoreCsv(*text, shownName);
  } catch (const TScoreFileError& error) {
    return Failure(std::string(error.what()) + "; nothing was imported");
  }
  if (store.Path().empty()) return Failure(NoStore);
  TImportCounts counts;
  try {
    store.OpenKey(ScoresKey, true);
    counts = AddMissingScores(store, rows);
  } catch (const TStoreBusy&) {
    return Failure("the score store is busy with another program; nothing was imported, try again");
  } catch (const TPlatformError&) {
    return {"", "", 1};  // the store has said why
  }
  store.CloseKey();
  return {"Added " + std::to_string(counts.Added) + (counts.Added == 1 ? " score; " : " scores; ") +
              std::to_string(counts.AlreadyThere) + (counts.AlreadyThere == 1 ? " was" : " were") +
              " already there.\n",
          "", 0};
}
