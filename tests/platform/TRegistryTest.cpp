// The registry store against real store files in a temporary folder.
#include "platform/store/TRegistry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/TPlatformError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace {

// The message of the TPlatformError that action throws; empty when it throws none.
template <class F>
std::string ErrorOf(F&& action) {
  try {
    action();
  } catch (const TPlatformError& error) {
    return error.what();
  }
  return "";
}

// The ways a value is read as an integer: by name alone, by name after its key has been listed,
// and in one pass over the key, which leaves raising the error to ThrowReadError.
enum class TReading { ByName, Listed, Visited };

const char* NameOf(TReading reading) {
  switch (reading) {
    case TReading::ByName: return "by name";
    case TReading::Listed: return "listed";
    case TReading::Visited: return "visited";
  }
  return "";
}

std::int32_t ReadAs(TReading reading, TRegistry& store, const std::string& name) {
  if (reading == TReading::Listed) store.GetValueNames();
  if (reading != TReading::Visited) return store.ReadInteger(name);
  std::optional<TRegistry::TIntegerRead> found;
  // Names ignore case, as ReadInteger's do.
  store.VisitIntegers([&](std::string_view visited, const TRegistry::TIntegerRead& read) {
    if (!TRegistry::ListsBefore(visited, name) && !TRegistry::ListsBefore(name, visited)) found = read;
  });
  if (!found) {
    ADD_FAILURE() << name << " was not visited";
    return 0;
  }
  if (found->Fault != TRegistry::TIntegerRead::TFault::None) store.ThrowReadError(name, *found);
  return found->Value;
}

constexpr TReading Readings[] = {TReading::ByName, TReading::Listed, TReading::Visited};

// The program tells each failure on its terminal; here the file, the message and the reason go
// to standard error as they are.
void TellOnStandardError(const std::string& path, const std::string& message, const std::string& reason) {
  std::fprintf(stderr, "told: %s: %s: %s\n", path.c_str(), message.c_str(), reason.c_str());
}

class TRegistryTest : public ::testing::Test {
protected:
  TRegistryTest() { TRegistry::SetFailureTeller(TellOnStandardError); }
  ~TRegistryTest() override { TRegistry::SetFailureTeller(nullptr); }

  TTempFolder Folder;
  // A folder that does not exist yet: the store makes it.
  const std::string StorePath = Folder.Path() + "/store/registry.db";

  // Another program's row, written around the store.
  void PutRaw(const std::string& key, const std::string& name, int type, const std::string& hex) {
    ASSERT_EQ(RunTool("RawValues", {"put", StorePath, key, name, std::to_string(type), hex}).ExitCode, 0);
  }
  // Reads name from the "Scores" key every way, each with a store object of its own: every way
  // fails with error, or none does and each reads value.
  void ExpectReadEveryWay(const std::string& name, const std::string& error, std::optional<std::int32_t> value) {
    for (const TReading reading : Readings) {
      SCOPED_TRACE(NameOf(reading));
      TRegistry store(StorePath);
      ASSERT_TRUE(store.OpenKey("Scores", false));
      std::int32_t read = 0;
      EXPECT_EQ(ErrorOf([&] { read = ReadAs(reading, store, name); }), error);
      if (value) {
        EXPECT_EQ(read, *value);
      }
    }
  }
  // "TYPE HEXDATA" of a stored row.
  std::string GetRaw(const std::string& key, const std::string& name) {
    const TToolResult result = RunTool("RawValues", {"get", StorePath, key, name});
    return result.ExitCode == 0 && result.Lines.size() == 1 ? result.Lines[0] : "";
  }
};

TEST_F(TRegistryTest, CreatesAKeyWithEveryMissingKeyAbove) {
  ASSERT_TRUE(TRegistry(StorePath).OpenKey("SOFTWARE\\QZ\\Blinkshot", true));
  for (const char* key : {"SOFTWARE", "SOFTWARE\\QZ", "SOFTWARE\\QZ\\Blinkshot"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(TRegistry(StorePath).OpenKey(key, false));
  }
  EXPECT_FALSE(TRegistry(StorePath).OpenKey("SOFTWARE\\QZ\\Blinkshot\\Scores", false));
  EXPECT_FALSE(TRegistry(StorePath).OpenKey("SOFTWARE\\Q", false));
}

TEST_F(TRegistryTest, KeyAndValueNamesIgnoreCase) {
  {
    TRegistry store(StorePath);
    ASSERT_TRUE(store.OpenKey("Software\\QZ", true));
    ASSERT_TRUE(store.OpenKey("SOFTWARE\\qz\\Blinkshot\\Scores", true));
    store.WriteInteger("2026*12*17*12*00*00*000", 37);
  }
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("software\\QZ\\BLINKSHOT\\scores", false));
  EXPECT_EQ(store.ReadInteger("2026*12*17*12*00*00*000"), 37);
  store.WriteString("Path", "a");
  EXPECT_EQ(GetRaw("SOFTWARE\\QZ\\BLINKSHOT\\SCORES", "PATH"), "1 6100");
}

