// The user's locale through Qt when it is C: no collation rules for a language, so texts are
// ordered by their characters with case folded, and sorting must still ignore case.
#include "platform/services/TLocale.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The collator is made once, for the locale in force at its first use: every test here runs in
// the C locale, whatever the machine's is.
class TLocaleInC : public testing::Test {
protected:
  TLocaleInC() { QLocale::setDefault(QLocale::c()); }
};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST_F(TLocaleInC, ComparesCharactersWithCaseFolded) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {{"a", "B", -1}, {"A", "a", 0}, {"Été", "éTÉ", 0}, {"Z", "é", -1}, {"", "a", -1},
                        // Letters are folded before they are compared with the signs between
                        // the two cases, and a text that agrees as far as it goes comes first.
                        {"_", "A", -1}, {"Z", "[", 1}, {"ab", "A", 1}, {"game 10", "GAME 9", -1},
                        // ASCII bytes decide only up to the first character beyond ASCII: the
                        // Kelvin sign and the long s fold to k and s, which their bytes, above
                        // every ASCII byte, would not say, there or at the end of the shorter.
                        {"game 1K", "GAME 1k", 0}, {"xK", "xl", -1}, {"ſa", "sb", -1}, {"S", "sſ", -1},
                        {"game 1ſ", "game 2", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " : " << c.b);
    EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(AnsiCompareText(c.b, c.a)), -c.sign);
  }
}

TEST_F(TLocaleInC, SortsIgnoringCaseKeepingTies) {
  std::vector<std::string> names = {"b", "É", "B", "a", "é", "Z", "A"};
  SortStringsCaseInsensitive(names);
  // By bytes "B" would come before "a"; names that differ only in case keep their order.
  const std::vector<std::string> expected = {"a", "A", "b", "B", "Z", "É", "é"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(DecimalSeparator(), ".");
}

TEST_F(TLocaleInC, SortAgreesWithComparison) {
  // Short names from characters that fold in different ways: ASCII and Latin-1 letters, the
  // Kelvin sign and the long s that fold to ASCII, the three sigmas, full-width letters above the
  // surrogates and a case pair beyond 16 bits. Plenty of ties; the sort must give what a stable
  // sort comparing the names themselves gives.
  const std::string letters[] = {"a", "A", "b", "B", "k", "K", "K", "s", "S", "ſ", "é", "É", "ß",
                                 "σ", "Σ", "ς", "ａ", "Ａ", "𐐀", "𐐨", "*", "1"};
  std::mt19937 random(20260301);
  std::uniform_int_distribution<std::size_t> letter(0, std::size(letters) - 1);
  std::uniform_int_distribution<int> length(0, 4);
  std::vector<std::string> names(3000);
  for (std::string& name : names)
    for (int i = length(random); i > 0; --i) name += letters[letter(random)];

  std::vector<std::string> expected = names;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  SortStringsCaseInsensitive(names);
  EXPECT_EQ(names, expected);
}

}  // namespace
