#include "game/ScoreName.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/services/TLocale.h"
#include "platform/store/TRegistry.h"

// ---- Moments written as digit fields ----

std::string TwoDigits(int n) {
  const std::string digits = std::to_string(n);
  return n < 10 ? "0" + digits : digits;
}

std::string ThreeDigits(int n) {
  const std::string digits = TwoDigits(n);
  return n < 100 ? "0" + digits : digits;
}

std::optional<TDateTime> ReadMomentFields(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return std::nullopt;
  int fields[7] = {};
  std::size_t field = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] != '#') {
      if (text[i] != pattern[i]) return std::nullopt;
      ++field;
    } else if (text[i] >= '0' && text[i] <= '9') {
      fields[field] = fields[field] * 10 + (text[i] - '0');
    } else {
      return std::nullopt;
    }
  }
  return TDateTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

namespace {

int DaysInMonth(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

bool IsValidMoment(const TDateTime& time) {
  return time.Year >= 1000 && time.Year <= 9999 && time.Month >= 1 && time.Month <= 12 && time.Day >= 1 &&
         time.Day <= DaysInMonth(time.Year, time.Month) && time.Hour >= 0 && time.Hour <= 23 && time.Minute >= 0 &&
         time.Minute <= 59 && time.Second >= 0 && time.Second <= 59 && time.Millisecond >= 0 &&
         time.Millisecond <= 999;
}

}  // namespace

std::optional<TDateTime> ReadMoment(std::string_view text, std::string_view pattern) {
  const std::optional<TDateTime> time = ReadMomentFields(text, pattern);
  return time && IsValidMoment(*time) ? time : std::nullopt;
}

// ---- The form ----

std::string ScoreValueName(const TDateTime& time) {
  return TwoDigits(time.Year) + "*" + TwoDigits(time.Month) + "*" + TwoDigits(time.Day) + "*" +
         TwoDigits(time.Hour) + "*" + TwoDigits(time.Minute) + "*" + TwoDigits(time.Second) + "*" +
         ThreeDigits(time.Millisecond);
}

std::optional<TDateTime> ParseScoreValueName(std::string_view name) { return ReadMoment(name, ScoreValueNamePattern); }

// ---- The fast key ----

namespace {

constexpr std::size_t NameLength = ScoreValueNamePattern.size();
// A name is read as three words of eight bytes, the last overlapping the second.
constexpr std::size_t WordStarts[] = {0, 8, NameLength - 8};
static_assert(NameLength > 16 && NameLength <= 24);

constexpr std::uint64_t EveryByte(std::uint8_t byte) { return 0x0101010101010101ull * byte; }

// The eight characters of the form from start on as LoadWord loads a name's, each turned into a
// byte by byteOf.
template <typename TByteOf>
constexpr std::uint64_t FormWord(std::size_t start, TByteOf byteOf) {
  std::array<unsigned char, 8> bytes{};
  for (std::size_t i = 0; i < 8; ++i) bytes[i] = byteOf(ScoreValueNamePattern[start + i]);
  return std::bit_cast<std::uint64_t>(bytes);
}

// Whether the eight bytes of word follow the form from Start on: its separators where it has
// them and a digit, 0x30 to 0x39, everywhere else. All eight are checked at once, in a quarter
// of the time of a loop over the bytes.
template <std::size_t Start>
bool FollowsForm(std::uint64_t word) {
  constexpr std::uint64_t separators =
      FormWord(Start, [](char form) -> unsigned char { return form == '#' ? 0 : 0xFF; });
  constexpr std::uint64_t expected =
      FormWord(Start, [](char form) -> unsigned char { return form == '#' ? 0 : static_cast<unsigned char>(form); });
  constexpr std::uint64_t digits = ~separators;
  const bool separatorsThere = (word & separators) == expected;
  const bool highNibblesThree = (word & EveryByte(0xF0) & digits) == (EveryByte(0x30) & digits);
  // A low nibble above 9 carries into bit 4 of its byte once 6 is added; no byte carries further.
  const bool lowNibblesDecimal = (((word & EveryByte(0x0F)) + EveryByte(0x06)) & EveryByte(0x10) & digits) == 0;
  return separatorsThere && highNibblesThree && lowNibblesDecimal;
}

// Swapping the bytes of a word turns its first byte from the lowest into the highest, and back.
std::uint64_t FirstByteHighest(std::uint64_t word) {
  return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

std::uint64_t LoadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

bool ScoreNameKey(std::string_view name, TScoreNameKey& key) {
  if (name.size() != NameLength) return false;
  const std::uint64_t words[] = {LoadWord(name.data() + WordStarts[0]), LoadWord(name.data() + WordStarts[1]),
                                 LoadWord(name.data() + WordStarts[2])};
  if (!FollowsForm<WordStarts[0]>(words[0]) || !FollowsForm<WordStarts[1]>(words[1]) ||
      !FollowsForm<WordStarts[2]>(words[2]))
    return false;
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = FirstByteHighest(words[i]);
  return true;
}

std::string NameOfKey(const TScoreNameKey& key) {
  std::string name(NameLength, '\0');
  for (std::size_t i = 0; i < key.size(); ++i) {
    const std::uint64_t word = FirstByteHighest(key[i]);
    std::memcpy(name.data() + WordStarts[i], &word, sizeof word);
  }
  return name;
}

// ---- The order ----

void SortStrings(std::span<std::string> list) {
  // The store nearly always lists its names in order: one comparison per neighbour finds that,
  // where sorting would first turn every name into a collation key.
  const auto comesFirst = [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; };
  if (!std::is_sorted(list.begin(), list.end(), comesFirst)) SortStringsCaseInsensitive(list);
}

bool ListedBefore(std::string_view a, std::string_view b) {
  const int order = AnsiCompareText(a, b);
  return order != 0 ? order < 0 : TRegistry::ListsBefore(a, b);
}

void SortAsListed(std::span<std::string> names) {
  // In the listing's order first, which SortStrings keeps for names that compare equal.
  std::sort(names.begin(), names.end(), TRegistry::ListsBefore);
  SortStrings(names);
}
