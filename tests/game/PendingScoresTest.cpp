// Scores that wait for a busy store: the window goes on, the score is stored once the store is
// free, and a journal keeps it through the end of the program. Another process holds the store.
#include "game/PendingScores.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ScoreStore.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "platform/TApplication.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/store/TJournalFile.h"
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
    Store = TRegistry::DefaultPath();
    Journal = PendingJournalPath();
  }

  std::string Store;
  std::string Journal;

  void Start() { StartBlinkshot(App); }
  void MakeStore() { ASSERT_TRUE(TRegistry(Store).OpenKey(ProgramKey, true)); }

  // What another process reads in the store now; it reads while the write lock is held.
  TScores StoredScores() {
    TScores scores;
    TRegistry store;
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

TEST(PendingScoresJournalLine, ReadsBackWhatItWritesAndNothingElse) {
  const TPendingScores::TScore score{"2026*12*17*12*00*00*000", -2147483647 - 1};
  TPendingScores::TScore read;
  ASSERT_TRUE(ParseJournalLine(JournalLine(score), read));
  EXPECT_EQ(read.Name, score.Name);
  EXPECT_EQ(read.Value, score.Value);
  for (const char* line : {"", " 5", "name", "name ", "name 5x", "name 99999999999", "name 5 "}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseJournalLine(line, read));
  }
}

}  // namespace
