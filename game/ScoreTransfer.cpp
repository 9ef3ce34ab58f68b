// Between the store and a scores file. Both commands run without a window; the store tells the
// terminal itself why it failed, so what is added here is only what it cannot know.
#include "game/ScoreTransfer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "kit/Translation.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"
#include "platform/store/TerminalText.h"

namespace {

TCommandResult Failure(const std::string& message) { return {"", "blinkshot: " + message + "\n", 1}; }

constexpr const char* NoStore = MarkedForTranslation("there is no score store: this user has no home folder");

// More than two million games: no scores file of a player comes near it, and reading /dev/zero
// or a disk image by mistake once grew until the program was killed for its memory.
constexpr std::size_t MaxScoreFileBytes = 64 << 20;

// The name "-" is standard input, as for most programs that read a file.
constexpr const char* StandardInput = "-";

// The file's bytes; nothing, with the reason, when it cannot be read, is not a regular file or
// a pipe, or is larger than any scores file.
std::optional<std::string> ReadScoreFile(const std::string& fileName, std::string& reason) {
  const bool standardInput = fileName == StandardInput;
  std::FILE* file = standardInput ? stdin : std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::string> text;
  if (fstat(fileno(file), &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
    reason = Translate("not a file of scores");
  } else {
    text.emplace();
    char buffer[65536];
    std::size_t got;
    while (text->size() <= MaxScoreFileBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      text->append(buffer, got);
    if (std::ferror(file) != 0) {
      reason = std::strerror(errno);
      text.reset();
    } else if (text->size() > MaxScoreFileBytes) {
      // TRANSLATORS: %s is a size in mebibytes, such as 64.
      reason = FormatText(Translate("larger than any scores file (%s MiB)"), {std::to_string(MaxScoreFileBytes >> 20)});
      text.reset();
    }
  }
  if (!standardInput) std::fclose(file);
  return text;
}

// Runs work on the store: nothing when it did its work, or how the command fails. A store that
// work finds damaged has been moved aside, with what could be read saved in a fresh one: the
// terminal hears so, and work runs again on the fresh store. Otherwise the store has said why.
std::optional<TCommandResult> RunOnStore(
    TRegistry& store, const std::function<void()>& work,
    const std::string& busy = Translate("the score store is busy with another program; try again")) {
  for (bool again = true;; again = false) {
    try {
      work();
      return std::nullopt;
    } catch (const TStoreBusy&) {
      return Failure(busy);
    } catch (const TStoreDamaged& damage) {
      if (!damage.MovedTo || !again) return TCommandResult{"", "", 1};
      SalvageMessage(store.Path(), *damage.MovedTo);
    } catch (const TPlatformError&) {
      return TCommandResult{"", "", 1};
    }
  }
}

}  // namespace

TStoredScores ReadStoredScores(TRegistry& store) {
  if (store.IsUnreadable()) store.ThrowUnreadable();
  TStoredScores scores;
  std::vector<std::string> names = store.GetValueNames();
  SortAsListed(names);
  for (const std::string& name : names) {
    const std::optional<TDateTime> time = ParseScoreValueName(name);
    if (!time) {
      scores.Skipped.push_back(
          FormatText(Translate("skipped the value '%s': not the end time of a game"), {TerminalText(name)}));
      continue;
    }
    std::int32_t score = 0;
    try {
      score = store.ReadInteger(name);
    } catch (const TStoreBusy&) {
      throw;
    } catch (const TStoreDamaged&) {
      throw;
    } catch (const TPlatformError&) {
      continue;  // the store has said why
    }
    if (score < LeastScore) {
      scores.Skipped.push_back(
          FormatText(Translate("skipped the value '%1$s': %2$s is no game's score"), {name, std::to_string(score)}));
      continue;
    }
    scores.Rows.push_back({*time, score});
  }
  return scores;
}

TImportCounts AddMissingScores(TRegistry& store, std::span<const TScoreRow> rows) {
  TImportCounts counts;
  // Inside the transaction, which holds the write lock, a game another copy stores meanwhile is
  // not overwritten either.
  TRegistry::TTransaction transaction(store);
  for (const TScoreRow& row : rows) {
    if (store.AddInteger(ScoreValueName(row.Time), row.Score)) {
      ++counts.Added;
    } else {
      ++counts.AlreadyThere;
    }
  }
  transaction.Commit();
  return counts;
}

TCommandResult ExportScores(TRegistry& store) {
  if (store.Path().empty()) return Failure(Translate(NoStore));
  // Read-only, so that exporting never creates or changes a store; a store without scores, or
  // with none at all, exports the header alone, and one that cannot be read fails.
  TStoredScores scores;
  const std::optional<TCommandResult> failure = RunOnStore(store, [&] {
    store.OpenKeyReadOnly(ScoresKey);
    scores = ReadStoredScores(store);
  });
  if (failure) return *failure;
  store.CloseKey();
  TCommandResult result{WriteScoreCsv(scores.Rows), "", 0};
  for (const std::string& note : scores.Skipped) result.Err += "blinkshot: " + note + "\n";
  return result;
}

TCommandResult ImportScores(TRegistry& store, const std::string& fileName) {
  // TRANSLATORS: what the messages about an imported file call it when it is read from a pipe.
  const std::string shownName = fileName == StandardInput ? Translate("standard input") : TerminalText(fileName, fileName.size());
  std::string reason;
  const std::optional<std::string> text = ReadScoreFile(fileName, reason);
  if (!text) return Failure(FormatText(Translate("%s; nothing was imported"), {shownName + ": " + reason}));
  std::vector<TScoreRow> rows;
  try {
    rows = ReadScoreCsv(*text, shownName);
  } catch (const TScoreFileError& error) {
    return Failure(FormatText(Translate("%s; nothing was imported"), {error.what()}));
  }
  if (store.Path().empty()) return Failure(Translate(NoStore));
  TImportCounts counts;
  const std::optional<TCommandResult> failure = RunOnStore(
      store,
      [&] {
        store.OpenKey(ScoresKey, true);
        counts = AddMissingScores(store, rows);
      },
      Translate("the score store is busy with another program; nothing was imported, try again"));
  if (failure) return *failure;
  store.CloseKey();
  // Two numbers, each with its own plural: the sentence is made of two translated halves.
  // TRANSLATORS: the first half of "Added 3 scores; 2 were already there."; %s is a number.
  const std::string added = FormatText(TranslatePlural("Added %s score;", "Added %s scores;", counts.Added),
                                       {std::to_string(counts.Added)});
  // TRANSLATORS: the second half of "Added 3 scores; 2 were already there."; %s is a number.
  const std::string there = FormatText(TranslatePlural("%s was already there.", "%s were already there.", counts.AlreadyThere),
                                       {std::to_string(counts.AlreadyThere)});
  // TRANSLATORS: the import's report: %1$s is "Added 3 scores;", %2$s is "2 were already there.".
  return {FormatText(Translate("%1$s %2$s"), {added, there}) + "\n", "", 0};
}
