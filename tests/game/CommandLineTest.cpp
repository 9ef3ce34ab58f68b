// The command line: which options are answered, and what a wrong one says.
#include <gtest/gtest.h>

#include <vector>

#include "game/CommandLine.h"
#include "tests/support/Languages.h"

namespace {

// Checks ParseCommandLine against a table of argument lists, then the texts of VersionText and
// UsageText. The parser's error texts follow the language last set with SpeakLanguage, and the
// table expects them in English. The later tests change state that outlives them or their calls,
// the XDG_DATA_HOME variable and the language, and only the language is set back.
TEST(CommandLine, RecognisesItsOptionsAndRefusesEverythingElse) {
  struct Case {
    std::vector<const char*> arguments;
    TCommand expected;
    const char* error;
    // Rows that leave this out still check that no file was parsed.
    const char* file = "";
  };
  // A value belongs to the option before it, even when it looks like an option itself: --import
  // followed by --export names a file called --export, and in -name --help --version the --help is
  // only the value of -name, which leaves --version as the single option.
  const Case cases[] = {
      {{}, TCommand::Play, ""},
      {{"--help"}, TCommand::Help, ""},
      {{"-h"}, TCommand::Help, ""},
      {{"--version"}, TCommand::Version, ""},
      {{"--verbose"}, TCommand::Invalid, "unknown option '--verbose'"},
      {{"score.csv"}, TCommand::Invalid, "unknown option 'score.csv'"},
      {{""}, TCommand::Invalid, "unknown option ''"},
      {{"--help", "--version"}, TCommand::Invalid, "one option at a time"},
      {{"--export"}, TCommand::Export, ""},
      {{"--export", "scores.csv"}, TCommand::Invalid, "one option at a time"},
      {{"--import", "scores.csv"}, TCommand::Import, "", "scores.csv"},
      {{"--import", "--export"}, TCommand::Import, "", "--export"},
      {{"--import"}, TCommand::Invalid, "--import takes one scores file"},
      {{"--import", "a.csv", "b.csv"}, TCommand::Invalid, "--import takes one scores file"},
      {{"--import", "-"}, TCommand::Import, "", "-"},
      // Qt's standard options, as a desktop may pass them, are left to Qt with their values.
      {{"-display", ":1"}, TCommand::Play, ""},
      {{"-platform", "xcb", "-name", "blinkshot", "-display", ":0"}, TCommand::Play, ""},
      {{"-name", "--help", "--version"}, TCommand::Version, ""},
      {{"--import", "-platform", "wayland", "a.csv"}, TCommand::Import, "", "a.csv"},
      {{"-display"}, TCommand::Invalid, "-display takes a value"},
      {{"--version", "-platform"}, TCommand::Invalid, "-platform takes a value"},
      {{"-style"}, TCommand::Invalid, "unknown option '-style'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments, first "
                                    << (c.arguments.empty() ? "none" : c.arguments[0]));
    const TCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.Command, c.expected);
    EXPECT_EQ(parsed.Error, c.error);
    EXPECT_EQ(parsed.File, c.file);
  }
}

TEST(CommandLine, VersionNamesTheVersionAndWhereTheScoresAre) {
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  const std::string text = VersionText();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this line.
  EXPECT_EQ(text.rfind("Blinkshot 1.0\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nScores: /srv/data/blinkshot/registry.db\n"), std::string::npos) << text;
}

TEST(CommandLine, HelpSpeaksThePlayersLanguageAndKeepsTheOptions) {
  SpeakLanguage("de");
  EXPECT_EQ(UsageText().rfind("Aufruf: blinkshot [--help | --version | --export | --import DATEI]\n", 0), 0u) << UsageText();
  EXPECT_EQ(ParseCommandLine(std::vector<const char*>{"--verbose"}).Error, "unbekannte Option „--verbose“");
  // However a translation words the help, the options are still named as they are typed.
  for (const std::string& language : BuiltLanguages()) {
    SCOPED_TRACE(language);
    SpeakLanguage(language);
    const std::string help = UsageText();
    // Two spaces before and one after pick out an entry of the option list; in a usage line like
    // the German one above, a bracket or a single space comes before each option.
    for (const char* option : {"--help", "--version", "--export", "--import"})
      EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
  }
  SpeakLanguage("en");
}

}  // namespace
