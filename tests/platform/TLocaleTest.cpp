// The user's locale through Qt, in German: case-insensitive comparison and sorting in the
// locale's order, and the decimal separator of several locales.
#include "platform/services/TLocale.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>
#include <vector>

namespace {

// The locale functions read Qt's default locale, which is the system's unless set. The collator
// is made once, for the locale in force at its first use: every test here runs in German.
class TLocaleInGerman : public testing::Test {
protected:
  TLocaleInGerman() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST_F(TLocaleInGerman, ComparesIgnoringCaseInTheLocalesOrder) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"a", "B", -1},
      {"B", "a", 1},
      {"A", "a", 0},
      {"ÄRGER", "ärger", 0},
      {"Été", "éTÉ", 0},
      // Letters with marks sort beside their base letter, not after "z" as their code points do.
      {"Äpfel", "Birne", -1},
      {"é", "Z", -1},
      // Marks still count where the letters are otherwise the same.
      {"ete", "été", -1},
      {"", "a", -1},
      {"9", "a", -1},
      {"2026*03*01*10*00*02*000", "2026*03*01*10*00*10*000", -1},
      // Texts of any length, on either side of what is compared without an allocation.
      {"game 64 long.................................................end",
       "GAME 64 LONG.................................................END", 0},
      {"game 65 long....................................................b",
       "game 65 long....................................................C", -1},
      {"game 64 long...................................................b",
       "game 65 long....................................................a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " : " << c.b);
    EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(AnsiCompareText(c.b, c.a)), -c.sign);
  }
}

TEST_F(TLocaleInGerman, SortsLettersWithMarksBesideTheirBaseLetterKeepingTies) {
  std::vector<std::string> names = {"zoo", "été", "Birne", "ÉTÉZ", "Z", "Été", "äpfel", "Apfel", "Äpfel"};
  SortStringsCaseInsensitive(names);
  // "été" and "Été" differ only in case and keep their order, as do "äpfel" and "Äpfel".
  const std::vector<std::string> expected = {"Apfel", "äpfel", "Äpfel", "Birne", "été", "Été", "ÉTÉZ", "Z", "zoo"};
  EXPECT_EQ(names, expected);
}

TEST_F(TLocaleInGerman, DecimalSeparatorComesFromTheLocaleAsUtf8) {
  struct Case {
    QLocale locale;
    const char* separator;
  };
  const Case cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), ","},
      {QLocale(QLocale::English, QLocale::UnitedStates), "."},
      // The Arabic decimal separator, U+066B, two bytes in UTF-8.
      {QLocale(QLocale::Arabic, QLocale::Egypt), "\u066B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    EXPECT_EQ(DecimalSeparator(), c.separator);
  }
}

}  // namespace
