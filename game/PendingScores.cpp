#include "game/PendingScores.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <utility>

#include "game/ScoreCsv.h"
#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/TTimer.h"
#include "platform/store/TJournalFile.h"
#include "platform/store/TRegistry.h"

namespace {

std::vector<std::string> JournalLines(const std::vector<TPendingScores::TScore>& scores) {
  std::vector<std::string> lines;
  lines.reserve(scores.size());
  for (const TPendingScores::TScore& score : scores) lines.push_back(JournalLine(score));
  return lines;
}

// Writes every score in one transaction: all are stored or none, and a merge of a full journal
// costs one flush to disk instead of one a line. A store that did not open fails the first
// write, which names the newest score and says why.
void StoreAll(TRegistry& store, const std::vector<TPendingScores::TScore>& scores) {
  if (!store.OpenKey(ScoresKey, true)) store.WriteInteger(scores.back().Name, scores.back().Value);
  TRegistry::TTransaction transaction(store);
  for (const TPendingScores::TScore& score : scores) {
    if (score.FromJournal) {
      store.AddInteger(score.Name, score.Value);
    } else {
      store.WriteInteger(score.Name, score.Value);
    }
  }
  transaction.Commit();
}

// Lines that are no game's score leave the journal, so that no start reads them again, and are
// kept beside it rather than lost. The terminal hears of them once, without their bytes.
void RejectLines(TJournalFile& journal, const std::vector<std::string>& lines, const std::string& why) {
  TJournalFile rejected(journal.Path() + ".rejected");
  const bool moved = rejected.Add(lines) && journal.Remove(lines);
  std::fprintf(stderr, "blinkshot: %s: %zu %s no game's score (%s); %s\n", journal.Path().c_str(), lines.size(),
               lines.size() == 1 ? "line is" : "lines are", why.c_str(),
               moved ? ("moved to " + rejected.Path()).c_str()
                     : ("left where they are: " + (rejected.Failure().empty() ? journal.Failure() : rejected.Failure())).c_str());
}

}  // namespace

std::string JournalLine(const TPendingScores::TScore& score) { return score.Name + " " + std::to_string(score.Value); }

bool ParseJournalLine(const std::string& line, TPendingScores::TScore& score, std::string& why) {
  const std::size_t space = line.find(' ');
  if (space == std::string::npos) {
    why = "a line without a name and a score";
    return false;
  }
  if (!ParseScoreValueName(std::string_view(line).substr(0, space))) {
    why = "a name that is not the end time of a game";
    return false;
  }
  std::int64_t value = 0;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data() + space + 1, end, value);
  if (error != std::errc() || stop != end || value < LeastScore || value > INT32_MAX) {
    why = "a score that is not a whole number from " + std::to_string(LeastScore) + " to " + std::to_string(INT32_MAX);
    return false;
  }
  score = {line.substr(0, space), static_cast<int>(value), true};
  return true;
}

std::string PendingJournalPath() {
  const std::string store = ScoreStorePath();
  return store.empty() ? "" : store + ".pending";
}

TPendingScores::TPendingScores(TComponent* owner) : TComponent(owner) {
  RetryTimer = &CreateComponent<TTimer>();
  RetryTimer->SetEnabled(false);
  RetryTimer->SetInterval(RetryInterval);
  RetryTimer->OnTimer = [this](TObject*) { WriteWaiting(); };
}

TPendingScores::~TPendingScores() {
  OnStored = nullptr;
  if (Scores.empty()) return;
  try {
    WriteWaiting();
  } catch (const TPlatformError&) {
    // Told already, or told below.
  }
  if (Scores.empty() || TJournalFile(PendingJournalPath()).Add(JournalLines(Scores))) return;
  for (const TScore& score : Scores)
    std::fprintf(stderr, "blinkshot: the score %d of the game that ended at %s could not be saved\n", score.Value,
                 score.Name.c_str());
}

void TPendingScores::Record(int score) {
  // One reading of the clock, so the date and the time of day belong to the same moment.
  Scores.push_back({ScoreValueName(Now()), score, false});
  WriteWaiting();
}

void TPendingScores::TakeJournalAfterStart() {
  Application->AfterFirstFrame([this] { TakeJournal(); });
}

