// Scores on their way into the store. A game's score is written at once unless another process
// holds the store; then it waits here, and in a journal beside the store, and a timer tries
// again until the store is free, so the window never waits on the store and no score is lost.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/TComponent.h"

class TTimer;

class TPendingScores : public TComponent {
public:
  explicit TPendingScores(TComponent* owner);
  // A score that could be neither stored nor journalled is lost now: the terminal says which.
  ~TPendingScores() override;

  // Writes score under the name of the current local time, after the scores still waiting.
  // A store that fails for another reason than being busy throws "Failed to set data for
  // '<name>'"; the scores that could not be written then stay in the journal for the next start.
  // When the journal cannot take them either, they stay here and are tried again, and the
  // player is told once that they could not be saved.
  void Record(int score);
  // Takes up, once the window is on the screen, the scores that an earlier run or another copy
  // left in the journal: merging a full journal must not hold the first frame back.
  void TakeJournalAfterStart();
  // Takes up the journal's scores now and writes them. A line that is not a game's score is
  // moved to "<journal>.rejected" and told on the terminal; a game already stored keeps its score.
  void TakeJournal();

  struct TScore {
    std::string Name;
    int Value = 0;
    // A score from the journal may be older than a stored one of the same name and never
    // replaces it; a game of this run replaces one that ended in the same millisecond.
    bool FromJournal = false;
  };
  const std::vector<TScore>& Waiting() const { return Scores; }
  // Tries again this often while scores wait.
  static constexpr unsigned RetryInterval = 200;  // ms

  // Called after waiting scores have been stored, so that a graph on the screen shows them.
  std::function<void()> OnStored;

private:
  // Writes the waiting scores; false when they are still waiting.
  bool WriteWaiting();
  // Keeps the unwritten scores in the journal and says whether it holds them now.
  bool JournalWaiting(const std::vector<std::string>& written);

  std::vector<TScore> Scores;
  // Whether the journal may hold some of them; a store that is never busy never makes one.
  bool InJournal = false;
  // Whether the player has been told that the waiting scores could not be saved.
  bool ToldUnsaved = false;
  TTimer* RetryTimer = nullptr;
};

// A score as a journal line, "NAME VALUE", and back. A line is a score only as --import takes a
// game: a name of the program's own form and a score from 1 to 2147483647; why otherwise.
std::string JournalLine(const TPendingScores::TScore& score);
bool ParseJournalLine(const std::string& line, TPendingScores::TScore& score, std::string& why);
// The journal beside the user's store; empty when the user has no store.
std::string PendingJournalPath();
