// Scores that come along: the store's scores written out as a scores file, and the games of
// such a file, from another machine or a backup, added to the store. What --export and --import do.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "game/ScoreCsv.h"

class TRegistry;

// The games under the store's open key, oldest first. A value whose name the program would not
// write, or whose score no game can have, is left out with a note in Skipped; one the store
// cannot read is left out too, and the store says why on standard error. A store that is there
// but could not be opened throws the store's read error.
struct TStoredScores {
  std::vector<TScoreRow> Rows;
  std::vector<std::string> Skipped;
};
TStoredScores ReadStoredScores(TRegistry& store);

// Adds to the store's open key every game of rows it lacks, all in one transaction; a game the
// store has keeps its score, whatever rows say. Store errors throw, and then nothing is added.
struct TImportCounts {
  std::size_t Added = 0;
  std::size_t AlreadyThere = 0;
};
TImportCounts AddMissingScores(TRegistry& store, std::span<const TScoreRow> rows);

// What a command prints on standard output and standard error, and its exit status.
struct TCommandResult {
  std::string Out;
  std::string Err;
  int Status = 0;
};
TCommandResult ExportScores(TRegistry& store);
TCommandResult ImportScores(TRegistry& store, const std::string& fileName);
