// The graph's one pass over the store against the plain way to the same figures: every name
// listed, all of them sorted with SortStrings and each value read by its name. Real store files
// in a temporary folder, in the machine's locale and in others.
#include "game/ScoreTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/ScoreGraph.h"
#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/services/TLocale.h"
#include "platform/store/TRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace {

TScoreTally TallyOfAllNamesSorted(TRegistry& store) {
  std::vector<std::string> names = store.GetValueNames();
  SortStrings(names);
  TScoreTally tally;
  tally.Count = static_cast<std::int64_t>(names.size());
  std::vector<std::int32_t> scores;
  for (const std::string& name : names) {
    scores.push_back(store.ReadInteger(name));
    tally.Summary.Add(scores.back());
  }
  const std::size_t newest = std::min(scores.size(), NewestScoreCount);
  tally.Newest.assign(scores.end() - static_cast<std::ptrdiff_t>(newest), scores.end());
  return tally;
}

// What differs between the two ways' figures; empty when nothing does. Every name is stored
// with a score of its own, so the newest scores also tell the order of the newest names.
std::string Differences(const TScoreTally& fast, const TScoreTally& plain) {
  std::ostringstream text;
  const auto compare = [&](const char* figure, const auto& got, const auto& expected) {
    if (got != expected)
      text << figure << " " << testing::PrintToString(got) << " instead of " << testing::PrintToString(expected) << "; ";
  };
  compare("count", fast.Count, plain.Count);
  compare("min", fast.Summary.Min, plain.Summary.Min);
  compare("max", fast.Summary.Max, plain.Summary.Max);
  compare("sum", fast.Summary.Sum, plain.Summary.Sum);
  compare("newest count", fast.Newest.size(), plain.Newest.size());
  const auto [got, expected] =
      std::mismatch(fast.Newest.begin(), fast.Newest.end(), plain.Newest.begin(), plain.Newest.end());
  if (got != fast.Newest.end() && expected != plain.Newest.end())
    text << "newest score " << got - fast.Newest.begin() << " is " << *got << " instead of " << *expected << "; ";
  if (fast.Count > 0 && plain.Count > 0)
    compare("average", AverageText(fast.Summary.Sum, fast.Count, "."), AverageText(plain.Summary.Sum, plain.Count, "."));
  return text.str();
}

// The game that ended second seconds after the first of the day.
std::string GameName(int second) {
  return ScoreValueName({2026, 3, 1, 10 + second / 3600, second / 60 % 60, second % 60, 0});
}

std::vector<std::string> Games(int count) {
  std::vector<std::string> names;
  for (int second = 0; second < count; ++second) names.push_back(GameName(second));
  return names;
}

// Each name gets the score of its place in the list, 1 and up, and is stored in that order.
bool StoreNames(const std::string& path, const std::vector<std::string>& names) {
  TRegistry store(path);
  if (!store.OpenKey(ScoresKey, true)) return false;
  TRegistry::TTransaction transaction(store);
  for (std::size_t i = 0; i < names.size(); ++i) store.WriteInteger(names[i], static_cast<std::int32_t>(i + 1));
  transaction.Commit();
  return true;
}

struct TNameSet {
  std::string Name;
  std::vector<std::string> Names;
};

std::vector<TNameSet> NameSets() {
  const auto sixtyGamesAnd = [](const std::vector<std::string>& others) {
    std::vector<std::string> names = Games(60);
    names.insert(names.end(), others.begin(), others.end());
    return names;
  };
  std::vector<std::string> newestFirst = Games(60);
  std::reverse(newestFirst.begin(), newestFirst.end());
  std::vector<std::string> noOrder = Games(500);
  std::shuffle(noOrder.begin(), noOrder.end(), std::mt19937(20260301));
  std::vector<std::string> othersOnly;
  for (int i = 0; i < 70; ++i) othersOnly.push_back((i % 3 == 0 ? "Score " : "score ") + std::to_string(i));
  // More other names than the tally keeps at once, in no order, among games and after them.
  std::vector<std::string> manyOthers = Games(60);
  for (int i = 0; i < 1000; ++i) manyOthers.push_back((i % 2 == 0 ? "Player " : "player ") + std::to_string(i * 7919 % 1000));
  std::shuffle(manyOthers.begin(), manyOthers.end(), std::mt19937(20261217));
  return {
      {"no values", {}},
      {"a few games", Games(10)},
      {"sixty games stored newest first", newestFirst},
      {"three hundred games in order", Games(300)},
      {"five hundred games in no order", noOrder},
      // Digits and separators out of the games' form, and names before, between and after them.
      {"other names among the games",
       sixtyGamesAnd({"!", "0", "2026-03-01 10:00:30", "2026*03*01*10*00*30", GameName(30) + "x", GameName(30) + "0",
                      "20260*3*01*10*00*30*000", "2026*03*01*10*00*3**000", "alpha", "Zeta", "zz"})},
      {"names that differ only in case",
       sixtyGamesAnd({"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\x84rger", "\xC3\xA4rger",
                      "Stra\xC3\x9F" "e", "STRASSE"})},
      // Most locales' collation tells a full-width digit from its ASCII digit only by its width,
      // which ignoring case ignores too, and counts a control character for nothing: these
      // names compare equal to games' names, one of them a game too old to be drawn.
      {"names equal to games' names",
       sixtyGamesAnd({"\xEF\xBC\x92" + GameName(59).substr(1), GameName(59) + "\x01", GameName(30) + "\x01",
                      GameName(5) + "\x01"})},
      {"other names only", othersOnly},
      {"a thousand other names in no order", manyOthers},
  };
}

