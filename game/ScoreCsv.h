// The scores file that --export writes and --import reads: CSV with the header line "time,score",
// then one game a line, the local time it ended in ISO 8601 to the millisecond and its score.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
// with two different scores is such a line too, as only one of them can be the game, and so is
// a line longer than MaxScoreLineBytes.
std::vector<TScoreRow> ReadScoreCsv(std::string_view text, const std::string& fileName);

// A game's line is some forty bytes; one of this length was not written for a scores file.
inline constexpr std::size_t MaxScoreLineBytes = 1024;

// Reads a scores file as ReadScoreCsv does, in pieces as they come, and hands on each game as
// soon as its line is read: what it keeps is at most one line and the moment and line of each
// game, never the file's text or the games themselves.
class TScoreCsvReader {
public:
  using TRowSink = std::function<void(const TScoreRow& row)>;
  TScoreCsvReader(std::string fileName, TRowSink onRow) : FileName(std::move(fileName)), OnRow(std::move(onRow)) {}
  // Takes the next bytes of the file; throws for a line that is not a game once it is complete,
  // or once it is too long.
  void Add(std::string_view bytes);
  // Reads the last line, which may have no end; after the last bytes.
  void Finish();

private:
  void ReadLine(std::string_view line);
  // "file:line: ", the start of a message about the line read last.
  std::string Where() const;

  struct TSeen {
    std::int32_t Score = 0;
    std::uint32_t Line = 0;
  };
  std::string FileName;
  TRowSink OnRow;
  std::uint32_t Number = 0;  // of the last line read; a file of 64 MiB has fewer
  std::string Partial;       // the line read so far
  std::unordered_map<std::uint64_t, TSeen> Seen;  // by the moment of the game
};
