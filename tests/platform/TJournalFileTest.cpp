// The journal file beside the store: whole-file changes, the owner's only, never through a link.
#include "platform/store/TJournalFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using TLines = std::vector<std::string>;

// Reads the bytes as they lie on the disk, past the journal's own reading. It follows links, and
// gives an empty string for a file that cannot be opened.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class TJournalFileTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  // Members are built in this order: the folder first, then the path inside it, then the journal
  // from the path.
  const std::string Path = Folder.Path() + "/registry.db.pending";
  TJournalFile Journal{Path};
};

TEST_F(TJournalFileTest, AddsNewLinesInOrderRemovesGivenOnesAndGoesWhenEmpty) {
  EXPECT_TRUE(Journal.Read().empty());
  ASSERT_TRUE(Journal.Add({"a 1", "b 2"}));
  // Two of the three are there already, so only "c 3" is added, at the end, and the old lines keep
  // their places.
  ASSERT_TRUE(Journal.Add({"b 2", "c 3", "a 1"}));
  EXPECT_EQ(Journal.Read(), (TLines{"a 1", "b 2", "c 3"}));
  EXPECT_EQ(FileBytes(Path), "a 1\nb 2\nc 3\n");
  struct stat status {};
  ASSERT_EQ(stat(Path.c_str(), &status), 0);
  // Read and write for the owner, nothing for anyone else.
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // "x 9" is not in the journal; removing a line that is missing still counts as success.
  ASSERT_TRUE(Journal.Remove({"b 2", "x 9"}));
  EXPECT_EQ(Journal.Read(), (TLines{"a 1", "c 3"}));
  ASSERT_TRUE(Journal.Remove({"a 1", "c 3"}));
  EXPECT_FALSE(std::filesystem::exists(Path));
  // Nothing is left half written.
  EXPECT_FALSE(std::filesystem::exists(Path + ".new"));
}

TEST_F(TJournalFileTest, ALinkInPlaceOfTheJournalIsNeitherReadNorWrittenThrough) {
  const std::string target = Folder.Path() + "/someone-elses";
  std::ofstream(target) << "theirs 1\n";
  for (const std::string& planted : {Path, Path + ".new"}) {
    SCOPED_TRACE(planted);
    // Clears what the round before left at the journal's path, so that the second round has only
    // the planted ".new" link. Removing a link leaves its target alone.
    std::filesystem::remove(Path);
    std::filesystem::create_symlink(target, planted);
    if (planted == Path) {
      EXPECT_TRUE(Journal.Read().empty());
    }
    ASSERT_TRUE(Journal.Add({"ours 2"}));
    // The change put a regular file in the place of the link, and the target below keeps its
    // bytes.
    EXPECT_FALSE(std::filesystem::is_symlink(Path));
    EXPECT_EQ(Journal.Read(), TLines{"ours 2"});
    EXPECT_EQ(FileBytes(target), "theirs 1\n");
  }
  // A link in place of the lock stops every change.
  std::filesystem::create_symlink(target, Path + ".lock.tmp");
  std::filesystem::remove(Path + ".lock");
  std::filesystem::rename(Path + ".lock.tmp", Path + ".lock");
  EXPECT_FALSE(Journal.Add({"more 3"}));
  EXPECT_EQ(FileBytes(target), "theirs 1\n");
}

TEST_F(TJournalFileTest, AFileLargerThanAnyJournalIsNotRead) {
  // 2 << 20 is 2,097,152 bytes of filler with a well-formed line after it. The empty result shows
  // that the file is refused whole, not just its long line.
  std::ofstream(Path) << std::string(2 << 20, 'x') << "\nname 1\n";
  EXPECT_TRUE(Journal.Read().empty());
}

}  // namespace