// Stores the set in a fresh store and tells what differs between the two ways.
std::string DifferencesFor(const TNameSet& set) {
  TTempFolder folder;
  const std::string path = folder.Path() + "/registry.db";
  if (!StoreNames(path, set.Names)) return "the names could not be stored";
  TRegistry store(path);
  if (!store.OpenKey(ScoresKey, false)) return "the key did not open";
  return Differences(TallyScores(store), TallyOfAllNamesSorted(store));
}

TScoreSummary Summarize(std::initializer_list<std::int32_t> scores) {
  TScoreSummary summary;
  for (const std::int32_t score : scores) summary.Add(score);
  return summary;
}

TEST(ScoreSummary, MaxStartsAtZeroAndSumDoesNotWrap) {
  const TScoreSummary low = Summarize({-5, -3});
  EXPECT_EQ(low.Min, -5);
  EXPECT_EQ(low.Max, 0);
  EXPECT_EQ(low.Sum, -8);

  const TScoreSummary high = Summarize({INT32_MAX, INT32_MAX, 1});
  EXPECT_EQ(high.Min, 1);
  EXPECT_EQ(high.Max, INT32_MAX);
  EXPECT_EQ(high.Sum, 2LL * INT32_MAX + 1);
}

TEST(ScoreTally, AgreesWithSortingEveryName) {
  for (const TNameSet& set : NameSets()) {
    SCOPED_TRACE(set.Name);
    EXPECT_EQ(DifferencesFor(set), "");
  }
}

// Checks every set in locale and ends the process: status 0 and nothing on standard error when
// both ways agree.
[[noreturn]] void CheckInLocale(const char* locale) {
  setenv("LC_ALL", locale, 1);
  if (AnsiCompareText("\xEF\xBC\x92", "2") != 0) {
    std::fprintf(stderr, "the locale %s did not take effect\n", locale);
    std::_Exit(2);
  }
  std::string differences;
  for (const TNameSet& set : NameSets()) {
    const std::string found = DifferencesFor(set);
    if (!found.empty()) differences += set.Name + ": " + found + "\n";
  }
  std::fputs(differences.c_str(), stderr);
  std::_Exit(differences.empty() ? 0 : 1);
}

// The collator is made for the locale in force at its first use, so each locale is tried in a
// process of its own that starts afresh.
TEST(ScoreTally, AgreesWithSortingEveryNameInOtherLocales) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* locale : {"de_DE.UTF-8", "sv_SE.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale);
    EXPECT_EXIT(CheckInLocale(locale), testing::ExitedWithCode(0), "");
  }
}

// The error that action ends with, and what it wrote on standard error.
std::pair<std::string, std::string> FailureOf(const std::function<void()>& action) {
  testing::internal::CaptureStderr();
  std::string message;
  try {
    action();
  } catch (const TPlatformError& error) {
    message = error.what();
  }
  return {message, testing::internal::GetCapturedStderr()};
}

TEST(ScoreTally, AValueThatIsNotAScoreFailsAsReadingInNameOrderWould) {
  struct TBadValue {
    std::string name;
    int type;
    const char* hex;
  };
  struct Case {
    const char* name;
    std::vector<TBadValue> bad;  // stored in this order, after sixty games
  };
  const Case cases[] = {
      {"a text among the games", {{GameName(30), 1, "61626300"}}},
      // Stored last, and first in name order.
      {"several", {{"zz", 1, "6100"}, {GameName(100), 4, "0100000000"}, {"1 first", 3, "01"}}},
      {"names equal but for case", {{"\xC3\xA9t\xC3\xA9", 1, "6100"}, {"\xC3\x89t\xC3\xA9", 4, "0102030405"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    const std::string path = folder.Path() + "/registry.db";
    ASSERT_TRUE(StoreNames(path, Games(60)));
    for (const TBadValue& value : c.bad) {
      const std::vector<std::string> arguments = {"put", path, ScoresKey, value.name, std::to_string(value.type), value.hex};
      ASSERT_EQ(RunTool("RawValues", arguments).ExitCode, 0);
    }
    TRegistry store(path);
    ASSERT_TRUE(store.OpenKey(ScoresKey, false));
    const auto plain = FailureOf([&] { TallyOfAllNamesSorted(store); });
    ASSERT_FALSE(plain.first.empty());
    EXPECT_EQ(FailureOf([&] { TallyScores(store); }), plain);
  }
}

}  // namespace
