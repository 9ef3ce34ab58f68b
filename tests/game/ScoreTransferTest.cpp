// Scores that come along: the scores file's times and lines, and export and import against real
// store files.
#include "game/ScoreTransfer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/ScoreCsv.h"
#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "platform/store/TRegistry.h"
#include "tests/support/Languages.h"
#include "tests/support/TempFolder.h"

namespace {

// Checks the scores file's text form on tables held in memory, then runs the export and import
// commands against real store files in a temporary folder. A time has to survive the way from file
// text to value name and back, and the reader has to give the same rows or the same error however
// its input is cut up. The command tests compare the status, the output and the error text a
// command returns, and several then read the store back through a registry object of their own.
// The import tests put the text they feed in on disk first, and one sends it through a pipe from a
// second thread.
TEST(ScoreCsv, TimesAreReadOnlyInTheProgramsOwnFormsAndOnlyWhenTheyExist) {
  const struct {
    const char* iso;
    std::optional<TDateTime> expected;
  } cases[] = {
      {"2009-03-07T14:05:09.045", TDateTime{2009, 3, 7, 14, 5, 9, 45}},
      {"2024-02-29T00:00:00.000", TDateTime{2024, 2, 29, 0, 0, 0, 0}},
      {"2000-02-29T23:59:59.999", TDateTime{2000, 2, 29, 23, 59, 59, 999}},
      {"2023-02-29T10:00:00.000", std::nullopt},  // not a leap year
      {"1900-02-29T10:00:00.000", std::nullopt},  // nor this
      {"2023-04-31T10:00:00.000", std::nullopt},
      {"2023-13-01T10:00:00.000", std::nullopt},
      {"2023-00-01T10:00:00.000", std::nullopt},
      {"2023-01-00T10:00:00.000", std::nullopt},
      {"2023-01-01T24:00:00.000", std::nullopt},
      {"2023-01-01T10:60:00.000", std::nullopt},
      {"2023-01-01T10:00:60.000", std::nullopt},
      {"0999-01-01T10:00:00.000", std::nullopt},  // its name would not sort with the others
      {"2023-01-01 10:00:00.000", std::nullopt},
      {"2023-01-01T10:00:00", std::nullopt},
      {"2023-01-01T10:00:00.0000", std::nullopt},
      {"2023-1-01T10:00:00.000", std::nullopt},
      {"+023-01-01T10:00:00.000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(ParseIsoTime(c.iso), c.expected);
    // A time that was accepted is also taken the other way. Milliseconds 45 must come out padded,
    // as .045 in the file's form, and the value name made from the time must parse back to the
    // same time.
    if (c.expected) {
      EXPECT_EQ(IsoTime(*c.expected), c.iso);
      EXPECT_EQ(ParseScoreValueName(ScoreValueName(*c.expected)), c.expected);
    }
  }
  // Near misses of the stored form, which pads each field: the first has 45 where 045 belongs, the
  // second ends in a space, the third has dashes in the date and the fourth is 30 February.
  for (const char* name : {"2009*03*07*14*05*09*45", "2009*03*07*14*05*09*045 ", "2009-03-07*14*05*09*045",
                           "2009*02*30*14*05*09*045", "Highscore", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ParseScoreValueName(name), std::nullopt);
  }
}

// One file's text and what reading it gives: its rows, or the error naming the line.
TEST(ScoreCsv, FilesAreReadLineByLineAndTheFirstWrongLineIsNamed) {
  // Shared by the cases that differ only in layout, so line ends, quotes, blank lines and a score
  // written 007 must not change what is read.
  const std::vector<TScoreRow> two = {{{2009, 3, 7, 14, 5, 9, 45}, 12}, {{2010, 1, 2, 3, 4, 5, 6}, 7}};
  const struct {
    const char* name;
    std::string text;
    // Compared only when reading succeeds; the cases that expect an error leave it empty even
    // where good lines come before the wrong one.
    std::vector<TScoreRow> rows;
    // The whole message, or empty when the text must be read without an error.
    const char* error;
  } cases[] = {
      {"exported", "time,score\n2009-03-07T14:05:09.045,12\n2010-01-02T03:04:05.006,7\n", two, ""},
      {"CRLF, no last line end", "time,score\r\n2009-03-07T14:05:09.045,12\r\n2010-01-02T03:04:05.006,7", two, ""},
      {"byte order mark, quotes, blank lines",
       "\xEF\xBB\xBFtime,score\n\n\"2009-03-07T14:05:09.045\",\"12\"\n\r\n2010-01-02T03:04:05.006,007\n\n", two, ""},
      {"header only", "time,score\n", {}, ""},
      {"header only, CRLF", "time,score\r\n", {}, ""},
      {"the same game twice", "time,score\n2009-03-07T14:05:09.045,12\n2009-03-07T14:05:09.045,12\n",
       {two[0], two[0]}, ""},
      {"empty", "", {}, "f.csv:1: expected the header line 'time,score'"},
      {"no header", "2009-03-07T14:05:09.045,12\n", {}, "f.csv:1: expected the header line 'time,score'"},
      {"no comma", "time,score\n2009-03-07T14:05:09.045,12\n2009-03-07T14:05:10.045 12\n", {},
       "f.csv:3: expected a time and a score separated by one comma"},
      {"three fields", "time,score\n2009-03-07T14:05:09.045,12,4\n", {},
       "f.csv:2: expected a time and a score separated by one comma"},
      {"not a time", "time,score\n\n07.03.2009 14:05,12\n", {},
       "f.csv:3: '07.03.2009 14:05' is not a time like 2009-03-07T14:05:09.045"},
      {"not a date", "time,score\n2009-02-30T14:05:09.045,12\n", {},
       "f.csv:2: '2009-02-30T14:05:09.045' is not a valid date and time"},
      {"no score", "time,score\n2009-03-07T14:05:09.045,\n", {}, "f.csv:2: the score '' is not a whole number"},
      {"not a number", "time,score\n2009-03-07T14:05:09.045,1e3\n", {}, "f.csv:2: the score '1e3' is not a whole number"},
      {"zero", "time,score\n2009-03-07T14:05:09.045,0\n", {}, "f.csv:2: the score 0 is out of range (1 to 2147483647)"},
      {"negative", "time,score\n2009-03-07T14:05:09.045,-3\n", {}, "f.csv:2: the score -3 is out of range (1 to 2147483647)"},
      {"beyond 32 bits", "time,score\n2009-03-07T14:05:09.045,2147483648\n", {},
       "f.csv:2: the score 2147483648 is out of range (1 to 2147483647)"},
      {"one game, two scores", "time,score\n2009-03-07T14:05:09.045,12\n\n2009-03-07T14:05:09.045,13\n", {},
       "f.csv:4: the game at 2009-03-07T14:05:09.045 is on line 2 with another score"},
      {"control characters stay off the terminal", "time,score\nab\x1b[2J\rcd,1\n", {},
       "f.csv:2: 'ab?[2J?cd' is not a time like 2009-03-07T14:05:09.045"},
      {"a line as long as a line may be", "time,score\n" + std::string(1024, 'x') + "\r\n", {},
       "f.csv:2: expected a time and a score separated by one comma"},
      {"a longer line", "time,score\n\n" + std::string(1025, 'x') + "\n", {}, "f.csv:3: the line is longer than 1024 bytes"},
      {"a line without an end", "time,score\n" + std::string(5000, '\0'), {}, "f.csv:2: the line is longer than 1024 bytes"},
      {"a header without an end", std::string(2000, 't'), {}, "f.csv:1: the line is longer than 1024 bytes"},
  };
  // A file is read as it comes: whole, or in pieces of any size, split anywhere.
  for (const auto& c : cases) {
    // The first size hands over the whole text in one call. Pieces of one byte split every CRLF
    // and the byte order mark between calls, and pieces of seven cut through the middle of fields.
    for (const std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
      try {
        std::vector<TScoreRow> rows;
        TScoreCsvReader reader("f.csv", [&](const TScoreRow& row) { rows.push_back(row); });
        for (std::size_t at = 0; at < c.text.size(); at += piece) reader.Add(std::string_view(c.text).substr(at, piece));
        // A last line without a line end is known to be complete only here. For the empty text the
        // loop makes no call to Add at all, so the missing header has to be reported from Finish.
        reader.Finish();
        EXPECT_EQ(rows, c.rows);
        // Reached only when nothing was thrown. A case that expects an error fails here, so an
        // error that never comes is noticed; one that comes unexpectedly fails in the handler
        // against the empty text.
        EXPECT_STREQ("", c.error);
      } catch (const TScoreFileError& error) {
        EXPECT_STREQ(error.what(), c.error);
      }
    }
  }
}

// Gives each test a temporary folder of its own and the means to fill a store, read it back and
// write a scores file. The helpers open and close their own registry objects, so what they return
// comes from the store at the path and not from the object under test.
class ScoreTransferTest : public ::testing::Test {
protected:
  // Must stay declared before StorePath, whose initialiser calls Folder.Path(): members are
  // initialised in the order of their declaration.
  TTempFolder Folder;
  const std::string StorePath = Folder.Path() + "/registry.db";

  // Returns void because ASSERT_TRUE needs that. When it fails it leaves only this helper, and the
  // calling test goes on.
  void Store(const std::string& path, const std::map<std::string, int>& scores) {
    TRegistry store(path);
    ASSERT_TRUE(store.OpenKey(ScoresKey, true));
    for (const auto& [name, score] : scores) store.WriteInteger(name, score);
  }
  std::map<std::string, int> Stored(const std::string& path) {
    std::map<std::string, int> scores;
    TRegistry store(path);
    // A key that does not open gives the same empty map as a key without values, so an empty
    // result does not tell whether a store exists.
    if (!store.OpenKeyReadOnly(ScoresKey)) return scores;
    for (const std::string& name : store.GetValueNames()) scores[name] = store.ReadInteger(name);
    return scores;
  }
  // Every call replaces the same scores.csv, so a path from an earlier call then names the new
  // text. The stream is a temporary that closes at the end of its statement, which puts the text
  // on disk before the path is returned.
  std::string WriteFile(const std::string& text) {
    const std::string path = Folder.Path() + "/scores.csv";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
};

// Takes four games out of one store and into another, then repeats the import to show that it adds
// nothing twice. Two of the games are a millisecond apart, one has the highest score allowed and
// one falls on a leap day.
TEST_F(ScoreTransferTest, ExportThenImportIntoAnEmptyStoreGivesTheSameStore) {
  const std::map<std::string, int> scores = {{"2026*12*17*00*00*00*000", 1},
                                             {"2009*03*07*14*05*09*045", 37},
                                             {"2009*03*07*14*05*09*046", 2147483647},
                                             {"2024*02*29*23*59*59*999", 120}};
  Store(StorePath, scores);
  TRegistry source(StorePath);
  // The registry is passed without a key opened; the command opens the scores key itself.
  const TCommandResult exported = ExportScores(source);
  EXPECT_EQ(exported.Status, 0);
  EXPECT_EQ(exported.Err, "");
  EXPECT_EQ(exported.Out,
            "time,score\n"
            "2009-03-07T14:05:09.045,37\n"
            "2009-03-07T14:05:09.046,2147483647\n"
            "2024-02-29T23:59:59.999,120\n"
            "2026-12-17T00:00:00.000,1\n");

  // The test does not make the folder copy, so the import also has to work where neither the
  // folder nor the store exists yet.
  const std::string copyPath = Folder.Path() + "/copy/registry.db";
  TRegistry copy(copyPath);
  const TCommandResult imported = ImportScores(copy, WriteFile(exported.Out));
  EXPECT_EQ(imported.Status, 0);
  EXPECT_EQ(imported.Out, "Added 4 scores; 0 were already there.\n");
  EXPECT_EQ(Stored(copyPath), scores);
  // Importing the same file again finds every game there.
  EXPECT_EQ(ImportScores(copy, WriteFile(exported.Out)).Out, "Added 0 scores; 4 were already there.\n");
  EXPECT_EQ(Stored(copyPath), scores);
}

// A store that is missing counts as one without scores: status 0 and a file that can be imported
// again. The check on the path afterwards shows that exporting left no new store behind.
TEST_F(ScoreTransferTest, ExportOfNoStoreIsTheHeaderAloneAndCreatesNothing) {
  TRegistry store(Folder.Path() + "/none/registry.db");
  const TCommandResult exported = ExportScores(store);
  EXPECT_EQ(exported.Status, 0);
  EXPECT_EQ(exported.Out, "time,score\n");
  EXPECT_FALSE(std::ifstream(Folder.Path() + "/none/registry.db").good());
}

// Values another program put under the scores key are not games; the rest still come out. A
// name that would steer the terminal is told with its control bytes escaped.
TEST_F(ScoreTransferTest, ExportSkipsWhatIsNoGameAndSaysSo) {
  Store(StorePath, {{"2009*03*07*14*05*09*045", 37},
                    {"Highscore", 99},
                    {"2009*03*07*14*05*09*046", -4},
                    {"\x1b]0;owned\x07", 5}});
  {
    // Stored in a block of its own, so this registry object is gone before the export's one is
    // made.
    TRegistry store(StorePath);
    ASSERT_TRUE(store.OpenKey(ScoresKey, true));
    store.WriteString("2009*03*07*14*05*09*047", "ab");  // three bytes of type 1
  }
  TRegistry store(StorePath);
  // Two kinds of message are kept apart here. Skipped names and scores come back in the result's
  // Err, while the store itself writes about a value of the wrong type to standard error, and Err
  // has no line for that value.
  testing::internal::CaptureStderr();
  const TCommandResult exported = ExportScores(store);
  const std::string storeSaid = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exported.Status, 0);
  EXPECT_EQ(exported.Out, "time,score\n2009-03-07T14:05:09.045,37\n");
  EXPECT_EQ(exported.Err,
            "blinkshot: skipped the value '\\x1B]0;owned\\x07': not the end time of a game\n"
            "blinkshot: skipped the value '2009*03*07*14*05*09*046': -4 is no game's score\n"
            "blinkshot: skipped the value 'Highscore': not the end time of a game\n");
  EXPECT_NE(storeSaid.find("Invalid data type for '2009*03*07*14*05*09*047'"), std::string::npos) << storeSaid;
}

// Each file goes to the same store: two games in it, one of them also in every file with
// another score. A file that fails leaves the store as it was.
TEST_F(ScoreTransferTest, ImportAddsOnlyMissingGamesAndAFailureWritesNothing) {
  const std::map<std::string, int> before = {{"2009*03*07*14*05*09*045", 37}, {"2010*01*01*00*00*00*000", 5}};
  const struct {
    const char* name;
    std::string text;
    const char* out;
    // What follows the file's path in the message, hence the leading colon and line number. Empty
    // means the import succeeds with status 0.
    const char* err;
    // The games expected on top of those in before. It is empty for the failing files, although
    // their second line holds a good game: that game must not be stored either.
    std::map<std::string, int> added;
  } cases[] = {
      {"a new game and one present", "time,score\r\n2009-03-07T14:05:09.045,99\r\n2011-05-06T07:08:09.010,8\r\n",
       "Added 1 score; 1 was already there.\n", "", {{"2011*05*06*07*08*09*010", 8}}},
      {"header only", "time,score\n", "Added 0 scores; 0 were already there.\n", "", {}},
      {"a malformed line after good ones", "time,score\n2011-05-06T07:08:09.010,8\n2011-05-06T07:08:09.011;9\n", "",
       ":3: expected a time and a score separated by one comma; nothing was imported\n", {}},
      {"a date that does not exist", "time,score\n2011-05-06T07:08:09.010,8\n2011-02-29T07:08:09.010,8\n", "",
       ":3: '2011-02-29T07:08:09.010' is not a valid date and time; nothing was imported\n", {}},
      {"a score out of range", "time,score\n2011-05-06T07:08:09.010,8\n2011-05-06T07:08:09.011,0\n", "",
       ":3: the score 0 is out of range (1 to 2147483647); nothing was imported\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name becomes the store's file name, so no case sees what another imported. A name
    // with a slash in it would point into a folder that was never made.
    const std::string path = Folder.Path() + "/" + c.name + ".db";
    Store(path, before);
    TRegistry store(path);
    const std::string file = WriteFile(c.text);
    const TCommandResult result = ImportScores(store, file);
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Status, c.err[0] == '\0' ? 0 : 1);
    EXPECT_EQ(result.Err, c.err[0] == '\0' ? "" : "blinkshot: " + file + c.err);
    // For the first case this gives three games: 2009 still with 37 and not the file's 99, 2010
    // with 5, and the new one of 2011 with 8.
    std::map<std::string, int> expected = before;
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(Stored(path), expected);
  }
}

// Writes the header and then empty lines, bytes in all, into the pipe at path; stops early, as a
// writer would, when the reader goes.
void FeedEmptyLines(const std::string& path, std::size_t bytes) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // The mask holds for the calling thread alone, here the feeder, so the thread that runs the
  // import keeps its own.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);  // a write after the reader went fails instead
  // Opening a pipe for writing waits until someone opens it for reading, so this function has to
  // run beside the import and not before it on the same thread.
  const int pipe = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const std::string header = "time,score\n", lines(1 << 20, '\n');
  // From here on the name open means this flag and hides the function, which is why the pipe is
  // opened above.
  bool open = write(pipe, header.data(), header.size()) > 0;
  // Whole blocks of a mebibyte are sent, so the total is rounded up. Asked for 64 MiB and 2 bytes,
  // it writes the 11 bytes of the header and 64 blocks, 64 MiB and 11 bytes.
  for (std::size_t sent = header.size(); open && sent < bytes; sent += lines.size())
    open = write(pipe, lines.data(), lines.size()) > 0;
  close(pipe);
}

// The file is read as it comes, a line at a time, so what is refused is refused after a bounded
// part of it, whatever its size.
TEST_F(ScoreTransferTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  TRegistry store(StorePath);
  // One line of a mebibyte, with no end.
  const std::string huge = Folder.Path() + "/huge.csv";
  std::ofstream(huge) << "time,score\n";
  // Truncating to a larger size fills the file up with zero bytes, none of which ends the line.
  // The reader has to give up after 1024 of them.
  ASSERT_EQ(truncate(huge.c_str(), 1L << 20), 0);
  // A file larger than any scores file is refused before it is read.
  const std::string many = Folder.Path() + "/many.csv";
  std::ofstream(many) << "time,score\n2009-03-07T14:05:09.045,12\n";
  ASSERT_EQ(truncate(many.c_str(), (64L << 20) + 1), 0);
  // A folder and a device are refused for what they are. A pipe is no regular file either but must
  // be accepted, as the import from one below needs.
  const struct {
    std::string file;
    std::string error;  // after "blinkshot: "
  } cases[] = {
      {Folder.Path() + "/missing.csv", Folder.Path() + "/missing.csv: No such file or directory"},
      {Folder.Path(), Folder.Path() + ": not a file of scores"},
      {"/dev/zero", "/dev/zero: not a file of scores"},
      {huge, huge + ":2: the line is longer than 1024 bytes"},
      {many, many + ": larger than any scores file (64 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TCommandResult result = ImportScores(store, c.file);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "blinkshot: " + c.error + "; nothing was imported\n");
  }
  // A pipe's size shows only as it is read: the import stops at the bound.
  const std::string pipe = Folder.Path() + "/pipe.csv";
  // The pipe has to exist before the feeder starts, since the feeder opens it without creating it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::thread feeder(FeedEmptyLines, pipe, (64U << 20) + 2);
  const TCommandResult piped = ImportScores(store, pipe);
  // Waits until the feeder has written everything or its write has failed because the import
  // closed the other end. A thread still joinable when it is destroyed would end the whole
  // process.
  feeder.join();
  EXPECT_EQ(piped.Status, 1);
  EXPECT_EQ(piped.Err, "blinkshot: " + pipe + ": larger than any scores file (64 MiB); nothing was imported\n");
  // Covers the failed imports above together, as they share one store. The extra parentheses keep
  // the macro from splitting its argument at the comma in the map's type.
  EXPECT_EQ(Stored(StorePath), (std::map<std::string, int>{}));
}

// The report says each number with the plural its language gives it; the file and the store are
// the same in every language.
TEST_F(ScoreTransferTest, ImportReportSpeaksThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* first;   // 3 games added
    const char* second;  // the same 3 again
  };
  // The numbers 3 and 0 are where the languages part. French treats 0 as singular and 3 as plural,
  // Russian needs different noun forms after 3 and after 0, German has the plural for both and
  // Japanese does not change the noun.
  const Case cases[] = {
      {"de", "3 Ergebnisse hinzugefügt; 0 waren schon vorhanden.\n",
       "0 Ergebnisse hinzugefügt; 3 waren schon vorhanden.\n"},
      {"fr", "3 scores ajoutés\u00a0; 0 était déjà présent.\n", "0 score ajouté\u00a0; 3 étaient déjà présents.\n"},
      {"ru", "Добавлено 3 результата; 0 уже были сохранены.\n", "Добавлено 0 результатов; 3 уже были сохранены.\n"},
      {"ja", "3 件のスコアを追加しました。0 件は記録済みでした。\n", "0 件のスコアを追加しました。3 件は記録済みでした。\n"},
  };
  // Written just as an export writes it, with its rows in time order, because the export at the
  // end of each round is compared with it byte for byte.
  const std::string csv =
      "time,score\n2009-03-07T14:05:09.045,37\n2009-03-07T14:05:09.046,5\n2024-02-29T23:59:59.999,120\n";
  const std::string file = WriteFile(csv);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SpeakLanguage(c.language);
    // A store for each language, so that the first import always finds none of the three games.
    const std::string path = Folder.Path() + "/" + c.language + "/registry.db";
    TRegistry store(path);
    EXPECT_EQ(ImportScores(store, file).Out, c.first);
    EXPECT_EQ(ImportScores(store, file).Out, c.second);
    EXPECT_EQ(Stored(path), (std::map<std::string, int>{{"2009*03*07*14*05*09*045", 37},
                                                         {"2009*03*07*14*05*09*046", 5},
                                                         {"2024*02*29*23*59*59*999", 120}}));
    EXPECT_EQ(ExportScores(store).Out, csv);
  }
  // Goes back to the language the other tests' expected texts are in. The checks in the loop are
  // EXPECTs, so a failed one still lets the test get here; a failed ASSERT would return before it.
  SpeakLanguage("en");
}

// A store that is there but cannot be read is no empty store: exporting it fails.
TEST_F(ScoreTransferTest, ExportingAStoreThatCannotBeReadFails) {
  std::filesystem::create_directories(std::filesystem::path(StorePath).parent_path());
  // Ten thousand letters stand where the store's data should be, so the file exists but holds
  // nothing the store can read.
  std::ofstream(StorePath) << std::string(10000, 'x');
  TRegistry store(StorePath);
  testing::internal::CaptureStderr();
  const TCommandResult result = ExportScores(store);
  const std::string storeSaid = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.Status, 1);
  // Not even the header may come out, since the header alone is what an export without any scores
  // gives.
  EXPECT_EQ(result.Out, "");
  EXPECT_NE(storeSaid.find("Failed to get data for 'SOFTWARE\\QZ\\Blinkshot\\Scores'"), std::string::npos) << storeSaid;
}

}  // namespace
