// The name a score is stored under: the moment its game ended, written in one fixed form. Its
// form, how it is written and read, a fast key for reading many of them, and the order of the
// names, which is the order of the games.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/TDateTime.h"

// ---- Moments written as digit fields ----

// n in decimal, with a leading "0" below 10. Longer numbers, such as years, keep all digits.
std::string TwoDigits(int n);
// n in decimal, padded with zeros to three digits below 100.
std::string ThreeDigits(int n);
// The seven fields of text written in pattern, where '#' stands for a digit and anything else
// for itself, each run of digits one field, whether or not they make a moment that exists.
std::optional<TDateTime> ReadMomentFields(std::string_view text, std::string_view pattern);
// The moment text writes in pattern, when its fields make one that exists on the calendar, in a
// year of four digits: names of other years would not sort in the order of the games.
std::optional<TDateTime> ReadMoment(std::string_view text, std::string_view pattern);

// ---- The form ----

// The form of the score value names of four-digit years, '#' standing for a digit. Such names
// come in the order of their bytes in every locale: only their digits differ, and no locale
// puts 0 to 9 in another order.
inline constexpr std::string_view ScoreValueNamePattern = "####*##*##*##*##*##*###";
// The value name a score is stored under: year*month*day*hour*minute*second*millisecond, so that
// names of four-digit years sort in the order the games ended.
std::string ScoreValueName(const TDateTime& time);
// The moment a score value name stands for; nothing for a name the program would not write.
std::optional<TDateTime> ParseScoreValueName(std::string_view name);

// ---- The fast key ----

// A name in the score form as three numbers that compare as its bytes do. The graph reads every
// stored name at every paint: this checks the form eight bytes at a time, without parsing the
// fields, and keeps the name in 24 bytes without an allocation.
using TScoreNameKey = std::array<std::uint64_t, 3>;
// Whether name is in the score form (its fields need not make a moment that exists); its key is
// then written to key, which is left alone otherwise. The graph makes one for every stored name
// at each paint, straight into the slot that keeps it: a key handed back was copied there again.
bool ScoreNameKey(std::string_view name, TScoreNameKey& key);
// The name key was made from.
std::string NameOfKey(const TScoreNameKey& key);

// ---- The order ----

// Sorts UTF-8 strings ascending in place, ignoring case, in the order of the user's locale;
// strings that compare equal keep their order.
void SortStrings(std::span<std::string> list);
// Whether SortStrings puts a before b in the store's whole listing: in the locale's order, and
// names that compare equal there in the listing's order.
bool ListedBefore(std::string_view a, std::string_view b);
// Puts names in the order SortStrings gives them in the store's whole listing: the order of the
// games, oldest first.
void SortAsListed(std::span<std::string> names);
