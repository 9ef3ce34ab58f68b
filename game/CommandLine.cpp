#include "game/ScoreStore.h"
#include "game/CommandLine.h"

#include <string_view>
#include <vector>

#include "generated/BuildSettings.h"
#include "kit/Translation.h"
#include "platform/store/TRegistry.h"

namespace {

// Qt's own options that a desktop may pass to any Qt program, each with its value. They are
// left in the arguments for Qt, which takes them when the window's host starts.
constexpr std::string_view QtOptions[] = {"-platform", "-display", "-name"};

bool IsQtOption(std::string_view argument) {
  for (std::string_view option : QtOptions)
    if (argument == option) return true;
  return false;
}

}  // namespace

TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  std::vector<std::string_view> own;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!IsQtOption(argument)) {
      own.push_back(argument);
    } else if (++i == arguments.size()) {
      // TRANSLATORS: %s is one of Qt's options, such as -display.
      return {TCommand::Invalid, FormatText(Translate("%s takes a value"), {argument}), {}};
    }
  }
  if (own.empty()) return {};
  const std::string_view first = own[0];
  if (first == "--import") {
    if (own.size() != 2) return {TCommand::Invalid, Translate("--import takes one scores file"), {}};
    return {TCommand::Import, {}, std::string(own[1])};
  }
  if (own.size() > 1) return {TCommand::Invalid, Translate("one option at a time"), {}};
  if (first == "--help" || first == "-h") return {TCommand::Help, {}, {}};
  if (first == "--version") return {TCommand::Version, {}, {}};
  if (first == "--export") return {TCommand::Export, {}, {}};
  return {TCommand::Invalid, FormatText(Translate("unknown option '%s'"), {first}), {}};
}

std::string UsageText() {
  // TRANSLATORS: what --help prints. The options stay as they are; the descriptions line up
  // under each other and keep within 90 columns.
  return Translate("Usage: blinkshot [--help | --version | --export | --import FILE]\n"
         "                 [-platform NAME] [-display DISPLAY] [-name NAME]\n"
         "A mouse-reflex game: click a small, faint block as often as you can in fifteen seconds.\n"
         "\n"
         "  --help         show this help and exit\n"
         "  --version      show the version, the copyright line, the web address and where the\n"
         "                 scores are kept, and exit\n"
         "  --export       write every stored score to standard output as CSV: a header line,\n"
         "                 then the time each game ended and its score, oldest first\n"
         "  --import FILE  add the games of such a file that the store lacks; games already\n"
         "                 stored keep their scores. A wrong line stops it, and nothing is added.\n"
         "                 FILE - reads standard input\n"
         "\n"
         "Qt's own -platform, -display and -name are handed to Qt.\n"
         "\n"
         "Keys: Enter or Space presses the screen's main button, Escape goes back, Ctrl+Q quits.\n");
}

std::string VersionText() {
  const std::string store = ScoreStorePath();
  return "Blinkshot " + std::string(ProgramVersion) + "\n" + std::string(CopyrightLine) + "\n" + std::string(WebAddress) +
         "\n" + FormatText(Translate("Scores: %s"), {store.empty() ? Translate("nowhere (no home folder)") : store}) + "\n";
}
