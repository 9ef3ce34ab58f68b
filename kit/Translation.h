// The program's texts in the player's language, through GNU gettext. Every text a player sees
// goes through Translate; the English texts are the keys, so a language without a catalogue,
// and the C locale, show them exactly as written.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

// Reads the player's language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and
// finds the catalogues beside the program: in the build tree's locale folder, or where the
// install put them. Called once at start-up, before any text is shown.
void StartTranslation();

// The text in the player's language.
std::string Translate(const char* text);
// The sentence that goes with count in the player's language: English has one form for 1 and
// another for every other number; other languages have their own rules.
std::string TranslatePlural(const char* singular, const char* plural, unsigned long count);

// The format with each %s replaced by the next argument, or %1$s, %2$s... by the one it names,
// so that a translation can put the parts of its sentence in its own order; %% is a percent sign.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments);

// An error's message in the player's language, where the platform kept its sentence apart.
std::string TranslateError(const std::exception& error);
