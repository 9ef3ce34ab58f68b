// Scores on their way into the store. A game's score is written at once unless another process
// holds the store; then it waits here, and in a journal beside the store, and a timer tries
// again until the store is free, so the window never waits on the store and no score is lost.
#pragma once

#include <string>
#include <vector>

#include "platform/TComponent.h"

class TTimer;

// How long the window waits for another process's write before it keeps the data for later:
// well within the time of one frame.
constexpr int WindowBusyTimeout = 5;  // ms

class TPendingScores : public TComponent {
public:
  explicit TPendingScores(TComponent* owner);

  // Writes score under the name of the current local time, after the scores still waiting.
  // A store that fails for another reason than being busy throws "Failed to set data for
  // '<name>'"; the scores that could not be written then stay in the journal for the next start.
  void Record(int score);
  // Takes up the scores that an earlier run, or another copy, left in the journal and writes
  // them. Each score's name is its identity, so a score already stored is only stored again.
  void TakeJournal();

  struct TScore {
    std::string Name;
    int Value = 0;
  };
  const std::vector<TScore>& Waiting() const { return Scores; }
  // Tries again this often while scores wait.
  static constexpr unsigned RetryInterval = 200;  // ms

private:
  void WriteWaiting();

  std::vector<TScore> Scores;
  // Whether the journal may hold some of them; a store that is never busy never makes one.
  bool InJournal = false;
  TTimer* RetryTimer = nullptr;
};

// A score as a journal line, "NAME VALUE", and back; false for a line that is not one.
std::string JournalLine(const TPendingScores::TScore& score);
bool ParseJournalLine(const std::string& line, TPendingScores::TScore& score);
// The journal beside the user's store; empty when the user has no store.
std::string PendingJournalPath();
