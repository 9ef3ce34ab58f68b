// The user's locale through Qt: its collator (ICU's collation rules for the locale) orders the
// texts, its number format gives the decimal separator.
#include "platform/services/TLocale.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QLocale() is the system's locale unless a default is set, which lets a test choose a locale
// without changing the environment. The environment does not change while the program runs, and
// setting up a collator loads the locale's rules: it is made once, at the first use.
const QCollator& UserCollator() {
  static const QCollator collator = [] {
    QCollator made{QLocale()};
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
  }();
  return collator;
}

// The C locale has no collation rules: Qt compares the texts' UTF-16 units with the case of each
// character folded, one character to one. Its sort keys there are the plain bytes, which tell
// case apart.
bool IsCLocale(const QCollator& collator) { return collator.locale().language() == QLocale::C; }

// Sorts list by a key made once for each text; texts with equal keys keep their order.
template <typename TMakeKey, typename TLess>
void SortByKeys(std::span<std::string> list, TMakeKey makeKey, TLess less) {
  using TKey = decltype(makeKey(std::string_view()));
  std::vector<std::pair<TKey, std::string>> keyed;
  keyed.reserve(list.size());
  for (std::string& text : list) keyed.emplace_back(makeKey(text), std::move(text));
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].second);
}

}  // namespace

namespace {

// The UTF-16 of an ASCII text of up to Capacity bytes, on the stack: the graph compares a
// name of another form with the least of the newest at every paint, and making two strings on
// the heap for each comparison cost more than the comparison itself.
class TAsciiText {
public:
  static constexpr std::size_t Capacity = 64;
  explicit TAsciiText(std::string_view text) {
    if (text.size() > Capacity) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (static_cast<unsigned char>(text[i]) >= 0x80) return;
      Units[i] = static_cast<char16_t>(text[i]);
    }
    Size = static_cast<qsizetype>(text.size());
  }
  bool Widened() const { return Size >= 0; }
  QStringView View() const { return {Units.data(), Size}; }

private:
  std::array<char16_t, Capacity> Units;
  qsizetype Size = -1;
};

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsAscii(c); });
}

char FoldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// What the C locale's comparison gives, worked out from the bytes while they are ASCII: A to Z
// folded to a to z, then the shorter text of two that agree as far as it goes first. The C
// locale compares the characters one by one with case folded, and an ASCII start is the same
// characters in UTF-8 and UTF-16, so the first ASCII pair that differs decides. A character
// beyond ASCII, at or before that pair or after the shorter text, leaves it to the collator:
// some fold to ASCII letters, such as the Kelvin sign to k. Nothing when it does.
std::optional<int> CompareFoldedAscii(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (!IsAscii(a[i]) || !IsAscii(b[i])) return std::nullopt;
    const char x = FoldedAscii(a[i]);
    const char y = FoldedAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (!IsAscii(a.substr(common)) || !IsAscii(b.substr(common))) return std::nullopt;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int AnsiCompareText(std::string_view a, std::string_view b) {
  static const bool cLocale = IsCLocale(UserCollator());
  if (cLocale) {
    if (const std::optional<int> order = CompareFoldedAscii(a, b)) return *order;
  }
  const TAsciiText asciiA(a);
  const TAsciiText asciiB(b);
  if (asciiA.Widened() && asciiB.Widened()) return UserCollator().compare(asciiA.View(), asciiB.View());
  return UserCollator().compare(ToQString(a), ToQString(b));
}

void SortStringsCaseInsensitive(std::span<std::string> list) {
  const QCollator& collator = UserCollator();
  if (IsCLocale(collator)) {
    // The same folding, done once for each text: the folded texts compared unit by unit come
    // in the collator's order, at the cost of a plain comparison.
    SortByKeys(
        list, [](std::string_view text) { return ToQString(text).toCaseFolded(); },
        [](const QString& a, const QString& b) { return a < b; });
  } else {
    SortByKeys(
        list, [&](std::string_view text) { return collator.sortKey(ToQString(text)); },
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
  }
}

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }
