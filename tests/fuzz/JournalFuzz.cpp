// Any bytes as the journal of scores that waited for the store, taken up as a start takes it:
// every line is stored as a game or set aside whole, a game already stored keeps its score, a
// second score for a game in the journal is set aside, and nothing reaches the store that is not
// a game the program could have played.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/PendingScores.h"
#include "game/ScoreStore.h"
#include "platform/TApplication.h"
#include "platform/store/TJournalFile.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr const char* StoredName = "2026*01*02*03*04*05*006";
constexpr int StoredScore = 7;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setenv("XDG_DATA_HOME", EmptyScratchFolder().c_str(), 1);
  {
    TRegistry store(ScoreStorePath());
    Require(static_cast<bool>(store.OpenKey(ScoresKey, true)));
    store.WriteInteger(StoredName, StoredScore);
  }
  const std::string journal = PendingJournalPath();
  std::ofstream(journal, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::vector<std::string> lines = TJournalFile(journal).Read();
  // The first line for a game is its score; a line that is no game, or another score for a game
  // already named, is set aside.
  std::set<std::string> games, rejected;
  std::map<std::string, int> firstScores;
  for (const std::string& line : lines) {
    TPendingScores::TScore score;
    std::string why;
    if (ParseJournalLine(line, score, why)) {
      const auto [first, added] = firstScores.emplace(score.Name, score.Value);
      if (added || first->second == score.Value) {
        games.insert(score.Name);
        continue;
      }
    }
    rejected.insert(line);
  }

  TTestHost host;
  TApplication application(host);
  application.CreateComponent<TPendingScores>().TakeJournal();

  TRegistry store(ScoreStorePath());
  Require(static_cast<bool>(store.OpenKey(ScoresKey, false)));
  std::set<std::string> stored;
  for (const std::string& name : store.GetValueNames()) {
    const std::int32_t value = store.ReadInteger(name);
    TPendingScores::TScore score;
    std::string why;
    Require(ParseJournalLine(name + " " + std::to_string(value), score, why));
    stored.insert(name);
  }
  Require(store.ReadInteger(StoredName) == StoredScore);
  games.insert(StoredName);
  Require(stored == games);
  const std::vector<std::string> setAside = TJournalFile(journal + ".rejected").Read();
  Require(std::set<std::string>(setAside.begin(), setAside.end()) == rejected);
  Require(TJournalFile(journal).Read().empty());
  return 0;
}