TEST_F(TRegistryTest, KeyPathsWithEmptyPartsDoNotOpen) {
  TRegistry store(StorePath);
  for (const char* key : {"", "\\", "SOFTWARE\\", "\\SOFTWARE", "SOFTWARE\\\\QZ"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store.OpenKey(key, true));
  }
}

TEST_F(TRegistryTest, WriteReplacesTheValueOfTheSameNameIgnoringCase) {
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("Scores", true));
  store.WriteString("Score", "text");
  store.WriteInteger("SCORE", 1);
  store.WriteInteger("score", 2);
  EXPECT_EQ(store.GetValueNames(), std::vector<std::string>{"Score"});
  EXPECT_EQ(store.ReadInteger("sCoRe"), 2);
}

// The names a pass over the open key visits, sorted.
std::vector<std::string> VisitedNames(TRegistry& store) {
  std::vector<std::string> names;
  store.VisitIntegers([&](std::string_view name, const TRegistry::TIntegerRead&) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(TRegistryTest, ListsAndVisitsTheValuesOfTheOpenKeyOnly) {
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("A\\B", true));
  store.WriteInteger("inner", 1);
  ASSERT_TRUE(store.OpenKey("A", false));
  EXPECT_TRUE(store.GetValueNames().empty());
  EXPECT_TRUE(VisitedNames(store).empty());
  store.WriteString("", "default");
  store.WriteInteger("outer", 2);
  std::vector<std::string> names = store.GetValueNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"", "outer"}));
  EXPECT_EQ(VisitedNames(store), names);

  EXPECT_FALSE(store.OpenKey("A\\Missing", false));
  EXPECT_TRUE(store.GetValueNames().empty());
  EXPECT_TRUE(VisitedNames(store).empty());
}

// Callers that put names in the listing's order without listing them rely on ListsBefore.
TEST_F(TRegistryTest, ListsNamesInTheOrderListsBeforeGives) {
  struct Case {
    const char* a;
    const char* b;
    bool before;
  };
  const Case cases[] = {
      {"a", "B", true},  {"B", "a", false}, {"A", "a", false}, {"a", "A", false},
      {"a", "ab", true}, {"AB", "a", false},
      // Letters are folded to lower case, so an underscore comes before every letter; and only
      // ASCII letters are folded.
      {"_", "Z", true},  {"z", "_", false}, {"\xC3\x89", "\xC3\xA9", true}, {"Z", "\xC3\xA9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " : " << c.b);
    EXPECT_EQ(TRegistry::ListsBefore(c.a, c.b), c.before);
  }

  std::vector<std::string> names = {"b",  "A", "a1", "Ab", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "Z",  "",
                                    "_",  "[", "2026*03*01*10*00*00*000", "2026*03*01*10*00*00", "z\x01", "9"};
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("Scores", true));
  for (std::size_t i = 0; i < names.size(); ++i) store.WriteInteger(names[i], static_cast<std::int32_t>(i));
  std::sort(names.begin(), names.end(), TRegistry::ListsBefore);
  EXPECT_EQ(store.GetValueNames(), names);
}

TEST_F(TRegistryTest, StoresBytesInTheRegistryLayout) {
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("SOFTWARE\\QZ\\Blinkshot", true));
  store.WriteString("", "/opt/b");
  store.WriteString("empty", "");
  store.WriteString("utf8", "\xC3\xA9");
  store.WriteInteger("n", 0x01020304);
  store.WriteInteger("minus", -2);
  EXPECT_EQ(GetRaw("SOFTWARE\\QZ\\Blinkshot", ""), "1 2f6f70742f6200");
  EXPECT_EQ(GetRaw("SOFTWARE\\QZ\\Blinkshot", "empty"), "1 00");
  EXPECT_EQ(GetRaw("SOFTWARE\\QZ\\Blinkshot", "utf8"), "1 c3a900");
  EXPECT_EQ(GetRaw("SOFTWARE\\QZ\\Blinkshot", "n"), "4 04030201");
  EXPECT_EQ(GetRaw("SOFTWARE\\QZ\\Blinkshot", "minus"), "4 feffffff");
}

