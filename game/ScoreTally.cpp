// One pass over the scores key for the graph. The names the program writes are timestamps of one
// form that come in the order of their bytes, so only the newest of them are kept, in a fixed
// buffer; names of any other form, and values that are not scores, are rare and are put in the
// locale's order as the whole list of names would be.
#include "game/ScoreTally.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/ScoreCsv.h"
#include "platform/store/TRegistry.h"

namespace {

// ---- Names in the score form ----

constexpr std::size_t NameLength = ScoreValueNamePattern.size();
// A name is read as three words of eight bytes, the last overlapping the second.
constexpr std::size_t WordStarts[] = {0, 8, NameLength - 8};
static_assert(NameLength > 16 && NameLength <= 24);

// A name in the score form as three numbers that compare as its bytes do: its words, each read
// with its first byte as the highest.
using TNameKey = std::array<std::uint64_t, 3>;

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
// of the time of a loop over the bytes; it runs for every stored score at every paint.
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

// The key of name when it is in the score form; nothing otherwise.
std::optional<TNameKey> ScoreNameKey(std::string_view name) {
  if (name.size() != NameLength) return std::nullopt;
  const std::uint64_t words[] = {LoadWord(name.data() + WordStarts[0]), LoadWord(name.data() + WordStarts[1]),
                                 LoadWord(name.data() + WordStarts[2])};
  if (!FollowsForm<WordStarts[0]>(words[0]) || !FollowsForm<WordStarts[1]>(words[1]) ||
      !FollowsForm<WordStarts[2]>(words[2]))
    return std::nullopt;
  return TNameKey{FirstByteHighest(words[0]), FirstByteHighest(words[1]), FirstByteHighest(words[2])};
}

// The name key was made from.
std::string NameOfKey(const TNameKey& key) {
  std::string name(NameLength, '\0');
  for (std::size_t i = 0; i < key.size(); ++i) {
    const std::uint64_t word = FirstByteHighest(key[i]);
    std::memcpy(name.data() + WordStarts[i], &word, sizeof word);
  }
  return name;
}

// ---- The newest of them ----

struct TOwnScore {
  TNameKey Key{};
  std::int32_t Score = 0;
};

// The NewestScoreCount greatest names in the score form offered so far, in order, in a fixed
// buffer. The store keeps its names much in the order the games were played, so a new name
// nearly always goes at the end: the kept names move up the buffer instead of shifting fifty
// entries down for every name, and are moved back to its start each time it fills.
class TNewestOwnScores {
public:
  void Offer(const TOwnScore& score);
  std::span<const TOwnScore> Kept() const { return {Slots.data() + First, End - First}; }

private:
  std::array<TOwnScore, 4 * NewestScoreCount> Slots{};
  std::size_t First = 0;
  std::size_t End = 0;
};

bool ComesBefore(const TOwnScore& a, const TOwnScore& b) { return a.Key < b.Key; }

void TNewestOwnScores::Offer(const TOwnScore& score) {
  if (End == Slots.size()) {
    std::copy(Slots.begin() + static_cast<std::ptrdiff_t>(First), Slots.end(), Slots.begin());
    End -= First;
    First = 0;
  }
  const auto kept = Slots.begin() + static_cast<std::ptrdiff_t>(First);
  const auto end = Slots.begin() + static_cast<std::ptrdiff_t>(End);
  if (kept == end || ComesBefore(end[-1], score)) {
    *end = score;
  } else {
    if (End - First == NewestScoreCount && ComesBefore(score, *kept)) return;
    const auto at = std::upper_bound(kept, end, score, ComesBefore);
    std::move_backward(at, end, end + 1);
    *at = score;
  }
  if (++End - First > NewestScoreCount) ++First;
}

// ---- Names of any other form ----

struct TNamedScore {
  std::string Name;
  std::int32_t Score = 0;
};

// A value that is not a score, with what the store found wrong with it.
struct TUnreadableValue {
  std::string Name;
  TRegistry::TIntegerRead Read;
};

// Puts names in the order SortStrings would give them in the store's whole listing: in the
// listing's order first, which SortStrings keeps for names that compare equal.
void SortAsInListing(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), TRegistry::ListsBefore);
  SortStrings(names);
}

// The newest scores when names of other forms are stored: those names and the kept ones, in the
// order sorting all names would give them. A name in the score form that was not kept has
// NewestScoreCount kept names after it in every locale, so it cannot be among the newest.
std::vector<std::int32_t> NewestOfAllForms(std::span<const TOwnScore> own, std::vector<TNamedScore> others) {
  for (const TOwnScore& score : own) others.push_back({NameOfKey(score.Key), score.Score});
  std::vector<std::string> names;
  std::unordered_map<std::string_view, std::int32_t> scoreOf;  // a key holds one value per name
  for (const TNamedScore& other : others) {
    names.push_back(other.Name);
    scoreOf.emplace(other.Name, other.Score);
  }
  SortAsInListing(names);
  std::vector<std::int32_t> newest;
  const std::size_t count = std::min(names.size(), NewestScoreCount);
  for (std::size_t i = names.size() - count; i < names.size(); ++i) newest.push_back(scoreOf.at(names[i]));
  return newest;
}

// Reading every value in name order would stop at the first of these in that order.
[[noreturn]] void ThrowFirstReadError(TRegistry& store, const std::vector<TUnreadableValue>& unreadable) {
  std::vector<std::string> names;
  for (const TUnreadableValue& value : unreadable) names.push_back(value.Name);
  SortAsInListing(names);
  const auto first = std::find_if(unreadable.begin(), unreadable.end(),
                                  [&](const TUnreadableValue& value) { return value.Name == names.front(); });
  store.ThrowReadError(first->Name, first->Read);
}

}  // namespace

TScoreTally TallyScores(TRegistry& store) {
  TScoreTally tally;
  TNewestOwnScores own;
  std::vector<TNamedScore> others;
  std::vector<TUnreadableValue> unreadable;
  store.VisitIntegers([&](std::string_view name, const TRegistry::TIntegerRead& read) {
    ++tally.Count;
    if (read.Fault != TRegistry::TIntegerRead::TFault::None) {
      unreadable.push_back({std::string(name), read});
      return;
    }
    tally.Summary.Add(read.Value);
    if (const std::optional<TNameKey> key = ScoreNameKey(name)) {
      own.Offer({*key, read.Value});
    } else {
      others.push_back({std::string(name), read.Value});
    }
  });
  if (!unreadable.empty()) ThrowFirstReadError(store, unreadable);
  if (others.empty()) {
    for (const TOwnScore& score : own.Kept()) tally.Newest.push_back(score.Score);
  } else {
    tally.Newest = NewestOfAllForms(own.Kept(), std::move(others));
  }
  return tally;
}
