// The score store: value names from the clock, and the two writes on the test host.
#include "game/ScoreStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/PendingScores.h"
#include "game/ScoreTally.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"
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
  TPendingScores& Scores = App.App.CreateComponent<TPendingScores>();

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
  Scores.Record(37);
  EXPECT_EQ(StoredScores(), (std::map<std::string, int>{{"2009*03*07*14*05*09*045", 37}}));
}

TEST_F(ScoreStoreTest, EachGameAddsOneValueAndASecondGameInTheSameMillisecondReplacesTheFirst) {
  constexpr int Games = 12;
  for (int game = 0; game < Games; ++game) {
    App.Host.LocalTime = {2026, 12, 17, 12, 0, game / 10, game % 10 * 100};
    Scores.Record(game + 1);
  }
  EXPECT_EQ(StoredScores().size(), std::size_t{Games});
  Scores.Record(99);
  const auto scores = StoredScores();
  EXPECT_EQ(scores.size(), std::size_t{Games});
  EXPECT_EQ(scores.at("2026*12*17*12*00*01*100"), 99);
}

TEST_F(ScoreStoreTest, AStoreThatCannotBeMadeFailsBothWritesNamingTheValue) {
  // A file where the store's folder would go.
  std::ofstream(Folder.Path() + "/blinkshot") << "not a folder";
  App.Host.LocalTime = {2026, 1, 2, 3, 4, 5, 6};
  const auto errorOf = [&](auto&& write) -> std::string {
    try {
      write();
    } catch (const TPlatformError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_EQ(errorOf([] { RecordProgramPath(); }), "Failed to set data for ''");
  EXPECT_EQ(errorOf([&] { Scores.Record(5); }), "Failed to set data for '2026*01*02*03*04*05*006'");
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Overwrites the table page nearest the middle of the store file with garbage, as a failing disk
// or a stray write would; its rows can then only be found through the names' index.
void DamageATablePage(const std::string& path) {
  constexpr std::size_t Page = 4096;
  std::string bytes = FileBytes(path);
  const std::size_t pages = bytes.size() / Page;
  for (std::size_t distance = 0; distance < pages / 2; ++distance) {
    const std::size_t page = pages / 2 + distance;
    if (bytes[page * Page] != 0x0D) continue;  // a table's leaf page
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * Page), Page, '\x55');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  FAIL() << "no table page in " << path;
}

TEST_F(ScoreStoreTest, ADamagedStoreIsMovedAsideAndWhatCanBeReadIsSaved) {
  constexpr int Scores = 2000;
  const std::string path = TRegistry::DefaultPath();
  ASSERT_EQ(RunTool("ScoreWriter", {"fill", path, std::to_string(Scores)}).ExitCode, 0);
  DamageATablePage(path);
  const std::string damaged = FileBytes(path);
  // Listing stops at the damaged page; that is an error, not the end of the list. So does the
  // graph's pass over the scores.
  const std::function<void(TRegistry&)> readings[] = {[](TRegistry& store) { store.GetValueNames(); },
                                                      [](TRegistry& store) { TallyScores(store); }};
  for (const auto& read : readings) {
    TRegistry store;
    ASSERT_TRUE(store.OpenKey(ScoresKey, false));
    try {
      read(store);
      ADD_FAILURE() << "a damaged store was read without an error";
    } catch (const TPlatformError& error) {
      EXPECT_EQ(std::string(error.what()), "Failed to get data for 'SOFTWARE\\QZ\\Blinkshot\\Scores'");
    }
  }

  App.Host.LocalTime = {2026, 12, 17, 9, 5, 7, 0};
  SalvageScoreStore();
  const std::string moved = path + ".corrupt-20261217-090507";
  EXPECT_EQ(FileBytes(moved), damaged);
  const auto saved = StoredScores();
  ASSERT_EQ(App.Host.MessageBoxes.size(), 1u);
  EXPECT_EQ(App.Host.MessageBoxes[0].Text, "The score store " + path + " was damaged. It has been moved to " + moved +
                                               ", and " + std::to_string(saved.size()) +
                                               " scores were saved in a new store.");
  // The names' index still knows the rows of the damaged page, so nearly all come back, each
  // with the value it was written with.
  EXPECT_GT(saved.size(), std::size_t{Scores * 9 / 10});
  for (int index = 0; index < Scores; ++index) {
    const TDateTime time{2000, 1, 1, index / 3600000 % 24, index / 60000 % 60, index / 1000 % 60, index % 1000};
    const auto found = saved.find(ScoreValueName(time));
    if (found != saved.end()) {
      EXPECT_EQ(found->second, index % 100 + 1) << found->first;
    }
  }
  const TToolResult check = RunTool("ScoreWriter", {"check", path});
  ASSERT_FALSE(check.Lines.empty());
  EXPECT_EQ(check.Lines[0], "ok");

  // The fresh store is sound: the next start says nothing.
  SalvageScoreStore();
  EXPECT_EQ(App.Host.MessageBoxes.size(), 1u);
}

TEST_F(ScoreStoreTest, OnlyADamagedStoreIsMovedAside) {
  struct Case {
    const char* name;
    std::string content;  // empty: a sound store of three scores
  };
  const Case cases[] = {{"sound", ""}, {"not a database", std::string(10000, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    const std::string store = TRegistry::DefaultPath();
    if (c.content.empty()) {
      ASSERT_EQ(RunTool("ScoreWriter", {"fill", store, "3"}).ExitCode, 0);
    } else {
      ASSERT_TRUE(std::filesystem::create_directories(folder.Path() + "/blinkshot"));
      std::ofstream(store) << c.content;
    }
    App.Host.MessageBoxes.clear();
    SalvageScoreStore();
    if (c.content.empty()) {
      EXPECT_TRUE(App.Host.MessageBoxes.empty());
      EXPECT_EQ(StoredScores().size(), 3u);
      continue;
    }
    ASSERT_EQ(App.Host.MessageBoxes.size(), 1u);
    EXPECT_EQ(App.Host.MessageBoxes[0].Text, "The score store " + store + " was damaged. It has been moved to " + store +
                                                 ".corrupt-20261217-120000, and 0 scores were saved in a new store.");
    EXPECT_EQ(FileBytes(store + ".corrupt-20261217-120000"), c.content);
    EXPECT_TRUE(StoredScores().empty());
  }
}

}  // namespace
