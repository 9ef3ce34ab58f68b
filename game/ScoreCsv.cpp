// Reading and writing the scores file, and the way its lines write a game's end time.
#include "game/ScoreCsv.h"

#include <map>

#include "game/ScoreName.h"
#include "kit/Translation.h"

namespace {

// '#' stands for a digit, anything else for itself; each run of digits is one field.
constexpr std::string_view IsoPattern = "####-##-##T##:##:##.###";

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
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  if (text.empty()) throw TScoreFileError(fileName + ":1: " + MissingHeader());
  std::vector<TScoreRow> rows;
  std::map<std::string, std::pair<std::int32_t, std::size_t>> seen;  // time -> score, line
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    if (number == 1) {
      if (line != ScoreCsvHeader) throw TScoreFileError(where + MissingHeader());
      continue;
    }
    if (line.empty()) continue;
    const TScoreRow row = ParseRow(line, where);
    const auto [earlier, first] = seen.try_emplace(IsoTime(row.Time), row.Score, number);
    if (!first && earlier->second.first != row.Score)
      throw TScoreFileError(where + FormatText(Translate("the game at %1$s is on line %2$s with another score"),
                                               {earlier->first, std::to_string(earlier->second.second)}));
    rows.push_back(row);
  }
  return rows;
}
