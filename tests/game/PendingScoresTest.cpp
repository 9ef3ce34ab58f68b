// Scores that wait for a busy store: the window goes on, the score is stored once the store is
// free, and a journal keeps it through the end of the program. Another process holds the store.
#include "game/PendingScores.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "platform/TApplication.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/store/TJournalFile.h"
#include "platform/store/TKeptConnection.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"
#include "tools/GameDriver.h"

namespace {

using TScores = std::map<std::string, int>;

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PendingScoresTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestHost Host;
  TApplication App{Host};

  PendingScoresTest() {
    setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1);
    App.Title = "Blinkshot";
    Store = ScoreStorePath();
    Journal = PendingJournalPath();
  }

  std::string Store;
  std::string Journal;

  // Starts the program, which takes up the journal once the window is shown.
  void Start() { StartBlinkshot(App); }
  void MakeStore() { ASSERT_TRUE(TRegistry(Store).OpenKey(ProgramKey, true)); }

  // What another process reads in the store now; it reads while the write lock is held.
  TScores StoredScores() {
    TScores scores;
    TRegistry store(ScoreStorePath());
    if (!store.OpenKey(ScoresKey, false)) return scores;
    for (const std::string& name : store.GetValueNames()) scores[name] = store.ReadInteger(name);
    return scores;
  }

  std::vector<std::string> WaitingNames() const {
    std::vector<std::string> names;
    for (const auto& score : Form1->PendingScores->Waiting()) names.push_back(score.Name);
    return names;
  }
};

// Another process holding the store's write lock until Release.
class THolder {
public:
  explicit THolder(const std::string& store) : Tool("ScoreWriter", {"hold", store}) {
    std::string line;
    EXPECT_TRUE(Tool.ReadLine(line) && line == "held") << line;
  }
  void Release() {
    EXPECT_EQ(Tool.Terminate(), 0);
  }

private:
  TToolProcess Tool;
};

