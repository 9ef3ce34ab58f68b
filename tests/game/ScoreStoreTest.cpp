// The score store: value names from the clock, and the two writes on the test host.
#include "game/ScoreStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "game/ScoreCsv.h"
#include "game/ScoreName.h"
#include "game/ScoreTally.h"
#include "game/ScoreTransfer.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/ToolProcess.h"

namespace {

class ScoreStoreTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestApp App;
  TPendingScores& Scores = App.App.CreateComponent<TPendingScores>();

  ScoreStoreTest() { setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1); }

  std::map<std::string, int> StoredScores() {
    std::map<std::string, int> scores;
    TRegistry store(ScoreStorePath());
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
    const TToolResult raw = RunTool("RawValues", {"get", ScoreStorePath(), ProgramKey, ""});
    EXPECT_EQ(raw.Lines, std::vector<std::string>{"1 " + HexOf(path) + "00"});
  }
  TRegistry store(ScoreStorePath());
  ASSERT_TRUE(store.OpenKey(ProgramKey, false));
  EXPECT_EQ(store.GetValueNames(), std::vector<std::string>{""});
  // The scores key waits for the first finished game.
  EXPECT_FALSE(TRegistry(ScoreStorePath()).OpenKey(ScoresKey, false));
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
  // Nor can the journal beside it keep the score: the player is told so.
  const std::string error = errorOf([&] { Scores.Record(5); });
  EXPECT_TRUE(error.starts_with("Failed to set data for '2026*01*02*03*04*05*006', and the score could not be kept"))
      << error;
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
  const std::string path = ScoreStorePath();
  ASSERT_EQ(RunTool("ScoreWriter", {"fill", path, std::to_string(Scores)}).ExitCode, 0);
  DamageATablePage(path);
  const std::string damaged = FileBytes(path);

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

  // A page damaged while the program runs: listing stops at it, and so does the graph's pass
  // over the scores. That is damage, not the end of the list: the store is moved aside and
  // salvaged at once, the reading fails, and the player hears of the salvage.
  const struct {
    const char* name;
    std::function<void(TRegistry&)> read;
  } readings[] = {{"a listing", [](TRegistry& store) { store.GetValueNames(); }},
                  {"the graph's pass", [](TRegistry& store) { TallyScores(store); }}};
  int attempt = 1;
  for (const auto& reading : readings) {
    SCOPED_TRACE(reading.name);
    std::ofstream(path + ".planted", std::ios::binary) << damaged;
    for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(path + journal);
    std::filesystem::rename(path + ".planted", path);
    TRegistry store(ScoreStorePath());
    ASSERT_TRUE(store.OpenKey(ScoresKey, false));
    try {
      reading.read(store);
      ADD_FAILURE() << "a damaged store was read without an error";
    } catch (const TStoreDamaged& damage) {
      EXPECT_EQ(std::string(damage.what()), "Failed to get data for 'SOFTWARE\\QZ\\Blinkshot\\Scores'");
      ASSERT_TRUE(damage.Salvage.MovedTo);
      EXPECT_EQ(*damage.Salvage.MovedTo, moved + "-" + std::to_string(++attempt));
      EXPECT_EQ(FileBytes(*damage.Salvage.MovedTo), damaged);
      App.Host.MessageBoxes.clear();
      testing::internal::CaptureStderr();
      TellSalvage(damage.Salvage);
      testing::internal::GetCapturedStderr();
      ASSERT_EQ(App.Host.MessageBoxes.size(), 1u);
      EXPECT_TRUE(App.Host.MessageBoxes[0].Text.starts_with("The score store " + path + " was damaged. It has been moved to " +
                                                            *damage.Salvage.MovedTo))
          << App.Host.MessageBoxes[0].Text;
    }
    EXPECT_EQ(StoredScores().size(), saved.size());
  }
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
    const std::string store = ScoreStorePath();
    if (c.content.empty()) {
      ASSERT_EQ(RunTool("ScoreWriter", {"fill", store, "3"}).ExitCode, 0);
    } else {
      ASSERT_TRUE(std::filesystem::create_directories(folder.Path() + "/blinkshot"));
      std::ofstream(store) << c.content;
    }
    App.Host.MessageBoxes.clear();
    testing::internal::CaptureStderr();
    SalvageScoreStore();
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.content.empty()) {
      EXPECT_TRUE(App.Host.MessageBoxes.empty());
      EXPECT_EQ(told, "");
      EXPECT_EQ(StoredScores().size(), 3u);
      continue;
    }
    ASSERT_EQ(App.Host.MessageBoxes.size(), 1u);
    EXPECT_EQ(App.Host.MessageBoxes[0].Text, "The score store " + store + " was damaged. It has been moved to " + store +
                                                 ".corrupt-20261217-120000, and 0 scores were saved in a new store.");
    EXPECT_EQ(told, "blinkshot: " + App.Host.MessageBoxes[0].Text + "\n");
    EXPECT_EQ(FileBytes(store + ".corrupt-20261217-120000"), c.content);
    EXPECT_TRUE(StoredScores().empty());
  }
}

