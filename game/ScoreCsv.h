// The scores file that --export writes and --import reads: CSV with the header line "time,score",
// then one game a line, the local time it ended in ISO 8601 to the millisecond and its score.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TDateTime.h"

struct TScoreRow {
  TDateTime Time;
  std::int32_t Score = 0;
  friend bool operator==(const TScoreRow&, const TScoreRow&) = default;
};

inline constexpr std::string_view ScoreCsvHeader = "time,score";
// A game ends only after its first click, so a score of 0 or less was never played.
inline constexpr std::int32_t LeastScore = 1;

// A line of a scores file that is not one: "<file>:<line>: <what is wrong>".
class TScoreFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// 2009-03-07T14:05:09.045, and back; nothing for any other text or a moment that does not exist.
std::string IsoTime(const TDateTime& time);
std::optional<TDateTime> ParseIsoTime(std::string_view text);

// The file's text for rows, in the order given, with LF line ends.
std::string WriteScoreCsv(std::span<const TScoreRow> rows);
// The rows of a file's text, in file order. Lines may end in LF or CRLF, fields may be quoted,
// blank lines are passed over and a byte order mark is allowed. Throws TScoreFileError for the
// first line that is not a game, naming fileName and the line's number; a time given twice
// with two different scores is such a line too, as only one of them can be the game.
std::vector<TScoreRow> ReadScoreCsv(std::string_view text, const std::string& fileName);
