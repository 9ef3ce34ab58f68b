// The translation call: placeholders filled in any order, the player's language read from the
// environment with the build's catalogues, English wherever no catalogue answers, and the
// platform's sentences said in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "kit/Translation.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"
#include "tests/support/Languages.h"

namespace {

// Each test names its languages; the tests after it read the texts as written.
class Translation : public ::testing::Test {
protected:
  ~Translation() override { SpeakLanguage("en"); }
};

TEST_F(Translation, FormatTextFillsPlaceholdersInAnyOrder) {
  struct Case {
    const char* format;
    std::string expected;
  };
  const Case cases[] = {
      {"Average score: %s", "Average score: a"},
      {"%s and %s", "a and b"},
      {"%2$s before %1$s", "b before a"},
      {"%1$s, %1$s again, then %s", "a, a again, then b"},
      {"100%% sure of %s", "100% sure of a"},
      {"%d stays, %s is filled", "%d stays, a is filled"},
      {"%s %s %s: one too many", "a b %s: one too many"},
      {"ends in %", "ends in %"},
      {"%9$s names no argument", "%9$s names no argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatText(c.format, {"a", "b"}), c.expected);
  }
}

TEST_F(Translation, LanguageComesFromTheEnvironment) {
  SpeakLanguage("de");
  EXPECT_EQ(Translate("Exit"), "Beenden");
  EXPECT_EQ(FormatText(Translate("Average score: %s"), {"4,2"}), "Durchschnitt: 4,2");
  // The first language of the list that has a catalogue answers.
  SpeakLanguage("xx:fr:de");
  EXPECT_EQ(Translate("Exit"), "Quitter");
}

TEST_F(Translation, EnglishWhereNoCatalogueAnswers) {
  SpeakLanguage("xx");  // no such catalogue
  EXPECT_EQ(Translate("Exit"), "Exit");
  EXPECT_EQ(Translate("Time’s up!"), "Time’s up!");
  // In the C locale gettext ignores LANGUAGE: the program says exactly what it was written with.
  SpeakLanguage("de", "C");
  EXPECT_EQ(Translate("Exit"), "Exit");
  SpeakLanguage("en");
  EXPECT_EQ(TranslatePlural("Added %s score;", "Added %s scores;", 1), "Added %s score;");
  EXPECT_EQ(TranslatePlural("Added %s score;", "Added %s scores;", 0), "Added %s scores;");
}

// Russian has three forms: for 1, 21, 101...; for 2 to 4, 22 to 24...; and for the rest.
TEST_F(Translation, PluralFormsFollowTheLanguagesRules) {
  SpeakLanguage("ru");
  struct Case {
    unsigned long count;
    const char* expected;
  };
  const Case cases[] = {{1, "Добавлен %s результат;"},   {21, "Добавлен %s результат;"},
                        {2, "Добавлено %s результата;"}, {24, "Добавлено %s результата;"},
                        {5, "Добавлено %s результатов;"}, {11, "Добавлено %s результатов;"},
                        {12, "Добавлено %s результатов;"}, {0, "Добавлено %s результатов;"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(TranslatePlural("Added %s score;", "Added %s scores;", c.count), c.expected);
  }
  // French counts 0 with 1, Brazilian Portuguese too.
  SpeakLanguage("fr");
  EXPECT_EQ(TranslatePlural("%s was already there.", "%s were already there.", 0), "%s était déjà présent.");
}

TEST_F(Translation, PlatformSentencesAreSaidInThePlayersLanguage) {
  SpeakLanguage("de");
  const TPlatformError kept(SetDataFailed, "2009*03*07*14*05*09*045");
  EXPECT_STREQ(kept.what(), "Failed to set data for '2009*03*07*14*05*09*045'");
  EXPECT_EQ(TranslateError(kept), "Daten für „2009*03*07*14*05*09*045“ konnten nicht geschrieben werden");
  // A message given whole has no sentence to translate.
  EXPECT_EQ(TranslateError(TPlatformError("Cannot load the picture 'fish.png'")), "Cannot load the picture 'fish.png'");
}

}  // namespace
