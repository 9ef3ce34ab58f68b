// Between the store and a scores file. Both commands run without a window; the store tells the
// terminal itself why it failed, so what is added here is only what it cannot know.
#include "game/ScoreTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// More than two million games: no scores file of a player comes near it, and reading a disk
// image by mistake once grew until the program was killed for its memory.
constexpr std::size_t MaxScoreFileBytes = 64 << 20;

std::string TooLarge() {
  // TRANSLATORS: %s is a size in mebibytes, such as 64.
  return FormatText(Translate("larger than any scores file (%s MiB)"), {std::to_string(MaxScoreFileBytes >> 20)});
}

// The name "-" is standard input, as for most programs that read a file.
constexpr const char* StandardInput = "-";

// The file to import, opened, and closed however the import ends; standard input stays open.
struct TInput {
  explicit TInput(const std::string& fileName)
      : Own(fileName != StandardInput), Handle(Own ? open(fileName.c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO) {}
  ~TInput() {
    if (Own && Handle >= 0) close(Handle);
  }
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;
  // Why the file cannot be imported at all: it could not be opened, is not a regular file or a
  // pipe, as /dev/zero or a folder is, or is a file larger than any scores file (a pipe's size
  // is known only as it is read). Empty when it can be read.
  std::string Refusal() const {
    struct stat status {};
    if (Handle < 0 || fstat(Handle, &status) != 0) return std::strerror(errno);
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) return Translate("not a file of scores");
    if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > MaxScoreFileBytes) return TooLarge();
    return "";
  }
  // Whether it can be read again from its start, as a regular file can and a pipe cannot.
  bool Rewind() const { return lseek(Handle, 0, SEEK_SET) == 0; }
  const bool Own;
  const int Handle;
};

// Reads the whole file into reader, as it comes; false, with the reason, when it cannot be read
// or is larger than any scores file. reader throws for the first line that is not a game.
bool ReadScoreFile(const TInput& input, TScoreCsvReader& reader, std::string& reason) {
  char buffer[65536];
  std::size_t total = 0;
  for (ssize_t got; (got = read(input.Handle, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      return false;
    }
    total += static_cast<std::size_t>(got);
    if (total > MaxScoreFileBytes) {
      reason = TooLarge();
      return false;
    }
    reader.Add({buffer, static_cast<std::size_t>(got)});
  }
  reader.Finish();
  return true;
}

// Adds the game of row to the store's open key unless it has it, and counts which it was.
void AddMissingScore(TRegistry& store, const TScoreRow& row, TImportCounts& counts) {
  if (store.AddInteger(ScoreValueName(row.Time), row.Score)) {
    ++counts.Added;
  } else {
    ++counts.AlreadyThere;
  }
}

// Runs work on the store: nothing when it did its work, or how the command fails. A store that
// work finds damaged has been moved aside, with what could be read saved in a fresh one: the
// terminal hears so, and work runs again on the fresh store when repeat says it can. Otherwise
// the store has said why.
std::optional<TCommandResult> RunOnStore(
    TRegistry& store, const std::function<void()>& work,
    const std::string& busy = Translate("the score store is busy with another program; try again"),
    const std::function<bool()>& repeat = [] { return true; }) {
  for (bool again = true;; again = false) {
    try {
      work();
      return std::nullopt;
    } catch (const TStoreBusy&) {
      return Failure(busy);
    } catch (const TStoreDamaged& damage) {
      SalvageMessage(store.Path(), damage.Salvage);
      if (!damage.Salvage.MovedTo || !again || !repeat()) return TCommandResult{"", "", 1};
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
  for (const TScoreRow& row : rows) AddMissingScore(store, row, counts);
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
  const auto nothingImported = [](const std::string& why) {
    return Failure(FormatText(Translate("%s; nothing was imported"), {why}));
  };
  const TInput input(fileName);
  std::string reason = input.Refusal();
  if (!reason.empty()) return nothingImported(shownName + ": " + reason);
  if (store.Path().empty()) return Failure(Translate(NoStore));
  TImportCounts counts;
  std::optional<TCommandResult> failure;
  try {
    failure = RunOnStore(
        store,
        [&] {
          counts = {};
          store.OpenKey(ScoresKey, true);
          // Each game goes into the store as soon as its line is read, so that no file's size
          // decides how much memory the import takes; all in one transaction, which a wrong line
          // rolls back.
          TRegistry::TTransaction transaction(store);
          TScoreCsvReader reader(shownName, [&](const TScoreRow& row) { AddMissingScore(store, row, counts); });
          if (ReadScoreFile(input, reader, reason)) transaction.Commit();
        },
        Translate("the score store is busy with another program; nothing was imported, try again"),
        [&] { return input.Rewind(); });
  } catch (const TScoreFileError& error) {
    return nothingImported(error.what());
  }
  if (failure) return *failure;
  if (!reason.empty()) return nothingImported(shownName + ": " + reason);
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
