/*
 * Finds the message catalogues in the locale folder beside the running executable, and switches
 * the process's environment to a chosen language.
 */
#include "tests/support/Languages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "kit/Translation.h"

std::vector<std::string> BuiltLanguages() {
  std::vector<std::string> languages;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "locale";
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (std::filesystem::exists(entry.path() / "LC_MESSAGES" / "blinkshot.mo")) languages.push_back(entry.path().filename());
  // Directory iteration promises no order.
  std::sort(languages.begin(), languages.end());
  return languages;
}

void SpeakLanguage(const std::string& language, const char* messagesLocale) {
  // LC_ALL outranks LC_MESSAGES, so a value inherited from the caller's environment would override
  // the locale set next.
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", messagesLocale, 1);
  setenv("LANGUAGE", language.c_str(), 1);
  StartTranslation();
}