void TPendingScores::TakeJournal() {
  TJournalFile journal(PendingJournalPath());
  std::unordered_map<std::string, int> taken;
  for (const TScore& score : Scores) taken.emplace(score.Name, score.Value);
  std::vector<std::string> rejected;
  std::vector<std::string> loose;  // games written otherwise than the journal writes them
  std::string firstWhy;
  for (const std::string& line : journal.Read()) {
    TScore score;
    std::string why;
    bool game = ParseJournalLine(line, score, why);
    const auto [first, added] = game ? taken.emplace(score.Name, score.Value) : std::pair{taken.end(), false};
    // Only one score can be the game's: the first stays, and a second that differs is set aside
    // rather than left in the journal to come back at every start.
    if (game && !added && first->second != score.Value) {
      game = false;
      why = "a second score for a game the journal already holds";
    }
    if (!game) {
      if (rejected.empty()) firstWhy = why;
      rejected.push_back(line);
      continue;
    }
    InJournal = true;
    if (added) Scores.push_back(score);
    if (line != JournalLine(score)) loose.push_back(line);
  }
  // A game written another way ("020" for 20) would never match the line that removes it once it
  // is stored: it is written in the journal's own way first, and only then the other line goes.
  if (!loose.empty() && journal.Add(JournalLines(Scores))) journal.Remove(loose);
  if (!rejected.empty()) RejectLines(journal, rejected, "the first: " + firstWhy);
  WriteWaiting();
}

// Stored scores leave the journal only once they are stored: a crash in between leaves a score
// in both, and the next start finds it stored already. The scores still waiting are in the
// journal before this returns when it can take them, so they outlive the program however it
// ends; when it cannot, they stay here and the player is told once.
bool TPendingScores::WriteWaiting() {
  if (Scores.empty()) {
    RetryTimer->SetEnabled(false);
    return true;
  }
  TRegistry store(ScoreStorePath());
  store.SetBusyTimeout(WindowBusyTimeout);
  if (ToldUnsaved) store.SetQuiet();
  bool busy = false;
  std::string failure;
  // A store found damaged has been replaced by a fresh one, which the next try writes to, or it
  // could not be moved and takes nothing; the player hears of the damage once the scores are
  // safe.
  std::exception_ptr damage;
  try {
    StoreAll(store, Scores);
  } catch (const TStoreBusy&) {
    busy = true;
  } catch (const TStoreDamaged& error) {
    busy = error.Salvage.MovedTo.has_value();
    if (!busy) failure = TranslateError(error);
    damage = std::current_exception();
  } catch (const TPlatformError& error) {
    failure = TranslateError(error);
  }
  store.CloseKey();
  if (!busy && failure.empty()) {
    if (InJournal) TJournalFile(PendingJournalPath()).Remove(JournalLines(Scores));
    Scores.clear();
    InJournal = false;
    ToldUnsaved = false;
    RetryTimer->SetEnabled(false);
    if (OnStored) OnStored();
    return true;
  }
  TJournalFile journal(PendingJournalPath());
  const bool journalled = journal.Add(JournalLines(Scores));
  InJournal = InJournal || journalled;
  const std::string newest = Scores.back().Name;
  if (journalled && !busy) {
    // The store cannot take them at all: they wait in the journal for a start that can, and
    // the player hears why once.
    Scores.clear();
    RetryTimer->SetEnabled(false);
    if (damage) std::rethrow_exception(damage);
    throw TPlatformError(SetDataFailed, newest);
  }
  RetryTimer->SetEnabled(true);
  if (damage) std::rethrow_exception(damage);
  if (journalled || ToldUnsaved) return false;
  ToldUnsaved = true;
  const std::string message = FormatText(
      // TRANSLATORS: %1$s is why the store could not take the score, %2$s why the file beside it
      // that keeps scores for later could not either, %3$s when the game ended, as the store
      // names it (2026*12*17*15*04*05*123).
      Translate("%1$s, and the score could not be kept for later either (%2$s). The score of the game that ended at "
                "%3$s is kept while Blinkshot runs and saved as soon as it can be."),
      {busy ? Translate("The score store is busy with another program") : failure, journal.Failure(), newest});
  std::fprintf(stderr, "blinkshot: %s\n", message.c_str());
  throw TPlatformError(message);
}
