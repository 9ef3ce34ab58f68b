// What the score graph takes from the store at each paint, read in one pass over the stored
// values: how many there are, their least, greatest and total, and the newest of them in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TRegistry;

// The most recent games the graph draws.
inline constexpr std::size_t NewestScoreCount = 50;

// min starts at the largest 32-bit value and max at 0, so max is never below 0.
struct TScoreSummary {
  std::int32_t Min = INT32_MAX;
  std::int32_t Max = 0;
  std::int64_t Sum = 0;

  void Add(std::int32_t score);
};

struct TScoreTally {
  std::int64_t Count = 0;  // every value under the key
  TScoreSummary Summary;   // of every value
  // The scores of the last NewestScoreCount names in the order SortStrings puts all the names
  // in, oldest first; fewer when fewer are stored.
  std::vector<std::int32_t> Newest;
};

// Reads every value under store's open key once, keeping no more than the newest scores and
// no copy of the names the program writes itself. A value that is not a score ends the reading
// with the store's error for it, for the first such value in name order; a store that is there
// but could not be opened ends it with the store's read error for the key.
TScoreTally TallyScores(TRegistry& store);