TEST_F(PendingScoresTest, AScoreWaitsForABusyStoreWhileTheWindowGoesOnAndIsStoredOnceItIsFree) {
  Start();
  THolder holder(Store);
  const TDateTime firstEnd{2026, 12, 17, 12, 0, 15, 100}, secondEnd{2026, 12, 17, 12, 0, 40, 0};
  Host.LocalTime = firstEnd;
  PlayGame(Host, 3);
  EXPECT_EQ(Form1->Label4->Caption(), "3");
  EXPECT_TRUE(Form1->Label4->Visible());
  EXPECT_TRUE(Host.MessageBoxes.empty());
  EXPECT_EQ(WaitingNames(), std::vector<std::string>{ScoreValueName(firstEnd)});
  EXPECT_EQ(TJournalFile(Journal).Read(), std::vector<std::string>{ScoreValueName(firstEnd) + " 3"});
  struct stat status {};
  ASSERT_EQ(stat(Journal.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // Meanwhile the window takes every click and paints every tick: the graph, the title screen
  // and a whole second game.
  const int framesBefore = Host.FrameCount(*Form1);
  Host.ClickControl(*Form1->KX_Button2);
  EXPECT_TRUE(Form1->PaintBox1->Visible());
  Host.Advance(2000);
  Host.ClickControl(*Form1->KX_Button7);
  EXPECT_TRUE(Form1->KX_Button3->Visible());
  Host.LocalTime = secondEnd;
  PlayGame(Host, 5);
  EXPECT_EQ(Form1->Label4->Caption(), "5");
  EXPECT_GT(Host.FrameCount(*Form1) - framesBefore, 100);
  EXPECT_TRUE(StoredScores().empty());
  EXPECT_EQ(WaitingNames(), (std::vector<std::string>{ScoreValueName(firstEnd), ScoreValueName(secondEnd)}));

  holder.Release();
  Host.Advance(TPendingScores::RetryInterval);
  EXPECT_EQ(StoredScores(), (TScores{{ScoreValueName(firstEnd), 3}, {ScoreValueName(secondEnd), 5}}));
  EXPECT_TRUE(WaitingNames().empty());
  EXPECT_FALSE(std::filesystem::exists(Journal));
  EXPECT_TRUE(Host.MessageBoxes.empty());
}

TEST_F(PendingScoresTest, AStartWhileTheStoreIsBusyDoesNotWaitAndWritesTheJournalLater) {
  MakeStore();
  ASSERT_TRUE(TJournalFile(Journal).Add({"2026*12*16*20*00*00*000 7"}));
  THolder holder(Store);
  Start();
  EXPECT_TRUE(Host.MessageBoxes.empty());
  EXPECT_EQ(WaitingNames(), std::vector<std::string>{"2026*12*16*20*00*00*000"});
  EXPECT_TRUE(StoredScores().empty());
  Host.Advance(10000);
  holder.Release();
  Host.Advance(TPendingScores::RetryInterval);
  EXPECT_EQ(StoredScores(), (TScores{{"2026*12*16*20*00*00*000", 7}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
}

TEST_F(PendingScoresTest, AScoreWaitingWhenTheProgramIsKilledIsStoredOnceAfterTheNextStart) {
  MakeStore();
  const std::string line = ScoreValueName(Host.LocalTime) + " 4";
  std::string journal;
  {
    THolder holder(Store);
    TToolProcess game("GamePlayer", {"4"});
    std::vector<std::string> lines;
    for (std::string output; lines.empty() || lines.back() != "ended";) {
      ASSERT_TRUE(game.ReadLine(output));
      lines.push_back(output);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{line, "ended"}));
    journal = FileBytes(Journal);
    EXPECT_EQ(game.Kill(), 128 + SIGKILL);
    holder.Release();
  }
  EXPECT_EQ(journal, line + "\n");
  EXPECT_TRUE(StoredScores().empty());

  Start();
  EXPECT_EQ(StoredScores(), (TScores{{ScoreValueName(Host.LocalTime), 4}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
  // A start that ended after storing the score but before clearing the journal: the score is
  // stored again under its name, not a second time.
  std::ofstream(Journal) << journal;
  Start();
  EXPECT_EQ(StoredScores(), (TScores{{ScoreValueName(Host.LocalTime), 4}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
  EXPECT_TRUE(Host.MessageBoxes.empty());
}

// Root passes every permission check, so when the tests run as root the read-only store is
// played by a child process running as the unprivileged user "nobody".
constexpr uid_t Nobody = 65534;

TEST_F(PendingScoresTest, AScoreARealFailureCannotWriteIsReportedAndKeptForAStartThatCan) {
  MakeStore();
  const uid_t owner = geteuid() == 0 ? Nobody : geteuid();
  const std::string folder = Folder.Path() + "/blinkshot";
  const auto chownAll = [&](uid_t user) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      ASSERT_EQ(chown(entry.path().c_str(), user, user), 0) << entry.path();
    ASSERT_EQ(chown(folder.c_str(), user, user), 0);
  };
  chownAll(owner);
  ASSERT_EQ(chmod(Folder.Path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(Store.c_str(), 0400), 0);
  const std::string name = ScoreValueName(Host.LocalTime);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) std::_Exit(3);
        Start();
        Host.MessageBoxes.clear();
        PlayGame(Host, 2);
        for (const TMessageBox& box : Host.MessageBoxes) std::fprintf(stderr, "box: %s\n", box.Text.c_str());
        for (const std::string& line : TJournalFile(Journal).Read()) std::fprintf(stderr, "journal: %s\n", line.c_str());
        std::_Exit(Form1->Label4->Caption() == "2" && WaitingNames().empty() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0),
      "box: Failed to set data for '2026\\*12\\*17\\*12\\*00\\*00\\*000'\njournal: 2026\\*12\\*17\\*12\\*00\\*00\\*000 2\n$");

  ASSERT_EQ(chmod(Store.c_str(), 0600), 0);
  chownAll(geteuid());
  Start();
  EXPECT_EQ(StoredScores(), (TScores{{name, 2}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
}

// A small disk of its own, mounted over folder while it lives, so that it can be filled up
// without filling the machine's. Only root may mount one.
class TSmallDisk {
public:
  explicit TSmallDisk(std::string folder) : Folder(std::move(folder)) {
    mkdir(Folder.c_str(), 0700);
    Mounted = geteuid() == 0 && mount("blinkshot-test", Folder.c_str(), "tmpfs", 0, "size=512k,mode=0700") == 0;
  }
  ~TSmallDisk() {
    if (Mounted) umount2(Folder.c_str(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  // Writes a file until the disk has no room left.
  void Fill() {
    std::ofstream filler(Folder + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  void Free() { std::filesystem::remove(Folder + "/filler"); }

  const std::string Folder;
  bool Mounted = false;
};

class PendingScoresFailureTest : public PendingScoresTest {
protected:
  // Plays a game of clicks ending at the second given, and goes back to the title screen.
  void PlayGameEndingAt(int second, int clicks) {
    Host.LocalTime = {2026, 12, 17, 13, 0, second, 0};
    PlayGame(Host, clicks);
    Host.Advance(ContinueGuard);
    Host.ClickControl(*Form1->KX_Button2);
    Host.ClickControl(*Form1->KX_Button7);
  }
  // The boxes the player was shown.
  std::vector<std::string> Told() const {
    std::vector<std::string> texts;
    for (const TMessageBox& box : Host.MessageBoxes) texts.push_back(box.Text);
    return texts;
  }
};

// Neither the store nor the journal can take a score on a full disk, busy or not: the score
// stays in memory, the player is told once, and it is stored once there is room, so that the
// next start finds it.
TEST_F(PendingScoresFailureTest, AScoreOnAFullDiskIsKeptToldOnceAndStoredWhenThereIsRoom) {
  TSmallDisk disk(Folder.Path() + "/disk");
  if (!disk.Mounted) GTEST_SKIP() << "a small disk can only be mounted as root";
  setenv("XDG_DATA_HOME", disk.Folder.c_str(), 1);
  Store = ScoreStorePath();
  MakeStore();
  Start();
  TScores stored;
  int game = 0;
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "free");
    Host.MessageBoxes.clear();
    std::optional<THolder> holder;
    if (busy) holder.emplace(Store);
    disk.Fill();
    for (int round = 0; round < 2; ++round) {
      ++game;
      PlayGameEndingAt(game, game);
      stored[ScoreValueName(Host.LocalTime)] = game;
      Host.Advance(5 * TPendingScores::RetryInterval);
    }
    EXPECT_EQ(Form1->PendingScores->Waiting().size(), 2u);
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].find("could not be kept for later either"), std::string::npos) << Told()[0];
    if (holder) holder->Release();
    disk.Free();
    Host.Advance(TPendingScores::RetryInterval);
    EXPECT_TRUE(Form1->PendingScores->Waiting().empty());
    EXPECT_EQ(StoredScores(), stored);
  }
  Start();
  EXPECT_EQ(StoredScores(), stored);
}

// A journal that cannot be written, under a busy store: the score waits in memory, the player
// hears once why it could not be kept, and it is stored when the store is free. A link's
// target is never written.
TEST_F(PendingScoresFailureTest, AScoreThatTheJournalCannotKeepWaitsInMemoryAndThePlayerIsTold) {
  const std::string elsewhere = Folder.Path() + "/elsewhere";
  struct Case {
    const char* name;
    std::string path;  // what is planted there
    std::function<void(const std::string&)> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder as the lock", Journal + ".lock", [](const std::string& p) { mkdir(p.c_str(), 0700); }, "Is a directory"},
      {"a FIFO as the lock", Journal + ".lock", [](const std::string& p) { mkfifo(p.c_str(), 0600); },
       "it is not a regular file"},
      {"a link as the lock", Journal + ".lock",
       [&](const std::string& p) { std::filesystem::create_symlink(elsewhere, p); }, "it is a link"},
      {"a folder as the journal", Journal, [](const std::string& p) { mkdir(p.c_str(), 0700); }, "Is a directory"},
  };
  MakeStore();
  std::ofstream(elsewhere) << "someone else's\n";
  Start();
  int game = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host.MessageBoxes.clear();
    c.plant(c.path);
    THolder holder(Store);
    TScores stored = StoredScores();
    for (int round = 0; round < 2; ++round) {
      ++game;
      PlayGameEndingAt(game, game);
      stored[ScoreValueName(Host.LocalTime)] = game;
      Host.Advance(TPendingScores::RetryInterval);
    }
    EXPECT_EQ(Form1->PendingScores->Waiting().size(), 2u);
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].find(c.path + ": " + c.reason), std::string::npos) << Told()[0];
    holder.Release();
    Host.Advance(TPendingScores::RetryInterval);
    EXPECT_TRUE(Form1->PendingScores->Waiting().empty());
    EXPECT_EQ(StoredScores(), stored);
    EXPECT_EQ(FileBytes(elsewhere), "someone else's\n");
    std::filesystem::remove_all(c.path);
  }
}

// The journal is input like an imported file: a line that is no game the program could have
// played is moved to the rejected file, and a line for a stored game leaves its score alone.
TEST_F(PendingScoresTest, JournalLinesThatAreNoGameAreSetAsideAndAStoredGameKeepsItsScore) {
  MakeStore();
  const std::string stored = "2026*12*16*20*00*00*000";
  {
    TRegistry store(Store);
    ASSERT_TRUE(store.OpenKey(ScoresKey, true));
    store.WriteInteger(stored, 5);
  }
  const std::vector<std::string> bad = {
      "2026*12*16*20*00*00*001", "name 3", "2026*12*16*20*00*00*002 0", "2026*12*16*20*00*00*003 -4",
      "2026*12*16*20*00*00*004 2147483648", "2026*12*16*20*00*00*0\x1b[2J 5", std::string(100000, 'n') + " 6",
      std::string("2026*12*16*20*00*00*005\0 7", 26),
  };
  std::string journal = stored + " 9\n2026*12*16*21*00*00*000 8\n";
  for (const std::string& line : bad) journal += line + "\n";
  std::ofstream(Journal, std::ios::binary) << journal;
  chmod(Journal.c_str(), 0600);
  testing::internal::CaptureStderr();
  Start();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(StoredScores(), (TScores{{stored, 5}, {"2026*12*16*21*00*00*000", 8}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
  EXPECT_EQ(TJournalFile(Journal + ".rejected").Read(), bad);
  EXPECT_EQ(told, "blinkshot: " + Journal + ": 8 lines are no game's score (the first: a line without a name and a "
                  "score); moved to " + Journal + ".rejected\n");
  EXPECT_TRUE(Host.MessageBoxes.empty());
}

// Two lines for one game with two scores: the first is the game's, and the other is set aside
// instead of staying in the journal to come back at every start.
TEST_F(PendingScoresTest, ASecondScoreForAGameInTheJournalIsSetAside) {
  MakeStore();
  const std::string game = "2026*12*16*20*00*00*000";
  std::ofstream(Journal, std::ios::binary) << game << " 4\n" << game << " 4\n" << game << " 6\n";
  chmod(Journal.c_str(), 0600);
  testing::internal::CaptureStderr();
  Start();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(StoredScores(), (TScores{{game, 4}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
  EXPECT_EQ(TJournalFile(Journal + ".rejected").Read(), std::vector<std::string>{game + " 6"});
}

// A score written with leading zeros is the same game's score, and once stored it leaves the
// journal like any other instead of being read again at every start.
TEST_F(PendingScoresTest, AGameWrittenWithLeadingZerosLeavesTheJournalOnceStored) {
  MakeStore();
  const std::string game = "2026*12*16*20*00*00*000";
  std::ofstream(Journal, std::ios::binary) << game << " 020\n";
  chmod(Journal.c_str(), 0600);
  Start();
  EXPECT_EQ(StoredScores(), (TScores{{game, 20}}));
  EXPECT_FALSE(std::filesystem::exists(Journal));
}

// A journal at its size limit is taken up after the first frame, in one go.
TEST_F(PendingScoresTest, AFullJournalIsTakenUpAfterTheFirstFrameInOneTransaction) {
  MakeStore();
  std::string journal;
  TScores expected;
  for (int index = 0; journal.size() + 40 < (1 << 20); ++index) {
    const TDateTime time{2020, 1, 1 + index / 3600000, index / 60000 % 60, index / 1000 % 60, index % 1000 / 100,
                         index % 100};
    const std::string name = ScoreValueName(time);
    expected[name] = index % 90 + 1;
    journal += name + " " + std::to_string(index % 90 + 1) + "\n";
  }
  std::ofstream(Journal, std::ios::binary) << journal;
  chmod(Journal.c_str(), 0600);
  std::optional<std::size_t> storedAtFirstFrame;
  Host.OnPresent = [&](const TForm&) {
    if (!storedAtFirstFrame) storedAtFirstFrame = StoredScores().size();
  };
  StartBlinkshot(App);
  EXPECT_EQ(storedAtFirstFrame, std::size_t{0});
  EXPECT_EQ(StoredScores(), expected);
  EXPECT_FALSE(std::filesystem::exists(Journal));
}

// The graph tells the store's read error, not "No scores found.", when another program holds
// the store so that nobody may read it; it waits for it no longer than the window waits.
TEST_F(PendingScoresTest, TheGraphOfAStoreNobodyMayReadTellsTheReadError) {
  MakeStore();
  {
    TRegistry store(Store);
    ASSERT_TRUE(store.OpenKey(ScoresKey, true));
    store.WriteInteger("2026*12*16*20*00*00*000", 5);
  }
  // Only a store that no connection has open can be taken exclusively.
  TKeptConnection::Drop();
  TToolProcess holder("ScoreWriter", {"hold-exclusive", Store});
  std::string line;
  ASSERT_TRUE(holder.ReadLine(line) && line == "held") << line;
  Start();
  EXPECT_TRUE(Host.MessageBoxes.empty());
  Host.ClickControl(*Form1->KX_Button4);
  ASSERT_EQ(Host.MessageBoxes.size(), 1u);
  EXPECT_EQ(Host.MessageBoxes[0].Text, "Failed to get data for 'SOFTWARE\\QZ\\Blinkshot\\Scores'");
  EXPECT_EQ(holder.Terminate(), 0);
}

// The graph on the screen shows a waiting score as soon as it is stored, not at its next showing.
TEST_F(PendingScoresTest, AShownGraphIsRepaintedWhenAWaitingScoreIsStored) {
  MakeStore();
  Start();
  THolder holder(Store);
  PlayGame(Host, 3);
  Host.Advance(ContinueGuard);
  Host.ClickControl(*Form1->KX_Button2);
  ASSERT_TRUE(Form1->PaintBox1->Visible());
  Host.Advance(TPendingScores::RetryInterval);
  const int framesWhileWaiting = Host.FrameCount(*Form1);
  holder.Release();
  Host.Advance(TPendingScores::RetryInterval);
  EXPECT_TRUE(Form1->PendingScores->Waiting().empty());
  EXPECT_GT(Host.FrameCount(*Form1), framesWhileWaiting);
  EXPECT_EQ(Form1->Label3->Caption(), "Average score: 3");
}

// A journal line is input like an imported file's line: only a game the program could have
// played is taken.
TEST(PendingScoresJournalLine, ReadsBackWhatItWritesAndNoGameThatCannotBe) {
  const TPendingScores::TScore score{"2026*12*17*12*00*00*000", 2147483647, true};
  TPendingScores::TScore read;
  std::string why;
  ASSERT_TRUE(ParseJournalLine(JournalLine(score), read, why));
  EXPECT_EQ(read.Name, score.Name);
  EXPECT_EQ(read.Value, score.Value);
  const std::string name = "2026*12*17*12*00*00*000";
  const std::string lines[] = {"", " 5", name, name + " ", name + " 5x", name + " 0", name + " -3",
                               name + " 2147483648", name + " 5 ", name + " +5", "2026*02*30*12*00*00*000 5",
                               "name 5", "2026*12*17*12*00*00*00\x01 5", std::string(1 << 20, 'x') + " 5",
                               std::string("2026*12*17*12*00*00*000\0 5", 26)};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 40));
    EXPECT_FALSE(ParseJournalLine(line, read, why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