TEST_F(TRegistryTest, IntegersReadBackAsWritten) {
  const std::int32_t values[] = {0, 1, -1, 37, INT32_MAX, INT32_MIN, 0x12345678};
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("Scores", true));
  for (const std::int32_t value : values) {
    SCOPED_TRACE(value);
    store.WriteInteger("v", value);
    EXPECT_EQ(store.ReadInteger("v"), value);
  }
}

// Data size is checked before type, so long data of any type fails to be read at all.
TEST_F(TRegistryTest, ReadingDataOfAnotherTypeOrSizeFails) {
  struct Case {
    int type;
    const char* hex;
    std::optional<std::int32_t> value;  // none: the read fails with error
    const char* error;
  };
  const Case cases[] = {
      {4, "25000000", 37, ""},
      {4, "0201", 0x0102, ""},
      {4, "", 0, ""},
      {4, "0100000000", {}, "Failed to get data for '%S%D'"},
      {11, "0100000000000000", {}, "Failed to get data for '%S%D'"},
      {3, "0102030405", {}, "Failed to get data for '%S%D'"},
      {1, "41424300", {}, "Invalid data type for '%S%D'"},
      {1, "", {}, "Invalid data type for '%S%D'"},
      {3, "25000000", {}, "Invalid data type for '%S%D'"},
      {5, "00000025", {}, "Invalid data type for '%S%D'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.hex);
    PutRaw("Scores", "%s%d", c.type, c.hex);
    ExpectReadEveryWay("%S%D", c.error, c.value);
  }
}

// Another program may put any SQLite value under type 4. Only a short blob is a score, however
// the value is read.
TEST_F(TRegistryTest, DataThatIsNotAShortBlobIsNotAScore) {
  struct Case {
    const char* sql;
    int type;
    const char* error;
  };
  const Case cases[] = {
      {"x'07000000'", 4, ""},
      {"7", 4, "Failed to get data for 'v'"},
      {"'7'", 4, "Failed to get data for 'v'"},
      {"7.5", 4, "Failed to get data for 'v'"},
      {"7", 1, "Failed to get data for 'v'"},
      {"x'0700'", 3, "Invalid data type for 'v'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    ASSERT_EQ(RunTool("RawValues", {"putsql", StorePath, "Scores", "v", std::to_string(c.type), c.sql}).ExitCode, 0);
    ExpectReadEveryWay("v", c.error, c.error[0] == '\0' ? std::optional<std::int32_t>(7) : std::nullopt);
  }
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A huge foreign value once cost twice its size in memory before its error was shown. Text is
// the harder case: SQLite must load a text to tell its length in characters.
TEST_F(TRegistryTest, AHugeValueFailsWithoutBeingLoaded) {
  // Large beside what the test process holds, small enough to make quickly. Loading it even once
  // would cost all of it; the reading itself may take a few MiB, more under the sanitizers.
  constexpr long Size = 12L << 20;
  const std::string size = std::to_string(Size);
  const std::pair<const char*, std::string> values[] = {{"blob", "zeroblob(" + size + ")"},
                                                        {"text", "printf('%.*c', " + size + ", 'x')"}};
  for (const auto& [name, sql] : values) {
    SCOPED_TRACE(name);
    ASSERT_EQ(RunTool("RawValues", {"putsql", StorePath, "Scores", name, "4", sql}).ExitCode, 0);
  }
  const long before = PeakMemoryKb();
  for (const auto& [name, sql] : values) {
    SCOPED_TRACE(name);
    ExpectReadEveryWay(name, "Failed to get data for '" + std::string(name) + "'", std::nullopt);
  }
  EXPECT_LT(PeakMemoryKb() - before, Size / 1024 / 2);
}

TEST_F(TRegistryTest, OpeningReadOnlyReadsButNeitherCreatesNorWrites) {
  EXPECT_FALSE(TRegistry(StorePath).OpenKeyReadOnly("Scores"));
  EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/store"));

  TRegistry(StorePath).OpenKey("SOFTWARE", true);
  TRegistry store(StorePath);
  EXPECT_FALSE(store.OpenKeyReadOnly("SOFTWARE\\QZ"));
  PutRaw("Scores", "v", 4, "07000000");
  ASSERT_TRUE(store.OpenKeyReadOnly("Scores"));
  EXPECT_EQ(store.ReadInteger("v"), 7);
  EXPECT_EQ(ErrorOf([&] { store.WriteInteger("w", 1); }), "Failed to set data for 'w'");
  EXPECT_EQ(GetRaw("Scores", "w"), "");
}

// Another connection sees a transaction's writes only once it commits, and none of a
// transaction that ends uncommitted, whether dropped or cut off by closing the key.
TEST_F(TRegistryTest, ATransactionsWritesAppearTogetherAtCommitOrNotAtAll) {
  const auto namesSeenOutside = [&] {
    TRegistry reader(StorePath);
    return reader.OpenKeyReadOnly("Scores") ? reader.GetValueNames().size() : 0;
  };
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("Scores", true));
  {
    TRegistry::TTransaction dropped(store);
    store.WriteInteger("a", 1);
    store.WriteInteger("b", 2);
    EXPECT_EQ(store.GetValueNames().size(), 2u);
  }
  EXPECT_EQ(store.GetValueNames().size(), 0u);
  {
    TRegistry::TTransaction cutOff(store);
    store.WriteInteger("a", 1);
    store.CloseKey();
  }
  EXPECT_EQ(namesSeenOutside(), 0u);

  ASSERT_TRUE(store.OpenKey("Scores", true));
  TRegistry::TTransaction committed(store);
  store.WriteInteger("a", 1);
  store.WriteInteger("b", 2);
  EXPECT_EQ(namesSeenOutside(), 0u);
  committed.Commit();
  EXPECT_EQ(namesSeenOutside(), 2u);
}

TEST_F(TRegistryTest, ATransactionNeedsAnOpenKey) {
  TRegistry store(StorePath);
  EXPECT_EQ(ErrorOf([&] { TRegistry::TTransaction transaction(store); }), "Failed to set data for ''");
}

TEST_F(TRegistryTest, ReadingAMissingValueFails) {
  TRegistry store(StorePath);
  EXPECT_EQ(ErrorOf([&] { store.ReadInteger("x"); }), "Failed to get data for 'x'");
  ASSERT_TRUE(store.OpenKey("Scores", true));
  EXPECT_EQ(ErrorOf([&] { store.ReadInteger("2026*01*01*00*00*00*000"); }),
            "Failed to get data for '2026*01*01*00*00*00*000'");
}

TEST_F(TRegistryTest, WritingWithoutAnOpenKeyFails) {
  TRegistry store(StorePath);
  EXPECT_FALSE(store.OpenKey("Missing", false));
  EXPECT_EQ(ErrorOf([&] { store.WriteInteger("50% 'off'", 1); }), "Failed to set data for '50% 'off''");
  store.CloseKey();
  EXPECT_EQ(ErrorOf([&] { store.WriteString("", "x"); }), "Failed to set data for ''");
}

// A damaged or foreign file must cost the player a message box, not the program, and the
// file must be left as it was.
TEST_F(TRegistryTest, AFileThatIsNotADatabaseFailsTheWriteAndStaysUntouched) {
  mkdir((Folder.Path() + "/store").c_str(), 0700);
  const std::string garbage(10000, 'x');
  std::ofstream(StorePath) << garbage;

  TRegistry store(StorePath);
  EXPECT_FALSE(store.OpenKey("SOFTWARE\\QZ\\Blinkshot", true));
  EXPECT_EQ(ErrorOf([&] { store.WriteString("", "/opt/b"); }), "Failed to set data for ''");
  EXPECT_TRUE(store.GetValueNames().empty());
  std::string content;
  std::getline(std::ifstream(StorePath), content);
  EXPECT_EQ(content, garbage);
}

TEST_F(TRegistryTest, AFolderPathThroughAFileFailsTheWrite) {
  std::ofstream(Folder.Path() + "/store") << "a file where the folder should be";
  TRegistry store(StorePath);
  EXPECT_FALSE(store.OpenKey("Scores", true));
  EXPECT_EQ(ErrorOf([&] { store.WriteInteger("2026*12*17*12*00*00*000", 5); }),
            "Failed to set data for '2026*12*17*12*00*00*000'");
}

// The message box keeps its text; the terminal learns which file and why, in one line.
TEST_F(TRegistryTest, EveryErrorIsToldWithItsFileAndWhy) {
  PutRaw("Scores", "s", 1, "61626300");
  std::ofstream(Folder.Path() + "/other") << "a file where a folder should be";
  struct Case {
    std::string path;
    std::function<void(TRegistry&)> action;
    std::string line;
  };
  const std::string notAFolder = Folder.Path() + "/other/registry.db";
  const Case cases[] = {
      {notAFolder, [](TRegistry& store) { store.OpenKey("Scores", true); store.WriteInteger("v", 1); },
       "told: " + notAFolder + ": Failed to set data for 'v': its folder " + Folder.Path() + "/other is not a folder\n"},
      {StorePath, [](TRegistry& store) { store.OpenKey("Scores", false); store.ReadInteger("s"); },
       "told: " + StorePath + ": Invalid data type for 's': the value's type is 1\n"},
      {StorePath, [](TRegistry& store) { store.OpenKey("Scores", false); ReadAs(TReading::Visited, store, "s"); },
       "told: " + StorePath + ": Invalid data type for 's': the value's type is 1\n"},
      {StorePath, [](TRegistry& store) { store.OpenKey("Scores", false); store.ReadInteger("none"); },
       "told: " + StorePath + ": Failed to get data for 'none': no such value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TRegistry store(c.path);
    testing::internal::CaptureStderr();
    const std::string error = ErrorOf([&] { c.action(store); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_FALSE(error.empty());
  }
}

// Root passes every permission check, so when the tests run as root the unwritable folder is
// tried by a child process running as the unprivileged user "nobody".
constexpr uid_t Nobody = 65534;

void ExpectWriteFailsAsOrdinaryUser(const std::string& path) {
  if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) std::_Exit(3);
  TRegistry store(path);
  if (store.OpenKey("SOFTWARE\\QZ\\Blinkshot\\Scores", true)) std::_Exit(4);
  if (!store.GetValueNames().empty()) std::_Exit(5);
  std::fprintf(stderr, "%s\n", ErrorOf([&] { store.WriteInteger("2026*12*17*12*00*00*000", 5); }).c_str());
  std::_Exit(0);
}

TEST_F(TRegistryTest, AReadOnlyFolderFailsTheWrite) {
  const std::string storeFolder = Folder.Path() + "/store";
  const uid_t owner = geteuid() == 0 ? Nobody : geteuid();
  // The first case finds no store yet; the second one made before the folder turned read-only.
  for (const bool storeExists : {false, true}) {
    SCOPED_TRACE(storeExists);
    if (storeExists) {
      // The folder must be ours again to make the store in it.
      ASSERT_EQ(chown(storeFolder.c_str(), geteuid(), getegid()), 0);
      chmod(storeFolder.c_str(), 0700);
      ASSERT_TRUE(TRegistry(StorePath).OpenKey("SOFTWARE\\QZ\\Blinkshot\\Scores", true));
      for (const std::string& file : {StorePath, StorePath + "-wal", StorePath + "-shm"})
        ASSERT_EQ(chown(file.c_str(), owner, owner), 0) << file;
      // Files the user may write still take writes in a read-only folder; this store is read-only too.
      ASSERT_EQ(chmod(StorePath.c_str(), 0400), 0);
    } else {
      ASSERT_EQ(mkdir(storeFolder.c_str(), 0700), 0);
    }
    ASSERT_EQ(chmod(Folder.Path().c_str(), 0711), 0);
    ASSERT_EQ(chown(storeFolder.c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(storeFolder.c_str(), 0500), 0);
    EXPECT_EXIT(ExpectWriteFailsAsOrdinaryUser(StorePath), ::testing::ExitedWithCode(0),
                "^told: " + StorePath + ": Failed to set data for '2026\\*12\\*17\\*12\\*00\\*00\\*000': "
                "Permission denied\nFailed to set data for '2026\\*12\\*17\\*12\\*00\\*00\\*000'\n$");
  }
}

// The store tells when the player played: nobody else may read it, whatever the umask.
TEST_F(TRegistryTest, StoreFilesAreForTheOwnerOnly) {
  struct TNoMask {
    mode_t Previous = umask(0);
    ~TNoMask() { umask(Previous); }
  } noMask;
  {
    TRegistry store(StorePath);
    ASSERT_TRUE(store.OpenKey("Scores", true));
    store.WriteInteger("v", 1);
    // While the store is open its journal files exist too.
    const struct {
      std::string path;
      mode_t mode;
    } files[] = {{Folder.Path() + "/store", 0700}, {StorePath, 0600}, {StorePath + "-wal", 0600}, {StorePath + "-shm", 0600}};
    for (const auto& file : files) {
      SCOPED_TRACE(file.path);
      struct stat status {};
      ASSERT_EQ(stat(file.path.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, file.mode);
    }
  }
}

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Content(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A link planted in place of the store or its folder is never followed, to another store or
// to where nothing is yet.
TEST_F(TRegistryTest, LinksInPlaceOfTheStoreAreNotFollowed) {
  const std::string other = Folder.Path() + "/other";
  ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
  const std::string otherStore = other + "/registry.db";
  {
    TRegistry store(otherStore);
    ASSERT_TRUE(store.OpenKey("Scores", true));
    store.WriteInteger("theirs", 1);
  }
  struct Case {
    const char* name;
    std::string link, target;
  };
  const Case cases[] = {
      {"store to another store", StorePath, otherStore},
      {"store to nowhere", StorePath, other + "/made.db"},
      {"wal to another file", StorePath + "-wal", otherStore},
      {"folder to another folder", Folder.Path() + "/store", other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string storeFolder = Folder.Path() + "/store";
    std::filesystem::remove_all(storeFolder);
    if (c.link != storeFolder) {
      ASSERT_EQ(mkdir(storeFolder.c_str(), 0700), 0);
    }
    // A journal link is planted beside a store of our own.
    if (c.link == StorePath + "-wal") {
      ASSERT_TRUE(TRegistry(StorePath).OpenKey("Scores", true));
    }
    std::filesystem::remove(c.link);
    ASSERT_EQ(symlink(c.target.c_str(), c.link.c_str()), 0);
    const std::vector<std::string> before = FilesUnder(other);
    const std::string theirs = Content(otherStore);

    TRegistry store(StorePath);
    EXPECT_FALSE(store.OpenKey("Scores", true));
    EXPECT_EQ(ErrorOf([&] { store.WriteInteger("mine", 2); }), "Failed to set data for 'mine'");
    EXPECT_FALSE(store.OpenKeyReadOnly("Scores"));
    EXPECT_EQ(FilesUnder(other), before);
    EXPECT_EQ(Content(otherStore), theirs);
  }
}

TEST_F(TRegistryTest, AnExistingStoreAndItsJournalAreMadeTheOwnersOnly) {
  {
    TRegistry store(StorePath);
    ASSERT_TRUE(store.OpenKey("Scores", true));
    store.WriteInteger("v", 1);
  }
  const std::string files[] = {StorePath, StorePath + "-wal", StorePath + "-shm"};
  for (const std::string& file : files) ASSERT_EQ(chmod(file.c_str(), 0644), 0) << file;
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("Scores", false));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
}

class TRegistryDefaultPathTest : public TRegistryTest {
protected:
  void SetUp() override {
    SaveVariable("HOME");
    SaveVariable("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : Saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

private:
  void SaveVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

TEST_F(TRegistryDefaultPathTest, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
  const std::string home = Folder.Path() + "/home";
  const std::string dataHome = Folder.Path() + "/data";
  const struct {
    std::optional<std::string> xdgDataHome;
    std::string expected;
  } cases[] = {
      {dataHome, dataHome},
      {std::nullopt, home + "/.local/share"},
      {"", home + "/.local/share"},
      {"data", home + "/.local/share"},
  };
  setenv("HOME", home.c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
    if (c.xdgDataHome) {
      setenv("XDG_DATA_HOME", c.xdgDataHome->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(TRegistry::UserDataFolder(), c.expected);
  }
}

TEST_F(TRegistryDefaultPathTest, WithoutHomeTheUsersHomeFolderIsTaken) {
  unsetenv("XDG_DATA_HOME");
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    SCOPED_TRACE(home == nullptr ? "(unset)" : home);
    if (home == nullptr) {
      unsetenv("HOME");
    } else {
      setenv("HOME", home, 1);
    }
    EXPECT_EQ(TRegistry::UserDataFolder(), std::string(user->pw_dir) + "/.local/share");
  }
}

TEST_F(TRegistryDefaultPathTest, TheUsersStoreIsMadeWithItsFolders) {
  const std::string home = Folder.Path() + "/home";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  {
    TRegistry store(TRegistry::UserDataFolder() + "/blinkshot/registry.db");
    ASSERT_TRUE(store.OpenKey("SOFTWARE\\QZ\\Blinkshot", true));
    store.WriteString("", "/opt/b");
  }
  struct stat status {};
  ASSERT_EQ(stat((home + "/.local/share/blinkshot").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  TRegistry store(home + "/.local/share/blinkshot/registry.db");
  EXPECT_TRUE(store.OpenKey("SOFTWARE\\QZ\\Blinkshot", false));
  EXPECT_EQ(store.GetValueNames(), std::vector<std::string>{""});
}

}  // namespace
