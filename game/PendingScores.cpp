#include "game/PendingScores.h"

#include <algorithm>
#include <charconv>

#include "game/ScoreStore.h"
#include "platform/TDateTime.h"
#include "platform/TTimer.h"
#include "platform/store/TJournalFile.h"
#include "platform/store/TRegistry.h"

namespace {

std::vector<std::string> JournalLines(const std::vector<TPendingScores::TScore>& scores) {
  std::vector<std::string> lines;
  for (const TPendingScores::TScore& score : scores) lines.push_back(JournalLine(score));
  return lines;
}

}  // namespace

std::string JournalLine(const TPendingScores::TScore& score) { return score.Name + " " + std::to_string(score.Value); }

bool ParseJournalLine(const std::string& line, TPendingScores::TScore& score) {
  const std::size_t space = line.rfind(' ');
  if (space == 0 || space == std::string::npos) return false;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data() + space + 1, end, score.Value);
  if (error != std::errc() || stop != end) return false;
  score.Name = line.substr(0, space);
  return true;
}

std::string PendingJournalPath() {
  const std::string store = TRegistry::DefaultPath();
  return store.empty() ? "" : store + ".pending";
}

TPendingScores::TPendingScores(TComponent* owner) : TComponent(owner) {
  RetryTimer = &CreateComponent<TTimer>();
  RetryTimer->SetEnabled(false);
  RetryTimer->SetInterval(RetryInterval);
  RetryTimer->OnTimer = [this](TObject*) { WriteWaiting(); };
}

void TPendingScores::Record(int score) {
  // One reading of the clock, so the date and the time of day belong to the same moment.
  Scores.push_back({ScoreValueName(Now()), score});
  WriteWaiting();
}

void TPendingScores::TakeJournal() {
  for (const std::string& line : TJournalFile(PendingJournalPath()).Read()) {
    TScore score;
    if (!ParseJournalLine(line, score)) continue;
    InJournal = true;
    if (std::none_of(Scores.begin(), Scores.end(), [&](const TScore& s) { return s.Name == score.Name; }))
      Scores.push_back(score);
  }
  // The journal's scores are older than any this run has made.
  WriteWaiting();
}

// Writes the waiting scores in order, each in a transaction of its own, and takes the written
// ones out of the journal only then: a crash in between leaves a score in both, which the next
// start writes again under the same name. The scores still waiting are in the journal before
// this returns, so they outlive the program however it ends.
void TPendingScores::WriteWaiting() {
  std::vector<TScore> written;
  const auto settle = [&] {
    Scores.erase(Scores.begin(), Scores.begin() + static_cast<std::ptrdiff_t>(written.size()));
    TJournalFile journal(PendingJournalPath());
    if (InJournal && !written.empty()) journal.Remove(JournalLines(written));
    InJournal = !Scores.empty() && journal.Add(JournalLines(Scores));
  };
  TRegistry store;
  store.SetBusyTimeout(WindowBusyTimeout);
  store.OpenKey(ScoresKey, true);
  try {
    for (const TScore& score : Scores) {
      store.WriteInteger(score.Name, score.Value);
      written.push_back(score);
    }
  } catch (const TStoreBusy&) {
    settle();
    RetryTimer->SetEnabled(true);
    return;
  } catch (const TPlatformError&) {
    // The store cannot take them at all: they wait in the journal for a start that can, and
    // the player hears why once.
    settle();
    Scores.clear();
    RetryTimer->SetEnabled(false);
    throw;
  }
  settle();
  RetryTimer->SetEnabled(false);
}
