// The score store: where the program was started from and the score of every finished game,
// kept in the current user's registry store.
#pragma once

#include <string>

class TRegistry;
struct TSalvage;
struct TDateTime;

// The current user's store, ${XDG_DATA_HOME:-$HOME/.local/share}/blinkshot/registry.db; empty
// when the user has no home folder.
std::string ScoreStorePath();

// The program's keys under the current user's root.
inline constexpr const char* ProgramKey = "SOFTWARE\\QZ\\Blinkshot";
inline constexpr const char* ScoresKey = "SOFTWARE\\QZ\\Blinkshot\\Scores";

// How long the window waits for another process's write before it keeps the data for later:
// well within the time of one frame.
constexpr int WindowBusyTimeout = 5;  // ms

// Moves a damaged store aside and saves what can be read of it into a fresh one, telling the
// player once in a message box which files and how many scores.
void SalvageScoreStore();
// Tells the player, in a message box and on standard error, that the user's store was found
// damaged and what became of it: which files and how many scores were saved, or why it could
// not be moved aside (once a run).
void TellSalvage(const TSalvage& salvage);
// What the damaged store at path became, as told; also said on standard error.
std::string SalvageMessage(const std::string& path, const TSalvage& salvage);
// Writes the running program's full path as the default value of the program's key. A store
// busy with another process is left alone: the path is written again at the next start, and
// the window does not wait.
void RecordProgramPath();
// Writes score into store under the name of time, replacing a value of the same name. The game
// records its scores through TPendingScores, which waits for a busy store.
void RecordScore(TRegistry& store, const TDateTime& time, int score);