// A damaged store that cannot be moved aside stays where it is, and the player is told so, once,
// with the reason; nothing beside it is overwritten.
TEST_F(ScoreStoreTest, ADamagedStoreThatCannotBeMovedAsideIsToldOnce) {
  const std::string path = ScoreStorePath();
  ASSERT_TRUE(std::filesystem::create_directories(Folder.Path() + "/blinkshot"));
  const std::string damaged(10000, 'x');
  std::ofstream(path) << damaged;
  const std::string base = path + ".corrupt-20261217-120000";
  for (int attempt = 1; attempt < 100; ++attempt)
    std::ofstream(attempt == 1 ? base : base + "-" + std::to_string(attempt)) << "taken";
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    testing::internal::CaptureStderr();
    SalvageScoreStore();
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_EQ(App.Host.MessageBoxes.size(), 1u);
    const std::string message = "The score store " + path +
                                " is damaged and could not be moved aside (every name for a copy beside it is taken). Move "
                                "it elsewhere or remove it; until then, scores wait beside it to be stored.";
    EXPECT_EQ(App.Host.MessageBoxes[0].Text, message);
    EXPECT_EQ(told, start == 0 ? "blinkshot: " + message + "\n" : "");
  }
  EXPECT_EQ(FileBytes(path), damaged);
  EXPECT_EQ(FileBytes(base + "-99"), "taken");
}

// An index whose entries disagree with its table passes SQLite's quick check, and then export
// dropped a game or import stored a second row for it. The start rebuilds the index, or, when
// the table holds two rows of one name, moves the store aside and saves every game once.
TEST_F(ScoreStoreTest, AnIndexThatDisagreesWithItsTableIsRebuiltOrTheStoreSalvaged) {
  struct Case {
    const char* name;
    const char* planted;  // a name written by a program with the names' order backwards
    bool movedAside;
    std::size_t games;
  };
  const Case cases[] = {
      {"a game out of place", "2000*01*01*00*00*00*999", false, 51},
      {"a second row for a stored game", "2000*01*01*00*00*00*025", true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    const std::string path = ScoreStorePath();
    ASSERT_EQ(RunTool("ScoreWriter", {"fill", path, "50"}).ExitCode, 0);
    ASSERT_EQ(RunTool("RawValues", {"putmisplaced", path, ScoresKey, c.planted, "4", "07000000"}).ExitCode, 0);
    App.Host.MessageBoxes.clear();
    SalvageScoreStore();
    EXPECT_EQ(App.Host.MessageBoxes.size(), c.movedAside ? 1u : 0u);
    const TToolResult check = RunTool("ScoreWriter", {"check", path});
    ASSERT_FALSE(check.Lines.empty());
    EXPECT_EQ(check.Lines[0], "ok");

    TRegistry store(ScoreStorePath());
    const TCommandResult exported = ExportScores(store);
    EXPECT_EQ(exported.Status, 0);
    EXPECT_EQ(static_cast<std::size_t>(std::count(exported.Out.begin(), exported.Out.end(), '\n')), c.games + 1);
    const TDateTime planted = *ParseScoreValueName(c.planted);
    const std::string file = folder.Path() + "/planted.csv";
    std::ofstream(file) << "time,score\n" << IsoTime(planted) << ",7\n";
    EXPECT_EQ(ImportScores(store, file).Out, "Added 0 scores; 1 was already there.\n");
    EXPECT_EQ(StoredScores().size(), c.games);
  }
}

// An index can go wrong while the program runs, after the start has checked it, and SQLite
// only says so when a statement follows an entry to a row that is gone. The first that does
// rebuilds the indexes; when they cannot be rebuilt, the store is moved aside and salvaged. Then
// export and import see every game once.
TEST_F(ScoreStoreTest, AnIndexThatGoesWrongAfterTheStartIsRebuiltOrTheStoreSalvaged) {
  struct Case {
    const char* name;
    bool secondRow;  // a second row for a stored game too, which no index can take
  };
  const Case cases[] = {{"an entry for a row that is gone", false}, {"and a second row for a stored game", true}};
  constexpr int Games = 50;
  const std::string gone = "2000*01*01*00*00*00*010";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    const std::string path = ScoreStorePath();
    ASSERT_EQ(RunTool("ScoreWriter", {"fill", path, std::to_string(Games)}).ExitCode, 0);
    App.Host.MessageBoxes.clear();
    SalvageScoreStore();
    ASSERT_TRUE(App.Host.MessageBoxes.empty());
    ASSERT_EQ(RunTool("RawValues", {"deletebehindindex", path, ScoresKey, gone}).ExitCode, 0);
    if (c.secondRow) {
      ASSERT_EQ(RunTool("RawValues", {"putmisplaced", path, ScoresKey, "2000*01*01*00*00*00*025", "4", "07000000"}).ExitCode,
                0);
    }

    TRegistry store(ScoreStorePath());
    testing::internal::CaptureStderr();
    const TCommandResult exported = ExportScores(store);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exported.Status, 0) << told;
    EXPECT_EQ(std::count(exported.Out.begin(), exported.Out.end(), '\n'), Games - 1 + 1);
    const std::string movedTo = path + ".corrupt-20261217-120000";
    EXPECT_EQ(std::filesystem::exists(movedTo), c.secondRow);
    EXPECT_EQ(told, c.secondRow ? "blinkshot: The score store " + path + " was damaged. It has been moved to " + movedTo +
                                      ", and 49 scores were saved in a new store.\n"
                                : "");

    std::ofstream file(folder.Path() + "/all.csv");
    file << "time,score\n";
    for (int index = 0; index < Games; ++index) file << IsoTime({2000, 1, 1, 0, 0, 0, index}) << "," << index + 1 << "\n";
    file.close();
    EXPECT_EQ(ImportScores(store, folder.Path() + "/all.csv").Out, "Added 1 score; 49 were already there.\n");
    EXPECT_EQ(StoredScores().size(), std::size_t{Games});
    const TToolResult check = RunTool("ScoreWriter", {"check", path});
    ASSERT_FALSE(check.Lines.empty());
    EXPECT_EQ(check.Lines[0], "ok");
  }
}

