// Reading and writing the scores file, and the way its lines write a game's end time.
#include "game/ScoreCsv.h"


#include "game/ScoreName.h"
#include "kit/Translation.h"

namespace {

// '#' stands for a digit, anything else for itself; each run of digits is one field.
constexpr std::string_view IsoPattern = "####-##-##T##:##:##.###";

TScoreFileError TooLong(const std::string& fileName, std::size_t line) {
  return TScoreFileError(fileName + ":" + std::to_string(line) + ": " +
                         FormatText(Translate("the line is longer than %s bytes"), {std::to_string(MaxScoreLineBytes)}));
}

std::string MissingHeader() { return FormatText(Translate("expected the header line '%s'"), {ScoreCsvHeader}); }

// A field as an error message quotes it: on one line and short, whatever the file holds.
std::string Quoted(std::string_view field) {
  constexpr std::size_t Longest = 40;
  std::string text = "'";
  for (const char c : field.substr(0, Longest)) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return text + (field.size() > Longest ? "...'" : "'");
}

// A spreadsheet may put a field in double quotes.
std::string_view Unquote(std::string_view field) {
  return field.size() >= 2 && field.front() == '"' && field.back() == '"' ? field.substr(1, field.size() - 2) : field;
}

// An optional minus and up to eighteen digits, so that any whole number that fits no score is
// still read as one and called out of range.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// The game on one line, or what is wrong with it.
TScoreRow ParseRow(std::string_view line, const std::string& where) {
  const auto fail = [&](const std::string& reason) -> TScoreRow { throw TScoreFileError(where + reason); };
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos)
    return fail(Translate("expected a time and a score separated by one comma"));
  const std::string_view timeText = Unquote(line.substr(0, comma));
  const std::string_view scoreText = Unquote(line.substr(comma + 1));
  const std::optional<TDateTime> time = ParseIsoTime(timeText);
  if (!time) {
    const bool shaped = ReadMomentFields(timeText, IsoPattern).has_value();
    return fail(FormatText(shaped ? Translate("%s is not a valid date and time")
                                  : Translate("%s is not a time like 2009-03-07T14:05:09.045"),
                           {Quoted(timeText)}));
  }
  const std::optional<std::int64_t> score = ParseWholeNumber(scoreText);
  if (!score) return fail(FormatText(Translate("the score %s is not a whole number"), {Quoted(scoreText)}));
  if (*score < LeastScore || *score > INT32_MAX)
    return fail(FormatText(Translate("the score %1$s is out of range (%2$s to %3$s)"),
                           {scoreText, std::to_string(LeastScore), std::to_string(INT32_MAX)}));
  return {*time, static_cast<std::int32_t>(*score)};
}

}  // namespace

std::string IsoTime(const TDateTime& time) {
  return TwoDigits(time.Year) + "-" + TwoDigits(time.Month) + "-" + TwoDigits(time.Day) + "T" + TwoDigits(time.Hour) +
         ":" + TwoDigits(time.Minute) + ":" + TwoDigits(time.Second) + "." + ThreeDigits(time.Millisecond);
}

std::optional<TDateTime> ParseIsoTime(std::string_view text) { return ReadMoment(text, IsoPattern); }

std::string WriteScoreCsv(std::span<const TScoreRow> rows) {
  std::string text(ScoreCsvHeader);
  text += '\n';
  for (const TScoreRow& row : rows) text += IsoTime(row.Time) + "," + std::to_string(row.Score) + "\n";
  return text;
}

std::vector<TScoreRow> ReadScoreCsv(std::string_view text, const std::string& fileName) {
  std::vector<TScoreRow> rows;
  TScoreCsvReader reader(fileName, [&](const TScoreRow& row) { rows.push_back(row); });
  reader.Add(text);
  reader.Finish();
  return rows;
}

void TScoreCsvReader::Add(std::string_view bytes) {
  for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1)) {
    if (Partial.empty()) {
      ReadLine(bytes.substr(0, end));
    } else {
      Partial.append(bytes.substr(0, end));
      ReadLine(Partial);
      Partial.clear();
    }
  }
  Partial.append(bytes);
  // The line's end may be far off, or never come, as in a disk image or /dev/zero by mistake.
  if (Partial.size() > MaxScoreLineBytes + 1) throw TooLong(FileName, Number + 1);
}

void TScoreCsvReader::Finish() {
  if (!Partial.empty() || Number == 0) ReadLine(Partial);
  Partial.clear();
  Seen.clear();
}

std::string TScoreCsvReader::Where() const { return FileName + ":" + std::to_string(Number) + ": "; }

void TScoreCsvReader::ReadLine(std::string_view line) {
  ++Number;
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.size() > MaxScoreLineBytes) throw TooLong(FileName, Number);
  if (Number == 1) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
    if (line != ScoreCsvHeader) throw TScoreFileError(Where() + MissingHeader());
    return;
  }
  if (line.empty()) return;
  const std::string where = Where();
  const TScoreRow row = ParseRow(line, where);
  const TDateTime& t = row.Time;
  const std::uint64_t moment =
      ((((((static_cast<std::uint64_t>(t.Year) * 13 + t.Month) * 32 + t.Day) * 24 + t.Hour) * 60 + t.Minute) * 60 + t.Second) *
       1000) + t.Millisecond;
  const auto [earlier, first] = Seen.try_emplace(moment, TSeen{row.Score, Number});
  if (!first && earlier->second.Score != row.Score)
    throw TScoreFileError(where + FormatText(Translate("the game at %1$s is on line %2$s with another score"),
                                             {IsoTime(row.Time), std::to_string(earlier->second.Line)}));
  OnRow(row);
}
