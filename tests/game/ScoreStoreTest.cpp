// The score store: value names from the clock, and the two writes on the test host.
#include "game/ScoreStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/TRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/ToolProcess.h"

namespace {

TEST(ScoreStore, TwoDigitsPadsOnlyBelowTen) {
  const struct {
    int n;
    const char* expected;
  } cases[] = {{0, "00"}, {3, "03"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}, {2009, "2009"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(TwoDigits(c.n), c.expected);
  }
}

TEST(ScoreStore, ThreeDigitsPadsBelowOneHundred) {
  const struct {
    int n;
    const char* expected;
  } cases[] = {{0, "000"}, {5, "005"}, {7, "007"}, {9, "009"}, {10, "010"},
               {45, "045"}, {99, "099"}, {100, "100"}, {999, "999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(ThreeDigits(c.n), c.expected);
  }
}

TEST(ScoreStore, ValueNamesJoinTheFieldsOfTheMoment) {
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
TEST(ScoreStore, ValueNamesSortInTheOrderOfTheirMoments) {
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

class ScoreStoreTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestApp App;

  ScoreStoreTest() { setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1); }

  std::map<std::string, int> StoredScores() {
    std::map<std::string, int> scores;
    TRegistry store;
    if (!store.OpenKey(ScoresKey, false)) return scores;
    for (const std::string& name : store.GetValueNames()) scores[name] = store.ReadInteger(name);
    return scores;
  }
};

std::string HexOf(const std::string& text) {
  std::string hex;
  char digits[3];
  for (const char c : text) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return hex;
}

TEST_F(ScoreStoreTest, TheProgramPathIsTheDefaultStringOfTheProgramKeyRewrittenAtEachStart) {
  for (const std::string path : {"/opt/blinkshot/blinkshot", "/home/p/Spiele (neu)/blinkshot"}) {
    SCOPED_TRACE(path);
    App.Host.ExePath = path;
    RecordProgramPath();
    const TToolResult raw = RunTool("RawValues", {"get", TRegistry::DefaultPath(), ProgramKey, ""});
    EXPECT_EQ(raw.Lines, std::vector<std::string>{"1 " + HexOf(path) + "00"});
  }
  TRegistry store;
  ASSERT_TRUE(store.OpenKey(ProgramKey, false));
  EXPECT_EQ(store.GetValueNames(), std::vector<std::string>{""});
  // The scores key waits for the first finished game.
  EXPECT_FALSE(TRegistry().OpenKey(ScoresKey, false));
}

TEST_F(ScoreStoreTest, AScoreIsStoredUnderTheHostsLocalTime) {
  App.Host.LocalTime = {2009, 3, 7, 14, 5, 9, 45};
  RecordScore(37);
  EXPECT_EQ(StoredScores(), (std::map<std::string, int>{{"2009*03*07*14*05*09*045", 37}}));
}

TEST_F(ScoreStoreTest, EachGameAddsOneValueAndASecondGameInTheSameMillisecondReplacesTheFirst) {
  constexpr int Games = 12;
  for (int game = 0; game < Games; ++game) {
    App.Host.LocalTime = {2026, 12, 17, 12, 0, game / 10, game % 10 * 100};
    RecordScore(game + 1);
  }
  EXPECT_EQ(StoredScores().size(), std::size_t{Games});
  RecordScore(99);
  const auto scores = StoredScores();
  EXPECT_EQ(scores.size(), std::size_t{Games});
  EXPECT_EQ(scores.at("2026*12*17*12*00*01*100"), 99);
}

TEST_F(ScoreStoreTest, AStoreThatCannotBeMadeFailsBothWritesNamingTheValue) {
  // A file where the store's folder would go.
  std::ofstream(Folder.Path() + "/blinkshot") << "not a folder";
  App.Host.LocalTime = {2026, 1, 2, 3, 4, 5, 6};
  const auto errorOf = [](auto&& write) -> std::string {
    try {
      write();
    } catch (const TPlatformError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_EQ(errorOf([] { RecordProgramPath(); }), "Failed to set data for ''");
  EXPECT_EQ(errorOf([] { RecordScore(5); }), "Failed to set data for '2026*01*02*03*04*05*006'");
}

}  // namespace