// Another user on the machine, for files that are not ours.
constexpr uid_t Nobody = 65534;

// Names and contents of every file under folder, to see that nothing there was touched.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? FileBytes(entry.path().string()) : "";
  return files;
}

// Whatever is planted in the store's place, the start neither hangs nor looks into it: nothing
// is salvaged, nothing is made beside another user's files, and the player hears once which
// file was refused and why. Files of another user need root to be made.
TEST_F(ScoreStoreTest, AStoreThatIsNotOursIsRefusedAtTheStartWithoutBeingOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "files of another user can only be made as root";
  const std::string folder = Folder.Path() + "/blinkshot";
  const std::string path = ScoreStorePath();
  const std::string theirs = Folder.Path() + "/theirs";
  const auto makeTheirs = [&](const std::string& content) {
    ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
    if (content.empty()) {
      ASSERT_EQ(RunTool("ScoreWriter", {"fill", theirs + "/registry.db", "3"}).ExitCode, 0);
    } else {
      std::ofstream(theirs + "/registry.db") << content;
    }
    for (const auto& entry : std::filesystem::directory_iterator(theirs))
      ASSERT_EQ(chown(entry.path().c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chown(theirs.c_str(), Nobody, Nobody), 0);
  };
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string reason;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "it is not a regular file"},
      {"a link to another user's healthy store",
       [&] {
         makeTheirs("");
         ASSERT_EQ(symlink((theirs + "/registry.db").c_str(), path.c_str()), 0);
       },
       "it is a link"},
      {"a link to another user's damaged store",
       [&] {
         makeTheirs(std::string(10000, 'x'));
         ASSERT_EQ(symlink((theirs + "/registry.db").c_str(), path.c_str()), 0);
       },
       "it is a link"},
      {"a link to a text file",
       [&] {
         std::ofstream(Folder.Path() + "/notes.txt") << "a text file";
         ASSERT_EQ(symlink((Folder.Path() + "/notes.txt").c_str(), path.c_str()), 0);
       },
       "it is a link"},
      {"a store of another user",
       [&] {
         ASSERT_EQ(RunTool("ScoreWriter", {"fill", path, "3"}).ExitCode, 0);
         ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
       },
       "it belongs to another user"},
      {"a folder of another user that anyone may write",
       [&] {
         ASSERT_EQ(chown(folder.c_str(), Nobody, Nobody), 0);
         ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
       },
       "its folder " + folder + " belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(theirs);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    c.plant();
    const auto before = FilesUnder(Folder.Path());
    App.Host.MessageBoxes.clear();
    // A start that hangs on the store fails here instead of holding the test run for good.
    alarm(60);
    testing::internal::CaptureStderr();
    SalvageScoreStore();
    std::string error;
    try {
      RecordProgramPath();
    } catch (const TPlatformError& failure) {
      error = failure.what();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    alarm(0);
    EXPECT_TRUE(App.Host.MessageBoxes.empty());
    EXPECT_EQ(error, "Failed to set data for ''");
    EXPECT_EQ(told, "blinkshot: " + path + ": Failed to set data for '': " + c.reason + "\n");
    EXPECT_EQ(FilesUnder(Folder.Path()), before);
  }
}

}  // namespace
