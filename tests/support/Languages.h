// The languages the build has catalogues for, and speaking one as a player's environment would.
#pragma once

#include <string>
#include <vector>

// Every language with a catalogue in the build's locale folder, in order.
std::vector<std::string> BuiltLanguages();

// Names the language the way a player's environment does, and starts the translation again.
// Messages take the C.UTF-8 locale, which every machine has: in the plain C locale gettext does
// not listen to LANGUAGE.
void SpeakLanguage(const std::string& language, const char* messagesLocale = "C.UTF-8");
