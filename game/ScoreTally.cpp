// One pass over the scores key for the graph. The names the program writes are timestamps of one
// form that come in the order of their bytes, so only the newest of them are kept, in a fixed
// buffer; names of any other form, and values that are not scores, are rare and are put in the
// locale's order as the whole list of names would be.
#include "game/ScoreTally.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/ScoreName.h"
#include "platform/store/TRegistry.h"

namespace {

// ---- The newest of them ----

struct TOwnScore {
  TScoreNameKey Key{};
  std::int32_t Score = 0;
};

// The NewestScoreCount greatest names in the score form offered so far, in order, in a fixed
// buffer. The store keeps its names much in the order the games were played, so a new name
// nearly always goes at the end: the kept names move up the buffer instead of shifting fifty
// entries down for every name, and are moved back to its start each time it fills. A name's
// key is made in the slot after the kept ones, where it mostly stays.
class TNewestOwnScores {
public:
  // Whether name is in the score form; its score is then offered.
  bool Offer(std::string_view name, std::int32_t score);
  std::span<const TOwnScore> Kept() const { return {Slots.data() + First, End - First}; }

private:
  std::array<TOwnScore, 4 * NewestScoreCount> Slots{};
  std::size_t First = 0;
  std::size_t End = 0;
};

bool ComesBefore(const TOwnScore& a, const TOwnScore& b) { return a.Key < b.Key; }

bool TNewestOwnScores::Offer(std::string_view name, std::int32_t score) {
  if (End == Slots.size()) {
    std::copy(Slots.begin() + static_cast<std::ptrdiff_t>(First), Slots.end(), Slots.begin());
    End -= First;
    First = 0;
  }
  const auto kept = Slots.begin() + static_cast<std::ptrdiff_t>(First);
  const auto end = Slots.begin() + static_cast<std::ptrdiff_t>(End);
  if (!ScoreNameKey(name, end->Key)) return false;
  end->Score = score;
  if (kept != end && !ComesBefore(end[-1], *end)) {
    if (End - First == NewestScoreCount && ComesBefore(*end, *kept)) return true;
    std::rotate(std::upper_bound(kept, end, *end, ComesBefore), end, end + 1);
  }
  if (++End - First > NewestScoreCount) ++First;
  return true;
}

// ---- Names of any other form ----

struct TNamedScore {
  std::string Name;
  std::int32_t Score = 0;
};

// The names of other forms that can still be among the newest. A million of them, kept, cost
// hundreds of megabytes at every paint; only the last NewestScoreCount in the listing's order
// can be drawn, so the rest are let go as soon as newer ones are known, and a name before all
// of those is not kept at all.
class TNewestOtherScores {
public:
  void Offer(std::string_view name, std::int32_t score);
  bool Empty() const { return Kept.empty(); }
  std::vector<TNamedScore> Take() { return std::move(Kept); }

private:
  std::vector<TNamedScore> Kept;
  std::string Floor;  // names up to this one are left out, once some were
  bool Trimmed = false;
};

void TNewestOtherScores::Offer(std::string_view name, std::int32_t score) {
  if (Trimmed && !ListedBefore(Floor, name)) return;
  Kept.push_back({std::string(name), score});
  if (Kept.size() < 4 * NewestScoreCount) return;
  const auto cut = Kept.end() - static_cast<std::ptrdiff_t>(NewestScoreCount);
  const auto before = [](const TNamedScore& a, const TNamedScore& b) { return ListedBefore(a.Name, b.Name); };
  std::nth_element(Kept.begin(), cut, Kept.end(), before);
  Floor = cut->Name;
  Trimmed = true;
  Kept.erase(Kept.begin(), cut);
}

// A value that is not a score, with what the store found wrong with it.
struct TUnreadableValue {
  std::string Name;
  TRegistry::TIntegerRead Read;
};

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
  SortAsListed(names);
  std::vector<std::int32_t> newest;
  const std::size_t count = std::min(names.size(), NewestScoreCount);
  for (std::size_t i = names.size() - count; i < names.size(); ++i) newest.push_back(scoreOf.at(names[i]));
  return newest;
}

// Reading every value in name order would stop at the first of these in that order.
[[noreturn]] void ThrowFirstReadError(TRegistry& store, const std::vector<TUnreadableValue>& unreadable) {
  std::vector<std::string> names;
  for (const TUnreadableValue& value : unreadable) names.push_back(value.Name);
  SortAsListed(names);
  const auto first = std::find_if(unreadable.begin(), unreadable.end(),
                                  [&](const TUnreadableValue& value) { return value.Name == names.front(); });
  store.ThrowReadError(first->Name, first->Read);
}

}  // namespace

void TScoreSummary::Add(std::int32_t score) {
  Min = std::min(Min, score);
  Max = std::max(Max, score);
  Sum += score;
}

TScoreTally TallyScores(TRegistry& store) {
  // A store that is there but could not be opened has scores nobody can see: saying there are
  // none would be false.
  if (store.IsUnreadable()) store.ThrowUnreadable();
  TScoreTally tally;
  TNewestOwnScores own;
  TNewestOtherScores others;
  std::vector<TUnreadableValue> unreadable;
  store.VisitIntegers([&](std::string_view name, const TRegistry::TIntegerRead& read) {
    ++tally.Count;
    if (read.Fault != TRegistry::TIntegerRead::TFault::None) {
      unreadable.push_back({std::string(name), read});
      return;
    }
    tally.Summary.Add(read.Value);
    if (!own.Offer(name, read.Value)) others.Offer(name, read.Value);
  });
  if (!unreadable.empty()) ThrowFirstReadError(store, unreadable);
  if (others.Empty()) {
    for (const TOwnScore& score : own.Kept()) tally.Newest.push_back(score.Score);
  } else {
    tally.Newest = NewestOfAllForms(own.Kept(), others.Take());
  }
  return tally;
}
