// The name a score is stored under: its digits, its form, the fast key and the names' order.
#include "game/ScoreName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// TwoDigits pads only below ten, ThreeDigits below one hundred; longer numbers keep every digit.
TEST(ScoreName, DigitsArePaddedToTheirFieldsWidth) {
  const struct {
    int n;
    const char* two;
    const char* three;
  } cases[] = {{0, "00", "000"},     {3, "03", "003"},     {9, "09", "009"},       {10, "10", "010"},
               {45, "45", "045"},    {99, "99", "099"},    {100, "100", "100"},    {123, "123", "123"},
               {999, "999", "999"},  {2009, "2009", "2009"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(TwoDigits(c.n), c.two);
    EXPECT_EQ(ThreeDigits(c.n), c.three);
  }
}

TEST(ScoreName, ValueNamesJoinTheFieldsOfTheMoment) {
  const struct {
    TDateTime time;
    const char* expected;
  } cases[] = {
      {{2009, 3, 7, 14, 5, 9, 45}, "2009*03*07*14*05*09*045"},
      {{2026, 12, 17, 0, 0, 0, 0}, "2026*12*17*00*00*00*000"},
      {{2026, 1, 1, 9, 9, 9, 7}, "2026*01*01*09*09*09*007"},
      {{2010, 10, 31, 10, 10, 10, 10}, "2010*10*31*10*10*10*010"},
      {{1999, 12, 31, 23, 59, 59, 999}, "1999*12*31*23*59*59*999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ScoreValueName(c.time), c.expected);
    EXPECT_EQ(ScoreValueName(c.time).size(), 23u);
  }
}

// The graph sorts names as text and takes that as the order of the games; each step here
// carries a field over from 9 to 10 or wraps it to its lowest value.
TEST(ScoreName, ValueNamesSortInTheOrderOfTheirMoments) {
  const TDateTime moments[] = {
      {2009, 9, 9, 9, 9, 9, 9},      {2009, 9, 9, 9, 9, 9, 10},     {2009, 9, 9, 9, 9, 9, 100},
      {2009, 9, 9, 9, 9, 10, 0},     {2009, 9, 9, 9, 10, 0, 0},     {2009, 9, 9, 10, 0, 0, 0},
      {2009, 9, 10, 0, 0, 0, 0},     {2009, 10, 1, 0, 0, 0, 0},     {2009, 12, 31, 23, 59, 59, 999},
      {2010, 1, 1, 0, 0, 0, 0},
  };
  for (std::size_t i = 1; i < std::size(moments); ++i) {
    SCOPED_TRACE(ScoreValueName(moments[i]));
    EXPECT_LT(ScoreValueName(moments[i - 1]), ScoreValueName(moments[i]));
  }
}

// The plain twin of ScoreNameKey's test of the form: one byte at a time.
bool FollowsFormPlainly(std::string_view name) {
  if (name.size() != ScoreValueNamePattern.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char form = ScoreValueNamePattern[i];
    if (form == '#' ? name[i] < '0' || name[i] > '9' : name[i] != form) return false;
  }
  return true;
}

// Every byte that lies next to a digit or a separator in value, and those that look alike when
// only some of their bits are tested.
const char NearMisses[] = {'\0', ' ', '(', ')', '*', '+', '/', '0', '5', '9', ':', ';', '?', 'j', 'p', 'y',
                           '\x7F', '\x80', '\xAA', '\xB0', '\xB9', '\xBA', '\xF0', '\xFA', '\xFF'};

// Each byte of a name in the form, in turn, made every near miss: the key is there exactly when
// the plain test says the name follows the form, and gives the name back.
TEST(ScoreName, FastKeyTakesExactlyTheNamesOfTheForm) {
  for (const std::string& base : {std::string("2009*03*07*14*05*09*045"), std::string("9999*99*99*99*99*99*999")}) {
    for (std::size_t at = 0; at < base.size(); ++at) {
      for (const char byte : NearMisses) {
        std::string name = base;
        name[at] = byte;
        SCOPED_TRACE(testing::PrintToString(name));
        TScoreNameKey key{};
        const bool inForm = ScoreNameKey(name, key);
        EXPECT_EQ(inForm, FollowsFormPlainly(name));
        if (inForm) {
          EXPECT_EQ(NameOfKey(key), name);
        }
      }
    }
  }
  for (const char* name : {"", "2009*03*07*14*05*09*04", "2009*03*07*14*05*09*0450", "Highscore"}) {
    TScoreNameKey key{};
    EXPECT_FALSE(ScoreNameKey(name, key)) << name;
  }
}

// Keys compare as their names' bytes do, which is the order of the games.
TEST(ScoreName, FastKeysCompareAsTheirNames) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<std::string> names;
  for (int i = 0; i < 2000; ++i) {
    std::string name(ScoreValueNamePattern);
    // Mostly names that share a long start, as the games of one day do.
    const std::size_t from = i % 2 == 0 ? 0 : 14;
    for (std::size_t at = 0; at < name.size(); ++at) {
      if (name[at] == '#') name[at] = at < from ? '2' : static_cast<char>('0' + digit(random));
    }
    names.push_back(name);
  }
  for (std::size_t i = 1; i < names.size(); ++i) {
    const std::string& a = names[i - 1];
    const std::string& b = names[i];
    SCOPED_TRACE(a + " " + b);
    TScoreNameKey keyA{};
    TScoreNameKey keyB{};
    ASSERT_TRUE(ScoreNameKey(a, keyA) && ScoreNameKey(b, keyB));
    EXPECT_EQ(keyA < keyB, a < b);
  }
}

// These run in the machine's locale, whatever it is: the digits and the letters a to c below
// come in the same order in every locale. The order of other letters is tested with the
// platform's locale functions.
TEST(ScoreNameOrder, SortStringsAscendingIgnoringCaseAndKeepingTies) {
  std::vector<std::string> names = {"2026*12*17*12*01*00*000", "b", "B", "2009*03*07*14*05*09*045", "a", "C",
                                    "A", "2026*01*05*08*00*00*999"};
  SortStrings(names);
  // Names that differ only in case keep their order: "b" came before "B", "a" before "A".
  const std::vector<std::string> expected = {"2009*03*07*14*05*09*045", "2026*01*05*08*00*00*999",
                                             "2026*12*17*12*01*00*000", "a", "A", "b", "B", "C"};
  EXPECT_EQ(names, expected);
}

TEST(ScoreNameOrder, SortStringsListsInOrderStayAndOthersAreSorted) {
  struct Case {
    std::vector<std::string> list, expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{"only"}, {"only"}},
      {{"a", "B", "c"}, {"a", "B", "c"}},
      {{"A", "a"}, {"A", "a"}},
      // In byte order, but not once case is ignored.
      {{"B", "a"}, {"a", "B"}},
      {{"2026*03*01*10*00*02*000", "2026*03*01*10*00*10*000", "2026*03*01*10*00*01*000"},
       {"2026*03*01*10*00*01*000", "2026*03*01*10*00*02*000", "2026*03*01*10*00*10*000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    std::vector<std::string> list = c.list;
    SortStrings(list);
    EXPECT_EQ(list, c.expected);
  }
}

}  // namespace
