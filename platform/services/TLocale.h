// The user's locale for the texts the program orders and the numbers it writes: case-insensitive
// comparison and sorting in the locale's order, and its decimal separator.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Compares UTF-8 texts ignoring case, in the order of the user's locale: below 0 when a comes
// first, 0 when they differ at most in case, above 0 when b comes first.
int AnsiCompareText(std::string_view a, std::string_view b);

// Sorts UTF-8 texts in place in the order of AnsiCompareText; texts that compare equal keep
// their order. Each text is turned into a collation key once, so a long list costs far less than
// sorting with AnsiCompareText; a list that may be in order already is quicker to check first.
void SortStringsCaseInsensitive(std::span<std::string> list);

// The user's decimal separator as UTF-8 text; some locales' separator takes more than one byte.
std::string DecimalSeparator();
